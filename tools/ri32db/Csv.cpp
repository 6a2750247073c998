#include "Csv.h"

namespace ri32db {

CsvReader::CsvReader(std::string_view text) : m_text(text) {
    if (m_text.starts_with("\xEF\xBB\xBF")) {
        m_pos = 3;
    }
}

bool CsvReader::atLineEnd() const {
    return m_text[m_pos] == '\n' ||
           (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n');
}

void CsvReader::skipLineEnd() {
    m_pos += m_text[m_pos] == '\r' ? 2 : 1;
    ++m_line;
}

bool CsvReader::fail(int line, std::string reason) {
    m_error = CsvSyntaxError{line, std::move(reason)};
    return false;
}

bool CsvReader::readQuoted(std::string& field) {
    const int startLine = m_line;
    ++m_pos; // the opening quote
    for (;;) {
        if (atEnd()) {
            return fail(startLine, "a quoted field is not closed");
        }
        const char c = m_text[m_pos++];
        if (c == '"') {
            if (!atEnd() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
                continue;
            }
            if (!atEnd() && m_text[m_pos] != ',' && !atLineEnd()) {
                return fail(m_line, "characters after the closing quote of a field");
            }
            return true;
        }
        if (c == '\n') {
            ++m_line;
        }
        field += c;
    }
}

bool CsvReader::readPlain(std::string& field) {
    while (!atEnd() && m_text[m_pos] != ',' && !atLineEnd()) {
        const char c = m_text[m_pos];
        if (c == '"') {
            return fail(m_line, "a quote inside a field that does not start with one (enclose the field in "
                                "quotes and double the quote)");
        }
        if (c == '\r') {
            return fail(m_line, "a carriage return that is not followed by a line feed");
        }
        field += c;
        ++m_pos;
    }
    return true;
}

bool CsvReader::next(CsvRecord& record) {
    if (m_error) {
        return false;
    }
    while (!atEnd() && atLineEnd()) {
        skipLineEnd();
    }
    if (atEnd()) {
        return false;
    }
    record.line = m_line;
    record.fields.clear();
    for (;;) {
        std::string& field = record.fields.emplace_back();
        const bool read = m_text[m_pos] == '"' ? readQuoted(field) : readPlain(field);
        if (!read) {
            return false;
        }
        if (atEnd()) {
            return true;
        }
        if (m_text[m_pos] == ',') {
            ++m_pos;
            if (atEnd() || atLineEnd()) {
                record.fields.emplace_back(); // a trailing comma ends with an empty field
                if (!atEnd()) {
                    skipLineEnd();
                }
                return true;
            }
            continue;
        }
        skipLineEnd();
        return true;
    }
}

namespace {

std::string CsvField(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

} // namespace

std::string CsvLine(std::span<const std::string> fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    return line + "\r\n";
}

} // namespace ri32db
