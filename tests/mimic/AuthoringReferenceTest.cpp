// The reference for mimic authors (tools/ri32db/README.md) tells the truth: its worked example, taken
// from the page itself, imports and renders as the page's picture shows; its symbol pictures are the
// library's own symbols as the symbol sheet draws them; and every table and column it documents is in
// the schema, with the limits the schema and the hosts apply.
#include "CommandLine.h"
#include "Database.h"
#include "HostTableChecks.h"
#include "Mimic.h"
#include "Renderer.h"
#include "Scratch.h"
#include "SymbolPictures.h"
#include "ViewAssets.h"

#include "codecs/FileBytes.h"
#include "codecs/PngCodec.h"

#include <ri32/Schema.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ri32test::EnvSetting;
using ri32test::ReadAll;
using ri32test::ScratchDir;

const fs::path kReferenceDir = fs::path(DERODE_SOURCE_DIR) / "tools/ri32db";

std::string reference() {
    return ReadAll(kReferenceDir / "README.md");
}

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

Pixels readPng(const fs::path& file) {
    auto bytes = codecs::readFileBytes(file);
    EXPECT_TRUE(bytes.ok()) << file;
    if (!bytes.ok())
        return {};
    auto png = codecs::decodePng(*bytes);
    EXPECT_TRUE(png.ok()) << file;
    if (!png.ok())
        return {};
    Pixels pixels{png->width, png->height, std::move(png->pixels)};
    for (std::uint32_t& p : pixels.rgb)
        p &= 0xFFFFFF;
    return pixels;
}

// The fenced block that follows the marker, as the page shows it.
std::string blockAfter(const std::string& page, const std::string& marker) {
    const std::size_t at = page.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    if (at == std::string::npos)
        return "";
    const std::size_t open = page.find("```", at);
    const std::size_t start = page.find('\n', open) + 1;
    return page.substr(start, page.find("```", start) - start);
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The worked example, file by file and command by command as the page has them, from a directory of
// its own; the picture it gives is the page's, pixel for pixel but for a few of the text's edges
// (fonts are the system's).
TEST(AuthoringReference, TheWorkedExampleImportsAndRendersAsThePageShows) {
    const std::string page = reference();
    ScratchDir dir;
    EnvSetting windir{"WINDIR", dir.path().string()};
    const std::regex fileMarker("<!-- example file: (\\S+) -->");
    int files = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), fileMarker); it != std::sregex_iterator();
         ++it) {
        dir.write((*it)[1], blockAfter(page, it->str()));
        ++files;
    }
    EXPECT_EQ(files, 6);

    std::istringstream commands(blockAfter(page, "<!-- example commands -->"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(commands, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> create = wordsOf(lines[0]);
    ASSERT_EQ(create.size(), 3u);
    ASSERT_EQ(create[1], "create");
    const fs::path db = dir.file(create[2]);
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    std::smatch loop;
    ASSERT_TRUE(std::regex_search(lines[1], loop,
                                  std::regex("for table in ([A-Z ]+); do ri32db import (\\S+) "
                                             "\\$table \\$table\\.csv; done")))
        << lines[1];
    for (const std::string& table : wordsOf(loop[1])) {
        const ri32db::Outcome imported =
            ri32db::ImportTable(dir.file(loop[2]), table, dir.file(table + ".csv"), ri32db::HostTableRules());
        ASSERT_TRUE(imported.ok()) << table << ": " << imported.errors.front();
        EXPECT_TRUE(imported.warnings.empty()) << table << ": " << imported.warnings.front();
    }

    const std::vector<std::string> render = wordsOf(lines[2]);
    ASSERT_EQ(render.front(), "mimic");
    std::vector<std::string_view> args(render.begin() + 1, render.end());
    std::ostringstream problems;
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    std::optional<mimic::Options> options = mimic::parseCommandLine(args, problems);
    ASSERT_TRUE(options) << problems.str();
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(*options, report);
    fs::current_path(here);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    EXPECT_TRUE(outcome.warnings.empty()) << outcome.warnings.front();

    const std::smatch picture = [&] {
        std::smatch m;
        std::regex_search(page, m, std::regex("!\\[The worked example rendered\\]\\((\\S+)\\)"));
        return m;
    }();
    ASSERT_FALSE(picture.empty());
    const Pixels shown = readPng(kReferenceDir / picture[1].str());
    ASSERT_EQ(outcome.files.size(), 1u);
    const Pixels rendered = readPng(dir.path() / outcome.files.front());
    ASSERT_EQ(rendered.width, shown.width);
    ASSERT_EQ(rendered.height, shown.height);
    std::size_t different = 0;
    for (std::size_t i = 0; i < shown.rgb.size(); ++i)
        different += shown.rgb[i] != rendered.rgb[i] ? 1 : 0;
    EXPECT_LE(different, shown.rgb.size() / 200) << "of " << shown.rgb.size() << " pixels";
}

TEST(AuthoringReference, TheSymbolPicturesAreTheLibrarysOwnSymbolsAndAllOfThem) {
    ScratchDir dir;
    const symbolsheet::Written written = symbolsheet::writeSymbolPictures(dir.path());
    ASSERT_EQ(written.error, "");
    const std::string page = reference();
    const std::vector<std::string>& names = mimic::builtInSymbolNames();
    EXPECT_EQ(names.size(), 17u);
    ASSERT_EQ(written.files.size(), names.size());
    for (const std::string& name : names) {
        const Pixels kept = readPng(kReferenceDir / "symbols" / (name + ".png"));
        const Pixels drawn = readPng(dir.file(name + ".png"));
        EXPECT_EQ(kept.width, drawn.width) << name;
        EXPECT_TRUE(kept.rgb == drawn.rgb) << name << ": tools/symbolsheet draws it otherwise now";
        EXPECT_NE(page.find("![" + name + "](symbols/" + name + ".png)"), std::string::npos) << name;
    }
}

// Each table of the schema has its section, with a row for every column; a text column's limit and the
// mimic size the hosts allow are the ones the page gives.
TEST(AuthoringReference, EveryTableAndColumnIsThereWithItsLimits) {
    const std::string page = reference();
    for (const ri32::Table& table : ri32::Tables()) {
        const std::string heading = "### `" + std::string(table.name) + "`";
        const std::size_t at = page.find(heading);
        ASSERT_NE(at, std::string::npos) << heading;
        const std::size_t end = page.find("\n### ", at + heading.size());
        const std::string section = page.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (const ri32::Column& column : table.columns) {
            const std::size_t row = section.find("`" + std::string(column.name) + "`");
            ASSERT_NE(row, std::string::npos) << table.name << "." << column.name;
            const std::string line = section.substr(row, section.find('\n', row) - row);
            // A row that refers to another table's columns takes their limits.
            if (column.maxLength > 0 && line.find("as in `") == std::string::npos) {
                EXPECT_NE(line.find(std::to_string(column.maxLength) + " characters"), std::string::npos)
                    << table.name << "." << column.name << ": " << line;
            }
        }
    }
    EXPECT_NE(page.find("each 1.." + std::to_string(mimic::kMaxMimicSide)), std::string::npos);
    EXPECT_NE(page.find("67,108,864 pixels"), std::string::npos);
    EXPECT_EQ(mimic::kMaxMimicPixels, 67108864);
}

} // namespace
