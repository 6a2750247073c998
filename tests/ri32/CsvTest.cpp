/*
 * Checks that CSV text is split into records with the right line numbers, that malformed text
 * stops the reading with a reason, and that written lines read back unchanged. The helpers drain a
 * reader, built over a whole text or over a stream, into one result holding the records and the
 * error, if any. The tests compare that result with expected tables, or compare the stream's
 * result with the whole text's. Chunk boundaries and the field limit are tested through the stream
 * only.
 */
#include "Csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using ri32db::CsvReader;
using ri32db::CsvRecord;
using Fields = std::vector<std::string>;

// Both parts can be filled: records read before a syntax error are kept beside it.
struct Read {
    std::vector<CsvRecord> records;
    std::optional<ri32db::CsvSyntaxError> error;
};

Read ReadAll(CsvReader& reader) {
    Read read;
    CsvRecord record;
    while (reader.next(record)) {
        read.records.push_back(record);
    }
    // A false from next() means either the end of the text or a syntax error; only error() tells
    // which, so it is asked after the loop.
    read.error = reader.error();
    return read;
}

Read ReadAll(std::string_view text) {
    CsvReader reader(text);
    return ReadAll(reader);
}

Read ReadStream(const std::string& text, std::size_t maxFieldSize = CsvReader::kNoFieldLimit) {
    std::istringstream in(text);
    CsvReader reader(in, maxFieldSize);
    return ReadAll(reader);
}

// Each record as its line and its fields.
std::vector<std::pair<int, Fields>> Records(const Read& read) {
    std::vector<std::pair<int, Fields>> records;
    for (const CsvRecord& r : read.records) {
        records.emplace_back(r.line, r.fields);
    }
    return records;
}

TEST(CsvReader, ReadsRecordsWithTheLineTheyStartOn) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, Fields>> expected;
    };
    const std::vector<Case> cases = {
        {"plain, LF", "a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"CRLF, no final line end", "a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"quoted comma and doubled quote", "\"x,y\",\"say \"\"hi\"\"\"\n", {{1, {"x,y", "say \"hi\""}}}},
        {"line break inside quotes moves the line count",
         "\"one\r\ntwo\",b\nnext,c\n",
         {{1, {"one\r\ntwo", "b"}}, {3, {"next", "c"}}}},
        {"empty fields and a trailing comma", ",\"\",\n", {{1, {"", "", ""}}}},
        {"blank lines are skipped", "\n\na\r\n\r\nb\n\n", {{3, {"a"}}, {5, {"b"}}}},
        {"byte-order mark ignored", "\xEF\xBB\xBFh1,h2\n", {{1, {"h1", "h2"}}}},
        {"spaces belong to the field", " a , b \n", {{1, {" a ", " b "}}}},
    };
    for (const Case& c : cases) {
        const Read read = ReadAll(c.text);
        // The message is evaluated only when the check fails, that is when an error is there to
        // dereference.
        EXPECT_FALSE(read.error) << c.what << ": " << read.error->reason;
        ASSERT_EQ(read.records.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(read.records[i].line, c.expected[i].first) << c.what;
            EXPECT_EQ(read.records[i].fields, c.expected[i].second) << c.what;
        }
    }
}

TEST(CsvReader, SyntaxErrorsStopTheReadingWithTheirLine) {
    struct Case {
        std::string text;
        std::size_t recordsBefore;
        int line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a\nb\n\"open\nstill open\n", 2, 3, "not closed"},
        {"a\nab\"c\n", 1, 2, "a quote inside a field"},
        {"a\n\"x\"y,z\n", 1, 2, "after the closing quote"},
        {"a\n\"multi\nline\"x\n", 1, 3, "after the closing quote"},
        {"a\rb\n", 0, 1, "carriage return"},
    };
    for (const Case& c : cases) {
        const Read read = ReadAll(c.text);
        // An assertion that ends the test, because the checks below dereference the error.
        ASSERT_TRUE(read.error) << c.text;
        EXPECT_EQ(read.records.size(), c.recordsBefore) << c.text;
        EXPECT_EQ(read.error->line, c.line) << c.text;
        EXPECT_NE(read.error->reason.find(c.reason), std::string::npos) << read.error->reason;
    }
}

// A stream is read a chunk of 64 KiB at a time: every case, shifted so that each of its characters
// in turn lies at the end of a chunk, reads as the whole text does.
TEST(CsvReader, AStreamReadsAsTheWholeTextDoesWhereverItsChunksEnd) {
    const std::vector<std::string> cases = {
        "a,b\r\nc,d\r\n",
        "\"x,y\",\"say \"\"hi\"\"\"\n",
        "\"one\r\ntwo\",b\nnext,c\n",
        ",\"\",\r\n",
        "\r\n\r\na\r\n",
        "a\nab\"c\n",
        "a\n\"x\"y,z\n",
        "a\rb\n",
        "\"open\n",
        "a,\"\"",
        "x\r",
        "\xEF\xBB\xBFh1,h2\n",
    };
    // Has to equal the reader's chunk size: with another value the cases would miss the boundary
    // and the test would pass without trying it.
    constexpr std::size_t kChunk = 64 * 1024;
    for (const std::string& c : cases) {
        // Unshifted, the byte-order mark opens the text; behind the padding below it no longer
        // does.
        EXPECT_EQ(Records(ReadStream(c)), Records(ReadAll(c))) << c;
        for (std::size_t shift = 0; shift < c.size(); ++shift) {
            // The padding and its line end take kChunk - shift bytes, so the first shift bytes of
            // the case close the first chunk and the rest opens the second. With shift 2, "a,b" is
            // split into "a," and "b".
            const std::string text = std::string(kChunk - 1 - shift, 'p') + "\n" + c;
            const Read whole = ReadAll(text);
            const Read streamed = ReadStream(text);
            EXPECT_EQ(Records(streamed), Records(whole)) << c << " shifted by " << shift;
            ASSERT_EQ(streamed.error.has_value(), whole.error.has_value()) << c << " shifted by " << shift;
            if (whole.error) {
                EXPECT_EQ(streamed.error->line, whole.error->line);
                EXPECT_EQ(streamed.error->reason, whole.error->reason);
            }
        }
    }
}

TEST(CsvReader, AStreamKeepsOneByteMoreThanTheLimitOfALongField) {
    // With a limit of 5, longer fields are cut to 6 bytes without an error, which still tells them
    // from a field of exactly 5. The doubled quote counts as one byte: quo"ted becomes quo"te.
    const Read read = ReadStream("abcdefgh,\"quo\"\"ted\",\"a\nb\nc\nd\ne\",ok\nnext\n", 5);
    ASSERT_FALSE(read.error);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].fields, (Fields{"abcdef", "quo\"te", "a\nb\nc\n", "ok"}));
    EXPECT_EQ(read.records[1].line, 6);
}

TEST(CsvLine, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
    EXPECT_EQ(ri32db::CsvLine(Fields{"a", "", "b c"}), "a,,b c\r\n");
    const Fields awkward = {"x,y", "\"", "two\nlines", "cr\r\nlf", " padded ", ""};
    // A lone quote is doubled and then enclosed, giving four. Spaces need no quotes because the
    // reader keeps them, and the empty last field leaves just its comma.
    EXPECT_EQ(ri32db::CsvLine(awkward), "\"x,y\",\"\"\"\",\"two\nlines\",\"cr\r\nlf\", padded ,\r\n");
    const Read read = ReadAll(ri32db::CsvLine(awkward));
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].fields, awkward);
}

} // namespace
