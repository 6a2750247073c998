// LoadImage on files from elsewhere: the public bitmap suite against the peer decoder, and icon files
// written by other programs with their image choice; malformed files fail with a null handle.
#include "GdiTestSupport.h"
#include "StbPeer.h"

#include <gtest/gtest.h>

#include <platform/Gdi.h>
#include <platform/Icons.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = DERODE_TESTDATA;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LoadImageBitmaps, GoodSuiteMatchesThePeerThroughDibSections) {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(kTestData / "bmpsuite" / "good")) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const auto peer = decodeWithPeer(fileBytes(entry.path()));
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
        ASSERT_NE(bitmap, nullptr) << PlatformGetImageLoadProblem();
        BITMAP bm{};
        ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
        ASSERT_NE(bm.bmBits, nullptr) << "a DIB section";
        if (peer) {
            ASSERT_EQ(bm.bmWidth, peer->width);
            ASSERT_EQ(bm.bmHeight, peer->height);
            const auto* px = static_cast<const std::uint32_t*>(bm.bmBits);
            int mismatches = 0;
            for (int i = 0; i < bm.bmWidth * bm.bmHeight; ++i) {
                const std::uint8_t* p = &peer->rgba[static_cast<std::size_t>(i) * 4];
                const std::uint32_t expected =
                    (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
                mismatches += (px[i] & 0xFFFFFF) != expected;
            }
            EXPECT_EQ(mismatches, 0);
            ++compared;
        }
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_GT(compared, 10);
}

TEST(LoadImageBitmaps, QuestionableAndRelatedFilesLoadOrFailCleanly) {
    for (const char* set : {"questionable", "related"}) {
        const fs::path dir = kTestData / "bmpsuite" / set;
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string path = entry.path().string();
            HBITMAP bitmap = static_cast<HBITMAP>(
                LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
            if (!bitmap) {
                EXPECT_STRNE(PlatformGetImageLoadProblem(), "") << path;
                continue;
            }
            BITMAP bm{};
            EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm)) << path;
            EXPECT_GT(bm.bmWidth, 0) << path;
            EXPECT_NE(bm.bmBits, nullptr) << path;
            DeleteObject(bitmap);
        }
    }
}

TEST(LoadImageBitmaps, DeviceBitmapsScalingAndFailures) {
    const std::string pal8 = (kTestData / "bmpsuite" / "good" / "pal8.bmp").string();
    HBITMAP ddb = static_cast<HBITMAP>(LoadImage(nullptr, pal8.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(ddb, nullptr);
    BITMAP bm{};
    GetObject(ddb, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBits, nullptr) << "without LR_CREATEDIBSECTION: a device bitmap";
    EXPECT_EQ(bm.bmWidth, 127);
    DeleteObject(ddb);
    HBITMAP scaled =
        static_cast<HBITMAP>(LoadImage(nullptr, pal8.c_str(), IMAGE_BITMAP, 20, 10, LR_LOADFROMFILE));
    GetObject(scaled, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 10);
    DeleteObject(scaled);

    const fs::path dir = fs::temp_directory_path() / "gdi-loadimage-test";
    fs::create_directories(dir);
    std::vector<std::uint8_t> good = fileBytes(pal8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 60);
    std::vector<std::uint8_t> badOffset = good;
    badOffset[10] = 0xFF;
    badOffset[11] = 0xFF;
    badOffset[12] = 0xFF;
    std::vector<std::uint8_t> huge = good;
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;
    huge[21] = 0x7F;
    const Case cases[] = {{"empty.bmp", {}},
                          {"text.bmp", {'h', 'e', 'l', 'l', 'o'}},
                          {"truncated.bmp", truncated},
                          {"offset.bmp", badOffset},
                          {"huge.bmp", huge}};
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(LoadImage(nullptr, path.string().c_str(), IMAGE_BITMAP, 0, 0,
                            LR_LOADFROMFILE | LR_CREATEDIBSECTION),
                  nullptr)
            << c.name;
        EXPECT_STRNE(PlatformGetImageLoadProblem(), "") << c.name;
        EXPECT_EQ(LoadImage(nullptr, path.string().c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr)
            << c.name;
    }
    EXPECT_EQ(LoadImage(nullptr, (dir / "missing.bmp").string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    fs::remove_all(dir);
}

struct IconFileCase {
    const char* file;
    int firstSize; // the size loaded without a size asked
};

class LoadImageIcons : public ::testing::TestWithParam<IconFileCase> {};

// Quadrant colours of the suite's icons at (x, y) of an N x N image.
COLORREF quadrant(int x, int y, int n) {
    const bool right = x >= n / 2, bottom = y >= n / 2;
    if (!right && !bottom)
        return RGB(255, 0, 0);
    if (right && !bottom)
        return RGB(0, 255, 0);
    if (!right)
        return RGB(0, 0, 255);
    return RGB(255, 255, 255); // transparent: the white surface shows
}

TEST_P(LoadImageIcons, SizeChoiceAndQuadrants) {
    const std::string path = (kTestData / "icons" / GetParam().file).string();
    HICON natural = static_cast<HICON>(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(natural, nullptr) << PlatformGetImageLoadProblem();
    EXPECT_EQ(iconWidth(natural), GetParam().firstSize);
    HICON standard = static_cast<HICON>(
        LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(iconWidth(standard), 32);
    MemorySurface s(32, 32);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, standard, 0, 0, 0, nullptr, DI_NORMAL));
    for (int y = 4; y < 32; y += 8)
        for (int x = 4; x < 32; x += 8)
            EXPECT_EQ(s.At(x, y), quadrant(x, y, 32)) << x << "," << y;
    DestroyIcon(natural);
    DestroyIcon(standard);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadImageIcons,
    ::testing::Values(IconFileCase{"icotool-quad-4bpp.ico", 32}, IconFileCase{"icotool-quad-8bpp.ico", 16},
                      IconFileCase{"icotool-quad-24bpp.ico", 32}, IconFileCase{"icotool-quad-32bpp.ico", 16},
                      IconFileCase{"icotool-quad-png.ico", 48}, IconFileCase{"magick-quad-multi.ico", 16},
                      IconFileCase{"magick-quad-16col.ico", 32}, IconFileCase{"pil-quad.ico", 16}));

TEST(LoadImageIconsOther, MonochromeIconAndSharedLoads) {
    const std::string path = (kTestData / "icons" / "icotool-bw-1bpp.ico").string();
    HICON icon = static_cast<HICON>(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(iconWidth(icon), 16) << "scaled to the size asked";
    MemorySurface s(16, 16, RGB(255, 0, 0));
    DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(s.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(s.At(12, 2), RGB(255, 255, 255));
    EXPECT_EQ(s.At(12, 12), RGB(0, 0, 0));
    DestroyIcon(icon);
    HANDLE a = LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_SHARED);
    EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_SHARED), a);
    EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE), nullptr);
}

} // namespace
