#include "Manifest.h"
#include "InputError.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

using icongen::IconResource;
using icongen::InputError;
using icongen::StringResource;

TEST(Manifest, ReadsIconsAndStringsInOrder) {
    ScratchDir dir;
    const auto big = dir.write("maps/a-4.txt", "4x4\nKKKK\nK..K\nK..K\nKKKK\n");
    const auto small = dir.write("maps/a-2.txt", "# small\n2x2\nRR\n.R\n");
    const auto manifest = dir.write("m.res.txt", "# resources\n"
                                                 "\n"
                                                 "  ICON 7 maps/a-4.txt\tmaps/a-2.txt  \n"
                                                 "STRING 7 \"say \\\"hi\\\"\\n\\\\ # not a comment\"\r\n"
                                                 "STRING 65535 \"\"\n");
    const icongen::Manifest m = icongen::loadManifest(manifest);

    ASSERT_EQ(m.resources.size(), 3u);
    const auto& icon = std::get<IconResource>(m.resources[0]);
    EXPECT_EQ(icon.id, 7u);
    ASSERT_EQ(icon.images.size(), 2u);
    EXPECT_EQ(icon.images[0].width, 4);
    EXPECT_EQ(icon.images[1].width, 2);
    EXPECT_EQ(std::get<StringResource>(m.resources[1]).text, "say \"hi\"\n\\ # not a comment");
    EXPECT_EQ(std::get<StringResource>(m.resources[2]).id, 65535u);
    EXPECT_EQ(std::get<StringResource>(m.resources[2]).text, "");
    EXPECT_EQ(m.files, (std::vector<std::filesystem::path>{manifest, big, small}));
}

TEST(Manifest, RefusesBadLinesNamingLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"ICO 1 a.txt\n", 1, "unknown resource type 'ICO'"},
        {"# c\nicon 1 a.txt\n", 2, "unknown resource type 'icon'"},
        {"\"ICON\" 1 a.txt\n", 1, "unknown resource type"},
        {"ICON 0 a.txt\n", 1, "bad resource id '0'"},
        {"ICON 65536 a.txt\n", 1, "bad resource id '65536'"},
        {"ICON 1x a.txt\n", 1, "bad resource id '1x'"},
        {"ICON -1 a.txt\n", 1, "bad resource id '-1'"},
        {"ICON 5\n", 1, "ICON needs an id and at least one pixel map"},
        {"ICON 5 a.txt\nICON 6 missing.txt\n", 2, "missing pixel map 'missing.txt'"},
        {"ICON 5 a.txt a.txt\n", 1, "icon 5 has two images of 2x2"},
        {"ICON 5 a.txt\n\nICON 5 a.txt\n", 3, "resource id 5 is given twice for ICON"},
        {"STRING 5 \"x\"\nSTRING 5 \"y\"\n", 2, "resource id 5 is given twice for STRING"},
        {"STRING 5 x\n", 1, "STRING needs an id and one text in double quotes"},
        {"STRING 5 \"x\" \"y\"\n", 1, "STRING needs an id and one text"},
        {"STRING 5 \"open\n", 1, "string is not closed"},
        {"STRING 5 \"tab\\t\"\n", 1, "unknown escape '\\t'"},
        {"STRING 5 \"ends in \\\n", 1, "string is not closed"},
    };
    ScratchDir dir;
    dir.write("a.txt", "2x2\nKK\nKK\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto manifest = dir.write("m.res.txt", c.text);
        try {
            icongen::loadManifest(manifest);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), manifest);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Manifest, ErrorInAPixelMapNamesThatFileAndLine) {
    ScratchDir dir;
    const auto map = dir.write("bad.txt", "2x2\nKK\nKQ\n");
    const auto manifest = dir.write("m.res.txt", "ICON 1 bad.txt\n");
    try {
        icongen::loadManifest(manifest);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.file(), map);
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(std::string(e.what()), map.string() + ":3: unknown colour character 'Q' in column 2");
    }
}

TEST(Manifest, SameIdForDifferentTypesIsAllowed) {
    ScratchDir dir;
    dir.write("a.txt", "1x1\nK\n");
    const auto manifest = dir.write("m.res.txt", "ICON 300 a.txt\nSTRING 300 \"text\"\n");
    EXPECT_EQ(icongen::loadManifest(manifest).resources.size(), 2u);
}

TEST(Manifest, MissingManifestIsAnInputError) {
    EXPECT_THROW(icongen::loadManifest("/nonexistent/m.res.txt"), InputError);
}
