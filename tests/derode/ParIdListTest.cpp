#include <DerOde.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

KIVPARID MakeId(const char* pszSysAdr, BYTE by1, BYTE by2, BYTE by3, BYTE byType = 0) {
    KIVPARID id{};
    std::strncpy(id.szSysAdr, pszSysAdr, sizeof id.szSysAdr);
    id.byParId1 = by1;
    id.byParId2 = by2;
    id.byParId3 = by3;
    id.byParType = byType;
    return id;
}

KIVPARID NumberedId(int n) {
    return MakeId("001:002", static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), 7);
}

APPLKEY MakeKey(const char* pszSysAdr, const char* pszName, const char* pszMimic, WORD x = 10, WORD y = 20) {
    APPLKEY key{};
    std::strncpy(key.szSysAdr, pszSysAdr, sizeof key.szSysAdr);
    std::strncpy(key.szName, pszName, sizeof key.szName);
    std::strncpy(key.szMimic, pszMimic, sizeof key.szMimic);
    key.nPosX = x;
    key.nPosY = y;
    return key;
}

const APPLKEY kPage1 = MakeKey("001:002", "Ctrl", "Page1");
const APPLKEY kPage2 = MakeKey("001:002", "Ctrl", "Page2");

// Shows the page records and cells that a list keeps to itself.
class ProbeList : public CZizParIdList {
public:
    using CZizParIdList::AddParmCoordRef;
    int RecordCount() const { return m_arCoordRef.GetSize(); }
    const PARMCOORDREF& Record(int i) const { return m_arCoordRef[i]; }
    int CellCount() const { return m_arValue.GetSize(); }

    float* Add(const KIVPARID& id, const APPLKEY& key, int bForce = 0) {
        float* pfValue = nullptr;
        m_nLastResult = CZizParIdList::Add(id, key, pfValue, bForce);
        return pfValue;
    }
    int m_nLastResult = 0;
};

TEST(ParIdList, RepeatedAddsShareOneIdentifierAndCell) {
    ProbeList list;
    float* pfFirst = list.Add(MakeId("001:002", 1, 2, 3), kPage1);
    EXPECT_EQ(list.m_nLastResult, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.Add(MakeId("001:002", 1, 2, 3), kPage1), pfFirst);
        EXPECT_EQ(list.m_nLastResult, 0);
    }
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetViewRefCount(MakeId("001:002", 1, 2, 3)), 3);
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.Record(0).anIndex, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*pfFirst), 0xCCBEBC20u); // -1e8: no value yet
}

TEST(ParIdList, IdentityIgnoresTheTypeByteAndKeepsTheFirst) {
    ProbeList list;
    list.Add(MakeId("001:002", 1, 2, 3, 17), kPage1);
    list.Add(MakeId("001:002", 1, 2, 3, 99), kPage1);
    EXPECT_EQ(list.m_nLastResult, 0);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0).byParType, 17);

    struct Case {
        KIVPARID id;
        int found;
    };
    const Case cases[] = {
        {MakeId("001:002", 1, 2, 3, 0), 1}, {MakeId("001:002", 1, 2, 4), 0}, {MakeId("001:002", 2, 2, 3), 0},
        {MakeId("001:003", 1, 2, 3), 0},    {MakeId("001:00", 1, 2, 3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list == c.id, c.found) << c.id.szSysAdr << " " << int(c.id.byParId3);
        EXPECT_EQ(list.GetViewRefCount(c.id), c.found ? 2 : -1);
    }
}

TEST(ParIdList, TakesTwentySixUnlessForced) {
    ProbeList list;
    for (int i = 0; i < 26; ++i) {
        list.Add(NumberedId(i), kPage1);
        ASSERT_EQ(list.m_nLastResult, i);
    }
    float sentinel = 0;
    float* pfValue = &sentinel;
    EXPECT_EQ(list.CZizParIdList::Add(NumberedId(26), kPage1, pfValue, 0), -1);
    EXPECT_EQ(pfValue, &sentinel);
    EXPECT_EQ(list.GetSize(), 26);
    EXPECT_EQ(list.Record(0).anIndex.size(), 26u);

    list.Add(NumberedId(3), kPage1); // known identifiers are still counted
    EXPECT_EQ(list.m_nLastResult, 3);
    list.Add(NumberedId(26), kPage1, 1);
    EXPECT_EQ(list.m_nLastResult, 26);
    EXPECT_EQ(list.GetSize(), 27);
}

TEST(ParIdList, UpdateHasADeadBandOfFiveHundredths) {
    struct Case {
        float stored;
        float value;
        int result;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.0f, 0.04f, 0},    {0.0f, 0.05f, 1}, // the float 0.05 lies just above 0.05
        {1.0f, 1.05f, 0},                      // the float 1.05 lies just below 1.05
        {1.0f, 1.1f, 1},     {0.0f, -0.05f, 1},
        {0.0f, nan, 0},      {5.0f, 5.0f, 0},
        {-1e8f, -1e8f, 0},   {-1e8f, std::nextafter(-1e8f, 0.0f), 1}, // the first value that differs
        {0.0f, INFINITY, 1},
    };
    for (const Case& c : cases) {
        ProbeList list;
        float* pfCell = list.Add(MakeId("001:002", 1, 2, 3), kPage1);
        if (c.stored != -1e8f) {
            ASSERT_EQ(list.UpdateZIZParameter(MakeId("001:002", 1, 2, 3), c.stored), 1);
        }
        EXPECT_EQ(list.UpdateZIZParameter(MakeId("001:002", 1, 2, 3, 5), c.value), c.result)
            << c.stored << " -> " << c.value;
        const float expected = c.result ? c.value : c.stored;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*pfCell), std::bit_cast<std::uint32_t>(expected));
    }
    ProbeList list;
    EXPECT_EQ(list.UpdateZIZParameter(MakeId("001:002", 1, 2, 3), 4.0f), 0);
}

TEST(ParIdList, CellsKeepTheirAddressWhileTheListGrows) {
    ProbeList list;
    std::vector<float*> cells;
    for (int i = 0; i < 300; ++i) {
        cells.push_back(list.Add(NumberedId(i), kPage1, 1));
        *cells.back() = static_cast<float>(i);
    }
    EXPECT_EQ(std::set<float*>(cells.begin(), cells.end()).size(), cells.size());
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(list.Add(NumberedId(i), kPage2), cells[i]);
        ASSERT_EQ(*cells[i], static_cast<float>(i));
    }
}

TEST(ParIdList, KeysDifferingOnlyInPositionShareAPageRecord) {
    ProbeList list;
    list.Add(NumberedId(0), MakeKey("001:002", "Ctrl", "Page1", 10, 20));
    list.Add(NumberedId(1), MakeKey("001:002", "Ctrl", "Page1", 300, 400));
    list.Add(NumberedId(2), kPage2);
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(+list.Record(0).key.nPosX, 10); // the key of the first addition
    EXPECT_EQ(list.Record(0).anIndex, (std::vector<int>{0, 1}));
    EXPECT_EQ(list.Record(1).anIndex, (std::vector<int>{2}));

    struct Case {
        APPLKEY key;
        int notEqual;
    };
    const Case cases[] = {
        {MakeKey("001:002", "Ctrl", "Page1", 1, 1), 0}, {MakeKey("001:002", "Ctrl", "Page2", 0, 0), 0},
        {MakeKey("001:002", "Ctrl", "Page3"), 1},       {MakeKey("001:002", "ctrl", "Page1"), 1},
        {MakeKey("001:003", "Ctrl", "Page1"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.NotEqual(c.key), c.notEqual)
            << c.key.szSysAdr << " " << c.key.szName << " " << c.key.szMimic;
}

// Host records need not end their text fields with a NUL; the bytes after a full field are not text.
TEST(ParIdList, FullTextFieldsCompareWithinTheirSize) {
    APPLKEY keyA{};
    std::memset(keyA.szSysAdr, 'S', sizeof keyA.szSysAdr);
    std::memset(keyA.szName, 'N', sizeof keyA.szName);
    std::memset(keyA.szMimic, 'M', sizeof keyA.szMimic);
    keyA.nPosX = 1;
    APPLKEY keyB = keyA;
    keyB.nPosX = 2; // the byte right after the full mimic name

    KIVPARID idA{};
    std::memset(idA.szSysAdr, 'S', sizeof idA.szSysAdr);
    idA.byParType = 1;
    KIVPARID idB = idA;
    idB.byParType = 2; // the last byte after the full address

    ProbeList list;
    list.Add(idA, keyA);
    list.Add(idB, keyB);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.RecordCount(), 1);
}

TEST(ParIdList, AppendOfIdentifiersCopiesNoCells) {
    ProbeList source;
    float* pfCell = source.Add(NumberedId(0), kPage1);
    source.Add(NumberedId(1), kPage1);
    source.Add(NumberedId(0), kPage2);

    ProbeList target;
    EXPECT_EQ(target.Append(source), 2);
    EXPECT_EQ(target.Append(source), 2); // no search for duplicates
    EXPECT_EQ(target.GetSize(), 4);
    EXPECT_EQ(target.GetAt(2).byParId1, 0);
    EXPECT_EQ(target.CellCount(), 0);
    EXPECT_EQ(target.RecordCount(), 0);
    target.RemoveAll();
    EXPECT_EQ(target.GetSize(), 0);
    *pfCell = 1.0f; // the source's cell is still its own
    EXPECT_EQ(source.UpdateZIZParameter(NumberedId(0), 2.0f), 1);
}

// Identifiers that came without counts and cells get them when they are added.
TEST(ParIdList, IdentifiersAppendedAloneJoinLaterAdds) {
    ProbeList source;
    for (int i = 0; i < 3; ++i)
        source.Add(NumberedId(i), kPage1);
    ProbeList list;
    list.Append(source);
    EXPECT_EQ(list.GetViewRefCount(NumberedId(1)), 0);
    EXPECT_EQ(list.UpdateZIZParameter(NumberedId(1), 5.0f), 0);

    float* pfKnown = list.Add(NumberedId(1), kPage1);
    EXPECT_EQ(list.m_nLastResult, 1);
    ASSERT_NE(pfKnown, nullptr);
    EXPECT_EQ(*pfKnown, -1e8f);
    float* pfNew = list.Add(NumberedId(9), kPage1);
    EXPECT_EQ(list.m_nLastResult, 3);
    EXPECT_EQ(list.GetViewRefCount(NumberedId(1)), 1);
    EXPECT_EQ(list.GetViewRefCount(NumberedId(9)), 1);
    EXPECT_EQ(list.GetViewRefCount(NumberedId(2)), 0);
    EXPECT_EQ(list.UpdateZIZParameter(NumberedId(9), 5.0f), 1);
    EXPECT_EQ(*pfNew, 5.0f);
    list.Append(source); // more identifiers without cells; RemoveAll still frees the two cells
    list.RemoveAll();
}

TEST(ParIdList, AppendOfAPageAddsItsParametersWithOwnCells) {
    ProbeList source;
    float* pfSourceCell = source.Add(NumberedId(0), kPage1);
    source.Add(NumberedId(1), kPage2);
    source.Add(NumberedId(2), kPage1);
    source.Add(NumberedId(0), kPage1);

    ProbeList empty;
    ProbeList target;
    EXPECT_EQ(target.Append(empty, kPage1), 0);
    target.Add(NumberedId(5), kPage2);
    EXPECT_EQ(target.Append(source, MakeKey("001:002", "Ctrl", "Page9")), 1); // no record for the key
    EXPECT_EQ(target.GetSize(), 1);

    EXPECT_EQ(target.Append(source, MakeKey("001:002", "Ctrl", "Page1", 77, 88)), 3);
    EXPECT_EQ(target.GetAt(1).byParId1, 0);
    EXPECT_EQ(target.GetAt(2).byParId1, 2);
    EXPECT_EQ(target.GetViewRefCount(NumberedId(0)), 2);
    EXPECT_EQ(target.GetViewRefCount(NumberedId(1)), -1);
    EXPECT_EQ(target.NotEqual(kPage1), 0);
    float* pfTargetCell = target.Add(NumberedId(0), kPage1);
    EXPECT_NE(pfTargetCell, pfSourceCell);
    EXPECT_EQ(*pfTargetCell, -1e8f);
}

TEST(ParIdList, AppendOfAPageIgnoresTheLimit) {
    ProbeList source;
    for (int i = 0; i < 30; ++i)
        source.Add(NumberedId(i), kPage1, 1);
    ProbeList target;
    EXPECT_EQ(target.Append(source, kPage1), 30);
}

// A page with more than 24 views keeps every position, so its polling list holds all parameters.
TEST(ParIdList, PageRecordsGrowBeyondTwentyFourEntries) {
    ProbeList source;
    for (int view = 0; view < 40; ++view)
        source.Add(NumberedId(view % 20), kPage1);
    ASSERT_EQ(source.RecordCount(), 1);
    const std::vector<int>& anIndex = source.Record(0).anIndex;
    ASSERT_EQ(anIndex.size(), 40u);
    EXPECT_EQ(anIndex[23], 3);
    EXPECT_EQ(anIndex[24], 4);
    EXPECT_EQ(anIndex[39], 19);

    ProbeList polling;
    EXPECT_EQ(polling.Append(source, kPage1), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(polling.GetViewRefCount(NumberedId(i)), 2) << i;
}

// A position goes to the record of its own controller even when another controller has a page of the
// same mimic name in the list.
TEST(ParIdList, PositionsGoToTheKeysOwnRecord) {
    const APPLKEY keyA = MakeKey("001:002", "Ctrl", "Shared");
    const APPLKEY keyB = MakeKey("003:004", "Other", "Shared");
    ProbeList list;
    list.Add(MakeId("001:002", 1, 1, 1), keyA);
    list.Add(MakeId("003:004", 2, 2, 2), keyB);
    list.Add(MakeId("003:004", 3, 3, 3), keyB);
    EXPECT_EQ(list.AddParmCoordRef(0, keyA), 0);
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.Record(0).anIndex, (std::vector<int>{0, 0}));
    EXPECT_EQ(list.Record(1).anIndex, (std::vector<int>{1, 2}));
}

TEST(ParIdList, AppendingAListToItselfIsSafe) {
    ProbeList list;
    list.Add(NumberedId(0), kPage1);
    list.Add(NumberedId(1), kPage1);
    EXPECT_EQ(list.Append(list, kPage1), 2);
    EXPECT_EQ(list.GetViewRefCount(NumberedId(0)), 2);
    EXPECT_EQ(list.Record(0).anIndex, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(list.Append(list), 2);
    EXPECT_EQ(list.GetSize(), 4);
}

TEST(ParIdList, PositionOutsideTheListGivesAnEmptyIdentifier) {
    ProbeList list;
    list.Add(NumberedId(4), kPage1);
    const KIVPARID none{};
    for (int nIndex : {-1, 1, 1000}) {
        const KIVPARID id = list.GetAt(nIndex);
        EXPECT_EQ(std::memcmp(&id, &none, sizeof none), 0) << nIndex;
    }
}

TEST(ZizArray, GrowsByAnEighthOfItsSizeWithinFourAnd1024) {
    // size reached by one Add at a time -> capacity afterwards
    const std::pair<int, int> steps[] = {{1, 4},   {4, 4},   {5, 8},   {9, 12},  {33, 36},
                                         {37, 40}, {41, 45}, {46, 50}, {51, 56}, {57, 63}};
    CZizArray<int> array;
    int nSize = 0;
    for (const auto& [size, capacity] : steps) {
        while (nSize < size)
            nSize = array.Add(nSize) + 1;
        EXPECT_EQ(array.GetCapacity(), capacity) << "size " << size;
    }

    CZizArray<int> big;
    big.SetSize(100); // the request when it is larger than a step
    EXPECT_EQ(big.GetCapacity(), 100);
    big.SetSize(101);
    EXPECT_EQ(big.GetCapacity(), 112);
    big.SetSize(16384);
    big.Add(1);
    EXPECT_EQ(big.GetCapacity(), 16384 + 1024);
    big.RemoveAll();
    EXPECT_EQ(big.GetCapacity(), 0);
    EXPECT_EQ(big.GetSize(), 0);
}

TEST(ZizArray, StorageKeptForARefillChangesNothingTheArrayShows) {
    // Emptied for a refill that its storage holds (which keeps it), then filled one by one and
    // grown: the capacities of a fresh array, and zeros wherever nothing was stored.
    CZizArray<int> kept;
    for (int i = 0; i < 60; ++i)
        kept.Add(9);
    for (const int nRefill : {50, 31, 60, 2}) {
        SCOPED_TRACE(nRefill);
        kept.RemoveAllToRefill(nRefill);
        EXPECT_EQ(kept.GetSize(), 0);
        EXPECT_EQ(kept.GetCapacity(), 0);
        CZizArray<int> fresh;
        for (int i = 0; i < nRefill; ++i) {
            kept.Add(i);
            fresh.Add(i);
            ASSERT_EQ(kept.GetCapacity(), fresh.GetCapacity()) << i;
        }
        for (const int nGrown : {nRefill + 8, nRefill + 70}) { // within the storage kept, and beyond it
            kept.SetSize(nGrown);
            for (int i = 0; i < nGrown; ++i)
                ASSERT_EQ(kept[i], i < nRefill ? i : 0) << i;
        }
        kept.SetSize(60);
        for (int i = 0; i < 60; ++i)
            kept[i] = 9;
    }
}

TEST(ZizArray, NewElementsAreZero) {
    CZizArray<int> array;
    array.SetSize(6);
    for (int i = 0; i < 6; ++i)
        array[i] = 9;
    array.SetSize(2);
    array.SetSize(20);
    for (int i = 2; i < 20; ++i)
        ASSERT_EQ(array[i], 0) << i;

    CZizArray<PARMCOORDREF> records;
    records.SetSize(3);
    const APPLKEY zero{};
    EXPECT_EQ(std::memcmp(&records[2].key, &zero, sizeof zero), 0);
    EXPECT_TRUE(records[2].anIndex.empty());
}

} // namespace
