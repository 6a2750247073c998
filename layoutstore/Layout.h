// The layout of a mimic: where its parameter views stand and where their views stand inside them.
// It is what a drag changes and what a layout save writes: the parameter view's position (part of its
// key in PARMVIEW and the views table) and each view's offset from that position.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace layouts {

struct ViewOffset {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    auto operator<=>(const ViewOffset&) const = default;
};

struct ParmViewPlace {
    std::string address;
    std::string typeName;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::vector<ViewOffset> views; // view 1 first; view 1 always at 0, 0
    bool operator==(const ParmViewPlace&) const = default;
    // "001:003 CaseCtl-2 336,372", for messages.
    std::string text() const;
};

struct Layout {
    std::string mimic;
    std::uint16_t width = 0; // the stored size; 0 x 0: the size its parameter views need
    std::uint16_t height = 0;
    int maxSide = 0xFFFF; // the host's largest mimic side, the room of a mimic stored 0 x 0
    // In the order the chain was built from them: the order of the mimic's rows.
    std::vector<ParmViewPlace> parmViews;
    bool operator==(const Layout&) const = default;
    // Positions beyond these lie outside the mimic.
    int widthLimit() const { return width ? width : maxSide; }
    int heightLimit() const { return height ? height : maxSide; }
};

// The indexes of the parameter views whose place or views' offsets differ; both layouts of one mimic
// with the same parameter views in the same order.
std::vector<std::size_t> changedParmViews(const Layout& before, const Layout& after);

} // namespace layouts
