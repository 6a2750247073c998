#include <platform/File.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ReadAll(CFile& file) {
    std::string text(file.GetLength(), '\0');
    file.SeekToBegin();
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    return text;
}

TEST(MemFile, GrowsAsItIsWritten) {
    CMemFile file(4);
    file.Write("hello", 5);
    file.Write(" world", 6);
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(ReadAll(file), "hello world");
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    file.Write("WORLD!", 6);
    EXPECT_EQ(ReadAll(file), "hello WORLD!");
    EXPECT_STREQ(file.GetFilePath(), "");
    EXPECT_FALSE(file.Open("x", CFile::modeRead));
}

TEST(MemFile, ReadsStopAtTheEnd) {
    std::vector<BYTE> data = {1, 2, 3, 4, 5};
    // Heap memory of exactly this size: reading one byte too far would be reported.
    std::unique_ptr<BYTE[]> exact(new BYTE[data.size()]);
    std::memcpy(exact.get(), data.data(), data.size());
    CMemFile file(exact.get(), static_cast<UINT>(data.size()));
    EXPECT_EQ(file.GetLength(), 5u);
    BYTE buf[8] = {};
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(file.Read(buf, 8), 2u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(file.Read(buf, 8), 0u);
    EXPECT_EQ(file.Seek(100, CFile::begin), 100);
    EXPECT_EQ(file.Read(buf, 8), 0u);
    EXPECT_EQ(file.Read(buf, 0), 0u);
    try {
        file.Seek(-1, CFile::begin);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(MemFile, FixedBufferIsWrittenInPlaceAndCannotGrow) {
    BYTE buffer[4] = {'a', 'b', 'c', 'd'};
    CMemFile file(buffer, sizeof buffer);
    file.Seek(1, CFile::begin);
    file.Write("XY", 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "aXYd");
    bool threw = false;
    try {
        file.Write("123", 3); // one byte too many
    } catch (CMemoryException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "aXYd");
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(MemFile, GrowableAttachedBufferMovesToItsOwnMemory) {
    BYTE buffer[4] = {'-', '-', '-', '-'};
    CMemFile file(buffer, sizeof buffer, 16);
    EXPECT_EQ(file.GetLength(), 0u); // room for a new file, not content
    file.Write("abc", 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abc-");
    file.Write("defgh", 5);
    EXPECT_EQ(ReadAll(file), "abcdefgh");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abc-"); // the caller's buffer untouched
}

TEST(MemFile, GapsAndNewLengthsReadAsZeros) {
    CMemFile file;
    file.Seek(3, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(ReadAll(file), std::string("\0\0\0z", 4));
    file.SetLength(6);
    EXPECT_EQ(ReadAll(file), std::string("\0\0\0z\0\0", 6));
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(ReadAll(file), std::string("\0\0", 2));
}

TEST(MemFile, DetachHandsOverTheMemory) {
    CMemFile file;
    file.Write("payload", 7);
    const DWORD length = file.GetLength();
    BYTE* memory = file.Detach();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory), length), "payload");
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(memory);
    file.Write("again", 5);
    EXPECT_EQ(ReadAll(file), "again");
}

} // namespace
