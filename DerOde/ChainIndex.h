// The index of a controller chain, kept by its head: from an address text to the elements that carry
// it, and the empty elements, each in chain order. A walk from the head that looks for the first
// element with an address (or the first empty one) asks the index instead of visiting the elements
// in front of it, so a poll cycle or the building of a page costs in proportion to its calls, not to
// the square of the chain's length.
//
// Elements are only ever appended at the end of the chain, so the order in which they were appended is
// the chain's order. Every element reports to the index of its chain when it is appended, renamed or
// unlinked, which keeps the index exact. It is built on its first use, from the chain as it stands.
// It answers only while every element's address and type name are plain texts (an address of at most
// 8 characters, no NUL in either), on which every comparison the walks make agrees with its keys;
// otherwise, and for calls made on an element other than the head, the walks visit the elements one
// by one, as they do when the index is switched off (which the tests use as its twin).
#pragma once

#include "AddressText.h"

#include <DerOde.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

// An address text as the index keys it: its bytes up to the first NUL, at most 8 of them. A longer
// text is no address an indexed element can have.
class CChainKey {
public:
    // The text of an address field (up to its first NUL or its end).
    static CChainKey OfField(const char (&szSysAdr)[8]) {
        // The bytes from the first NUL on are cleared; the lowest byte the zero test flags is the
        // first NUL (a false flag can only follow a true one).
        CChainKey key;
        std::memcpy(&key.m_nValue, szSysAdr, sizeof key.m_nValue);
        const std::uint64_t nZeros =
            (key.m_nValue - 0x0101010101010101ull) & ~key.m_nValue & 0x8080808080808080ull;
        if (nZeros)
            key.m_nValue &= (std::uint64_t{1} << (std::countr_zero(nZeros) - 7)) - 1;
        return key;
    }
    static CChainKey OfText(const char* psz);

    bool MatchesNone() const { return m_bNone; }
    std::uint64_t Value() const { return m_nValue; }

private:
    static CChainKey Of(const char* pch, std::size_t nLength);

    std::uint64_t m_nValue = 0;
    bool m_bNone = false;
};

// The elements of each address, in chain order: a table with open addressing, as a poll cycle looks up
// one address for every value.
class CAddressTable {
public:
    // The elements of the key, or null when it has none.
    const std::vector<CDerOdeect*>* Find(std::uint64_t nKey) const;
    // The elements of the key, made empty when it has none.
    std::vector<CDerOdeect*>& At(std::uint64_t nKey);
    // Drops the key once its list is empty.
    void DropIfEmpty(std::uint64_t nKey);

private:
    struct Slot {
        std::uint64_t nKey = 0;
        bool bUsed = false;
        std::vector<CDerOdeect*> elements;
    };
    std::size_t Home(std::uint64_t nKey) const;
    std::size_t SlotOf(std::uint64_t nKey) const; // the key's slot, or the free one where it would go
    void Grow();

    std::vector<Slot> m_slots; // a power of two long, at most half used
    std::size_t m_nUsed = 0;
};

class CChainIndex {
public:
    explicit CChainIndex(CDerOdeect* pHead) : m_pHead(pHead) {}
    CChainIndex(const CChainIndex&) = delete;
    CChainIndex& operator=(const CChainIndex&) = delete;

    CDerOdeect* Head() const { return m_pHead; }

    // The first element from pFrom on whose address is the field's text, as the walk from pFrom finds
    // it.
    static CDerOdeect* FirstWithAddressFrom(const CDerOdeect* pFrom, const char (&szSysAdr)[8]);
    // The elements from pFrom on whose address is the text (every element when bAll), in chain order.
    static std::vector<CDerOdeect*> WithAddressFrom(const CDerOdeect* pFrom, const char* pszSysAdr,
                                                    bool bAll);

    // The index of the chain pElement heads, ready to answer; null when pElement is not the head of
    // its chain or the index cannot answer (the walk then visits the elements one by one).
    static CChainIndex* ForWalksFrom(const CDerOdeect* pElement);

    // Reports of the elements. An element appended is the last of the chain; a renamed one has its
    // new address and name already; a removed one is unlinked or being destroyed.
    void Appended(CDerOdeect* pElement);
    void Renamed(CDerOdeect* pElement);
    void Removed(CDerOdeect* pElement);

    // The elements with the address, in chain order; empty for none.
    const std::vector<CDerOdeect*>& WithAddress(const CChainKey& key) const;
    // The first element with the address, or null.
    CDerOdeect* FirstWithAddress(const CChainKey& key) const;
    // The first empty element (named "EmptyZiz"), or null.
    CDerOdeect* FirstEmpty() const;
    // The one of the two that comes first in the chain; a null element comes after every other.
    CDerOdeect* Earlier(CDerOdeect* pA, CDerOdeect* pB) const;
    CDerOdeect* Last() const;
    // The element's position in the chain, counted from 1 at the head.
    int Position(const CDerOdeect* pElement) const;
    int Count() const { return static_cast<int>(m_inOrder.size()); }

private:
    struct Entry {
        std::uint64_t nOrder = 0;
        std::uint64_t nKey = 0;
        bool bEmpty = false;
        bool bPlain = false;
    };

    void Build();
    void Add(CDerOdeect* pElement, std::uint64_t nOrder);
    void Forget(CDerOdeect* pElement, const Entry& entry);
    void InsertInOrder(std::vector<CDerOdeect*>& elements, CDerOdeect* pElement, std::uint64_t nOrder);
    std::uint64_t OrderOf(const CDerOdeect* pElement) const;

    CDerOdeect* m_pHead;
    bool m_bBuilt = false;
    // An element of another head's chain was linked in: the walks are left to themselves.
    bool m_bForeign = false;
    int m_nNotPlain = 0;
    std::uint64_t m_nNextOrder = 0;
    std::unordered_map<const CDerOdeect*, Entry> m_entries;
    // The elements by their order. (A type of the index's own as the value keeps the map's code out
    // of what the library exports.)
    struct Ordered {
        CDerOdeect* pElement;
    };
    std::map<std::uint64_t, Ordered> m_inOrder;
    CAddressTable m_byAddress;
    std::vector<CDerOdeect*> m_empties;
};

// Switches the walks' use of the chain indexes on (the default) or off, for the tests that compare
// the two; the previous setting.
int UseChainIndexes(int bUse);
