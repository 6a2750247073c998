#include "Csv.h"

#include <climits>

namespace ri32db {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunkSize = 64 * 1024;

} // namespace

CsvReader::CsvReader(std::string_view text) : m_text(text) {
    if (m_text.starts_with(kByteOrderMark)) {
        m_pos = kByteOrderMark.size();
    }
}

CsvReader::CsvReader(std::istream& in, std::size_t maxFieldSize)
    : m_in(&in), m_keep(maxFieldSize == kNoFieldLimit ? kNoFieldLimit : maxFieldSize + 1) {
    if (available(kByteOrderMark.size()) && m_text.substr(m_pos).starts_with(kByteOrderMark)) {
        m_pos = kByteOrderMark.size();
    }
}

bool CsvReader::available(std::size_t count) {
    if (m_text.size() - m_pos >= count) {
        return true;
    }
    if (m_in == nullptr) {
        return false;
    }
    m_buffer.erase(0, m_pos); // the few characters left move to the front
    m_pos = 0;
    while (m_buffer.size() < count && *m_in) {
        const std::size_t had = m_buffer.size();
        m_buffer.resize(had + kChunkSize);
        m_in->read(m_buffer.data() + had, static_cast<std::streamsize>(kChunkSize));
        m_buffer.resize(had + static_cast<std::size_t>(m_in->gcount()));
    }
    m_text = m_buffer;
    return m_buffer.size() >= count;
}

int CsvReader::peek(std::size_t ahead) {
    return available(ahead + 1) ? static_cast<unsigned char>(m_text[m_pos + ahead]) : -1;
}

bool CsvReader::atLineEnd() {
    const int c = peek(0);
    return c == '\n' || (c == '\r' && peek(1) == '\n');
}

bool CsvReader::skipLineEnd() {
    m_pos += peek(0) == '\r' ? 2 : 1;
    return nextLine();
}

bool CsvReader::nextLine() {
    if (m_line == INT_MAX) {
        return fail(m_line, "more lines than can be counted");
    }
    ++m_line;
    return true;
}

void CsvReader::append(std::string& field, std::string_view run) const {
    field.append(run.substr(0, m_keep - field.size()));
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
        const std::size_t stop = m_text.find_first_of("\"\n", m_pos);
        const std::size_t end = stop == std::string_view::npos ? m_text.size() : stop;
        append(field, m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        if (stop == std::string_view::npos) {
            continue; // the rest is in the next chunk
        }
        ++m_pos;
        if (m_text[stop] == '\n') {
            append(field, "\n");
            if (!nextLine()) {
                return false;
            }
            continue;
        }
        const int after = peek(0);
        if (after == '"') {
            append(field, "\"");
            ++m_pos;
            continue;
        }
        if (after != -1 && after != ',' && !atLineEnd()) {
            return fail(m_line, "characters after the closing quote of a field");
        }
        return true;
    }
}

bool CsvReader::readPlain(std::string& field) {
    while (!atEnd()) {
        const std::size_t stop = m_text.find_first_of(",\"\r\n", m_pos);
        const std::size_t end = stop == std::string_view::npos ? m_text.size() : stop;
        append(field, m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        if (stop == std::string_view::npos) {
            continue;
        }
        const char c = m_text[m_pos];
        if (c == '"') {
            return fail(m_line, "a quote inside a field that does not start with one (enclose the field in "
                                "quotes and double the quote)");
        }
        if (c == '\r' && peek(1) != '\n') {
            return fail(m_line, "a carriage return that is not followed by a line feed");
        }
        return true; // a comma or a line end
    }
    return true;
}

bool CsvReader::next(CsvRecord& record) {
    if (m_error) {
        return false;
    }
    while (!atEnd() && atLineEnd()) {
        if (!skipLineEnd()) {
            return false;
        }
    }
    if (atEnd()) {
        return false;
    }
    record.line = m_line;
    std::size_t count = 0;
    auto nextField = [&]() -> std::string& {
        if (count == record.fields.size()) {
            record.fields.emplace_back();
        }
        std::string& field = record.fields[count++];
        field.clear();
        return field;
    };
    for (;;) {
        std::string& field = nextField();
        const bool read = peek(0) == '"' ? readQuoted(field) : readPlain(field);
        if (!read) {
            return false;
        }
        if (atEnd()) {
            break;
        }
        if (peek(0) == ',') {
            ++m_pos;
            if (atEnd() || atLineEnd()) {
                nextField(); // a trailing comma ends with an empty field
                if (!atEnd() && !skipLineEnd()) {
                    return false;
                }
                break;
            }
            continue;
        }
        if (!skipLineEnd()) {
            return false;
        }
        break;
    }
    record.fields.resize(count);
    return true;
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
