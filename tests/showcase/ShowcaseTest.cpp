// The showcase rendered into a scratch directory and read back from its PNG: symbols, the tint and the
// picture on both displays at their places; and failures that leave nothing behind.
#include "Showcase.h"
#include "CommandLine.h"
#include "Layout.h"

#include "codecs/FileBytes.h"
#include "codecs/PngCodec.h"

#include <platform/Display.h>
#include <platform/GdiObjects.h>
#include <platform/Icons.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

using namespace showcase;
namespace fs = std::filesystem;

class ScratchDirectory {
public:
    ScratchDirectory() {
        static int s_nCount = 0;
        m_path = fs::temp_directory_path() /
                 ("showcase-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCount));
        fs::create_directories(m_path);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(m_path))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    fs::path m_path;
};

std::uint32_t rgbOf(COLORREF cr) {
    return (std::uint32_t{GetRValue(cr)} << 16) | (std::uint32_t{GetGValue(cr)} << 8) | GetBValue(cr);
}

// The sample picture's pixels as 0x00RRGGBB, rows top-down.
struct Picture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> pixels;
};

Picture loadSamplePicture() {
    Picture picture;
    CBitmap bitmap;
    if (!bitmap.Attach(static_cast<HBITMAP>(LoadImage(nullptr, SHOWCASE_SAMPLE_PICTURE, IMAGE_BITMAP, 0, 0,
                                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION))))
        return picture;
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    picture.nWidth = bm.bmWidth;
    picture.nHeight = bm.bmHeight;
    picture.pixels.resize(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
    for (int y = 0; y < bm.bmHeight; ++y)
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * bm.bmWidth],
                    static_cast<const std::uint8_t*>(bm.bmBits) +
                        static_cast<std::size_t>(y) * bm.bmWidthBytes,
                    4 * static_cast<std::size_t>(bm.bmWidth));
    for (std::uint32_t& px : picture.pixels)
        px &= 0xFFFFFF;
    return picture;
}

// The 20 colours a palette display shows without a palette of the program's own.
std::set<std::uint32_t> staticColours() {
    PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256);
    HDC hdc = ::GetDC(nullptr);
    PALETTEENTRY entries[256]{};
    GetSystemPaletteEntries(hdc, 0, 256, entries);
    ::ReleaseDC(nullptr, hdc);
    PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR);
    std::set<std::uint32_t> colours;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
        colours.insert(rgbOf(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue)));
    return colours;
}

class ShowcaseRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pDir = new ScratchDirectory;
        Options options;
        options.outDir = s_pDir->path();
        options.picture = SHOWCASE_SAMPLE_PICTURE;
        s_pOutcome = new Outcome(renderShowcase(options));
        auto bytes = codecs::readFileBytes(s_pDir->path() / kPictureFileName);
        if (bytes.ok())
            if (auto png = codecs::decodePng(*bytes); png.ok())
                s_pImage = new codecs::PngImage(std::move(*png));
    }
    static void TearDownTestSuite() {
        delete s_pImage;
        delete s_pOutcome;
        delete s_pDir;
    }
    void SetUp() override {
        ASSERT_TRUE(s_pOutcome->ok) << s_pOutcome->error;
        ASSERT_NE(s_pImage, nullptr);
    }

    static std::uint32_t at(CPoint pt) {
        return s_pImage->pixels[static_cast<std::size_t>(pt.y) * s_pImage->width + pt.x] & 0xFFFFFF;
    }

    static ScratchDirectory* s_pDir;
    static Outcome* s_pOutcome;
    static codecs::PngImage* s_pImage;
};

ScratchDirectory* ShowcaseRender::s_pDir = nullptr;
Outcome* ShowcaseRender::s_pOutcome = nullptr;
codecs::PngImage* ShowcaseRender::s_pImage = nullptr;

TEST_F(ShowcaseRender, WritesOnePictureOfTheLayoutsSizeAndRestoresTrueColour) {
    EXPECT_EQ(s_pOutcome->file, s_pDir->path() / kPictureFileName);
    EXPECT_TRUE(s_pOutcome->warnings.empty()) << s_pOutcome->warnings.front();
    EXPECT_EQ(s_pImage->width, kCanvasWidth);
    EXPECT_EQ(s_pImage->height, kCanvasHeight);
    EXPECT_EQ(s_pDir->names(), std::vector<std::string>{kPictureFileName});
    EXPECT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR);
}

std::size_t symbolIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(kBuiltInSymbolNames.begin(), kBuiltInSymbolNames.end(), name) -
                                    kBuiltInSymbolNames.begin());
}

// Pixels of the built-in pixel maps: the lamp of "on" (32) and the hand of "redhand" (16, drawn small).
TEST_F(ShowcaseRender, BuiltInSymbolsLandInTheirCellsInBothSizes) {
    const int nOn = static_cast<int>(symbolIndex("on"));
    EXPECT_EQ(at(largeSymbolOrigin(nOn) + CSize(5, 12)), 0x00FF00u);
    EXPECT_EQ(at(largeSymbolOrigin(nOn) + CSize(15, 12)), 0xFFFFFFu);
    EXPECT_EQ(at(smallSymbolOrigin(nOn) + CSize(4, 6)), 0x00FF00u);
    const int nHand = static_cast<int>(symbolIndex("redhand"));
    EXPECT_EQ(at(smallSymbolOrigin(nHand) + CSize(8, 8)), 0xFF0000u);
    EXPECT_EQ(at(largeSymbolOrigin(nHand) + CSize(17, 17)), 0xFF0000u);
}

TEST_F(ShowcaseRender, TransparentSymbolLeavesTheCheckerboardUntouched) {
    const int nTransp = static_cast<int>(symbolIndex("transp"));
    const std::set<std::uint32_t> checks = {rgbOf(kCheckDark), rgbOf(kCheckLight)};
    std::set<std::uint32_t> seen;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            seen.insert(at(largeSymbolOrigin(nTransp) + CSize(x, y)));
    EXPECT_EQ(seen, checks);
}

TEST_F(ShowcaseRender, SelectedHalfIsEveryStripeAndedWithTheTint) {
    for (int i = 0; i < static_cast<int>(kTintStripeColours.size()); ++i) {
        const COLORREF crStripe = kTintStripeColours[static_cast<std::size_t>(i)];
        EXPECT_EQ(at(tintProbe(i, false)), rgbOf(crStripe)) << "stripe " << i;
        EXPECT_EQ(at(tintProbe(i, true)), rgbOf(crStripe & kSelectionTint)) << "stripe " << i;
    }
}

// True colour and the realised palette show the file's own colours; without a palette every pixel
// is one of the static colours, and the grass of the yard is not shown as it is.
TEST_F(ShowcaseRender, PictureOnBothDisplays) {
    const Picture picture = loadSamplePicture();
    ASSERT_GT(picture.nWidth, 0) << PlatformGetImageLoadProblem();
    const std::set<std::uint32_t> statics = staticColours();
    ASSERT_EQ(statics.size(), 20u);
    int nDiffering = 0;
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x) {
            const std::uint32_t expected = picture.pixels[static_cast<std::size_t>(y) * picture.nWidth + x];
            ASSERT_EQ(at(pictureOrigin(0) + CSize(x, y)), expected) << x << "," << y;
            ASSERT_EQ(at(pictureOrigin(2) + CSize(x, y)), expected) << x << "," << y;
            const std::uint32_t shown = at(pictureOrigin(1) + CSize(x, y));
            ASSERT_TRUE(statics.count(shown)) << x << "," << y << ": " << std::hex << shown;
            nDiffering += shown != expected;
        }
    EXPECT_NE(at(pictureOrigin(1)), picture.pixels[0]);
    EXPECT_GT(nDiffering, picture.nWidth * picture.nHeight / 2);
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed run writes nothing, not even a temporary file, and an earlier picture stays as it was.
TEST(ShowcaseFailure, NameTakenByADirectoryLeavesNoFile) {
    ScratchDirectory dir;
    fs::create_directories(dir.path() / kPictureFileName / "inside");
    const Outcome outcome = renderShowcase({dir.path(), SHOWCASE_SAMPLE_PICTURE, {}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find((dir.path() / kPictureFileName).string()), std::string::npos)
        << outcome.error;
    EXPECT_EQ(dir.names(), std::vector<std::string>{kPictureFileName});
    EXPECT_TRUE(fs::is_directory(dir.path() / kPictureFileName / "inside"));
}

TEST(ShowcaseFailure, OutputDirectoryThatIsAFileIsReported) {
    ScratchDirectory dir;
    std::ofstream(dir.path() / "plain") << "x";
    const Outcome outcome = renderShowcase({dir.path() / "plain" / "out", SHOWCASE_SAMPLE_PICTURE, {}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("cannot create the output directory"), std::string::npos) << outcome.error;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
    EXPECT_EQ(readAll(dir.path() / "plain"), "x");
}

TEST(ShowcaseFailure, UnreadablePictureKeepsTheEarlierShowcase) {
    ScratchDirectory dir;
    std::ofstream(dir.path() / kPictureFileName) << "earlier";
    std::ofstream(dir.path() / "broken.bmp") << "BM not a bitmap";
    const Outcome outcome = renderShowcase({dir.path(), dir.path() / "broken.bmp", {}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("broken.bmp"), std::string::npos) << outcome.error;
    EXPECT_EQ(readAll(dir.path() / kPictureFileName), "earlier");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"broken.bmp", kPictureFileName}));
    EXPECT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR);
}

TEST(ShowcaseCommandLine, OptionsAndMistakes) {
    struct Case {
        std::vector<std::string_view> args;
        bool ok;
        const char* outDir;
        const char* picture;
    };
    const Case cases[] = {
        {{}, true, "out", "default.bmp"},
        {{"--out", "pics"}, true, "pics", "default.bmp"},
        {{"--picture", "a.bmp", "--out", "x"}, true, "x", "a.bmp"},
        {{"--out"}, false, "", ""},
        {{"--out", ""}, false, "", ""},
        {{"pics"}, false, "", ""},
        {{"--colour", "red"}, false, "", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        const auto options = parseCommandLine(c.args, "default.bmp", err);
        ASSERT_EQ(options.has_value(), c.ok) << err.str();
        if (c.ok) {
            EXPECT_EQ(options->outDir, c.outDir);
            EXPECT_EQ(options->picture, c.picture);
        } else {
            EXPECT_NE(err.str().find("usage: showcase"), std::string::npos);
        }
    }
}

} // namespace
