// Comma-separated values as RFC 4180 has them: fields separated by commas, records ended by CRLF or
// LF, fields that hold a comma, a quote or a line break enclosed in double quotes, a quote inside
// them doubled. Empty lines are skipped; a UTF-8 byte-order mark at the start is ignored.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ri32db {

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

struct CsvSyntaxError {
    int line = 0;
    std::string reason;
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    // The next record; false at the end of the text or at a syntax error (then error() is set and
    // the reader stays there: after a broken quote no later record can be trusted).
    bool next(CsvRecord& record);
    const std::optional<CsvSyntaxError>& error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool atLineEnd() const;
    void skipLineEnd();
    bool readQuoted(std::string& field);
    bool readPlain(std::string& field);
    bool fail(int line, std::string reason);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::optional<CsvSyntaxError> m_error;
};

// One record as a line ending in CRLF, each field quoted only when it has to be.
std::string CsvLine(std::span<const std::string> fields);

} // namespace ri32db
