// The parameter-id list: the parameters a controller's views show, their value cells, and per mimic
// page the positions of the parameters that page's views use.
#include <DerOde.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A list stops taking new parameters at this size unless the caller forces it.
constexpr int nMaxParIds = 26;
// A fresh value cell: no value has come yet.
constexpr float fNoValue = -1e8f;
// Smaller changes of a live value are not worth a repaint.
constexpr double dDeadBand = 0.05;

// Text fields of host records need not hold a NUL, so they are compared within their size only (as
// strncmp compares them, in line: every lookup of a polled value compares one address).
template <std::size_t N> bool SameField(const char (&a)[N], const char (&b)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == '\0')
            return true;
    }
    return true;
}

bool SameParameter(const KIVPARID& a, const KIVPARID& b) {
    return a.byParId1 == b.byParId1 && a.byParId2 == b.byParId2 && a.byParId3 == b.byParId3 &&
           SameField(a.szSysAdr, b.szSysAdr);
}

// A page record belongs to every key of its controller and mimic, whatever the position.
bool SamePage(const APPLKEY& a, const APPLKEY& b) {
    return SameField(a.szSysAdr, b.szSysAdr) && SameField(a.szName, b.szName) &&
           SameField(a.szMimic, b.szMimic);
}

} // namespace

CZizParIdList::CZizParIdList() {
    RemoveAll();
}

CZizParIdList::~CZizParIdList() {
    RemoveAll();
}

int CZizParIdList::FindParId(const KIVPARID& id) const {
    // The three parameter bytes first, as one word (the type byte after them masked off): most
    // entries differ there.
    static_assert(offsetof(KIVPARID, byParType) == offsetof(KIVPARID, byParId1) + 3);
    const auto parameterBytes = [](const KIVPARID& parId) {
        std::uint32_t nWord = 0;
        std::memcpy(&nWord, &parId.byParId1, sizeof nWord);
        return nWord & 0x00FFFFFFu; // the bytes as they lie in memory, the first lowest
    };
    const std::uint32_t nWanted = parameterBytes(id);
    const int nSize = m_arParId.GetSize();
    for (int i = 0; i < nSize; ++i)
        if (parameterBytes(m_arParId[i]) == nWanted && SameParameter(m_arParId[i], id))
            return i;
    return -1;
}

int CZizParIdList::FindCoordRef(const APPLKEY& key) const {
    for (int i = 0; i < m_arCoordRef.GetSize(); ++i)
        if (SamePage(m_arCoordRef[i].key, key))
            return i;
    return -1;
}

// Identifiers that came in through Append(source) have no count and no cell. Before such a list takes
// counts and cells, those identifiers get a count of 0 and no cell, so that the three arrays stay
// parallel.
void CZizParIdList::CompleteParallelArrays() {
    if (m_arRefCount.GetSize() < m_arParId.GetSize())
        m_arRefCount.SetSize(m_arParId.GetSize());
    if (m_arValue.GetSize() < m_arParId.GetSize())
        m_arValue.SetSize(m_arParId.GetSize());
}

int CZizParIdList::Add(const KIVPARID& id, const APPLKEY& key, float*& pfValue, int bForce) {
    int nIndex = FindParId(id);
    if (nIndex >= 0) {
        CompleteParallelArrays();
        ++m_arRefCount[nIndex];
        AddParmCoordRef(nIndex, key);
        if (m_arValue[nIndex] == nullptr)
            m_arValue[nIndex] = new float(fNoValue);
        pfValue = m_arValue[nIndex];
        return nIndex;
    }
    if (!bForce && GetSize() >= nMaxParIds)
        return -1;

    CompleteParallelArrays();
    m_arRefCount.Add(1);
    nIndex = m_arParId.Add(id);
    AddParmCoordRef(nIndex, key);
    auto pCell = std::make_unique<float>(fNoValue);
    m_arValue.Add(pCell.get());
    pfValue = pCell.release();
    return nIndex;
}

// The position goes to the record of the key's own controller and page, made on first use. A record
// grows with every view, so no position is ever refused.
int CZizParIdList::AddParmCoordRef(int nIndex, const APPLKEY& key) {
    const int nRef = FindCoordRef(key);
    if (nRef >= 0) {
        m_arCoordRef[nRef].anIndex.push_back(nIndex);
        return nRef;
    }
    PARMCOORDREF ref{};
    ref.key = key;
    ref.anIndex.push_back(nIndex);
    return m_arCoordRef.Add(std::move(ref));
}

KIVPARID CZizParIdList::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize())
        return KIVPARID{};
    return m_arParId[nIndex];
}

int CZizParIdList::GetSize() const {
    return m_arParId.GetSize();
}

// Every cell in the cell array was made by this list, so all of them are freed; a list filled by
// Append(source) alone holds none.
void CZizParIdList::RemoveAll() {
    RemoveAllToRefill(0);
}

void CZizParIdList::RemoveAllToRefill(int nIdentifiers) {
    for (int i = 0; i < m_arValue.GetSize(); ++i)
        delete m_arValue[i];
    m_arParId.RemoveAllToRefill(nIdentifiers);
    m_arRefCount.RemoveAll();
    m_arCoordRef.RemoveAll();
    m_arValue.RemoveAll();
}

int CZizParIdList::Append(CZizParIdList& source) {
    const int nCount = source.GetSize();
    for (int i = 0; i < nCount; ++i)
        m_arParId.Add(source.m_arParId[i]);
    return nCount;
}

int CZizParIdList::Append(CZizParIdList& source, const APPLKEY& key) {
    if (source.m_arCoordRef.GetSize() == 0)
        return 0;
    const int nRef = source.FindCoordRef(key);
    if (nRef < 0)
        return GetSize();
    // A copy: when source is this list, adding grows the very record being walked.
    const std::vector<int> anIndex = source.m_arCoordRef[nRef].anIndex;
    for (const int nIndex : anIndex) {
        float* pfScratch = nullptr;
        Add(source.GetAt(nIndex), key, pfScratch, 1);
    }
    return GetSize();
}

int CZizParIdList::operator==(const KIVPARID& id) const {
    return FindParId(id) >= 0 ? 1 : 0;
}

int CZizParIdList::NotEqual(const APPLKEY& key) const {
    return FindCoordRef(key) >= 0 ? 0 : 1;
}

int CZizParIdList::GetViewRefCount(const KIVPARID& id) const {
    const int nIndex = FindParId(id);
    if (nIndex < 0)
        return -1;
    return nIndex < m_arRefCount.GetSize() ? m_arRefCount[nIndex] : 0;
}

// The comparison is false for NaN, so NaN never reaches a cell.
int CZizParIdList::UpdateZIZParameter(const KIVPARID& id, float fValue) {
    const int nIndex = FindParId(id);
    if (nIndex < 0 || nIndex >= m_arValue.GetSize() || m_arValue[nIndex] == nullptr)
        return 0;
    // A host polls the parameters in the list's order: the next value's cell is fetched meanwhile.
    if (nIndex + 1 < m_arValue.GetSize())
        __builtin_prefetch(m_arValue[nIndex + 1], 1);
    float& fCell = *m_arValue[nIndex];
    if (!(std::fabs(static_cast<double>(fCell) - static_cast<double>(fValue)) >= dDeadBand))
        return 0;
    fCell = fValue;
    return 1;
}
