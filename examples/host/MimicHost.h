// The smallest complete host of the library: a window of the layer with the controller chain on it,
// one controller with two views made in code, poll cycles with made-up values, and repainting of what
// changed. main.cpp writes the window as a PNG file; onscreen.cpp shows it in an X window.
#pragma once

#include <DerOde.h>
#include <platform/Framework.h>

#include <cmath>
#include <cstring>
#include <memory>

class MimicHost : public CWnd {
public:
    ~MimicHost() override {
        if (m_pHead)
            m_pHead->DeleteAllViews(1); // the views, the rest of the chain and the tooltip control
        m_pHead.reset();
        DestroyWindow();
    }

    // The window and the chain: false when the layer or the library refused.
    bool Open(int nWidth, int nHeight) {
        InitObjDll(this); // registers the library's window class "ZOREDUV" (grey background)
        if (!CreateEx(0, "ZOREDUV", "host", WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight, nullptr, nullptr))
            return false;
        m_pHead = std::make_unique<CDerOdeect>(this); // the head of the chain; makes the tooltip control
        m_pHead->SetSymbolPath("symbols/"); // <name>.ico files there; the built-in symbols otherwise

        APPLKEY key{"001:002", "CaseCtl-2", "Example", 40, 30}; // address, type, mimic, position
        if (m_pHead->Create(key) <= 0)                          // the controller and its parameter view
            return false;
        m_pHead->SetParmCoordTitle(key, "Case 2");

        DERODEECT fan = Description(key, 1, 4, 248); // view 1: parameter 4.1, on or off, as a symbol
        fan.byKind = 0;
        std::strcpy(fan.aSymbols[0].szSymbol, "off");
        fan.aSymbols[0].fFrom = fan.aSymbols[0].fTo = 0;
        std::strcpy(fan.aSymbols[1].szSymbol, "fan");
        fan.aSymbols[1].fFrom = fan.aSymbols[1].fTo = 1;

        DERODEECT air = Description(key, 2, 1, 250); // view 2: parameter 1.1, one decimal, as a text
        air.byKind = 1;
        air.nPosX = 36; // beside the symbol
        std::strcpy(air.szLeadText, "Air ");
        std::strcpy(air.szTrailText, "\260C"); // texts are Windows-1252: a degree sign (octal 260), C
        return m_pHead->AddNewView(fan, key, 1, 0) == 1 && m_pHead->AddNewView(air, key, 1, 0) == 2;
    }

    // One poll cycle: every parameter the chain asks for, with a made-up value where a host reads its
    // controllers; what changed is invalidated and repainted at the next WM_PAINT.
    void Poll(int nCycle) {
        CZizParIdList list;
        m_pHead->GetZIZParamList(list, 0, "255:255"); // "255:255": every controller
        for (int i = 0; i < list.GetSize(); ++i) {
            const KIVPARID id = list.GetAt(i);
            const float fValue = id.byParId1 == 1 ? 4.0f + 2.0f * std::sin(0.7f * nCycle) : nCycle % 2;
            m_pHead->UpdateZIZParameter(id, fValue);
        }
        InvalidateChanges();
    }

    // Dispatches what the queue holds: paints, timers, the mouse input a host injects. The tooltip
    // control sees every mouse message first. The number of messages dispatched.
    int DispatchMessages() {
        int nDispatched = 0;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                m_pHead->RelayEvent(&msg);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            ++nDispatched;
        }
        return nDispatched;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT && m_pHead) {
            CPaintDC dc(this); // the background of the update area is erased, drawing is clipped to it
            m_pHead->DrawZiz(&dc, CRect(dc.m_ps.rcPaint)); // mimic units: window units at zoom 1
            return 0;
        }
        if (message == WM_LBUTTONDOWN && m_pHead) {
            APPLKEY key{};
            const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            m_pHead->GetMouseHit(static_cast<UINT>(wParam), point, key); // selects what is under it
            InvalidateChanges();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static DERODEECT Description(const APPLKEY& key, BYTE byViewNo, BYTE byParId1, BYTE byParType) {
        DERODEECT obj;
        InitDerOde(obj); // all bytes 0, wVersion 1
        std::strcpy(obj.szName, key.szName);
        std::strcpy(obj.szMimic, key.szMimic);
        obj.byViewNo = byViewNo;
        obj.byParId1 = byParId1;
        obj.byParId2 = 1;
        obj.byParType = byParType;
        return obj;
    }

    void InvalidateChanges() {
        const CRect rcChanged = m_pHead->GetInvalidRect();
        if (!rcChanged.IsRectEmpty())
            InvalidateRect(&rcChanged, TRUE); // TRUE: erased first, so no old value stays under a new one
    }

    std::unique_ptr<CDerOdeect> m_pHead;
};
