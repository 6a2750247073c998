#include <platform/CString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* Chars(const CString& s) {
    return s;
}

TEST(CString, CopiesShareTheBufferUntilOneIsWritten) {
    CString a("shared");
    CString b = a;
    CString c;
    c = b;
    EXPECT_EQ(Chars(a), Chars(b));
    EXPECT_EQ(Chars(a), Chars(c));

    b.SetAt(0, 'S');
    EXPECT_NE(Chars(a), Chars(b));
    EXPECT_STREQ(a, "shared");
    EXPECT_STREQ(b, "Shared");
    EXPECT_STREQ(c, "shared");

    c.MakeUpper();
    c += "!";
    EXPECT_STREQ(a, "shared");
    EXPECT_STREQ(c, "SHARED!");

    char* buffer = a.GetBuffer(10);
    std::strcpy(buffer, "written");
    a.ReleaseBuffer();
    EXPECT_STREQ(a, "written");
    EXPECT_STREQ(b, "Shared");
}

TEST(CString, ComparesByUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int order; // sign of a - b
    };
    const Case cases[] = {
        {"", "", 0},     {"abc", "abc", 0}, {"A", "a", -1},         {"ab", "abc", -1},
        {"b", "abc", 1}, {"\xe4", "z", 1},  {"Zebra", "apple", -1}, {"", "a", -1},
    };
    for (const Case& c : cases) {
        const CString a(c.a), b(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a == c.b, c.order == 0);
        EXPECT_EQ(c.a == b, c.order == 0);
        EXPECT_EQ(a != c.b, c.order != 0);
        EXPECT_EQ(a < c.b, c.order < 0);
    }
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
}

TEST(CString, ConstructsFromTextCharactersAndCountedBytes) {
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());
    EXPECT_TRUE(CString('x', -2).IsEmpty());
    // Counted bytes stop at a NUL, so a fixed field without terminator and one with it read alike.
    const char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_STREQ(CString(field, 4), "abcd");
    EXPECT_STREQ(CString("ab\0cd", 5), "ab");
    EXPECT_TRUE(CString("abc", 0).IsEmpty());
}

TEST(CString, LengthAccessAndEmptying) {
    CString s("abc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s.GetAt(0), 'a');
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s[3], '\0');  // the terminator
    EXPECT_EQ(s[-1], '\0'); // out of range reads nothing
    EXPECT_EQ(s[99], '\0');
    s.SetAt(5, 'x'); // out of range writes nothing
    EXPECT_STREQ(s, "abc");
    CString copy = s;
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_STREQ(s, "");
    EXPECT_STREQ(copy, "abc");
}

TEST(CString, ConcatenatesEveryPairing) {
    const CString ab("ab");
    EXPECT_STREQ(ab + CString("cd"), "abcd");
    EXPECT_STREQ(ab + "cd", "abcd");
    EXPECT_STREQ("cd" + ab, "cdab");
    EXPECT_STREQ(ab + 'c', "abc");
    EXPECT_STREQ('c' + ab, "cab");
    EXPECT_STREQ(ab + "", "ab");
    EXPECT_STREQ(ab + static_cast<const char*>(nullptr), "ab");
    EXPECT_STREQ(ab, "ab");

    CString s;
    for (int i = 0; i < 1000; ++i)
        s += static_cast<char>('a' + i % 26);
    EXPECT_EQ(s.GetLength(), 1000);
    EXPECT_EQ(s[999], 'a' + 999 % 26);
}

TEST(CString, AppendingOrAssigningItselfOrItsOwnCharacters) {
    CString s("ab");
    s += s;
    EXPECT_STREQ(s, "abab");
    s += static_cast<const char*>(s);
    EXPECT_STREQ(s, "abababab");
    s += s.Mid(6);
    EXPECT_STREQ(s, "ababababab");

    CString t("xyz");
    const CString& same = t;
    t = same;
    EXPECT_STREQ(t, "xyz");
    t = t.Mid(1);
    EXPECT_STREQ(t, "yz");
    t = static_cast<const char*>(t) + 1;
    EXPECT_STREQ(t, "z");
    t = t.Left(0);
    EXPECT_TRUE(t.IsEmpty());

    // Appending to a string whose buffer has room must not overlap-copy from itself wrongly.
    CString u;
    u.GetBuffer(64);
    u.ReleaseBuffer(0);
    u = "12345";
    CString alias = u;
    u += alias;
    EXPECT_STREQ(u, "1234512345");
    EXPECT_STREQ(alias, "12345");
}

TEST(CString, LeftMidRightClampToTheString) {
    const CString s("hello");
    struct Case {
        CString got;
        const char* expected;
    };
    const Case cases[] = {
        {s.Left(2), "he"},    {s.Left(0), ""},        {s.Left(-1), ""},   {s.Left(99), "hello"},
        {s.Right(3), "llo"},  {s.Right(0), ""},       {s.Right(-4), ""},  {s.Right(99), "hello"},
        {s.Mid(1), "ello"},   {s.Mid(5), ""},         {s.Mid(99), ""},    {s.Mid(-3), "hello"},
        {s.Mid(1, 3), "ell"}, {s.Mid(1, 99), "ello"}, {s.Mid(2, -1), ""}, {s.Mid(-2, 2), "he"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(cases[i].got, cases[i].expected);
    }
}

TEST(CString, FindsCharactersAndTexts) {
    const CString s("abcabc");
    EXPECT_EQ(s.Find('b'), 1);
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('a', 6), -1);
    EXPECT_EQ(s.Find('a', -1), -1);
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("abcd"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find("c", 7), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CString, CaseChangesTouchAsciiLettersOnly) {
    CString s("Mixed Case 123 \xc4\xe4");
    s.MakeUpper();
    EXPECT_STREQ(s, "MIXED CASE 123 \xc4\xe4");
    s.MakeLower();
    EXPECT_STREQ(s, "mixed case 123 \xc4\xe4");
    CString empty;
    empty.MakeUpper();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString, FormatsLikePrintfAtAnyLength) {
    CString s;
    s.Format("%d-%s-%.2f", -5, "x", 2.5);
    EXPECT_STREQ(s, "-5-x-2.50");
    s.Format("%s", std::string(10000, 'q').c_str());
    EXPECT_EQ(s.GetLength(), 10000);
    s = "ab";
    s.Format("%s%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_STREQ(s, "abab");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BufferAccessSetsTheLength) {
    CString s;
    char* p = s.GetBuffer(0); // even an empty string gets a writable terminator
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], '\0');
    s.ReleaseBuffer();
    EXPECT_TRUE(s.IsEmpty());

    p = s.GetBuffer(8);
    std::strcpy(p, "abcdef");
    s.ReleaseBuffer(); // up to the NUL
    EXPECT_STREQ(s, "abcdef");
    EXPECT_EQ(s.GetLength(), 6);

    p = s.GetBuffer(8);
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "abc");

    CString t;
    p = t.GetBuffer(4);
    std::memset(p, 'z', 4); // no terminator written: the length stops at the buffer's end
    t.ReleaseBuffer();
    EXPECT_STREQ(t, "zzzz");

    t.ReleaseBuffer(1000); // a length past the buffer is cut to it
    EXPECT_EQ(t.GetLength(), 4);

    EXPECT_STREQ(t.GetBufferSetLength(2), "zz");
    t.ReleaseBuffer();
    EXPECT_STREQ(t, "zz");
}

TEST(CString, BufferOfASharedEmptiedStringIsPrivate) {
    CString a;
    a.GetBuffer(16);
    a.ReleaseBuffer(0); // a private, empty buffer
    CString b = a;      // shared
    char* p = b.GetBuffer(0);
    p[0] = '\0';
    b.ReleaseBuffer();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
}

TEST(CString, TrimsBlanksOnEitherSide) {
    CString s(" \t text \r\n");
    s.TrimLeft();
    EXPECT_STREQ(s, "text \r\n");
    s.TrimRight();
    EXPECT_STREQ(s, "text");
}

} // namespace
