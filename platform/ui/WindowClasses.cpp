#include "ui/WindowClasses.h"

#include "ui/WindowTable.h"

#include <platform/LastError.h>
#include <platform/Resources.h>

#include <algorithm>
#include <list>
#include <strings.h>

namespace ui {
namespace {

// std::list keeps every class at its address while others come and go.
std::list<WindowClass>& classes() {
    static auto* list = new std::list<WindowClass>; // never destroyed, like the window table
    return *list;
}

// Atoms of window classes live in the platform's integer-atom range above the predefined ones.
constexpr ATOM kFirstAtom = 0xC000;

ATOM nextAtom() {
    static ATOM next = kFirstAtom;
    return next++;
}

std::list<WindowClass>::iterator findIt(LPCSTR nameOrAtom) {
    auto& list = classes();
    if (!nameOrAtom)
        return list.end();
    if (IS_INTRESOURCE(nameOrAtom)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
        return std::find_if(list.begin(), list.end(), [&](const WindowClass& c) { return c.atom == atom; });
    }
    return std::find_if(list.begin(), list.end(),
                        [&](const WindowClass& c) { return strcasecmp(c.name.c_str(), nameOrAtom) == 0; });
}

} // namespace

const WindowClass* findClass(LPCSTR nameOrAtom) {
    auto it = findIt(nameOrAtom);
    return it == classes().end() ? nullptr : &*it;
}

} // namespace ui

ATOM RegisterClass(const WNDCLASS* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName ||
        IS_INTRESOURCE(lpWndClass->lpszClassName) || lpWndClass->lpszClassName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (ui::findClass(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ui::WindowClass& c = ui::classes().emplace_back();
    c.wc = *lpWndClass;
    c.name = lpWndClass->lpszClassName;
    c.wc.lpszClassName = c.name.c_str();
    if (lpWndClass->lpszMenuName && !IS_INTRESOURCE(lpWndClass->lpszMenuName)) {
        c.menuName = lpWndClass->lpszMenuName;
        c.wc.lpszMenuName = c.menuName.c_str();
    }
    c.atom = ui::nextAtom();
    return c.atom;
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE) {
    auto it = ui::findIt(lpClassName);
    if (it == ui::classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (ui::WindowTable::instance().anyOfClass(&*it)) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    ui::classes().erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR lpClassName, LPWNDCLASS lpWndClass) {
    const ui::WindowClass* c = ui::findClass(lpClassName);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (lpWndClass)
        *lpWndClass = c->wc;
    return TRUE;
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    const ui::Window* w = ui::WindowTable::instance().find(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::string& name = w->windowClass->name;
    const int n = std::min(static_cast<int>(name.size()), nMaxCount - 1);
    std::copy_n(name.data(), n, lpClassName);
    lpClassName[n] = '\0';
    return n;
}
