// Comma-separated values as RFC 4180 has them: fields separated by commas, records ended by CRLF or
// LF, fields that hold a comma, a quote or a line break enclosed in double quotes, a quote inside
// them doubled. Empty lines are skipped; a UTF-8 byte-order mark at the start is ignored.
#pragma once

#include <istream>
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
    static constexpr std::size_t kNoFieldLimit = std::string::npos;

    // Reads a text that stays the caller's while the reader is used.
    explicit CsvReader(std::string_view text);
    // Reads a stream, a chunk at a time, so that a record at most is held, never the whole input. A
    // field longer than maxFieldSize keeps only its first maxFieldSize + 1 bytes: enough to tell that
    // it is too long, with memory bounded whatever the input holds.
    explicit CsvReader(std::istream& in, std::size_t maxFieldSize = kNoFieldLimit);

    // The next record; false at the end of the text or at a syntax error (then error() is set and
    // the reader stays there: after a broken quote no later record can be trusted). The record's
    // strings are reused, so reading into the same record again allocates little.
    bool next(CsvRecord& record);
    const std::optional<CsvSyntaxError>& error() const { return m_error; }

private:
    // At least count unread characters at hand, reading more of the stream when needed.
    bool available(std::size_t count);
    int peek(std::size_t ahead); // the character, as unsigned char, or -1 past the end
    bool atEnd() { return !available(1); }
    bool atLineEnd();
    bool skipLineEnd();
    bool nextLine();
    bool readQuoted(std::string& field);
    bool readPlain(std::string& field);
    void append(std::string& field, std::string_view run) const;
    bool fail(int line, std::string reason);

    std::istream* m_in = nullptr;
    std::string m_buffer;    // from the stream: what was read and not yet consumed, from m_pos on
    std::string_view m_text; // the caller's text, or m_buffer
    std::size_t m_pos = 0;
    std::size_t m_keep = kNoFieldLimit; // bytes kept of one field
    int m_line = 1;
    std::optional<CsvSyntaxError> m_error;
};

// One record as a line ending in CRLF, each field quoted only when it has to be.
std::string CsvLine(std::span<const std::string> fields);

} // namespace ri32db
