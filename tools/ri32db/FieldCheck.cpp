#include "FieldCheck.h"

#include "CodePage.h"

#include <charconv>

namespace ri32db {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAddress(std::string_view text) {
    if (text.size() != 7 || text[3] != ':') {
        return false;
    }
    for (std::size_t i : {0, 1, 2, 4, 5, 6}) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

FieldCheck CheckText(const ri32::Column& column, std::string_view field) {
    if (field.find('\0') != std::string_view::npos) {
        return {field, "\"" + PrintableFromCp1252(field) + "\" holds a NUL byte"};
    }
    if (column.maxLength > 0 && field.size() > static_cast<std::size_t>(column.maxLength)) {
        return {field, "text of " + std::to_string(field.size()) + " characters is longer than the " +
                           std::to_string(column.maxLength) + " the record field holds"};
    }
    return {field, {}};
}

FieldCheck CheckNumber(std::string_view field, std::int64_t low, std::int64_t high) {
    const std::string range = std::to_string(low) + ".." + std::to_string(high);
    std::int64_t number = 0;
    const char* end = field.data() + field.size();
    const auto [stop, ec] = std::from_chars(field.data(), end, number);
    const bool digits = !field.empty() && (IsDigit(field[0]) || (field[0] == '-' && field.size() > 1));
    if (!digits || stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return {number, "\"" + PrintableUtf8(field) + "\" is not a whole number in " + range};
    }
    if (ec == std::errc::result_out_of_range || number < low || number > high) {
        return {number, PrintableUtf8(field) + " is outside " + range};
    }
    return {number, {}};
}

FieldCheck CheckKind(const ri32::Column& column, std::string_view field) {
    FieldCheck check;
    switch (column.kind) {
    case ri32::ColumnKind::Text:
        check = CheckText(column, field);
        break;
    case ri32::ColumnKind::Address:
        check = {field, IsAddress(field)
                            ? ""
                            : "\"" + PrintableUtf8(field) + "\" is not an address of the form ddd:ddd"};
        break;
    case ri32::ColumnKind::Byte:
        check = CheckNumber(field, 0, 255);
        break;
    case ri32::ColumnKind::Id:
        check = CheckNumber(field, -32768, 32767);
        break;
    case ri32::ColumnKind::Word:
        check = CheckNumber(field, 0, 65535);
        break;
    }
    return check;
}

} // namespace

FieldCheck CheckField(const ri32::Column& column, std::string_view field, std::size_t lengthLimit) {
    FieldCheck check;
    if (field.size() > lengthLimit) {
        check.error = "longer than the " + std::to_string(lengthLimit) + " bytes the database holds";
    } else {
        check = CheckKind(column, field);
    }
    if (!check.error.empty()) {
        check.error = std::string(column.name) + ": " + check.error;
    }
    return check;
}

} // namespace ri32db
