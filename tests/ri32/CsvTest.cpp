#include "Csv.h"

#include <gtest/gtest.h>

namespace {

using ri32db::CsvReader;
using ri32db::CsvRecord;
using Fields = std::vector<std::string>;

struct Read {
    std::vector<CsvRecord> records;
    std::optional<ri32db::CsvSyntaxError> error;
};

Read ReadAll(std::string_view text) {
    CsvReader reader(text);
    Read read;
    CsvRecord record;
    while (reader.next(record)) {
        read.records.push_back(record);
    }
    read.error = reader.error();
    return read;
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
        ASSERT_TRUE(read.error) << c.text;
        EXPECT_EQ(read.records.size(), c.recordsBefore) << c.text;
        EXPECT_EQ(read.error->line, c.line) << c.text;
        EXPECT_NE(read.error->reason.find(c.reason), std::string::npos) << read.error->reason;
    }
}

TEST(CsvLine, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
    EXPECT_EQ(ri32db::CsvLine(Fields{"a", "", "b c"}), "a,,b c\r\n");
    const Fields awkward = {"x,y", "\"", "two\nlines", "cr\r\nlf", " padded ", ""};
    EXPECT_EQ(ri32db::CsvLine(awkward), "\"x,y\",\"\"\"\",\"two\nlines\",\"cr\r\nlf\", padded ,\r\n");
    const Read read = ReadAll(ri32db::CsvLine(awkward));
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].fields, awkward);
}

} // namespace
