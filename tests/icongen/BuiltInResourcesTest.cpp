// The resources the library and the platform layer carry: every built-in symbol at its stored sizes,
// 16 colours, and the tables the build generates from the real manifests.
#include "Manifest.h"

#include "codecs/IcoDecoder.h"
#include <platform/Resources.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <span>

extern const PLATFORM_RESOURCE g_TestDerOdeResources[];
extern const int g_TestDerOdeResourceCount;
extern const PLATFORM_RESOURCE g_TestPlatformResources[];
extern const int g_TestPlatformResourceCount;

namespace {

using Sizes = std::vector<int>; // square sides, in the order stored

const std::map<unsigned, Sizes> kLibraryIcons{
    {144, {32, 16}}, {138, {32}}, {131, {32}}, {140, {32}}, {132, {16}}, {134, {16}},
    {136, {16}},     {137, {16}}, {139, {16}}, {141, {32}}, {142, {32}}, {143, {16}},
    {145, {16}},     {146, {16}}, {147, {32}}, {133, {16}}, {135, {16}},
};
const std::map<unsigned, Sizes> kPlatformIcons{{32517, {32, 16}}};
constexpr unsigned kTranspId = 147;

std::filesystem::path sourceFile(const char* relative) {
    return std::filesystem::path(DERODE_SOURCE_DIR) / relative;
}

std::map<unsigned, Sizes> iconSizes(const icongen::Manifest& manifest) {
    std::map<unsigned, Sizes> sizes;
    for (const auto& resource : manifest.resources) {
        if (const auto* icon = std::get_if<icongen::IconResource>(&resource)) {
            for (const auto& image : icon->images) {
                EXPECT_EQ(image.width, image.height) << "icon " << icon->id;
                sizes[icon->id].push_back(image.width);
            }
        }
    }
    return sizes;
}

std::span<const std::uint8_t> bytesOf(const PLATFORM_RESOURCE& r) {
    return {static_cast<const std::uint8_t*>(r.data), r.size};
}

// Decodes every icon group of a generated table and returns its image sides; strings by id.
std::map<unsigned, Sizes> decodeTable(std::span<const PLATFORM_RESOURCE> table,
                                      std::map<unsigned, std::string>& strings,
                                      std::map<unsigned, codecs::IconImage>& firstImages) {
    std::map<unsigned, Sizes> sizes;
    for (const PLATFORM_RESOURCE& r : table) {
        SCOPED_TRACE(r.id);
        if (r.type == RT_STRING) {
            strings[r.id] = std::string(static_cast<const char*>(r.data), r.size);
            continue;
        }
        EXPECT_EQ(r.type, RT_GROUP_ICON);
        const auto directory = codecs::readIconDirectory(bytesOf(r));
        EXPECT_TRUE(directory.ok()) << directory.error();
        if (!directory.ok()) {
            continue;
        }
        for (const codecs::IconEntry& entry : directory->entries) {
            EXPECT_EQ(entry.bitCount, 4);
            EXPECT_EQ(entry.colorCount, 16);
            auto image = codecs::decodeIconEntry(bytesOf(r), entry);
            EXPECT_TRUE(image.ok()) << image.error();
            sizes[r.id].push_back(entry.width);
            if (image.ok() && !firstImages.contains(r.id)) {
                firstImages.emplace(r.id, std::move(image).value());
            }
        }
    }
    return sizes;
}

} // namespace

TEST(BuiltInResources, EveryPixelMapParsesAtTheStoredSize) {
    EXPECT_EQ(iconSizes(icongen::loadManifest(sourceFile("DerOde/res/DerOde.res.txt"))), kLibraryIcons);
    EXPECT_EQ(iconSizes(icongen::loadManifest(sourceFile("platform/res/platform.res.txt"))), kPlatformIcons);
}

TEST(BuiltInResources, GeneratedLibraryTableDecodes) {
    std::map<unsigned, std::string> strings;
    std::map<unsigned, codecs::IconImage> images;
    const auto sizes = decodeTable(
        {g_TestDerOdeResources, static_cast<std::size_t>(g_TestDerOdeResourceCount)}, strings, images);
    EXPECT_EQ(sizes, kLibraryIcons);
    EXPECT_EQ(strings, (std::map<unsigned, std::string>{{300, "Error accessing database"}}));

    // Every symbol shows something except "transp", which shows nothing at all.
    for (const auto& [id, image] : images) {
        const bool anyOpaque = std::count(image.mask.begin(), image.mask.end(), 0) > 0;
        EXPECT_EQ(anyOpaque, id != kTranspId) << "icon " << id;
    }
}

TEST(BuiltInResources, GeneratedPlatformTableHoldsTheLogo) {
    std::map<unsigned, std::string> strings;
    std::map<unsigned, codecs::IconImage> images;
    const auto sizes = decodeTable(
        {g_TestPlatformResources, static_cast<std::size_t>(g_TestPlatformResourceCount)}, strings, images);
    EXPECT_EQ(sizes, kPlatformIcons);
    EXPECT_TRUE(strings.empty());
}
