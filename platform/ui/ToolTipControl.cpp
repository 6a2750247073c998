// The tooltip control's window procedure: the TTM_ messages and the relayed mouse.
#include "ui/ToolTipState.h"

#include <platform/CString.h>
#include <platform/Geometry.h>
#include <platform/Resources.h>
#include <platform/Timers.h>
#include <platform/ToolTip.h>

#include <algorithm>
#include <map>
#include <memory>

namespace ui {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;

std::map<HWND, std::unique_ptr<ToolTipState>>& states() {
    static auto* map = new std::map<HWND, std::unique_ptr<ToolTipState>>; // never destroyed, like the windows
    return *map;
}

const TOOLINFO* toolInfoOf(LPARAM lParam) {
    const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
    return ti && ti->cbSize >= TTTOOLINFO_V1_SIZE ? ti : nullptr;
}

// A tool's text from TOOLINFO: characters, a string resource of ti.hinst, or a callback.
void takeText(Tool& tool, const TOOLINFO& ti) {
    tool.callback = ti.lpszText == LPSTR_TEXTCALLBACK;
    tool.text.clear();
    if (tool.callback || !ti.lpszText)
        return;
    if (IS_INTRESOURCE(ti.lpszText)) {
        char buffer[1024];
        const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(ti.lpszText));
        if (LoadString(ti.hinst, id, buffer, sizeof buffer) > 0)
            tool.text = buffer;
        return;
    }
    tool.text = ti.lpszText;
}

UINT defaultDelay(DWORD which) {
    const UINT dbl = GetDoubleClickTime();
    switch (which) {
    case TTDT_AUTOPOP:
        return dbl * 10;
    case TTDT_RESHOW:
        return dbl / 5;
    default:
        return dbl;
    }
}

void setDelay(ToolTipState& s, DWORD which, int time) {
    const auto pick = [&](DWORD d, UINT value) { return time < 0 ? defaultDelay(d) : value; };
    const UINT t = static_cast<UINT>(std::max(time, 0));
    switch (which) {
    case TTDT_AUTOMATIC:
        s.initial = pick(TTDT_INITIAL, t);
        s.autopop = pick(TTDT_AUTOPOP, t * 10);
        s.reshow = pick(TTDT_RESHOW, t / 5);
        break;
    case TTDT_INITIAL:
        s.initial = pick(which, t);
        break;
    case TTDT_AUTOPOP:
        s.autopop = pick(which, t);
        break;
    case TTDT_RESHOW:
        s.reshow = pick(which, t);
        break;
    default:
        break;
    }
}

std::optional<ToolKey> toolAt(ToolTipState& s, HWND hwnd, POINT client) {
    const Tool* hit = s.tools.findIf([&](const Tool& t) {
        if (t.flags & TTF_IDISHWND)
            return reinterpret_cast<HWND>(t.id) == hwnd;
        return t.hwnd == hwnd && PtInRect(&t.rect, client) != FALSE;
    });
    if (!hit)
        return std::nullopt;
    return ToolKey{hit->hwnd, hit->id};
}

// The mouse is over no tool any more: everything stops.
void leave(HWND tip, ToolTipState& s) {
    KillTimer(tip, kShowTimer);
    hideTip(tip, s);
    s.current.reset();
    s.suppressed = false;
}

void onMouseMove(HWND tip, ToolTipState& s, const MSG& m) {
    POINT client{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    POINT screen = client;
    ClientToScreen(m.hwnd, &screen);
    const auto hit = toolAt(s, m.hwnd, client);
    if (!hit) {
        leave(tip, s);
        return;
    }
    const bool moved = screen.x != s.mouse.x || screen.y != s.mouse.y;
    s.mouse = screen;
    if (s.current == hit) {
        // The tip waits for the mouse to rest: a move within the tool starts the wait again.
        if (!s.shown && !s.suppressed && moved)
            SetTimer(tip, kShowTimer, s.initial, nullptr);
        return;
    }
    const bool wasShown = s.shown;
    hideTip(tip, s);
    s.current = hit;
    s.suppressed = false;
    SetTimer(tip, kShowTimer, wasShown ? s.reshow : s.initial, nullptr);
}

void onButton(HWND tip, ToolTipState& s, const MSG& m) {
    const POINT client{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    s.current = toolAt(s, m.hwnd, client);
    KillTimer(tip, kShowTimer);
    hideTip(tip, s);
    s.suppressed = s.current.has_value();
}

void relay(HWND tip, ToolTipState& s, const MSG* m) {
    if (!m || !s.active || !IsWindow(m->hwnd))
        return;
    switch (m->message) {
    case WM_MOUSEMOVE:
        onMouseMove(tip, s, *m);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        onButton(tip, s, *m);
        break;
    case WM_NCMOUSEMOVE:
        leave(tip, s);
        break;
    default:
        break;
    }
}

void onTimer(HWND tip, ToolTipState& s, UINT_PTR id) {
    KillTimer(tip, id);
    if (id == kShowTimer && s.current && s.active && !s.suppressed) {
        showTip(tip, s);
        if (s.shown)
            SetTimer(tip, kAutoPopTimer, s.autopop, nullptr);
    } else if (id == kAutoPopTimer && s.shown) {
        hideTip(tip, s);
        s.suppressed = true;
    }
}

void deleteTool(HWND tip, ToolTipState& s, const ToolKey& key) {
    if (!s.tools.erase(key))
        return;
    if (s.current == key && !s.find(key))
        leave(tip, s);
}

void copyText(const Tool& tool, WPARAM size, LPSTR out) {
    if (!out)
        return;
    const std::size_t room = size ? size : kToolTipClassicTextLimit;
    const std::size_t n = std::min(tool.text.size(), room - 1);
    std::copy_n(tool.text.data(), n, out);
    out[n] = '\0';
}

LRESULT handle(HWND tip, ToolTipState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only these messages carry a TOOLINFO in lParam.
    const bool withToolInfo = msg == TTM_ADDTOOL || msg == TTM_DELTOOL || msg == TTM_NEWTOOLRECT ||
                              msg == TTM_GETTEXT || msg == TTM_UPDATETIPTEXT || msg == TTM_GETTOOLINFO;
    const TOOLINFO* ti = withToolInfo ? toolInfoOf(lParam) : nullptr;
    Tool* tool = ti ? s.find(ToolKey{ti->hwnd, ti->uId}) : nullptr;
    switch (msg) {
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        if (!s.active)
            leave(tip, s);
        return 0;
    case TTM_ADDTOOL: {
        if (!ti)
            return FALSE;
        Tool added;
        added.flags = ti->uFlags;
        added.hwnd = ti->hwnd;
        added.id = ti->uId;
        added.rect = ti->rect;
        added.lParam = ti->lParam;
        takeText(added, *ti);
        s.tools.add(std::move(added));
        return TRUE;
    }
    case TTM_DELTOOL:
        if (ti)
            deleteTool(tip, s, ToolKey{ti->hwnd, ti->uId});
        return 0;
    case TTM_NEWTOOLRECT:
        if (tool)
            tool->rect = ti->rect;
        return 0;
    case TTM_GETTEXT:
        if (tool)
            copyText(*tool, wParam, ti->lpszText);
        return 0;
    case TTM_UPDATETIPTEXT:
        if (tool) {
            takeText(*tool, *ti);
            if (s.shown && s.current == ToolKey{tool->hwnd, tool->id})
                showTip(tip, s);
        }
        return 0;
    case TTM_GETTOOLINFO:
        if (!tool)
            return FALSE;
        {
            auto* out = reinterpret_cast<TOOLINFO*>(lParam);
            out->uFlags = tool->flags;
            out->rect = tool->rect;
            if (out->lpszText && !tool->callback)
                copyText(*tool, 0, out->lpszText);
            if (out->cbSize >= sizeof(TOOLINFO))
                out->lParam = tool->lParam;
        }
        return TRUE;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s.tools.size());
    case TTM_RELAYEVENT:
        relay(tip, s, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_SETDELAYTIME:
        setDelay(s, static_cast<DWORD>(wParam),
                 static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        return 0;
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_AUTOPOP:
            return s.autopop;
        case TTDT_RESHOW:
            return s.reshow;
        case TTDT_INITIAL:
            return s.initial;
        default:
            return 0;
        }
    case TTM_SETTIPBKCOLOR:
        s.background = static_cast<COLORREF>(wParam);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        s.textColor = static_cast<COLORREF>(wParam);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return s.background;
    case TTM_GETTIPTEXTCOLOR:
        return s.textColor;
    case TTM_POP:
        KillTimer(tip, kShowTimer);
        hideTip(tip, s);
        return 0;
    case WM_TIMER:
        onTimer(tip, s, wParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC hdc = BeginPaint(tip, &ps)) {
            RECT rc;
            GetClientRect(tip, &rc);
            if (s.shown)
                drawTip(hdc, rc, s);
            EndPaint(tip, &ps);
        }
        return 0;
    }
    default:
        return DefWindowProc(tip, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto state = std::make_unique<ToolTipState>();
        for (DWORD d : {TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW})
            setDelay(*state, d, -1);
        state->background = GetSysColor(COLOR_INFOBK);
        state->textColor = GetSysColor(COLOR_INFOTEXT);
        states()[hwnd] = std::move(state);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        states().erase(hwnd);
        return 0;
    }
    ToolTipState* s = toolTipStateOf(hwnd);
    return s ? handle(hwnd, *s, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

Tool* ToolTipState::find(const ToolKey& key) {
    return tools.find(key);
}

ToolTipState* toolTipStateOf(HWND hwnd) {
    auto it = states().find(hwnd);
    return it == states().end() ? nullptr : it->second.get();
}

} // namespace ui

void InitCommonControls() {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, TOOLTIPS_CLASS, &wc))
        return;
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = &ui::ToolTipProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    RegisterClass(&wc);
}

BOOL PlatformGetToolTipState(HWND hwndToolTip, PLATFORM_TOOLTIP_STATE* pState) {
    ui::ToolTipState* s = ui::toolTipStateOf(hwndToolTip);
    if (!s || !pState)
        return FALSE;
    *pState = PLATFORM_TOOLTIP_STATE{};
    pState->bActive = s->active ? TRUE : FALSE;
    pState->bShown = s->shown ? TRUE : FALSE;
    if (s->current) {
        pState->hwndTool = s->current->hwnd;
        pState->uIdTool = s->current->id;
    }
    if (s->shown) {
        pState->rcScreen = s->tipScreen;
        pState->rcTip = s->tipScreen;
        ScreenToClient(pState->hwndTool, reinterpret_cast<LPPOINT>(&pState->rcTip.left));
        ScreenToClient(pState->hwndTool, reinterpret_cast<LPPOINT>(&pState->rcTip.right));
        const std::size_t n = std::min(s->shownText.size(), sizeof pState->szText - 1);
        std::copy_n(s->shownText.data(), n, pState->szText);
    }
    return TRUE;
}
