// The calls of the description lookup to the database library, seen by a stand-in DbGet in this
// program that records each call and answers with a record the test sets: the exact key bytes,
// table names, key numbers and lengths, and records whose texts fill their fields without a NUL,
// which the database library itself never writes.
#include "TextViewSupport.h"
#include "ViewAccess.h"

#include <DerOde.h>

#include <ri32/Database.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct DbCall {
    std::string csTable;
    int nKeyNo;
    std::vector<BYTE> abyKey;
    int nKeyLen;
    int nRecLen;
    int nMode;
    int nReserved1;
    int nReserved2;
    bool bKeyIsRecord;
};

struct DbAnswer {
    short nResult = RI32_ERR_NOT_FOUND;
    std::vector<BYTE> abyRecord; // copied into the record buffer whatever the result
};

std::vector<DbCall> g_aCalls;
DbAnswer g_answer;

std::string Str(const CString& cs) {
    return std::string(cs, static_cast<std::size_t>(cs.GetLength()));
}

std::vector<BYTE> Bytes(const char* pch, std::size_t nSize) {
    return std::vector<BYTE>(pch, pch + nSize);
}

class DescriptionCalls : public ::testing::Test {
protected:
    void SetUp() override {
        g_aCalls.clear();
        g_answer = DbAnswer();
    }
    void TearDown() override {
        g_dbZizDes = "KIVDES";
        g_dbNetCnf = "NETCNF";
    }

    static DERODEECT Parameter(BYTE by1, BYTE by2, BYTE by3, BYTE by4) {
        DERODEECT obj = TextDescription(1, "", "", 250);
        obj.byParId1 = by1;
        obj.byParId2 = by2;
        obj.byParId3 = by3;
        obj.byParId4 = by4;
        return obj;
    }
    static void Answer(short nResult, std::size_t nSize, std::size_t nOffset, const std::string& text) {
        g_answer.nResult = nResult;
        g_answer.abyRecord.assign(nSize, 'X');
        std::copy(text.begin(), text.end(),
                  g_answer.abyRecord.begin() + static_cast<std::ptrdiff_t>(nOffset));
    }
};

TEST_F(DescriptionCalls, DescriptionKeyIsTheZeroPaddedTypeNameAndFourWidenedBytes) {
    DERODEECT obj = Parameter(1, 0xFF, 0x80, 7);
    std::memcpy(obj.szName, "Ab\0garbage!!", 12);
    CTextView view(0, 0, nullptr);
    CString csText;
    view.FetchDescription(&obj, csText, 0);

    ASSERT_EQ(g_aCalls.size(), 1u);
    const DbCall& call = g_aCalls[0];
    EXPECT_EQ(call.csTable, "KIVDES");
    EXPECT_EQ(call.nKeyNo, 1);
    EXPECT_EQ(call.nKeyLen, 22);
    EXPECT_EQ(call.nRecLen, 186);
    EXPECT_EQ(call.nMode, 5);
    EXPECT_EQ(call.nReserved1, 0);
    EXPECT_EQ(call.nReserved2, 0);
    const BYTE abyKey[22] = {'A', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0, 0x80, 0, 7, 0};
    EXPECT_EQ(call.abyKey, std::vector<BYTE>(abyKey, abyKey + 22));

    // A name that fills its field keeps all fourteen bytes, so it cannot match the name it begins with.
    std::memcpy(obj.szName, "ABCDEFGHIJKLMN", 14);
    view.FetchDescription(&obj, csText, 0);
    ASSERT_EQ(g_aCalls.size(), 2u);
    EXPECT_EQ(std::string(g_aCalls[1].abyKey.begin(), g_aCalls[1].abyKey.begin() + 14), "ABCDEFGHIJKLMN");

    g_dbZizDes = "OTHERDES";
    view.FetchDescription(&obj, csText, 0);
    ASSERT_EQ(g_aCalls.size(), 3u);
    EXPECT_EQ(g_aCalls[2].csTable, "OTHERDES");
}

TEST_F(DescriptionCalls, DescriptionTextsAreReadWithinTheirFields) {
    struct Case {
        const char* szWhat;
        short nResult;
        std::string description; // at 38
        std::string alternative; // at 70, followed by 'X' to the end of the record
        int bAlternative;
        std::string text;
    };
    const std::string full32(32, 'D');
    const std::string alt32(32, 'A');
    const Case aCases[] = {
        {"description filling its field", 0, full32, std::string("Alt\0", 4), 0, full32},
        {"alternative filling its field", 0, full32, alt32, 1, alt32},
        {"empty alternative", 0, std::string("Desc\0", 5), std::string("\0", 1), 1, "Desc"},
        {"not found, buffer written all the same", RI32_ERR_NOT_FOUND, std::string("Desc\0", 5),
         std::string("Alt\0", 4), 1, ""},
        {"no database", RI32_ERR_NO_DATABASE, std::string("Desc\0", 5), std::string("Alt\0", 4), 0, ""},
    };
    for (const Case& c : aCases) {
        g_answer.nResult = c.nResult;
        g_answer.abyRecord.assign(186, 'X');
        std::copy(c.description.begin(), c.description.end(), g_answer.abyRecord.begin() + 38);
        std::copy(c.alternative.begin(), c.alternative.end(), g_answer.abyRecord.begin() + 70);
        DERODEECT obj = Parameter(1, 2, 3, 0);
        CTextView view(0, 0, nullptr);
        CString csText = "left over";
        view.FetchDescription(&obj, csText, c.bAlternative);
        EXPECT_EQ(Str(csText), c.text) << c.szWhat;
    }
}

TEST_F(DescriptionCalls, TypeNameIsReadUnderTheFixedTableNameWithTheAddressAsKey) {
    g_dbNetCnf = "SOMETHING";
    Answer(0, 58, 39, std::string(14, 'T'));
    CTextView view(0, 0, nullptr);
    EXPECT_EQ(Str(view.LookupTypeName("001:006", "Own-1")), std::string(14, 'T'));

    ASSERT_EQ(g_aCalls.size(), 1u);
    const DbCall& call = g_aCalls[0];
    EXPECT_EQ(call.csTable, "NETCNF");
    EXPECT_EQ(call.nKeyNo, 0);
    EXPECT_EQ(call.nKeyLen, 8);
    EXPECT_EQ(call.nRecLen, 58);
    EXPECT_EQ(call.nMode, 5);
    EXPECT_TRUE(call.bKeyIsRecord);
    EXPECT_EQ(call.abyKey, Bytes("001:006", 8));

    // An address text longer than the key keeps all eight bytes rather than being cut to a shorter
    // address that might exist.
    Answer(RI32_ERR_NOT_FOUND, 58, 39, "Found-1");
    EXPECT_EQ(Str(view.LookupTypeName("001:0066", "Own-1")), "Own-1");
    ASSERT_EQ(g_aCalls.size(), 2u);
    EXPECT_EQ(g_aCalls[1].abyKey, Bytes("001:0066", 8));
}

TEST_F(DescriptionCalls, TextModeLooksUpTheTypeThenItsAlternativeDescription) {
    DERODEECT obj = Parameter(4, 5, 6, 0);
    SetField(obj.szLeadText, szUseDescription);
    SetField(obj.szName, "Own-1");
    CTextView view(0, 0, nullptr);
    ASSERT_EQ(view.SetViewData(obj), 1);
    ASSERT_EQ(g_aCalls.size(), 1u);

    // Both calls answered with one record: the type name at 39 of the first, the alternative at 70
    // of the second.
    g_answer.nResult = 0;
    g_answer.abyRecord.assign(186, 0);
    std::memcpy(g_answer.abyRecord.data() + 39, "Pack", 4);
    std::memcpy(g_answer.abyRecord.data() + 70, "Short", 5);
    CString csName = "Own-1";
    CString csSysAdr = "001:006";
    view.SetTextMode(1, &csName, &csSysAdr);

    ASSERT_EQ(g_aCalls.size(), 3u);
    EXPECT_EQ(g_aCalls[1].csTable, "NETCNF");
    EXPECT_EQ(g_aCalls[2].csTable, "KIVDES");
    const BYTE abyKey[22] = {'P', 'a', 'c', 'k', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 6, 0, 0, 0};
    EXPECT_EQ(g_aCalls[2].abyKey, std::vector<BYTE>(abyKey, abyKey + 22));
    EXPECT_EQ(Str(ViewAccess::csLead(view)), "Short");
}

} // namespace

// The stand-in for the database library's record read; the library's calls reach it because this
// program exports it.
short DbGet(const char* pszTable, int nKeyNo, void* pKey, int nKeyLen, void* pRecord, int nRecLen, int nMode,
            int nReserved1, int nReserved2) {
    const auto* pbyKey = static_cast<const BYTE*>(pKey);
    g_aCalls.push_back({pszTable ? pszTable : "", nKeyNo,
                        std::vector<BYTE>(pbyKey, pbyKey + std::max(nKeyLen, 0)), nKeyLen, nRecLen, nMode,
                        nReserved1, nReserved2, pKey == pRecord});
    const std::size_t nCopy =
        std::min(g_answer.abyRecord.size(), static_cast<std::size_t>(std::max(nRecLen, 0)));
    if (nCopy > 0)
        std::memcpy(pRecord, g_answer.abyRecord.data(), nCopy);
    return g_answer.nResult;
}
