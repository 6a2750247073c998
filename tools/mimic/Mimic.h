// A mimic as the host stores it: the mimic's own row, and per parameter view its settings and its
// views in number order, each view as the description the library takes.
#pragma once

#include <DerOde.h>

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace mimic {

// Names one parameter view, as APPLKEY does.
struct ParmViewKey {
    std::string address;
    std::string typeName;
    std::string mimic;
    std::uint16_t x = 0;
    std::uint16_t y = 0;

    APPLKEY toApplKey() const;
    // "001:003 CaseCtl-2 Plant 300,400", for messages.
    std::string text() const;
    auto operator<=>(const ParmViewKey&) const = default;
};

// One view: its row in the views table and its description, ready for AddNewView.
struct StoredView {
    int row = 0;
    DERODEECT obj{};
};

// What the host sets on a parameter view after its views are made.
struct ParmViewSettings {
    int row = 0; // 0: the parameter view has no settings row
    std::string title;
    std::uint16_t linkRef = 0; // 0: no link
    std::string linkMimic;
    bool frame = false;
    unsigned flags = 0; // parameter-view flags (see Fields.h)
};

struct ParmView {
    ParmViewKey key;
    ParmViewSettings settings;
    std::vector<StoredView> views; // by view number, 1 first
};

// The largest mimic: at most kMaxMimicSide a side and kMaxMimicPixels in all, the largest picture the
// layer makes (a background stretched over the mimic, the live host's canvas).
inline constexpr int kMaxMimicSide = 16384;
inline constexpr long long kMaxMimicPixels = 64LL * 1024 * 1024;
// The most parameters the library polls of one controller (on one mimic): its parameter list's size.
inline constexpr int kMaxParametersPerController = 26;

// "" or why a mimic of that size cannot be shown.
std::string checkMimicSize(long long width, long long height);

struct Mimic {
    int row = 0;
    std::string name;
    std::uint16_t width = 0; // 0 with height 0: as large as the parameter views need
    std::uint16_t height = 0;
    std::string background; // picture file in the picture directory, drawn first; may be empty
    std::string boolOn;     // both empty, or both set
    std::string boolOff;
    std::vector<ParmView> parmViews; // in key order: the order the chain is built in
};

} // namespace mimic
