// The values file: columns found by their header names, rows per cycle, and bad rows reported with
// the file, the line and the reason, none of them delivered.
#include "ValuesFile.h"

#include <gtest/gtest.h>

namespace {

using mimic::parseValues;

TEST(ValuesFile, ReadsRowsOfSeveralCyclesWithColumnsInAnyOrder) {
    const mimic::ValuesRead read = parseValues("cycle,value,type,par3,par2,par1,address\n"
                                               "1,-18.5,250,0,1,1,001:002\n"
                                               "\n"
                                               "3,1,248,0,1,2,001:002\n"
                                               "3,+2.5e1,250,0,1,1,001:002\n",
                                               "v.csv");
    ASSERT_TRUE(read.ok()) << read.errors.front();
    EXPECT_EQ(read.cycles, 3);
    ASSERT_EQ(read.rows.size(), 3u);
    const mimic::ValueRow& first = read.rows[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.cycle, 1);
    EXPECT_STREQ(first.id.szSysAdr, "001:002");
    EXPECT_EQ(first.id.byParId1, 1);
    EXPECT_EQ(first.id.byParId2, 1);
    EXPECT_EQ(first.id.byParType, 250);
    EXPECT_EQ(first.value, -18.5f);
    EXPECT_EQ(read.rows[1].line, 4);
    EXPECT_EQ(read.rows[1].id.byParId1, 2);
    EXPECT_EQ(read.rows[2].value, 25.0f);
}

TEST(ValuesFile, WithoutACycleColumnEveryRowBelongsToTheOnlyCycle) {
    const mimic::ValuesRead read = parseValues("address,par1,par2,par3,type,value\r\n"
                                               "001:005,1,1,0,250,2.5\r\n",
                                               "v.csv");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.cycles, 1);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].cycle, 1);
    EXPECT_EQ(parseValues("address,par1,par2,par3,type,value\n", "v.csv").cycles, 1);
}

TEST(ValuesFile, ReportsBadHeadersAndRowsWithFileLineAndReason) {
    const std::string header = "address,par1,par2,par3,type,value,cycle\n";
    const std::string good = "001:002,1,1,0,250,-18.5,1\n";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"empty file", "", "v.csv:1: no header row"},
        {"missing column", "address,par1,par2,par3,type\n", "v.csv:1: the header row has no column value"},
        {"unknown column", "address,par1,par2,par3,type,value,unit\n", "v.csv:1: \"unit\" is not a column"},
        {"doubled column", "address,par1,par2,par3,type,value,par1\n",
         "v.csv:1: the header names par1 twice"},
        {"short address", header + good + "1:2,1,1,0,250,3,1\n",
         "v.csv:3: address: \"1:2\" is not a controller"},
        {"address out of range", header + "001:256,1,1,0,250,3,1\n", "v.csv:2: address: \"001:256\" is not"},
        {"no controller", header + "000:000,1,1,0,250,3,1\n",
         "v.csv:2: address: 000:000 means no controller"},
        {"parameter byte", header + "001:002,256,1,0,250,3,1\n", "v.csv:2: par1: 256 is outside 0..255"},
        {"type byte", header + "001:002,1,1,0,x,3,1\n", "v.csv:2: type: \"x\" is not a whole number"},
        {"value text", header + "001:002,1,1,0,250,warm,1\n", "v.csv:2: value: \"warm\" is not a number"},
        {"value with unit", header + "001:002,1,1,0,250,4.5C,1\n",
         "v.csv:2: value: \"4.5C\" is not a number"},
        {"infinite value", header + "001:002,1,1,0,250,inf,1\n", "v.csv:2: value: \"inf\" is outside"},
        {"huge value", header + "001:002,1,1,0,250,1e40,1\n", "v.csv:2: value: \"1e40\" is outside"},
        {"empty value", header + "001:002,1,1,0,250,,1\n", "v.csv:2: value: \"\" is not a number"},
        {"cycle zero", header + "001:002,1,1,0,250,3,0\n", "v.csv:2: cycle: cycles are counted from 1"},
        {"columns", header + "001:002,1,1,0,250,3\n", "v.csv:2: 6 columns, the header has 7"},
        {"same parameter twice", header + good + "001:002,1,1,0,250,-18.0,1\n",
         "v.csv:3: line 2 gives this parameter a value in the same cycle already"},
        {"broken quote", header + "\"001:002,1,1,0,250,3,1\n", "v.csv:2:"},
    };
    for (const Case& c : cases) {
        const mimic::ValuesRead read = parseValues(c.text, "v.csv");
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.errors[0].find(c.expected), std::string::npos) << c.name << ": " << read.errors[0];
        EXPECT_TRUE(read.rows.empty()) << c.name << ": a bad file delivers nothing";
    }
}

TEST(ValuesFile, TheSameParameterInAnotherCycleIsNoDuplicate) {
    const mimic::ValuesRead read = parseValues("address,par1,par2,par3,type,value,cycle\n"
                                               "001:002,1,1,0,250,-18.5,1\n"
                                               "001:002,1,1,0,250,-18.0,2\n",
                                               "v.csv");
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.rows.size(), 2u);
}

TEST(ValuesFile, AMissingFileIsReported) {
    const mimic::ValuesRead read = mimic::readValuesFile("/nonexistent/values.csv");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0], "cannot read the values file /nonexistent/values.csv: no such file");
}

} // namespace
