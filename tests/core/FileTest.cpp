#include "TempDir.h"

#include <platform/File.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// The cause of the CFileException that the call throws, or -1 when it throws none.
template <typename Call> int ThrownCause(Call call) {
    try {
        call();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

class FileTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(FileTest, OpenReportsWhyItFailed) {
    const std::string missingFile = dir.File("missing.bin");
    const std::string missingDir = dir.File("no/such/dir/file.bin");
    struct Case {
        std::string name;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {missingFile, CFile::modeRead, CFileException::fileNotFound},
        {missingDir, CFile::modeRead, CFileException::badPath},
        {missingDir, CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {dir.Path().string(), CFile::modeRead, CFileException::accessDenied}, // a directory
        {"", CFile::modeRead, CFileException::badPath},
        {missingFile, CFile::modeCreate | 0x3, CFileException::genericException}, // no such access
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(file.m_hFile, static_cast<UINT>(CFile::hFileNull));
        EXPECT_FALSE(file.Open(c.name.c_str(), c.flags)); // without an exception object
    }
    CFileException error;
    CFile().Open(missingFile.c_str(), CFile::modeRead, &error);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_STREQ(error.m_strFileName, missingFile.c_str());
    EXPECT_FALSE(std::filesystem::exists(missingFile));
}

TEST_F(FileTest, OpeningConstructorThrows) {
    const std::string name = dir.File("absent.dat");
    EXPECT_EQ(ThrownCause([&] { CFile file(name.c_str(), CFile::modeRead); }), CFileException::fileNotFound);
    EXPECT_EQ(ThrownCause([&] { CFile file(name.c_str(), CFile::modeCreate | CFile::modeWrite); }), -1);
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(FileTest, WritesReadsAndSeeks) {
    const std::string name = dir.File("data.bin");
    CFile file(name.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_STREQ(file.GetFilePath(), name.c_str());
    EXPECT_STREQ(file.GetFileName(), "data.bin");
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);

    char buf[16] = {};
    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "234");
    EXPECT_EQ(file.Seek(1, CFile::current), 6);
    EXPECT_EQ(file.Read(buf, 16), 4u); // only what is left
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(file.Read(buf, 16), 0u); // at the end
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);

    // A position before the start is refused and the position stays.
    EXPECT_EQ(ThrownCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(ThrownCause([&] { file.Seek(-11, CFile::end); }), CFileException::badSeek);
    EXPECT_EQ(ThrownCause([&] { file.Seek(0, 7); }), CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 0u);

    // Past the end is allowed; writing there fills the gap with zeros.
    EXPECT_EQ(file.Seek(12, CFile::begin), 12);
    file.Write("x", 1);
    EXPECT_EQ(file.GetLength(), 13u);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Close();
    EXPECT_EQ(TempDir::Read(name), "0123");
}

TEST_F(FileTest, CreateTruncatesUnlessToldNot) {
    const std::string name = dir.Write("keep.txt", "old content");
    { CFile file(name.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite); }
    EXPECT_EQ(TempDir::Read(name), "old content");
    {
        CFile file(name.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        file.SeekToEnd();
        file.Write("!", 1);
    }
    EXPECT_EQ(TempDir::Read(name), "old content!");
    { CFile file(name.c_str(), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(TempDir::Read(name), "");
}

TEST_F(FileTest, AccessOutsideTheOpenModeIsDenied) {
    const std::string name = dir.Write("ro.txt", "abc");
    char buf[4];
    CFile reader(name.c_str(), CFile::modeRead | CFile::shareDenyNone);
    EXPECT_EQ(ThrownCause([&] { reader.Write("x", 1); }), CFileException::accessDenied);
    CFile writer(name.c_str(), CFile::modeWrite | CFile::shareDenyNone);
    EXPECT_EQ(ThrownCause([&] { writer.Read(buf, 1); }), CFileException::accessDenied);
}

TEST_F(FileTest, ClosedFilesRefuseWorkButCloseAgainQuietly) {
    const std::string name = dir.Write("c.txt", "abc");
    CFile file(name.c_str(), CFile::modeRead);
    file.Close();
    file.Close();
    file.Abort();
    char buf[4];
    EXPECT_EQ(ThrownCause([&] { file.Read(buf, 1); }), CFileException::invalidFile);
    EXPECT_EQ(ThrownCause([&] { file.GetLength(); }), CFileException::invalidFile);
    EXPECT_EQ(ThrownCause([] { CFile().Write("x", 1); }), CFileException::invalidFile);
}

TEST_F(FileTest, ShareModesFollowThePlatformRules) {
    struct Case {
        UINT first;
        UINT second;
        bool allowed;
    };
    const UINT read = CFile::modeRead, write = CFile::modeWrite, both = CFile::modeReadWrite;
    const Case cases[] = {
        {read | CFile::shareDenyWrite, read | CFile::shareDenyWrite, true},
        {read | CFile::shareDenyWrite, write | CFile::shareDenyNone, false}, // second writes
        {read | CFile::shareDenyNone, read | CFile::shareDenyWrite, true},
        {write | CFile::shareDenyNone, read | CFile::shareDenyWrite, false}, // first already writes
        {read | CFile::shareExclusive, read | CFile::shareDenyNone, false},
        {read | CFile::shareCompat, read | CFile::shareCompat, false}, // compatibility is exclusive
        {both | CFile::shareDenyNone, read | CFile::shareDenyNone, true},
        {read | CFile::shareDenyNone, read | CFile::shareDenyRead, false}, // denies the first's reading
        {write | CFile::shareDenyRead, write | CFile::shareDenyRead, true},
        {read | CFile::shareDenyWrite, CFile::modeCreate | write | CFile::shareDenyNone, false},
    };
    const std::string name = dir.Write("shared.txt", "content");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        CFile first(name.c_str(), c.first);
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(name.c_str(), c.second, &error) != FALSE, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
    }
    // A refused creating open left the file as it was, and closed files hold no share.
    EXPECT_EQ(TempDir::Read(name), "content");
    CFile exclusive(name.c_str(), read | CFile::shareExclusive);
}

TEST_F(FileTest, DestructorClosesAndReleasesTheShare) {
    const std::string name = dir.Write("d.txt", "x");
    { CFile file(name.c_str(), CFile::modeRead | CFile::shareExclusive); }
    CFile again;
    EXPECT_TRUE(again.Open(name.c_str(), CFile::modeRead | CFile::shareExclusive));
    // Opening an open file closes the first one, with its share.
    EXPECT_TRUE(again.Open(name.c_str(), CFile::modeRead | CFile::shareExclusive));
}

} // namespace
