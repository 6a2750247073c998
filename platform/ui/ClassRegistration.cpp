// The framework's class registration, with the unregistration of a library's classes at unload.
#include "ui/ModuleClasses.h"

#include <platform/Wnd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, HINSTANCE>>& registeredByModules() {
    static auto* list = new std::vector<std::pair<std::string, HINSTANCE>>;
    return *list;
}

} // namespace

namespace ui {

void unregisterModuleClasses(HINSTANCE hInstance) {
    auto& list = registeredByModules();
    for (auto it = list.begin(); it != list.end();) {
        if (it->second == hInstance) {
            UnregisterClass(it->first.c_str(), hInstance);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace ui

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    if (!lpWndClass)
        return FALSE;
    WNDCLASS existing;
    if (lpWndClass->lpszClassName &&
        GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    if (!RegisterClass(lpWndClass))
        return FALSE;
    registeredByModules().emplace_back(lpWndClass->lpszClassName, lpWndClass->hInstance);
    return TRUE;
}
