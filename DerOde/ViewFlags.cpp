// Parameter flags and values on a chain of views: the flags a view takes for its parameter, the flags
// it reports, and its value in the host's form. The walks are loops over the chain, in chain order.
#include "ObjView.h"

#include <cstdint>
#include <cstring>

namespace {

// Parameter flags with an effect on a view; a non-zero set without any of them leaves the view alone.
constexpr UINT nViewParmFlags = 0x038F;
// Highlighted: solid outline and hatched interior instead of no outline; the view does not wait.
constexpr UINT nParmHighlighted = 0x0004;
constexpr UINT nHighlightStyle = CRectTracker::solidLine | CRectTracker::hatchInside;

// Type bytes whose values the host takes as 16-bit integers, and those it takes nothing for.
bool IsIntegerType(BYTE byType) {
    return byType == 0 || byType == 248 || byType == 249;
}
bool IsValuelessType(BYTE byType) {
    return byType == 251 || byType == 252;
}

// The low 16 bits of the value truncated toward zero to a 32-bit integer. A value that is not a
// number or lies outside the 32-bit range gives 0, the low half of the processor's 32-bit
// conversion result (0x80000000) for such values.
SHORT TruncatedLow16(float fValue) {
    const double dValue = fValue;
    if (!(dValue > -2147483649.0 && dValue < 2147483648.0))
        return 0;
    const auto nTruncated = static_cast<std::int32_t>(dValue);
    return static_cast<SHORT>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(nTruncated)));
}

} // namespace

void CObjView::SetParmFlags(const KIVPARID& id, const UINT& nFlags) {
    const UINT nTaken = nFlags; // the caller's flags may live in a view of this chain
    if (nTaken != 0 && !(nTaken & nViewParmFlags))
        return;
    for (CObjView* pView = this; pView; pView = pView->m_pNext) {
        if (!pView->MatchParId(id))
            continue;
        if (pView->m_pValue) {
            // Out of range wins over waiting.
            if (nTaken & nViewWaiting)
                *pView->m_pValue = fCellNoValue;
            if (nTaken & nViewOutOfRange)
                *pView->m_pValue = fCellOutOfRange;
        }
        if (nTaken & nViewWaiting)
            pView->m_bTestMode = 0;
        const bool bHighlighted = (nTaken & nParmHighlighted) != 0;
        pView->m_nStyle = bHighlighted ? nHighlightStyle : 0;
        UINT nViewFlags = nTaken & 0xFFFF;
        if (bHighlighted)
            nViewFlags &= ~nViewWaiting;
        pView->m_nFlags = nViewFlags | nViewSmall;
        pView->m_bChanged = 1;
    }
}

int CObjView::GetParmFlags(const KIVPARID& id) const {
    for (const CObjView* pView = this; pView; pView = pView->m_pNext) {
        if (!pView->m_pValue || !pView->MatchParId(id))
            continue;
        if (*pView->m_pValue == fCellNoValue)
            return static_cast<int>(nViewWaiting);
        return static_cast<int>(pView->m_nFlags);
    }
    return -1;
}

int CObjView::GetParameterData(const KIVPARID& id, KIVVAL& value) const {
    for (const CObjView* pView = this; pView; pView = pView->m_pNext) {
        // Exact bytes only: 255 names no parameter here. A view without a cell has no value to give.
        if (pView->m_nKind == nKindPicture || !pView->m_pValue)
            continue;
        if (id.byParId1 != pView->m_byParId[0] || id.byParId2 != pView->m_byParId[1] ||
            id.byParId3 != pView->m_byParId[2])
            continue;
        const BYTE byType = pView->m_byParType;
        if (IsIntegerType(byType))
            value.iVal = TruncatedLow16(*pView->m_pValue);
        else if (!IsValuelessType(byType))
            std::memcpy(&value.fVal, pView->m_pValue, sizeof value.fVal);
        return 1;
    }
    return 0;
}
