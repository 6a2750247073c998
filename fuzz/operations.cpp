// The public operations: the input is read as a sequence of host calls on a head controller object
// (a display byte, then each call an operation byte and its arguments, see Op), on a real mimic window
// of the true-colour or the palette display under the manual clock. After every call the parameter
// coordinates must agree with their counts and every area reported for repainting must lie inside the mimic
// size; at the end, deleting the head leaves nothing behind (no shared tooltip control, no memory:
// libFuzzer's leak check runs per input).
#include "operations/ByteReader.h"
#include "operations/Host.h"
#include "operations/Invariants.h"
#include "operations/Records.h"
#include "support/Check.h"

#include <DerOde.h>

#include <platform/Icons.h>
#include <platform/Messages.h>
#include <platform/Timers.h>
#include <platform/ToolTip.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

using fuzz::ByteReader;
using fuzz::Host;

enum Op : std::uint8_t {
    opCreate,
    opCreateDerOde,
    opAddNewView,
    opModifyView,
    opGetViewParameters,
    opSetTitle,
    opMimicRef,
    opPictureFile,
    opParmCoordFlags,
    opParmFlags,
    opUpdateValue,
    opParamList,
    opParameterData,
    opDeleteParmCoord,
    opDraw,
    opMouseHit,
    opMoveSwitches,
    opDrag,
    opZoom,
    opScroll,
    opTestSequences,
    opBoolText,
    opFrames,
    opRelayEvent,
    opActivateToolTip,
    opRedraw,
    opClock,
    opSymbols,
    opDeleteAllViews,
    opCount
};

// The module's symbol list keeps every name it was asked for; names from the input would make it
// grow without end across inputs, so it starts afresh once it holds many.
constexpr int kSymbolListLimit = 256;

class SymbolListSize : public CSymbolImgList {
public:
    static int Entries() {
        int n = 0;
        for (const ImageData* p = static_cast<SymbolListSize&>(g_silSymbols).m_pFirst; p; p = p->pNext)
            ++n;
        return n;
    }
};

// Set when an input gave the list another directory: the next input starts from a list of its own.
bool g_bSymbolPathChanged = false;

void RenewSymbolListWhenLarge() {
    static bool s_bPathSet = false;
    if (s_bPathSet && !g_bSymbolPathChanged && SymbolListSize::Entries() <= kSymbolListLimit)
        return;
    g_bSymbolPathChanged = false;
    g_silSymbols.~CSymbolImgList();
    new (&g_silSymbols) CSymbolImgList;
    g_silSymbols.Create("");
    g_silSymbols.SetSymbolPath(Host::Instance().SymbolPath().c_str());
    s_bPathSet = true;
}

// The module-wide settings every input starts from.
void ResetModuleState(CDerOdeect& head) {
    head.SetLogicRatio(1.0f, 1.0f);
    head.SetMoveParmView(0);
    head.SetMoveViews(0);
    head.SetBoolText("On", "Off");
    std::srand(1); // the random test steps
}

void PostMouse(UINT message, WPARAM keys, CPoint pt) {
    Host::Instance().Window()->PostMessage(message, keys,
                                           MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

CPoint MakePoint(ByteReader& in) {
    return CPoint(in.Byte() * 2 - 40, in.Byte() * 2 - 40);
}

// A press handed to Moving with what the mouse does next waiting in the queue: a drag let go, a drag
// that never ends (the queue runs dry), one cancelled by the right button or by Esc.
int Drag(CDerOdeect& head, ByteReader& in) {
    const CPoint from = MakePoint(in);
    const CPoint to = from + CSize(static_cast<std::int8_t>(in.Byte()), static_cast<std::int8_t>(in.Byte()));
    const UINT nFlags = static_cast<UINT>(MK_LBUTTON | (in.Byte() & 1 ? MK_CONTROL : 0));
    const int nEnding = in.Byte() % 4;
    PostMouse(WM_MOUSEMOVE, nFlags, from + CSize((to.x - from.x) / 2, (to.y - from.y) / 2));
    PostMouse(WM_MOUSEMOVE, nFlags, to);
    if (nEnding == 0)
        PostMouse(WM_LBUTTONUP, nFlags & MK_CONTROL, to);
    else if (nEnding == 2)
        PostMouse(WM_RBUTTONDOWN, nFlags, to);
    else if (nEnding == 3)
        PlatformPostKey(Host::Instance().Window()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE);
    const int nResult = head.Moving(Host::Instance().Window(), nFlags, from, Host::Instance().DC());
    PlatformDispatchPending();
    return nResult;
}

MSG MakeMessage(ByteReader& in) {
    constexpr UINT kMessages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                  WM_ACTIVATE,  WM_TIMER,       WM_NCDESTROY};
    const UINT message = in.Byte() < 0xF0 ? in.Pick(kMessages) : in.Word();
    const CPoint pt = MakePoint(in);
    return MSG{Host::Instance().Window()->GetSafeHwnd(),
               message,
               in.Byte(),
               MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)),
               0,
               {pt.x, pt.y}};
}

// The address text of a key through the numeric form: a text in the text form comes back unchanged,
// and the head, once it carries that text, equals the address.
void CheckAddressText(CDerOdeect& head, const APPLKEY& key, int nCreated) {
    const CString csText(key.szSysAdr, static_cast<int>(strnlen(key.szSysAdr, sizeof key.szSysAdr)));
    const SYSADR adr = CDerOdeect::StrToSysAdr(csText);
    const CString csBack = CDerOdeect::SysAdrToStr(adr);
    FUZZ_CHECK(csBack.GetLength() == 7);
    FUZZ_CHECK(CDerOdeect::StrToSysAdr(csBack) == adr);
    const auto isNumber = [&](int nFrom) {
        const char* p = key.szSysAdr + nFrom;
        return std::isdigit(static_cast<unsigned char>(p[0])) &&
               std::isdigit(static_cast<unsigned char>(p[1])) &&
               std::isdigit(static_cast<unsigned char>(p[2])) && std::atoi(std::string(p, 3).c_str()) <= 255;
    };
    const bool bTextForm = csText.GetLength() == 7 && isNumber(0) && key.szSysAdr[3] == ':' && isNumber(4);
    FUZZ_CHECK(!bTextForm || csBack == csText);
    FUZZ_CHECK((adr != adr) == 0 && (adr == adr) == 1);
    if (bTextForm && head.IsEmpty() == nullptr && nCreated == 1)
        FUZZ_CHECK(head == adr);
}

// With DERODE_FUZZ_TRACE set, every call and its result go to standard error (for reading a
// reproducer as the host calls it makes).
void Trace(int nOp, long long nResult) {
    static const bool s_bTrace = std::getenv("DERODE_FUZZ_TRACE") != nullptr;
    if (s_bTrace)
        std::fprintf(stderr, "op %d -> %lld\n", nOp, nResult);
}

// One host call; the rectangle a call returned for repainting, else an empty one.
CRect Step(CDerOdeect& head, ByteReader& in) {
    CWnd* pWnd = Host::Instance().Window();
    CDC* pDC = Host::Instance().DC();
    const int nOp = in.Byte() % opCount;
    long long nResult = 0;
    CRect rcResult(0, 0, 0, 0);
    switch (nOp) {
    case opCreate: {
        APPLKEY key = fuzz::MakeKey(in);
        nResult = head.Create(key);
        break;
    }
    case opCreateDerOde: {
        const APPLKEY key = fuzz::MakeKey(in);
        nResult = head.CreateDerOde(key);
        CheckAddressText(head, key, static_cast<int>(nResult));
        break;
    }
    case opAddNewView: {
        APPLKEY key = fuzz::MakeKey(in);
        DERODEECT obj = fuzz::MakeView(in, key);
        const int bCreate = in.Byte() & 1;
        nResult = head.AddNewView(obj, key, bCreate, in.Byte() & 1);
        break;
    }
    case opModifyView: {
        const APPLKEY key = fuzz::MakeKey(in);
        DERODEECT obj = fuzz::MakeView(in, key);
        nResult = head.ModifyView(obj, fuzz::MakeAddress(in));
        break;
    }
    case opGetViewParameters: {
        const APPLKEY key = fuzz::MakeKey(in);
        DERODEECT obj = fuzz::MakeView(in, key);
        nResult = head.GetViewParameters(obj, fuzz::MakeAddress(in));
        break;
    }
    case opSetTitle: {
        const APPLKEY key = fuzz::MakeKey(in);
        nResult = head.SetParmCoordTitle(key, fuzz::MakeText(in));
        head.GetParmCoordTitle(key);
        break;
    }
    case opMimicRef: {
        const APPLKEY key = fuzz::MakeKey(in);
        head.SetMimicRef(key, in.Word(), fuzz::MakeText(in));
        CString csMimic;
        nResult = head.GetMimicRef(key, csMimic);
        break;
    }
    case opPictureFile: {
        const APPLKEY key = fuzz::MakeKey(in);
        nResult = head.SetApplPicFile(key, fuzz::MakeText(in));
        head.GetApplPicFile(key);
        break;
    }
    case opParmCoordFlags: {
        constexpr UINT kFlags[] = {0, 0x2, 0x4, 0x10, 0x20, 0x40, 0x100, 0x400, 0x800, 0x842, 0xFFFFFFFF};
        const APPLKEY key = fuzz::MakeKey(in);
        const UINT nFlags = in.Byte() < 0xE0 ? in.Pick(kFlags) : in.Dword();
        FUZZ_CHECK(head.SetParmCoordFlags(key, nFlags) <= 128);
        nResult = head.GetParmCoordFlags(key);
        break;
    }
    case opParmFlags: {
        constexpr UINT kFlags[] = {0, 0x1, 0x2, 0x4, 0x8, 0x20, 0x80, 0x200, 0x206, 0xFFFFFFFF};
        const KIVPARID id = fuzz::MakeParId(in);
        const UINT nFlags = in.Byte() < 0xE0 ? in.Pick(kFlags) : in.Dword();
        FUZZ_CHECK(head.SetParmFlags(id, nFlags) <= 128);
        nResult = head.GetParmFlags(id);
        break;
    }
    case opUpdateValue: {
        const KIVPARID id = fuzz::MakeParId(in);
        rcResult = head.UpdateZIZParameter(id, fuzz::MakeValue(in));
        break;
    }
    case opParamList: {
        // 0 only for an empty list.
        CZizParIdList list;
        if (in.Byte() & 1) {
            APPLKEY key = fuzz::MakeKey(in);
            nResult = head.GetZIZParamList(list, in.Word(), key);
        } else {
            nResult = head.GetZIZParamList(list, in.Word(), fuzz::MakeAddress(in));
        }
        FUZZ_CHECK(nResult == 1 || (nResult == 0 && list.GetSize() == 0));
        break;
    }
    case opParameterData: {
        const KIVPARID id = fuzz::MakeParId(in);
        KIVVAL value{};
        nResult = head.GetParameterData(id, value) * 1000 + head.GetViewRefCount(id);
        break;
    }
    case opDeleteParmCoord:
        nResult = head.DeleteParmCoord(fuzz::MakeKey(in), pDC);
        break;
    case opDraw:
        if (in.Byte() & 1) {
            const CPoint pt = MakePoint(in);
            const CPoint size = MakePoint(in);
            head.DrawZiz(pDC, CRect(pt.x, pt.y, pt.x + size.x, pt.y + size.y));
        } else {
            head.DrawZiz(pDC, 0);
        }
        break;
    case opMouseHit: {
        APPLKEY key{};
        const UINT nFlags = in.Byte();
        nResult = head.GetMouseHit(nFlags, MakePoint(in), key);
        break;
    }
    case opMoveSwitches:
        head.SetMoveParmView(in.Byte() % 3);
        head.SetMoveViews(in.Byte() % 3);
        break;
    case opDrag:
        nResult = Drag(head, in);
        break;
    case opZoom: {
        const float fX = fuzz::MakeRatio(in);
        head.SetLogicRatio(fX, fuzz::MakeRatio(in));
        break;
    }
    case opScroll: {
        constexpr int kScrolls[] = {0, 8, 100, -8, 32767, -32768};
        const int x = in.Pick(kScrolls);
        head.NewScrollPos(CPoint(x, in.Pick(kScrolls)));
        break;
    }
    case opTestSequences:
        rcResult = head.TestViewSequences(pWnd, in.Byte() & 1);
        break;
    case opBoolText: {
        const CString csOn = fuzz::MakeText(in);
        head.SetBoolText(csOn, fuzz::MakeText(in));
        break;
    }
    case opFrames: {
        const APPLKEY key = fuzz::MakeKey(in);
        const CString csName(key.szName, static_cast<int>(strnlen(key.szName, sizeof key.szName)));
        const CString csMimic(key.szMimic, static_cast<int>(strnlen(key.szMimic, sizeof key.szMimic)));
        if (in.Byte() & 1)
            head.SetViewFrame(in.Byte() & 1, csName, csMimic);
        else
            head.SetParmViewFrame(in.Byte() & 1, csName, csMimic);
        break;
    }
    case opRelayEvent: {
        MSG msg = MakeMessage(in);
        nResult = head.RelayEvent(&msg);
        break;
    }
    case opActivateToolTip:
        nResult = head.ActivateToolTip(in.Byte() & 1);
        break;
    case opRedraw:
        head.RedrawObj(pWnd);
        head.GetMinMimicSize();
        break;
    case opClock:
        PlatformAdvanceClock(in.Byte() * 20u);
        PlatformDispatchPending();
        break;
    case opSymbols: {
        constexpr const char* kNames[] = {"alarm", "fan", "ShortCut", "nofile", "door", ""};
        const BYTE bySelect = in.Byte();
        if (HICON hIcon = head.GetImage(in.Pick(kNames), bySelect & 1)) {
            // The caller's icon under another name, which replaces that symbol's image.
            if (bySelect & 2)
                head.ReadImage(in.Pick(kNames), hIcon);
            DestroyIcon(hIcon);
        }
        if (bySelect & 4) {
            head.SetSymbolPath(bySelect & 8 ? Host::Instance().OtherSymbolPath().c_str()
                                            : Host::Instance().SymbolPath().c_str());
            g_bSymbolPathChanged = true;
        }
        CString csErrors;
        nResult = head.GetLastError(1, csErrors);
        head.GetSymbolPath();
        break;
    }
    case opDeleteAllViews:
        FUZZ_CHECK(head.DeleteAllViews(in.Byte() & 1) == 1);
        break;
    default:
        break;
    }
    Trace(nOp, nResult);
    return rcResult;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RenewSymbolListWhenLarge();
    ByteReader in(data, size);
    // The first byte chooses the display: pictures take another road on a palette display.
    Host::Instance().UseDisplay(in.Byte() & 1);
    {
        auto head = std::make_unique<CDerOdeect>(Host::Instance().Window());
        ResetModuleState(*head);
        for (int nStep = 0; nStep < 64 && !in.AtEnd(); ++nStep) {
            const CRect rcReported = Step(*head, in);
            fuzz::CheckParmCoords(*head);
            fuzz::CheckRepaintAreas(*head, rcReported);
        }
        head->DrawZiz(Host::Instance().DC(), 0);
        ResetModuleState(*head);
    }
    // Deleting the head takes every parameter view and tool with it, so the control goes too.
    FUZZ_CHECK(CDerOdeect::m_pToolTip == nullptr);
    CString csErrors;
    g_silSymbols.GetLastError(csErrors);
    PlatformDispatchPending();
    return 0;
}
