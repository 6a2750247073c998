#include "Records.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fuzz {

namespace {

// The last entries fill their field without a terminator.
constexpr const char* kAddresses[] = {"001:001", "001:002", "003:004", "255:255",
                                      "000:000", "1:2",     "",        "001:0012"};
constexpr const char* kTypeNames[] = {"CaseCtl-2", "Pack-1", "EmptyZiz", "", "ABCDEFGHIJKLMN"};
constexpr const char* kMimics[] = {"Page1", "Page2", "", "ABCDEFGHIJKLMNOPQ"};
constexpr const char* kSymbols[] = {"alarm", "fan", "ShortCut", "InitWait", "nofile",
                                    "../up", "a/b", "",         "ABCDEFGHI"};
constexpr const char* kTexts[] = {"", "Temp", "-*?Use Parameter Description?*-", "%s%n%d",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"};
constexpr const char* kFonts[] = {"", "DejaVu Sans", "MS Sans Serif", "no such face",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"};
constexpr const char* kPictures[] = {"pic.bmp",    "bad.bmp", "missing.bmp",
                                     "../pic.bmp", "",        "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"};
constexpr BYTE kTypes[] = {0, 1, 2, 3, 250, 248, 249, 251, 252, 253, 254, 255};

// Copies the text into the field; a text as long as the field fills it without a terminator.
template <std::size_t N> void Put(char (&field)[N], const char* psz) {
    std::memset(field, 0, N);
    std::memcpy(field, psz, std::min(std::strlen(psz), N));
}

WORD Position(ByteReader& in, bool bWide) {
    return bWide ? in.Word() : static_cast<WORD>((in.Byte() % 16) * 8);
}

} // namespace

APPLKEY MakeKey(ByteReader& in) {
    APPLKEY key{};
    const BYTE bySelect = in.Byte();
    if (bySelect & 0x80) {
        in.Fill(&key, sizeof key);
        return key;
    }
    Put(key.szSysAdr, in.Pick(kAddresses));
    Put(key.szName, in.Pick(kTypeNames));
    Put(key.szMimic, in.Pick(kMimics));
    key.nPosX = Position(in, bySelect & 0x40);
    key.nPosY = Position(in, bySelect & 0x40);
    return key;
}

DERODEECT MakeView(ByteReader& in, const APPLKEY& key) {
    DERODEECT obj;
    InitDerOde(obj);
    const BYTE bySelect = in.Byte();
    if (bySelect & 0x80) {
        in.Fill(&obj, sizeof obj);
        return obj;
    }
    if (bySelect & 0x40) {
        Put(obj.szName, in.Pick(kTypeNames));
        Put(obj.szMimic, in.Pick(kMimics));
    } else {
        std::memcpy(obj.szName, key.szName, sizeof obj.szName);
        std::memcpy(obj.szMimic, key.szMimic, sizeof obj.szMimic);
    }
    obj.byKind = static_cast<BYTE>(bySelect & 0x20 ? in.Byte() : in.Byte() % 4);
    obj.byViewNo = static_cast<BYTE>(in.Byte() % 6);
    obj.wVersion = static_cast<WORD>(in.Byte() % 4);
    obj.byParId1 = static_cast<BYTE>(in.Byte() % 5);
    obj.byParId2 = static_cast<BYTE>(in.Byte() % 3);
    obj.byParId3 = bySelect & 0x10 ? in.Byte() : 0;
    obj.byParId4 = bySelect & 0x08 ? in.Byte() : 0;
    obj.byParType = in.Pick(kTypes);
    obj.nPosX = Position(in, bySelect & 0x04);
    obj.nPosY = Position(in, bySelect & 0x04);
    switch (obj.byKind) {
    case 0: {
        const int nSymbols = in.Byte() % 9;
        for (int i = 0; i < nSymbols; ++i) {
            Put(obj.aSymbols[i].szSymbol, in.Pick(kSymbols));
            obj.aSymbols[i].fFrom = MakeValue(in);
            obj.aSymbols[i].fTo = MakeValue(in);
        }
        break;
    }
    case 1:
        Put(obj.szLeadText, in.Pick(kTexts));
        Put(obj.szTrailText, in.Pick(kTexts));
        Put(obj.szFontName, in.Pick(kFonts));
        obj.nFontSize = static_cast<int>(in.Byte() & 1 ? in.Dword() : in.Byte() * 8u);
        obj.crText = in.Dword();
        break;
    case 3:
        Put(obj.szPicture, in.Pick(kPictures));
        break;
    default:
        break;
    }
    return obj;
}

KIVPARID MakeParId(ByteReader& in) {
    KIVPARID id{};
    const BYTE bySelect = in.Byte();
    if (bySelect & 0x80) {
        in.Fill(&id, sizeof id);
        return id;
    }
    Put(id.szSysAdr, in.Pick(kAddresses));
    const bool bAll = bySelect & 0x40;
    id.byParId1 = bAll ? 255 : static_cast<BYTE>(in.Byte() % 5);
    id.byParId2 = bAll ? 255 : static_cast<BYTE>(in.Byte() % 3);
    id.byParId3 = bAll ? 255 : (bySelect & 0x10 ? in.Byte() : 0);
    id.byParType = in.Pick(kTypes);
    return id;
}

CString MakeAddress(ByteReader& in) {
    const BYTE bySelect = in.Byte();
    if (bySelect & 0x80) {
        const std::string text = in.Text(10);
        return CString(text.data(), static_cast<int>(text.size()));
    }
    return CString(kAddresses[bySelect % std::size(kAddresses)]);
}

CString MakeText(ByteReader& in) {
    const BYTE bySelect = in.Byte();
    if (bySelect & 0x80) {
        const std::string text = in.Text(60);
        return CString(text.data(), static_cast<int>(text.size()));
    }
    return CString(kTexts[bySelect % std::size(kTexts)]);
}

float MakeValue(ByteReader& in) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kValues[] = {std::numeric_limits<float>::quiet_NaN(),
                             kInf,
                             -kInf,
                             -1e8f,
                             1e8f,
                             0.0f,
                             -0.0f,
                             1.0f,
                             12.9f,
                             -3.7f,
                             0.04f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             65536.5f,
                             -40000.0f};
    const BYTE bySelect = in.Byte();
    return bySelect < 0xC0 ? kValues[bySelect % std::size(kValues)] : in.FloatBits();
}

float MakeRatio(ByteReader& in) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kRatios[] = {1.0f, 2.0f,   0.5f, 1.5f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             kInf, 1e-30f, 1e30f};
    const BYTE bySelect = in.Byte();
    return bySelect < 0xF0 ? kRatios[bySelect % std::size(kRatios)] : in.FloatBits();
}

} // namespace fuzz
