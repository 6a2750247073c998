#include <platform/CString.h>
#include <platform/MessageBox.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The answers of each button set, in button order.
std::pair<const int*, int> ButtonsOf(UINT nType) {
    static constexpr int ok[] = {IDOK};
    static constexpr int okCancel[] = {IDOK, IDCANCEL};
    static constexpr int abortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
    static constexpr int yesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static constexpr int yesNo[] = {IDYES, IDNO};
    static constexpr int retryCancel[] = {IDRETRY, IDCANCEL};
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {okCancel, 2};
    case MB_ABORTRETRYIGNORE:
        return {abortRetryIgnore, 3};
    case MB_YESNOCANCEL:
        return {yesNoCancel, 3};
    case MB_YESNO:
        return {yesNo, 2};
    case MB_RETRYCANCEL:
        return {retryCancel, 2};
    default:
        return {ok, 1};
    }
}

// Nobody can press a button here, so the box answers as if its default button were pressed.
int DefaultHandler(const char* text, UINT nType) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    const auto [buttons, count] = ButtonsOf(nType);
    const int index = std::min(static_cast<int>((nType & MB_DEFMASK) >> 8), count - 1);
    return buttons[index];
}

PlatformMessageBoxHandler& CurrentHandler() {
    static PlatformMessageBoxHandler handler = DefaultHandler;
    return handler;
}

} // namespace

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    return CurrentHandler()(lpszText ? lpszText : "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

PlatformMessageBoxHandler PlatformSetMessageBoxHandler(PlatformMessageBoxHandler handler) {
    PlatformMessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = handler ? std::move(handler) : PlatformMessageBoxHandler(DefaultHandler);
    return previous;
}
