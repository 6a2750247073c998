#include <DerOde.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A controller object standing for the controller with the given address text.
class AddressedObject : public CDerOdeect {
public:
    explicit AddressedObject(const char* pszSysAdr) : CDerOdeect(nullptr) { m_csSysAdr = pszSysAdr; }
};

const BYTE* BytesOf(const DERODEECT& obj) {
    return reinterpret_cast<const BYTE*>(&obj);
}

TEST(Records, InitDerOdeClearsEverythingButTheVersion) {
    DERODEECT obj;
    std::memset(&obj, 0xAB, sizeof obj);
    EXPECT_EQ(InitDerOde(obj), 1);
    for (std::size_t i = 0; i < sizeof obj; ++i) {
        const int expected = i == 32 ? 1 : 0;
        EXPECT_EQ(BytesOf(obj)[i], expected) << "byte " << i;
    }
    EXPECT_EQ(+obj.wVersion, 1);
}

// Fields land at their bytes in little-endian order, and the kind areas overlay one another.
TEST(Records, FieldsAreLittleEndianAndKindAreasOverlap) {
    DERODEECT obj;
    InitDerOde(obj);
    obj.nFontSize = 0x04030201;
    obj.nPosX = 0x0605;
    std::strcpy(obj.aSymbols[1].szSymbol, "pump");
    EXPECT_EQ(std::vector<int>(BytesOf(obj) + 143, BytesOf(obj) + 147), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(BytesOf(obj)[39], 5);
    EXPECT_EQ(BytesOf(obj)[40], 6);
    EXPECT_EQ(std::memcmp(BytesOf(obj) + 44 + 17, "pump", 5), 0);

    std::strcpy(obj.szPicture, "plant.bmp");
    EXPECT_STREQ(obj.szLeadText, "plant.bmp");
}

TEST(SysAdr, TextFormHasThreeDigitsEach) {
    struct Case {
        SYSADR adr;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, "000:000"}, {{1, 2}, "001:002"}, {{255, 255}, "255:255"}, {{10, 100}, "010:100"}};
    for (const Case& c : cases)
        EXPECT_STREQ(CDerOdeect::SysAdrToStr(c.adr), c.text);
}

TEST(SysAdr, ParsesLikeTheDecimalTextRuleAndWraps) {
    struct Case {
        const char* text;
        int first;
        int second;
    };
    const Case cases[] = {
        {"12:7", 12, 7},        {"12", 12, 0},
        {":5", 0, 5},           {"", 0, 0},
        {"300:1", 44, 1},       {"-1:x", 255, 0},
        {" 7: 8", 7, 8},        {"+3:-2", 3, 254},
        {"1:2:3", 1, 2},        {"abc", 0, 0},
        {"\t\n12:\v9", 12, 9},  {"7a:8b", 7, 8},
        {"- 5:5", 0, 5},        {"99999999999:1", 255, 1}, // far beyond every integer type: still modulo 256
        {"4294967301:0", 5, 0},
    };
    for (const Case& c : cases) {
        const SYSADR adr = CDerOdeect::StrToSysAdr(c.text);
        EXPECT_EQ(adr.byFirst, c.first) << '"' << c.text << '"';
        EXPECT_EQ(adr.bySecond, c.second) << '"' << c.text << '"';
    }
}

TEST(SysAdr, EveryAddressSurvivesTheRoundTrip) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            char szText[8];
            std::snprintf(szText, sizeof szText, "%03d:%03d", first, second);
            const SYSADR adr = CDerOdeect::StrToSysAdr(szText);
            ASSERT_EQ(adr.byFirst, first);
            ASSERT_EQ(adr.bySecond, second);
            ASSERT_STREQ(CDerOdeect::SysAdrToStr(adr), szText);
        }
    }
}

TEST(SysAdr, InequalityIsTheNegationOfEquality) {
    const BYTE values[] = {0, 1, 2, 127, 128, 254, 255};
    for (BYTE a1 : values)
        for (BYTE a2 : values)
            for (BYTE b1 : values)
                for (BYTE b2 : values) {
                    const SYSADR a{a1, a2};
                    const SYSADR b{b1, b2};
                    const int equal = (a1 == b1 && a2 == b2) ? 1 : 0;
                    ASSERT_EQ(a == b, equal);
                    ASSERT_EQ(a != b, 1 - equal);
                }
}

TEST(ControllerObjectAddress, EqualsOnlyTheAddressOfItsOwnTextForm) {
    const AddressedObject obj("001:002");
    EXPECT_EQ(obj == (SYSADR{1, 2}), 1);
    EXPECT_EQ(obj == (SYSADR{2, 1}), 0);

    // An address text in another form never equals any numeric address.
    const AddressedObject shortForm("1:2");
    EXPECT_EQ(shortForm == (SYSADR{1, 2}), 0);

    const AddressedObject fresh("000:000");
    EXPECT_EQ(fresh == (SYSADR{0, 0}), 1);
}

} // namespace
