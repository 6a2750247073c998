#include "ui/ToolList.h"

namespace ui {

Tool& ToolList::add(Tool tool) {
    const ToolKey key{tool.hwnd, tool.id};
    m_positions[key].push_back(m_slots.size());
    m_slots.push_back(Slot{std::move(tool), true});
    ++m_nLive;
    return m_slots.back().tool;
}

Tool* ToolList::find(const ToolKey& key) {
    const auto it = m_positions.find(key);
    return it == m_positions.end() ? nullptr : &m_slots[it->second.front()].tool;
}

bool ToolList::erase(const ToolKey& key) {
    const auto it = m_positions.find(key);
    if (it == m_positions.end())
        return false;
    m_slots[it->second.front()].live = false;
    it->second.erase(it->second.begin());
    if (it->second.empty())
        m_positions.erase(it);
    --m_nLive;
    if (m_slots.size() - m_nLive > m_nLive + 16)
        compact();
    return true;
}

void ToolList::compact() {
    std::vector<Slot> live;
    live.reserve(m_nLive);
    m_positions.clear();
    for (Slot& slot : m_slots) {
        if (!slot.live)
            continue;
        m_positions[ToolKey{slot.tool.hwnd, slot.tool.id}].push_back(live.size());
        live.push_back(std::move(slot));
    }
    m_slots = std::move(live);
}

} // namespace ui
