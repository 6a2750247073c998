// What the library's benchmarks build a mimic from, as a host does: a window of the layer and the
// symbol views of a controller's parameters.
#pragma once

#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <cstring>

namespace benchhost {

// A window of its own class, made once per program and kept.
inline CWnd& MimicWindow(const char* pszClass, int nWidth, int nHeight) {
    static CWnd* pWnd = [&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = pszClass;
        AfxRegisterClass(&wc);
        auto* pNew = new CWnd;
        pNew->CreateEx(0, pszClass, "mimic", 0, 0, 0, nWidth, nHeight, nullptr, nullptr);
        return pNew;
    }();
    return *pWnd;
}

// A symbol view of parameter (nParameter + 1, 0, 0) in the parameter view of key.
inline DERODEECT SymbolView(const APPLKEY& key, int nParameter) {
    DERODEECT obj;
    InitDerOde(obj);
    std::memcpy(obj.szName, key.szName, sizeof obj.szName);
    std::memcpy(obj.szMimic, key.szMimic, sizeof obj.szMimic);
    obj.byKind = 0;
    obj.byParId1 = static_cast<BYTE>(nParameter + 1);
    obj.byParType = 250;
    std::strcpy(obj.aSymbols[0].szSymbol, "Comp");
    obj.aSymbols[0].fFrom = 0.5f;
    obj.aSymbols[0].fTo = 1e6f;
    return obj;
}

} // namespace benchhost
