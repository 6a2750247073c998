#include "ChainTools.h"

#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <algorithm>

namespace mimic {

std::vector<ChainTool> chainTools() {
    std::vector<ChainTool> tools;
    if (!CDerOdeect::m_pToolTip || !CDerOdeect::m_pWnd)
        return tools;
    const HWND tip = CDerOdeect::m_pToolTip->GetSafeHwnd();
    tools.resize(static_cast<std::size_t>(std::max(CDerOdeect::m_iToolTipCount, 0)));
    for (int id = 1; id <= CDerOdeect::m_iToolTipCount; ++id) {
        char text[kToolTipClassicTextLimit + 1] = {};
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = CDerOdeect::m_pWnd->GetSafeHwnd();
        info.uId = static_cast<UINT_PTR>(id);
        info.lpszText = text;
        if (::SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)))
            tools[static_cast<std::size_t>(id - 1)] = {true, CRect(info.rect), text};
    }
    return tools;
}

CRect movedToolArea(const std::vector<ChainTool>& before, const std::vector<ChainTool>& after) {
    CRect area;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const ChainTool& now = after[i];
        if (!now.present || (i < before.size() && before[i].rect == now.rect))
            continue;
        CRect rc = now.rect;
        rc.NormalizeRect();
        area = area.IsRectEmpty() ? rc : (area | rc);
    }
    return area;
}

} // namespace mimic
