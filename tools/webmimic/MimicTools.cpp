#include "MimicTools.h"

#include "JsonText.h"
#include "PollLoop.h"

#include "text/CodePage.h"

#include <platform/ToolTip.h>

#include <nlohmann/json.hpp>

#include <cstring>

namespace webmimic {
namespace {

std::string field(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// The text the library gives a parameter view's tool.
std::string toolText(const APPLKEY& key) {
    const std::string address = field(key.szSysAdr, sizeof key.szSysAdr);
    const std::string mimic = field(key.szMimic, sizeof key.szMimic);
    return !address.empty() && address[0] == '2' ? mimic : address + " " + mimic;
}

struct LinkedView {
    APPLKEY key;
    std::string text; // the tool text, in the code page
    std::string link; // UTF-8
};

std::vector<LinkedView> linkedViews(CDerOdeect& head) {
    std::vector<LinkedView> views;
    for (const APPLKEY& key : mimic::parmCoords(head)) {
        CString target;
        const unsigned short ref = head.GetMimicRef(key, target);
        if (ref != 0 && ref != 0xFFFF && !target.IsEmpty())
            views.push_back({key, toolText(key), text::utf8FromAnsi(static_cast<const char*>(target))});
    }
    return views;
}

// A parameter view's tool lies at its position, with the text of its controller and mimic.
std::string linkOf(const std::vector<LinkedView>& views, const RECT& rect, const std::string& text) {
    for (const LinkedView& view : views)
        if (view.key.nPosX == rect.left && view.key.nPosY == rect.top && view.text == text)
            return view.link;
    return "";
}

} // namespace

bool MimicTool::operator==(const MimicTool& other) const {
    return std::memcmp(&rect, &other.rect, sizeof rect) == 0 && text == other.text && link == other.link;
}

std::vector<MimicTool> readTools(CDerOdeect& head, HWND window) {
    std::vector<MimicTool> tools;
    if (!CDerOdeect::m_pToolTip)
        return tools;
    const HWND tip = CDerOdeect::m_pToolTip->GetSafeHwnd();
    const std::vector<LinkedView> views = linkedViews(head);
    for (int id = 1; id <= CDerOdeect::m_iToolTipCount; ++id) {
        char text[kToolTipClassicTextLimit + 1] = {};
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = window;
        info.uId = static_cast<UINT_PTR>(id);
        info.lpszText = text;
        if (!::SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)))
            continue;
        const std::string ansi = field(text, sizeof text);
        tools.push_back({info.rect, text::utf8FromAnsi(ansi), linkOf(views, info.rect, ansi)});
    }
    return tools;
}

ToolDelays readDelays() {
    if (!CDerOdeect::m_pToolTip)
        return {};
    const CToolTipCtrl& tip = *CDerOdeect::m_pToolTip;
    return {tip.GetDelayTime(TTDT_INITIAL), tip.GetDelayTime(TTDT_AUTOPOP), tip.GetDelayTime(TTDT_RESHOW)};
}

std::string toolsJson(const std::vector<MimicTool>& tools) {
    nlohmann::json list = nlohmann::json::array();
    for (const MimicTool& tool : tools) {
        nlohmann::json entry{{"x", tool.rect.left},
                             {"y", tool.rect.top},
                             {"w", tool.rect.right - tool.rect.left},
                             {"h", tool.rect.bottom - tool.rect.top},
                             {"text", tool.text}};
        if (!tool.link.empty())
            entry["link"] = tool.link;
        list.push_back(std::move(entry));
    }
    return jsonText(nlohmann::json{{"t", "tools"}, {"tools", std::move(list)}});
}

} // namespace webmimic
