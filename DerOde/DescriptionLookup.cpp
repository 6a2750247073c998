// Parameter descriptions and controller type names from the plant database, for text views that
// show a description instead of a fixed text.
#include "TextView.h"

#include "RecordFields.h"

#include <ri32/Database.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int nReadEqual = 5;

// The network configuration is always read under this name; g_dbNetCnf is the host's only.
constexpr const char* szNetCnfTable = "NETCNF";

#pragma pack(push, 1)
// Key of the parameter description table: a type name of up to 14 bytes, zero-padded, and the
// four parameter bytes, each widened to 16 bits.
struct DESCKEY {
    char szTypeName[14];
    WORD awParId[4];
};

// What the library reads of a parameter description record; every other byte is left alone.
struct DESCRECORD {
    DESCKEY key;
    BYTE abyUnread1[16];
    char szDescription[32];
    char szAltDescription[32];
    BYTE abyUnread2[84];
};

// A network configuration record; its first bytes serve as the key.
struct NETCNFRECORD {
    char szSysAdr[8];
    BYTE abyUnread1[31];
    char szTypeName[14];
    BYTE abyUnread2[5];
};
#pragma pack(pop)

namespace kd = ri32::kivdes;
namespace nc = ri32::netcnf;
static_assert(sizeof(DESCKEY) == kd::kKeyLength && sizeof(DESCRECORD) == kd::kRecordLength);
static_assert(offsetof(DESCKEY, szTypeName) == kd::kTypeNameOffset &&
              sizeof(DESCKEY::szTypeName) == kd::kTypeNameSize);
static_assert(offsetof(DESCKEY, awParId) == kd::kParamOffset);
static_assert(offsetof(DESCRECORD, szDescription) == kd::kDescriptionOffset &&
              sizeof(DESCRECORD::szDescription) == kd::kDescriptionSize);
static_assert(offsetof(DESCRECORD, szAltDescription) == kd::kAltDescriptionOffset &&
              sizeof(DESCRECORD::szAltDescription) == kd::kAltDescriptionSize);
static_assert(sizeof(NETCNFRECORD) == nc::kRecordLength && sizeof(NETCNFRECORD::szSysAdr) == nc::kKeyLength);
static_assert(offsetof(NETCNFRECORD, szTypeName) == nc::kTypeNameOffset &&
              sizeof(NETCNFRECORD::szTypeName) == nc::kTypeNameSize);

constexpr int nDescKeyNumber = 1;
constexpr int nNetCnfKeyNumber = 0;

// Copies as much of the text as the key field holds; a text that fills the field keeps no NUL and
// so cannot match a shorter name by its beginning. The rest of the field stays 0.
template <std::size_t N> void SetKeyField(char (&field)[N], const CString& csText) {
    const std::size_t nLength = std::min<std::size_t>(static_cast<std::size_t>(csText.GetLength()), N);
    std::memcpy(field, static_cast<const char*>(csText), nLength);
}

} // namespace

void CTextView::FetchDescription(DERODEECT* pObj, CString& csText, int bAlternative) {
    csText.Empty();
    if (!pObj)
        return;
    DESCKEY key{};
    SetKeyField(key.szTypeName, FieldText(pObj->szName));
    key.awParId[0] = pObj->byParId1;
    key.awParId[1] = pObj->byParId2;
    key.awParId[2] = pObj->byParId3;
    key.awParId[3] = pObj->byParId4;
    DESCRECORD record{};
    const short nResult =
        DbGet(g_dbZizDes, nDescKeyNumber, &key, sizeof key, &record, sizeof record, nReadEqual, 0, 0);
    if (nResult != 0)
        return;
    if (bAlternative && record.szAltDescription[0] != '\0')
        csText = FieldText(record.szAltDescription);
    else
        csText = FieldText(record.szDescription);
}

CString CTextView::LookupTypeName(const CString& csSysAdr, const CString& csName) {
    NETCNFRECORD record{};
    SetKeyField(record.szSysAdr, csSysAdr);
    const short nResult = DbGet(szNetCnfTable, nNetCnfKeyNumber, &record, sizeof record.szSysAdr, &record,
                                sizeof record, nReadEqual, 0, 0);
    if (nResult != 0)
        return csName;
    return FieldText(record.szTypeName);
}

DERODEECT CTextView::DescribedParameter(const CString& csTypeName) const {
    DERODEECT obj{};
    SetKeyField(obj.szName, csTypeName);
    obj.byParId1 = m_byParId[0];
    obj.byParId2 = m_byParId[1];
    obj.byParId3 = m_byParId[2];
    obj.byParId4 = m_byParId[3];
    return obj;
}
