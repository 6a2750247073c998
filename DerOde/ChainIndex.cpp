// The index of a controller chain: addresses and empty elements in chain order.
#include "ChainIndex.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kEmptyName = "EmptyZiz";
constexpr std::size_t kMaxKeyLength = 8;

bool s_bUseIndexes = true;

// The whole text holds no NUL, so every comparison of the walks reads all of it.
bool IsPlain(const CString& csText) {
    return std::strlen(csText) == static_cast<std::size_t>(csText.GetLength());
}

} // namespace

int UseChainIndexes(int bUse) {
    const int bPrevious = s_bUseIndexes ? 1 : 0;
    s_bUseIndexes = bUse != 0;
    return bPrevious;
}

// ---- Keys ----------------------------------------------------------------------------------------

CChainKey CChainKey::Of(const char* pch, std::size_t nLength) {
    CChainKey key;
    if (nLength > kMaxKeyLength) {
        key.m_bNone = true;
        return key;
    }
    std::memcpy(&key.m_nValue, pch, nLength);
    return key;
}

CChainKey CChainKey::OfText(const char* psz) {
    return Of(psz, std::strlen(psz));
}

// ---- The table of addresses ---------------------------------------------------------------------

std::size_t CAddressTable::Home(std::uint64_t nKey) const {
    // The address texts differ in a few digits at any of their places, so every bit of the key is
    // mixed into the low bits the table's size keeps (the finaliser of MurmurHash3).
    nKey ^= nKey >> 33;
    nKey *= 0xFF51AFD7ED558CCDull;
    nKey ^= nKey >> 33;
    nKey *= 0xC4CEB9FE1A85EC53ull;
    nKey ^= nKey >> 33;
    return static_cast<std::size_t>(nKey) & (m_slots.size() - 1);
}

std::size_t CAddressTable::SlotOf(std::uint64_t nKey) const {
    std::size_t i = Home(nKey);
    while (m_slots[i].bUsed && m_slots[i].nKey != nKey)
        i = (i + 1) & (m_slots.size() - 1);
    return i;
}

const std::vector<CDerOdeect*>* CAddressTable::Find(std::uint64_t nKey) const {
    if (m_slots.empty())
        return nullptr;
    const Slot& slot = m_slots[SlotOf(nKey)];
    return slot.bUsed ? &slot.elements : nullptr;
}

std::vector<CDerOdeect*>& CAddressTable::At(std::uint64_t nKey) {
    if (2 * (m_nUsed + 1) > m_slots.size())
        Grow();
    Slot& slot = m_slots[SlotOf(nKey)];
    if (!slot.bUsed) {
        slot.bUsed = true;
        slot.nKey = nKey;
        ++m_nUsed;
    }
    return slot.elements;
}

void CAddressTable::DropIfEmpty(std::uint64_t nKey) {
    if (m_slots.empty())
        return;
    std::size_t i = SlotOf(nKey);
    if (!m_slots[i].bUsed || !m_slots[i].elements.empty())
        return;
    // Backward-shift deletion: every later key of the probe run moves into the gap it may fill.
    const std::size_t nMask = m_slots.size() - 1;
    for (std::size_t j = (i + 1) & nMask; m_slots[j].bUsed; j = (j + 1) & nMask) {
        const std::size_t nHome = Home(m_slots[j].nKey);
        if (((j - nHome) & nMask) >= ((j - i) & nMask)) {
            m_slots[i] = std::move(m_slots[j]);
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_nUsed;
}

void CAddressTable::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots = std::vector<Slot>(std::max<std::size_t>(16, old.size() * 2));
    for (Slot& slot : old)
        if (slot.bUsed)
            m_slots[SlotOf(slot.nKey)] = std::move(slot);
}

// ---- The index -----------------------------------------------------------------------------------

CChainIndex* CChainIndex::ForWalksFrom(const CDerOdeect* pElement) {
    CChainIndex* pIndex = pElement->m_pChainIndex;
    if (!s_bUseIndexes || !pIndex || pIndex->m_pHead != pElement)
        return nullptr;
    if (!pIndex->m_bBuilt)
        pIndex->Build();
    return pIndex->m_bForeign || pIndex->m_nNotPlain > 0 ? nullptr : pIndex;
}

CDerOdeect* CChainIndex::FirstWithAddressFrom(const CDerOdeect* pFrom, const char (&szSysAdr)[8]) {
    if (const CChainIndex* pIndex = ForWalksFrom(pFrom))
        return pIndex->FirstWithAddress(CChainKey::OfField(szSysAdr));
    const CAddressText address(szSysAdr);
    for (const CDerOdeect* pElement = pFrom; pElement; pElement = pElement->m_pNext)
        if (address.Matches(pElement->m_csSysAdr))
            return const_cast<CDerOdeect*>(pElement);
    return nullptr;
}

std::vector<CDerOdeect*> CChainIndex::WithAddressFrom(const CDerOdeect* pFrom, const char* pszSysAdr,
                                                      bool bAll) {
    if (CChainIndex* pIndex = bAll ? nullptr : ForWalksFrom(pFrom))
        return pIndex->WithAddress(CChainKey::OfText(pszSysAdr));
    std::vector<CDerOdeect*> elements;
    for (const CDerOdeect* pElement = pFrom; pElement; pElement = pElement->m_pNext)
        if (bAll || std::strcmp(pElement->m_csSysAdr, pszSysAdr) == 0)
            elements.push_back(const_cast<CDerOdeect*>(pElement));
    return elements;
}

void CChainIndex::Build() {
    m_bBuilt = true;
    for (CDerOdeect* pElement = m_pHead; pElement; pElement = pElement->m_pNext) {
        if (pElement->m_pChainIndex != this)
            m_bForeign = true;
        Add(pElement, m_nNextOrder++);
    }
}

void CChainIndex::Appended(CDerOdeect* pElement) {
    if (m_bBuilt)
        Add(pElement, m_nNextOrder++);
}

void CChainIndex::Renamed(CDerOdeect* pElement) {
    if (!m_bBuilt)
        return;
    const auto it = m_entries.find(pElement);
    if (it == m_entries.end())
        return;
    const Entry old = it->second;
    Forget(pElement, old);
    Add(pElement, old.nOrder);
}

void CChainIndex::Removed(CDerOdeect* pElement) {
    if (!m_bBuilt)
        return;
    const auto it = m_entries.find(pElement);
    if (it == m_entries.end())
        return;
    Forget(pElement, it->second);
    m_inOrder.erase(it->second.nOrder);
    m_entries.erase(it);
}

void CChainIndex::Add(CDerOdeect* pElement, std::uint64_t nOrder) {
    Entry entry;
    entry.nOrder = nOrder;
    const CString& csSysAdr = pElement->m_csSysAdr;
    entry.bPlain = IsPlain(csSysAdr) && IsPlain(pElement->m_csName) &&
                   static_cast<std::size_t>(csSysAdr.GetLength()) <= kMaxKeyLength;
    entry.nKey = CChainKey::OfText(csSysAdr).Value();
    entry.bEmpty = pElement->m_csName == kEmptyName;
    // Found and assigned, or emplaced: no operator[], whose out-of-line code in an unoptimised build
    // would add a standard library object to what the library exports.
    if (const auto it = m_entries.find(pElement); it != m_entries.end())
        it->second = entry;
    else
        m_entries.emplace(pElement, entry);
    m_inOrder.emplace(nOrder, Ordered{pElement}); // kept when a renamed element is added again
    if (!entry.bPlain) {
        ++m_nNotPlain;
        return;
    }
    InsertInOrder(m_byAddress.At(entry.nKey), pElement, nOrder);
    if (entry.bEmpty)
        InsertInOrder(m_empties, pElement, nOrder);
}

void CChainIndex::Forget(CDerOdeect* pElement, const Entry& entry) {
    if (!entry.bPlain) {
        --m_nNotPlain;
        return;
    }
    std::erase(m_byAddress.At(entry.nKey), pElement);
    m_byAddress.DropIfEmpty(entry.nKey);
    if (entry.bEmpty)
        std::erase(m_empties, pElement);
}

// Most lists hold one element, and an appended element goes to the end.
void CChainIndex::InsertInOrder(std::vector<CDerOdeect*>& elements, CDerOdeect* pElement,
                                std::uint64_t nOrder) {
    auto it = elements.end();
    while (it != elements.begin() && OrderOf(*std::prev(it)) > nOrder)
        --it;
    elements.insert(it, pElement);
}

std::uint64_t CChainIndex::OrderOf(const CDerOdeect* pElement) const {
    return m_entries.at(pElement).nOrder;
}

const std::vector<CDerOdeect*>& CChainIndex::WithAddress(const CChainKey& key) const {
    static const std::vector<CDerOdeect*> s_none;
    if (key.MatchesNone())
        return s_none;
    const std::vector<CDerOdeect*>* pElements = m_byAddress.Find(key.Value());
    return pElements ? *pElements : s_none;
}

CDerOdeect* CChainIndex::FirstWithAddress(const CChainKey& key) const {
    const std::vector<CDerOdeect*>& elements = WithAddress(key);
    return elements.empty() ? nullptr : elements.front();
}

CDerOdeect* CChainIndex::FirstEmpty() const {
    return m_empties.empty() ? nullptr : m_empties.front();
}

CDerOdeect* CChainIndex::Earlier(CDerOdeect* pA, CDerOdeect* pB) const {
    if (!pA || !pB)
        return pA ? pA : pB;
    return OrderOf(pA) < OrderOf(pB) ? pA : pB;
}

CDerOdeect* CChainIndex::Last() const {
    return m_inOrder.empty() ? nullptr : m_inOrder.rbegin()->second.pElement;
}

int CChainIndex::Position(const CDerOdeect* pElement) const {
    if (pElement == m_pHead)
        return 1;
    const auto it = m_inOrder.find(OrderOf(pElement));
    return static_cast<int>(std::distance(m_inOrder.begin(), it)) + 1;
}
