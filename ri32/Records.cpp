#include "Records.h"

#include <ri32/Database.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace ri32 {
namespace {

// A text field of a key: up to its first NUL, or the whole field when it has none.
std::string_view FieldText(std::span<const std::uint8_t> field) {
    const auto* chars = reinterpret_cast<const char*>(field.data());
    return std::string_view(chars, ::strnlen(chars, field.size()));
}

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

unsigned ReadWord(std::span<const std::uint8_t> bytes, int offset) {
    return bytes[offset] | (static_cast<unsigned>(bytes[offset + 1]) << 8);
}

void PutWord(std::span<std::uint8_t> record, int offset, unsigned value) {
    record[offset] = static_cast<std::uint8_t>(value & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Copies the column's text into a field of `size` bytes, cut to leave room for the NUL that the
// zero-filled record already holds.
void PutText(std::span<std::uint8_t> record, int offset, int size, sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    const int length = std::min(sqlite3_column_bytes(row, column), size - 1);
    if (text != nullptr && length > 0) {
        std::memcpy(record.data() + offset, text, static_cast<std::size_t>(length));
    }
}

namespace kd = kivdes;
enum KivdesColumn { kdTypeName, kdPar1, kdDescription = kdPar1 + kd::kParamCount, kdAltDescription };

int BindKivdesKey(sqlite3_stmt* s, std::span<const std::uint8_t> key) {
    int rc = BindText(s, 1, FieldText(key.subspan(kd::kTypeNameOffset, kd::kTypeNameSize)));
    for (int i = 0; i < kd::kParamCount && rc == SQLITE_OK; ++i) {
        rc = sqlite3_bind_int(s, 2 + i, static_cast<int>(ReadWord(key, kd::kParamOffset + 2 * i)));
    }
    return rc;
}

void BuildKivdesRecord(sqlite3_stmt* row, std::span<std::uint8_t> record) {
    PutText(record, kd::kTypeNameOffset, kd::kTypeNameSize, row, kdTypeName);
    for (int i = 0; i < kd::kParamCount; ++i) {
        PutWord(record, kd::kParamOffset + 2 * i, static_cast<unsigned>(sqlite3_column_int(row, kdPar1 + i)));
    }
    PutText(record, kd::kDescriptionOffset, kd::kDescriptionSize, row, kdDescription);
    PutText(record, kd::kAltDescriptionOffset, kd::kAltDescriptionSize, row, kdAltDescription);
}

namespace nc = netcnf;
enum NetcnfColumn { ncAddress, ncTypeName };

int BindNetcnfKey(sqlite3_stmt* s, std::span<const std::uint8_t> key) {
    return BindText(s, 1, FieldText(key.subspan(nc::kAddressOffset, nc::kAddressSize)));
}

void BuildNetcnfRecord(sqlite3_stmt* row, std::span<std::uint8_t> record) {
    PutText(record, nc::kAddressOffset, nc::kAddressSize, row, ncAddress);
    PutText(record, nc::kTypeNameOffset, nc::kTypeNameSize, row, ncTypeName);
}

constexpr std::array kFormats{
    RecordFormat{"KIVDES", kd::kKeyNumber, kd::kKeyLength, kd::kRecordLength, BindKivdesKey,
                 BuildKivdesRecord},
    RecordFormat{"NETCNF", nc::kKeyNumber, nc::kKeyLength, nc::kRecordLength, BindNetcnfKey,
                 BuildNetcnfRecord},
};

} // namespace

const RecordFormat* FindRecordFormat(const char* pszTable) {
    if (pszTable == nullptr) {
        return nullptr;
    }
    const std::string_view name(pszTable);
    const auto found = std::ranges::find(kFormats, name, &RecordFormat::tableName);
    return found != kFormats.end() ? &*found : nullptr;
}

} // namespace ri32
