#include "Invariants.h"

#include "support/Check.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// The chain's links and walk positions, read through the members' own class.
class ChainAccess : public CDerOdeect {
public:
    ChainAccess() = delete;
    static CDerOdeect* Next(CDerOdeect& element) { return element.*(&ChainAccess::m_pNext); }
    static CParmViewCoordinator*& Cursor(CDerOdeect& element) {
        return element.*(&ChainAccess::m_pCurParmView);
    }
};

std::vector<CParmViewCoordinator*> SaveCursors(CDerOdeect& head) {
    std::vector<CParmViewCoordinator*> cursors;
    for (CDerOdeect* p = &head; p; p = ChainAccess::Next(*p))
        cursors.push_back(ChainAccess::Cursor(*p));
    return cursors;
}

void RestoreCursors(CDerOdeect& head, const std::vector<CParmViewCoordinator*>& cursors) {
    std::size_t i = 0;
    for (CDerOdeect* p = &head; p; p = ChainAccess::Next(*p))
        ChainAccess::Cursor(*p) = cursors.at(i++);
}

// The keys a whole walk with the mask delivers.
std::vector<APPLKEY> Walk(CDerOdeect& head, WORD nMask) {
    std::vector<APPLKEY> keys;
    APPLKEY key{};
    if (!head.GetNextParmCoord(key, nMask))
        return keys;
    while (head.GetNextParmCoord(key, nMask)) {
        keys.push_back(key);
        FUZZ_CHECK(keys.size() < 1000000);
    }
    return keys;
}

CString AddressOf(const APPLKEY& key) {
    return CString(key.szSysAdr, static_cast<int>(strnlen(key.szSysAdr, sizeof key.szSysAdr)));
}

// How far the areas to repaint may reach beyond the parameter views and title views that make the
// mimic size: a state symbol (32 units square) is centred on its parameter view, so on a parameter
// view of one unit it reaches 16 beyond; frames and resize handles (4) and the unit to the right and
// below stay inside that.
constexpr int kDrawingAllowance = 16 + 1;
} // namespace

void CheckParmCoords(CDerOdeect& head) {
    const std::vector<CParmViewCoordinator*> cursors = SaveCursors(head);
    const std::vector<APPLKEY> all = Walk(head, 0);
    const std::vector<APPLKEY> selected = Walk(head, 0x20);
    RestoreCursors(head, cursors);

    FUZZ_CHECK(head.GetParmCoordCount("255:255") == static_cast<int>(all.size()));
    FUZZ_CHECK(head.GetSelParmCoordCount("255:255") == static_cast<int>(selected.size()));
    FUZZ_CHECK(selected.size() <= all.size());
    std::map<std::string, int> perAddress;
    for (const APPLKEY& key : all) {
        const CString csAddress = AddressOf(key);
        ++perAddress[std::string(csAddress, static_cast<std::size_t>(csAddress.GetLength()))];
    }
    for (const auto& [address, nCount] : perAddress)
        if (address != "255:255")
            FUZZ_CHECK(head.GetParmCoordCount(CString(address.data(), static_cast<int>(address.size()))) ==
                       nCount);
}

void CheckRepaintAreas(CDerOdeect& head, const CRect& rcReported) {
    CRect rcMimic = head.GetMinMimicSize();
    rcMimic.InflateRect(kDrawingAllowance, kDrawingAllowance);
    const auto inside = [&](const CRect& rc) {
        CRect rcUnion;
        rcUnion.UnionRect(&rcMimic, &rc);
        return rc.IsRectEmpty() || rcUnion == rcMimic;
    };
    FUZZ_CHECK(inside(head.GetInvalidRect()));
    FUZZ_CHECK(inside(rcReported));
}

} // namespace fuzz
