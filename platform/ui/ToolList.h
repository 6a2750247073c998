// The tools of one tooltip control, in the order they were added. A control of a large mimic holds a
// tool for every parameter view, and the host adds, moves and deletes them one by one, so a tool is
// found by its key through an index instead of a search: deleting one leaves a gap (positions do not
// move), and the gaps are closed once they outnumber the tools.
#pragma once

#include <platform/ToolTip.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};
    bool callback = false;
    std::string text;
    LPARAM lParam = 0;

    bool is(HWND h, UINT_PTR i) const { return hwnd == h && id == i; }
};

struct ToolKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    friend bool operator==(const ToolKey&, const ToolKey&) = default;
};

struct ToolKeyHash {
    std::size_t operator()(const ToolKey& key) const {
        return std::hash<const void*>()(key.hwnd) * 31u + std::hash<UINT_PTR>()(key.id);
    }
};

class ToolList {
public:
    // Appended after every other tool (a key may occur more than once).
    Tool& add(Tool tool);
    // The first tool with the key, or null; valid until the next add or erase.
    Tool* find(const ToolKey& key);
    // Deletes the first tool with the key; false when there is none.
    bool erase(const ToolKey& key);
    std::size_t size() const { return m_nLive; }

    // Every tool in order until visit returns true; that tool, or null.
    template <class Visit> const Tool* findIf(Visit visit) const {
        for (const Slot& slot : m_slots)
            if (slot.live && visit(slot.tool))
                return &slot.tool;
        return nullptr;
    }

private:
    struct Slot {
        Tool tool;
        bool live = true;
    };
    void compact();

    std::vector<Slot> m_slots;
    // Positions in m_slots of the live tools of each key, in order.
    std::unordered_map<ToolKey, std::vector<std::size_t>, ToolKeyHash> m_positions;
    std::size_t m_nLive = 0;
};

} // namespace ui
