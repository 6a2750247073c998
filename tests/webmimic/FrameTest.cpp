// What travels to the browsers: the changed tiles of a repainted area, encoded as PNG rectangles, and
// the tools of the sample plant's mimic as the library registers them.
#include "FrameShadow.h"
#include "FrameUpdate.h"
#include "MimicTools.h"

#include "ChainHost.h"
#include "MimicTables.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace webmimic {
namespace {

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    Surface surface() const { return Surface{width, height, pixels.data(), static_cast<std::size_t>(width)}; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture picture(int width, int height, std::uint32_t seed) {
    Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    std::mt19937 random(seed);
    for (std::uint32_t& pixel : p.pixels)
        pixel = random() & 0xFFFFFF;
    return p;
}

// The picture a browser has after applying the update's rectangles to what it had.
void applyUpdate(Picture& shown, std::string_view bytes) {
    const std::optional<DecodedUpdate> update = decodeUpdate(bytes);
    ASSERT_TRUE(update);
    for (const DecodedRect& rect : update->rects) {
        auto png = codecs::decodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(rect.png.data()), rect.png.size()));
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png->width, rect.rect.width);
        ASSERT_EQ(png->height, rect.rect.height);
        for (int y = 0; y < rect.rect.height; ++y)
            for (int x = 0; x < rect.rect.width; ++x)
                shown.at(rect.rect.x + x, rect.rect.y + y) =
                    png->pixels[static_cast<std::size_t>(y) * png->width + x] & 0xFFFFFF;
    }
}

TEST(FrameShadow, OnlyChangedTilesOfTheAreaTravelAndTheyMakeTheFrame) {
    Picture frame = picture(200, 130, 1);
    Picture shown = frame; // what the viewers have
    FrameShadow shadow;
    shadow.reset(frame.surface());
    EXPECT_TRUE(shadow.takeChanges(frame.surface(), PixelRect{0, 0, 200, 130}).empty());

    // Changes: one pixel, a block across tile edges, one outside the area that is reported.
    frame.at(5, 5) ^= 1;
    for (int y = 40; y < 75; ++y)
        for (int x = 60; x < 101; ++x)
            frame.at(x, y) = 0x123456;
    frame.at(190, 120) ^= 1;
    const PixelRect area{0, 0, 150, 100};
    const std::vector<PixelRect> rects = shadow.takeChanges(frame.surface(), area);
    long covered = 0;
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.x, area.x);
        EXPECT_GE(r.y, area.y);
        EXPECT_LE(r.x + r.width, area.x + area.width);
        EXPECT_LE(r.y + r.height, area.y + area.height);
        covered += static_cast<long>(r.width) * r.height;
    }
    EXPECT_LE(covered, 16 * 16 + 48 * 48 + 16 * 48 * 2) << "more than the changed tiles";
    const auto update = encodeUpdate(UpdateHeader{false, 7, 3, 99}, frame.surface(), rects);
    ASSERT_TRUE(update);
    applyUpdate(shown, *update);
    frame.at(190, 120) ^= 1; // not in the area: not sent
    EXPECT_EQ(shown.pixels, frame.pixels);
    frame.at(190, 120) ^= 1;
    // The change outside travels once its area is reported, and only once.
    EXPECT_EQ(shadow.takeChanges(frame.surface(), PixelRect{0, 0, 200, 130}).size(), 1u);
    EXPECT_TRUE(shadow.takeChanges(frame.surface(), PixelRect{0, 0, 200, 130}).empty());
}

TEST(FrameShadow, ScatteredChangesStayFewRectangles) {
    Picture frame = picture(960, 600, 2);
    FrameShadow shadow;
    shadow.reset(frame.surface());
    for (int y = 0; y < 600; y += 17)
        for (int x = 0; x < 960; x += 23)
            frame.at(x, y) ^= 0xFF;
    const std::vector<PixelRect> rects = shadow.takeChanges(frame.surface(), PixelRect{0, 0, 960, 600});
    EXPECT_LE(rects.size(), FrameShadow::kMaxRects);
    Picture check = frame;
    for (const PixelRect& r : rects) // every changed pixel lies in a rectangle
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                check.at(x, y) = 0;
    for (int y = 0; y < 600; y += 17)
        for (int x = 0; x < 960; x += 23)
            EXPECT_EQ(check.at(x, y), 0u) << x << "," << y;
}

TEST(FrameUpdate, HeaderAndMalformedUpdates) {
    const Picture frame = picture(40, 30, 3);
    const PixelRect whole{0, 0, 40, 30};
    const auto bytes = encodeUpdate(UpdateHeader{true, 0xABCDEF01u, 12, 0x0102030405060708ull},
                                    frame.surface(), {&whole, 1});
    ASSERT_TRUE(bytes);
    const auto update = decodeUpdate(*bytes);
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->header.whole);
    EXPECT_EQ(update->header.sequence, 0xABCDEF01u);
    EXPECT_EQ(update->header.cycle, 12u);
    EXPECT_EQ(update->header.pollEndMicros, 0x0102030405060708ull);
    ASSERT_EQ(update->rects.size(), 1u);
    EXPECT_EQ(update->rects[0].rect, whole);
    for (std::size_t cut :
         {std::size_t{0}, kUpdateHeaderBytes - 1, kUpdateHeaderBytes + 5, bytes->size() - 1})
        EXPECT_FALSE(decodeUpdate(std::string_view(*bytes).substr(0, cut))) << cut;
    EXPECT_FALSE(decodeUpdate(*bytes + "x"));
    EXPECT_FALSE(encodeRect(frame.surface(), PixelRect{30, 0, 20, 10}, kUpdatePngEncoding));
}

// The sample plant's Plant mimic built as the workers build it, from the build directory.
class SampleMimic : public testing::Test {
protected:
    void SetUp() override {
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(DERODE_BINARY_DIR);
        m_windir.emplace("WINDIR", std::string(DERODE_BINARY_DIR) + "/samples/plant");
        m_database.emplace("RI32_DATABASE", std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite");
        mimic::TableRead read = mimic::readMimic("samples/plant/ri32.sqlite", "Plant");
        ASSERT_TRUE(read.mimic);
        m_mimic = std::move(*read.mimic);
        m_host = std::make_unique<mimic::ChainHost>(m_mimic);
        std::vector<std::string> errors, warnings;
        ASSERT_TRUE(m_host->open(mimic::symbolDirectory("samples/plant/ri32.sqlite", {}), errors, warnings));
    }
    void TearDown() override {
        m_host.reset();
        std::filesystem::current_path(m_cwd);
    }

    std::filesystem::path m_cwd;
    std::optional<ScopedEnvironment> m_windir;
    std::optional<ScopedEnvironment> m_database;
    mimic::Mimic m_mimic;
    std::unique_ptr<mimic::ChainHost> m_host;
};

TEST_F(SampleMimic, ToolsAreTheLibrarysWithTheirLinks) {
    const std::vector<MimicTool> tools = readTools(m_host->head());
    ASSERT_EQ(tools.size(), m_mimic.parmViews.size());
    int links = 0;
    for (const MimicTool& tool : tools) {
        EXPECT_EQ(tool.text.substr(0, 4), "001:");
        EXPECT_EQ(tool.text.substr(7), " Plant");
        if (!tool.link.empty()) {
            ++links;
            EXPECT_EQ(tool.text, "001:006 Plant");
            EXPECT_EQ(tool.link, "Pack");
        }
        // The text the control itself gives for the tool at its rectangle's centre.
        EXPECT_GT(tool.rect.right, tool.rect.left);
    }
    EXPECT_EQ(links, 1);
    const ToolDelays delays = readDelays();
    EXPECT_GT(delays.initial, 0);
    EXPECT_GT(delays.autopop, delays.initial);
    const std::string json = toolsJson(tools);
    EXPECT_NE(json.find(R"("link":"Pack")"), std::string::npos);
}

} // namespace
} // namespace webmimic
