#include "codecs/PngCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Small PNGs of colour types and depths our encoder does not write, made with zlib by hand.
const std::vector<std::uint8_t> kPalette2BitWithTransparency = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x66, 0x8e, 0xfc, 0x27, 0x00,
    0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x2d,
    0x4a, 0xcd, 0x8a, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x90, 0x00, 0x00, 0x00, 0x1a, 0x00, 0x19,
    0x2d, 0x88, 0xf4, 0x36, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> kGreyAlpha16Bit = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x10, 0x04, 0x00, 0x00, 0x00, 0x0e,
    0xbb, 0x6b, 0x42, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xff, 0xbf, 0x81, 0x81, 0x81, 0xe1, 0xff, 0x7f, 0x00, 0x14, 0xf7, 0x04, 0x7d, 0x10, 0xec,
    0x59, 0x0b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> kGrey1Bit = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x33, 0x9b, 0x29, 0x19, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x58, 0x00, 0x00, 0x00, 0xa2, 0x00, 0xa1,
    0xdc, 0x8d, 0xb1, 0xcc, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> kInterlacedRgb = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x01, 0x8a,
    0xd3, 0xaa, 0xe5, 0x00, 0x00, 0x00, 0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0x00, 0x04, 0x10, 0x02, 0x08, 0x00, 0x20, 0xee, 0x05, 0xfb, 0xf5, 0x2b, 0xe9, 0xca,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> kTooWide = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x4e, 0x20, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x1e, 0xdf, 0xc1, 0x52, 0x00,
    0x00, 0x00, 0x2a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0xed, 0xc1, 0x31, 0x01, 0x00, 0x00, 0x00, 0xc2,
    0xa0, 0xf5, 0x4f, 0x6d, 0x0d, 0x0f, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xb8, 0x30, 0x4e, 0x21, 0x00, 0x01, 0x3e, 0xb5,
    0xd5, 0xb5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// A 3 x 2 surface with a row stride of 4 pixels; the fourth pixel of each row is not part of it.
const std::vector<std::uint32_t> kSurface = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xDEADBEEF,
                                             0x12345678, 0xFFFFFFFF, 0x7F010203, 0xDEADBEEF};

codecs::PngSource surface(bool withAlpha) {
    return {3, 2, kSurface, 4, withAlpha};
}

std::vector<std::uint32_t> visiblePixels(std::uint32_t alphaOverride, bool overrideAlpha) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::uint32_t v = kSurface[y * 4 + x];
            out.push_back(overrideAlpha ? (v & 0x00FFFFFF) | alphaOverride : v);
        }
    }
    return out;
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("codecs-png-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    fs::path m_dir;
};

} // namespace

TEST(PngCodec, RoundTripKeepsColoursAndAlpha) {
    const auto argb = codecs::encodePng(surface(true));
    ASSERT_TRUE(argb.ok()) << argb.error();
    const auto decoded = codecs::decodePng(argb.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(3, decoded->width);
    EXPECT_EQ(2, decoded->height);
    EXPECT_TRUE(decoded->hasAlpha);
    EXPECT_EQ(visiblePixels(0, false), decoded->pixels);

    const auto rgb = codecs::encodePng(surface(false));
    ASSERT_TRUE(rgb.ok()) << rgb.error();
    const auto opaque = codecs::decodePng(rgb.value());
    ASSERT_TRUE(opaque.ok()) << opaque.error();
    EXPECT_FALSE(opaque->hasAlpha);
    EXPECT_EQ(visiblePixels(0xFF000000, true), opaque->pixels);
}

TEST(PngCodec, TheWriterMatchesLibpngOnEveryFilterAndLevel) {
    // Seeded random surfaces (runs of one colour, noise that does not compress, strides past the
    // width, with and without alpha, from one pixel to several output steps of the compressor)
    // decode to what libpng's encoding of them decodes to.
    std::mt19937 random(3);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 120; ++round) {
        const bool bLarge = round % 20 == 0;
        codecs::PngSource source;
        source.width = bLarge ? 900 : 1 + pick(70);
        source.height = bLarge ? 400 : 1 + pick(40);
        source.stride = static_cast<std::size_t>(source.width + pick(3));
        source.withAlpha = pick(2) == 0;
        source.encoding = {static_cast<codecs::PngRowFilter>(pick(3)), pick(4)};
        std::vector<std::uint32_t> pixels(source.stride * static_cast<std::size_t>(source.height));
        const bool bNoise = pick(3) == 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] =
                !bNoise && i > 0 && pick(4) != 0 ? pixels[i - 1] : static_cast<std::uint32_t>(random());
        source.pixels = pixels;
        SCOPED_TRACE("round " + std::to_string(round));
        const auto ours = codecs::encodePng(source);
        const auto theirs = codecs::encodePngWithLibpng(source);
        ASSERT_TRUE(ours.ok()) << ours.error();
        ASSERT_TRUE(theirs.ok()) << theirs.error();
        const auto a = codecs::decodePng(ours.value());
        const auto b = codecs::decodePng(theirs.value());
        ASSERT_TRUE(a.ok()) << a.error();
        ASSERT_TRUE(b.ok()) << b.error();
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        ASSERT_EQ(a->hasAlpha, b->hasAlpha);
        ASSERT_EQ(a->pixels, b->pixels);
    }
    codecs::PngSource levelTooHigh = surface(false);
    levelTooHigh.encoding.level = 4;
    EXPECT_FALSE(codecs::encodePng(levelTooHigh).ok());
}

TEST(PngCodec, EveryColourTypeBecomesArgb) {
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>& file;
        std::vector<std::uint32_t> pixels;
        bool hasAlpha;
    };
    const Case cases[] = {
        {"2-bit palette with transparency",
         kPalette2BitWithTransparency,
         {0x00FF0000, 0xFF00FF00, 0xFF0000FF},
         true},
        {"16-bit grey with alpha", kGreyAlpha16Bit, {0x80FFFFFF, 0xFF000000}, true},
        {"1-bit grey", kGrey1Bit, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, false},
        {"interlaced", kInterlacedRgb, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, false},
    };
    for (const auto& c : cases) {
        const auto image = codecs::decodePng(c.file);
        ASSERT_TRUE(image.ok()) << c.what << ": " << image.error();
        EXPECT_EQ(c.pixels, image->pixels) << c.what;
        EXPECT_EQ(c.hasAlpha, image->hasAlpha) << c.what;
    }
}

TEST(PngCodec, BadDataFailsWithAReason) {
    const auto good = codecs::encodePng(surface(true)).value();
    auto badCrc = good;
    badCrc[30] ^= 0xFF; // inside the header chunk
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reasonMentions;
    };
    const Case cases[] = {
        {"no signature", {'P', 'N', 'G'}, "signature"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "truncated"},
        {"damaged chunk", badCrc, "corrupt PNG"},
        {"wider than the limit", kTooWide, "exceeds the limit"},
    };
    for (const auto& c : cases) {
        const auto image = codecs::decodePng(c.bytes);
        ASSERT_FALSE(image.ok()) << c.what;
        EXPECT_NE(image.error().find(c.reasonMentions), std::string::npos) << c.what << ": " << image.error();
    }
}

TEST(PngCodec, RefusesSurfacesThatDoNotHoldTheirSize) {
    const codecs::PngSource bad[] = {
        {0, 2, kSurface, 4, false},
        {3, 2, kSurface, 2, false},
        {3, 3, kSurface, 4, false},
    };
    for (const auto& source : bad) {
        EXPECT_FALSE(codecs::encodePng(source).ok());
    }
}

TEST_F(PngFileTest, WritesAndReplacesTheFile) {
    const auto target = m_dir / "out.png";
    ASSERT_TRUE(codecs::writePngFile(target, surface(false)).ok());
    ASSERT_TRUE(codecs::writePngFile(target, surface(true)).ok());
    const auto decoded = codecs::decodePng(fileBytes(target));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(visiblePixels(0, false), decoded->pixels);
    EXPECT_EQ(std::vector<std::string>{"out.png"}, entries());
}

TEST_F(PngFileTest, FailureLeavesTheTargetAndNoTemporaryFile) {
    const auto target = m_dir / "out.png";
    ASSERT_TRUE(codecs::writePngFile(target, surface(false)).ok());
    const auto before = fileBytes(target);

    EXPECT_FALSE(codecs::writePngFile(target, {0, 0, {}, 0, false}).ok());
    EXPECT_EQ(before, fileBytes(target));

    // A directory in the way: the data is written, the final rename fails.
    const auto blocked = m_dir / "blocked.png";
    fs::create_directories(blocked / "inside");
    const auto status = codecs::writePngFile(blocked, surface(false));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("blocked.png"), std::string::npos) << status.error();
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));

    auto names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"blocked.png", "out.png"}), names);

    EXPECT_FALSE(codecs::writePngFile(m_dir / "missing" / "out.png", surface(false)).ok());
}
