// The layer's row-wise pixel conversions against their simple per-pixel twins: bitmap files loaded in
// every format a bitmap can take, and transfers between true-colour, palette-index and monochrome
// surfaces, each done once each way and compared pixel for pixel.
#include <gtest/gtest.h>

#include <platform/Display.h>
#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SimplePaths {
public:
    explicit SimplePaths(bool simple) : m_previous(PlatformUseSimplePixelPaths(simple ? TRUE : FALSE)) {}
    ~SimplePaths() { PlatformUseSimplePixelPaths(m_previous); }

private:
    BOOL m_previous;
};

HBITMAP TopDownDibSection(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Every pixel a context shows, as true colour, read by the simple path whichever is being tested.
std::vector<std::uint32_t> ReadBack(HDC dc, int width, int height) {
    const SimplePaths simple(true);
    void* bits = nullptr;
    HBITMAP copy = TopDownDibSection(width, height, &bits);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(to, copy);
    EXPECT_TRUE(BitBlt(to, 0, 0, width, height, dc, 0, 0, SRCCOPY));
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> result(pixels, pixels + static_cast<std::size_t>(width) * height);
    SelectObject(to, previous);
    DeleteDC(to);
    DeleteObject(copy);
    return result;
}

std::vector<std::uint32_t> ReadBack(HBITMAP bitmap) {
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<std::uint32_t> pixels = ReadBack(dc, bm.bmWidth, bm.bmHeight);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return pixels;
}

class PixelPaths : public ::testing::Test {
protected:
    void TearDown() override { PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR); }
};

TEST_F(PixelPaths, LoadedBitmapsMatchInEveryFormatAndSize) {
    const fs::path dir = fs::path(DERODE_TESTDATA) / "bmpsuite" / "good";
    int loaded = 0;
    for (const int mode : {PLATFORM_DISPLAY_TRUECOLOR, PLATFORM_DISPLAY_PALETTE256}) {
        ASSERT_TRUE(PlatformSetDisplayMode(mode));
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string path = entry.path().string();
            for (const UINT flags : {UINT{LR_CREATEDIBSECTION}, UINT{0}, UINT{LR_MONOCHROME}}) {
                for (const SIZE size : {SIZE{0, 0}, SIZE{37, 23}}) {
                    SCOPED_TRACE(path + ", mode " + std::to_string(mode) + ", flags " +
                                 std::to_string(flags) + ", width " + std::to_string(size.cx));
                    std::vector<std::uint32_t> pixels[2];
                    for (const bool simple : {false, true}) {
                        const SimplePaths paths(simple);
                        auto bitmap = static_cast<HBITMAP>(LoadImage(
                            nullptr, path.c_str(), IMAGE_BITMAP, size.cx, size.cy, LR_LOADFROMFILE | flags));
                        ASSERT_NE(bitmap, nullptr) << PlatformGetImageLoadProblem();
                        pixels[simple] = ReadBack(bitmap);
                        DeleteObject(bitmap);
                    }
                    ASSERT_EQ(pixels[0], pixels[1]);
                    ++loaded;
                }
            }
        }
    }
    EXPECT_GT(loaded, 100);
}

enum class Kind { Color, Indexed, Mono };

// Transfers on a palette display between three surfaces: seeded random colours (with runs of one
// colour and stray top bytes), their palette indices under a palette of 236 colours of its own (so
// every system-palette entry shows a different colour and read-back tells indices apart) and their
// monochrome form.
class PaletteTransfers : public PixelPaths {
protected:
    static constexpr int kWidth = 61;
    static constexpr int kHeight = 37;

    void SetUp() override {
        ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256));
        std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
        log->palVersion = 0x300;
        log->palNumEntries = 236;
        for (int i = 0; i < 236; ++i)
            log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i + 10), static_cast<BYTE>(i * 73 + 29),
                                               static_cast<BYTE>(i * 151 + 71), PC_NOCOLLAPSE};
        palette = CreatePalette(log);
        ASSERT_NE(palette, nullptr);

        std::mt19937 random(5);
        void* bits = nullptr;
        originals[0] = TopDownDibSection(kWidth, kHeight, &bits);
        auto* colors = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < kWidth * kHeight; ++i)
            colors[i] = i > 0 && random() % 3 == 0 ? colors[i - 1] : static_cast<std::uint32_t>(random());
        colors[5] = 0x00102030; // the colour source's background colour, for the monochrome form
        HDC screen = GetDC(nullptr);
        originals[1] = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        originals[2] = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
        HDC colorDc = Select(Kind::Color, originals[0]);
        BitBlt(Select(Kind::Indexed, originals[1]), 0, 0, kWidth, kHeight, colorDc, 0, 0, SRCCOPY);
        BitBlt(Select(Kind::Mono, originals[2]), 0, 0, kWidth, kHeight, colorDc, 0, 0, SRCCOPY);

        std::vector<PALETTEENTRY> system(256);
        HDC indexedDc = dcs[static_cast<int>(Kind::Indexed)];
        ASSERT_EQ(GetSystemPaletteEntries(indexedDc, 0, 256, system.data()), 256u);
        std::set<COLORREF> distinct;
        for (const PALETTEENTRY& e : system)
            distinct.insert(RGB(e.peRed, e.peGreen, e.peBlue));
        ASSERT_EQ(distinct.size(), 256u) << "read-back must tell every index apart";
    }
    void TearDown() override {
        for (HDC dc : dcs)
            DeleteDC(dc);
        for (HBITMAP bitmap : originals)
            DeleteObject(bitmap);
        DeleteObject(palette);
        PixelPaths::TearDown();
    }

    // A context for a surface of that kind, with the state the conversions read: the palette, text and
    // background colours.
    HDC Select(Kind kind, HBITMAP bitmap) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        SetTextColor(dc, RGB(200, 30, 40));
        SetBkColor(dc, kind == Kind::Color ? RGB(0x10, 0x20, 0x30) : RGB(10, 220, 90));
        if (kind == Kind::Indexed) {
            SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        dcs.push_back(dc);
        return dc;
    }

    // A copy of the original of that kind (a transfer within one format).
    HDC Fresh(Kind kind, HBITMAP& bitmap) {
        const HDC original = dcs[static_cast<int>(kind)];
        if (kind == Kind::Color) {
            void* bits = nullptr;
            bitmap = TopDownDibSection(kWidth, kHeight, &bits);
        } else if (kind == Kind::Indexed) {
            HDC screen = GetDC(nullptr);
            bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
            ReleaseDC(nullptr, screen);
        } else {
            bitmap = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
        }
        HDC dc = Select(kind, bitmap);
        BitBlt(dc, 0, 0, kWidth, kHeight, original, 0, 0, SRCCOPY);
        return dc;
    }

    HPALETTE palette = nullptr;
    HBITMAP originals[3] = {};
    std::vector<HDC> dcs; // the originals' first, in the order of Kind
};

TEST_F(PaletteTransfers, EveryPairOfFormatsMatches) {
    const Kind kinds[] = {Kind::Color, Kind::Indexed, Kind::Mono};
    for (const Kind from : kinds) {
        for (const Kind to : kinds) {
            if (from == to)
                continue;
            for (const DWORD rop : {SRCCOPY, SRCINVERT, SRCAND}) {
                for (const bool stretch : {false, true}) {
                    SCOPED_TRACE("from " + std::to_string(static_cast<int>(from)) + " to " +
                                 std::to_string(static_cast<int>(to)) + ", rop " + std::to_string(rop) +
                                 (stretch ? ", stretched" : ""));
                    std::vector<std::uint32_t> pixels[2];
                    for (const bool simple : {false, true}) {
                        const SimplePaths paths(simple);
                        HBITMAP bitmap = nullptr;
                        HDC dc = Fresh(to, bitmap);
                        const HDC source = dcs[static_cast<int>(from)];
                        // Both rectangles reach past their surfaces, so the transfers clip.
                        if (stretch)
                            ASSERT_TRUE(StretchBlt(dc, 3, -2, kWidth * 3 / 2, kHeight - 5, source, 1, 1,
                                                   kWidth - 4, kHeight + 2, rop));
                        else
                            ASSERT_TRUE(BitBlt(dc, -5, 3, kWidth, kHeight, source, 2, -1, rop));
                        pixels[simple] = ReadBack(dc, kWidth, kHeight);
                        DeleteDC(dc);
                        dcs.pop_back();
                        DeleteObject(bitmap);
                    }
                    ASSERT_EQ(pixels[0], pixels[1]);
                }
            }
        }
    }
}

TEST_F(PaletteTransfers, IconsAndImageListsDrawAlikeEitherWay) {
    // Every test icon drawn on each kind of surface, on its own and from image lists of both kinds of
    // colour, transparent and on a background, partly outside the surface.
    const fs::path dir = fs::path(DERODE_TESTDATA) / "icons";
    int drawn = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".ico")
            continue;
        auto icon =
            static_cast<HICON>(LoadImage(nullptr, entry.path().c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
        ASSERT_NE(icon, nullptr) << entry.path();
        for (const Kind kind : {Kind::Color, Kind::Indexed, Kind::Mono}) {
            for (const UINT colors : {ILC_COLOR24, ILC_COLOR32}) {
                SCOPED_TRACE(entry.path().string() + ", kind " + std::to_string(static_cast<int>(kind)) +
                             ", list colours " + std::to_string(colors));
                std::vector<std::uint32_t> pixels[2];
                for (const bool simple : {false, true}) {
                    const SimplePaths paths(simple);
                    HBITMAP bitmap = nullptr;
                    HDC dc = Fresh(kind, bitmap);
                    ASSERT_TRUE(DrawIconEx(dc, -7, 20, icon, 0, 0, 0, nullptr, DI_NORMAL));
                    ASSERT_TRUE(DrawIconEx(dc, 40, -3, icon, 0, 0, 0, nullptr, DI_IMAGE));
                    HIMAGELIST list = ImageList_Create(32, 32, ILC_MASK | colors, 1, 1);
                    ASSERT_GE(ImageList_AddIcon(list, icon), 0);
                    ASSERT_TRUE(ImageList_Draw(list, 0, dc, 12, 9, ILD_TRANSPARENT));
                    ImageList_SetBkColor(list, RGB(30, 200, 120));
                    ASSERT_TRUE(ImageList_Draw(list, 0, dc, 35, 14, ILD_NORMAL));
                    ImageList_Destroy(list);
                    pixels[simple] = ReadBack(dc, kWidth, kHeight);
                    DeleteDC(dc);
                    dcs.pop_back();
                    DeleteObject(bitmap);
                }
                ASSERT_EQ(pixels[0], pixels[1]);
                ++drawn;
            }
        }
        DestroyIcon(icon);
    }
    EXPECT_GE(drawn, 30);
}

TEST_F(PaletteTransfers, SavedPngFilesAreAlikeEitherWay) {
    // Each kind of surface saved row by row (a true-colour one as it is) and pixel by pixel: the same
    // file.
    const fs::path dir = fs::temp_directory_path() / ("derode-pixelpaths-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Kind kind : {Kind::Color, Kind::Indexed, Kind::Mono}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::string files[2];
        for (const bool simple : {false, true}) {
            const SimplePaths paths(simple);
            const fs::path file = dir / (simple ? "simple.png" : "rows.png");
            ASSERT_TRUE(PlatformSaveDCPng(dcs[static_cast<int>(kind)], file.c_str()))
                << PlatformGetImageSaveProblem();
            std::ifstream in(file, std::ios::binary);
            files[simple] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_FALSE(files[0].empty());
        EXPECT_EQ(files[0], files[1]);
    }
    fs::remove_all(dir);
}

} // namespace
