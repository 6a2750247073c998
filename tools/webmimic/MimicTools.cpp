/*
 * Collects the tools of the tooltip control and joins them with the links of the parameter views,
 * then writes them as JSON for the page. The two lists share no key, so readTools matches them by
 * position and text in linkOf.
 */
#include "MimicTools.h"

#include "ChainTools.h"
#include "JsonText.h"
#include "PollLoop.h"

#include "CodePage.h"

#include <platform/ToolTip.h>

#include <nlohmann/json.hpp>

#include <cstring>

namespace webmimic {
namespace {

std::string field(const char* text, std::size_t size) {
    // A field filled to its last byte has no terminating NUL, so the length is limited to the size
    // of the array.
    return std::string(text, strnlen(text, size));
}

// The text the library gives a parameter view's tool.
std::string toolText(const APPLKEY& key) {
    const std::string address = field(key.szSysAdr, sizeof key.szSysAdr);
    const std::string mimic = field(key.szMimic, sizeof key.szMimic);
    // An address starting with 2 is left out: 205 with mimic PUMP gives PUMP, but 105 gives 105
    // PUMP. linkOf compares this text with the tool's, so a difference of one blank loses the
    // link.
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
        // Views whose reference is 0 or 0xFFFF, or whose target is empty, get no entry, and linkOf
        // then returns an empty link for their tool.
        if (ref != 0 && ref != 0xFFFF && !target.IsEmpty())
            views.push_back({key, toolText(key), ri32db::Utf8FromCp1252(static_cast<const char*>(target))});
    }
    return views;
}

// A parameter view's tool lies at its position, with the text of its controller and mimic.
std::string linkOf(const std::vector<LinkedView>& views, const CRect& rect, const std::string& text) {
    for (const LinkedView& view : views)
        if (view.key.nPosX == rect.left && view.key.nPosY == rect.top && view.text == text)
            return view.link;
    return "";
}

} // namespace

std::vector<MimicTool> readTools(CDerOdeect& head) {
    std::vector<MimicTool> tools;
    const std::vector<LinkedView> views = linkedViews(head);
    for (const mimic::ChainTool& tool : mimic::chainTools())
        if (tool.present)
            tools.push_back(
                {tool.rect, ri32db::Utf8FromCp1252(tool.text), linkOf(views, tool.rect, tool.text)});
    return tools;
}

ToolDelays readDelays() {
    // Without a tooltip control the delays are all 0.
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
