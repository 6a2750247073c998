// Where the hosts look for a mimic's pictures and what they say when one does not load: the library's
// picture directory, read as the library reads it, and the path tried with what it is relative to.
#include "Pictures.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ri32test::EnvSetting;
using ri32test::ScratchDir;

// Each test gets its own scratch directory and points WINDIR at it, so the library reads the
// VIZU.INI written here.
class PicturesTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it; a second call replaces the file.
    void settings(const std::string& text) { std::ofstream(dir.file("VIZU.INI")) << text; }

    // Must stay declared before windir, whose initialiser uses its path: members are built in
    // declaration order.
    ScratchDir dir;
    EnvSetting windir{"WINDIR", dir.path().string()};
};

TEST_F(PicturesTest, TheDirectoryIsTheLibrarysTwentyNineCharactersOrItsDefault) {
    // No VIZU.INI exists yet, so the default is taken.
    EXPECT_EQ(mimic::pictureDirectory(), "c:\\vad\\VeDoduru\\");
    const std::string problem = mimic::pictureProblem("plan.bmp");
    EXPECT_NE(problem.find(
                  "cannot load the picture plan.bmp from c:\\vad\\VeDoduru\\plan.bmp (relative to the "
                  "working directory " +
                  fs::current_path().string() + "); QOApplPicDir is not set in " +
                  dir.file("VIZU.INI").string() + ", so the library's default c:\\vad\\VeDoduru\\ is taken"),
              std::string::npos)
        << problem;

    // The value is 40 letters and a slash; only the first 29 characters come back, so the slash is
    // lost too. The new value must show although the directory was already asked for above.
    settings("[Install]\nQOApplPicDir=" + std::string(40, 'd') + "/\n");
    EXPECT_EQ(mimic::pictureDirectory(), std::string(29, 'd'));
}

TEST_F(PicturesTest, APictureThatLoadsHasNoProblemAndAnAbsoluteDirectoryIsNotRelative) {
    const fs::path pictures = dir.path() / "p";
    fs::create_directories(pictures);
    settings("[Install]\nQOApplPicDir=" + pictures.string() + "/\n");
    // A path of 28 characters plus the slash just fits; a longer one comes back cut and no longer
    // matches.
    if (mimic::pictureDirectory() != pictures.string() + "/")
        GTEST_SKIP() << "the scratch directory's path is longer than 29 characters";
    // The file exists but its content is no bitmap, so the load fails on what is in it rather than
    // on a missing file.
    std::ofstream(pictures / "broken.bmp") << "BM not a bitmap";
    const std::string problem = mimic::pictureProblem("broken.bmp");
    EXPECT_NE(problem.find("from " + (pictures / "broken.bmp").string() + ": "), std::string::npos)
        << problem;
    EXPECT_EQ(problem.find("relative to"), std::string::npos) << problem;
}

TEST_F(PicturesTest, EveryMissingPictureOfAMimicIsNamedWithItsRow) {
    settings("[Install]\nQOApplPicDir=pics/\n");
    mimic::Mimic m;
    m.row = 2;
    m.name = "M";
    m.background = "plan.bmp";
    mimic::ParmView parmView;
    parmView.key = {"001:002", "CaseCtl-2", "M", 10, 30};
    mimic::StoredView view;
    view.row = 5;
    InitDerOde(view.obj);
    view.obj.byViewNo = 1;
    view.obj.byKind = 3;
    std::strcpy(view.obj.szPicture, "room.bmp");
    parmView.views.push_back(view);
    m.parmViews.push_back(parmView);
    const std::vector<mimic::MissingPicture> missing = mimic::missingPictures(m);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_TRUE(missing[0].background);
    EXPECT_EQ(missing[0].path, "pics/plan.bmp");
    EXPECT_EQ(missing[0].workingDirectory, fs::current_path().string());
    // rfind with position 0 matches only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(missing[0].message.rfind("MIMIC row 2 (M): background: cannot load the picture plan.bmp from "
                                       "pics/plan.bmp (relative to the working directory ",
                                       0),
              0u)
        << missing[0].message;
    EXPECT_EQ(
        missing[1].message.rfind("DERODE row 5 (001:002 CaseCtl-2 M 10,30) view 1: picture: cannot load the "
                                 "picture room.bmp from pics/room.bmp",
                                 0),
        0u)
        << missing[1].message;
}

} // namespace
