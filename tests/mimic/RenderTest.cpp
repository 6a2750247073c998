// The renderer end to end on the sample plant, as scripts/run.sh runs it: from the build directory,
// with the sample's settings, into a scratch directory; frames read back from their PNG files. And
// the real program on bad input: a clear message, a non-zero exit and no PNG.
#include "Renderer.h"

#include "Scratch.h"

#include "codecs/FileBytes.h"
#include "codecs/PngCodec.h"

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/GdiObjects.h>
#include <platform/Icons.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ri32test::EnvSetting;
using ri32test::ScratchDir;

constexpr COLORREF kSelectionTint = 0xFFCDCD;

// The sample as the build made it; paths relative to the build directory.
constexpr char kSampleDatabase[] = "samples/plant/ri32.sqlite";
constexpr char kSampleLayout[] = "samples/pictures/plant-layout.bmp";

// The path the renderer tries for the sample's picture NAME, as its messages give it: the sample's
// picture directory is absolute where the build directory's path is short enough, else relative.
std::string sampleTried(const std::string& name) {
    std::string path = SAMPLE_PICTURE_DIR + name;
    if (SAMPLE_PICTURE_DIR[0] != '/')
        path += " (relative to the working directory " + fs::current_path().string() + ")";
    return path;
}

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
    COLORREF at(int x, int y) const {
        const std::uint32_t px = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
};

std::optional<Frame> readFrame(const fs::path& file) {
    auto bytes = codecs::readFileBytes(file);
    if (!bytes.ok())
        return std::nullopt;
    auto png = codecs::decodePng(*bytes);
    if (!png.ok())
        return std::nullopt;
    return Frame{png->width, png->height, std::move(png->pixels)};
}

// The host's background of the sample's Plant mimic: the floor plan stretched over 960 x 600.
class Layout {
public:
    Layout() {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.Attach(
            LoadImage(nullptr, kSampleLayout, IMAGE_BITMAP, 960, 600, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~Layout() { m_dc.SelectObject(m_old); }
    COLORREF at(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// The pixels a symbol covers, as (x, y, colour): those it draws alike on white and on black.
std::vector<std::tuple<int, int, COLORREF>> opaquePixels(const char* name) {
    std::vector<std::tuple<int, int, COLORREF>> result;
    CDC white, black;
    CBitmap bmWhite, bmBlack;
    CClientDC screen(nullptr);
    white.CreateCompatibleDC(nullptr);
    black.CreateCompatibleDC(nullptr);
    bmWhite.CreateCompatibleBitmap(&screen, 16, 16);
    bmBlack.CreateCompatibleBitmap(&screen, 16, 16);
    CBitmap* oldWhite = white.SelectObject(&bmWhite);
    CBitmap* oldBlack = black.SelectObject(&bmBlack);
    white.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    black.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
    g_silSymbols.Draw(&white, name, CPoint(0, 0), ILD_TRANSPARENT, 1);
    g_silSymbols.Draw(&black, name, CPoint(0, 0), ILD_TRANSPARENT, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (white.GetPixel(x, y) == black.GetPixel(x, y))
                result.emplace_back(x, y, white.GetPixel(x, y));
    white.SelectObject(oldWhite);
    black.SelectObject(oldBlack);
    return result;
}

// Whether the small symbol is drawn somewhere in area.
bool symbolIn(const Frame& frame, const char* name, const CRect& area) {
    const auto symbol = opaquePixels(name);
    if (symbol.empty())
        return false;
    for (int top = area.top; top + 16 <= area.bottom; ++top)
        for (int left = area.left; left + 16 <= area.right; ++left) {
            bool all = true;
            for (const auto& [x, y, colour] : symbol)
                if (frame.at(left + x, top + y) != colour) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
    return false;
}

// Pixels of area darker than the sample's backgrounds: text.
int darkPixels(const Frame& frame, const CRect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = frame.at(x, y);
            n += GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    return n;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// From the build directory with the sample's settings file, as scripts/run.sh runs the renderer.
class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        fs::current_path(DERODE_BINARY_DIR);
    }
    void TearDown() override { fs::current_path(m_previous); }

    mimic::Options sampleOptions(const char* name) const {
        mimic::Options options;
        options.database = kSampleDatabase;
        options.mimic = name;
        options.outDir = out.path();
        return options;
    }

    EnvSetting windir{"WINDIR", std::string(DERODE_BINARY_DIR) + "/samples/plant"};
    ScratchDir out;

private:
    fs::path m_previous;
};

TEST_F(SampleTest, RendersThePlantWithItsStatesFrameByFrame) {
    mimic::Options options = sampleOptions("Plant");
    options.simulate = 8;
    options.allFrames = true;
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    EXPECT_TRUE(outcome.warnings.empty()) << outcome.warnings.front();
    std::vector<std::string> expected;
    for (int i = 0; i <= 8; ++i)
        expected.push_back("Plant-000" + std::to_string(i) + ".png");
    EXPECT_EQ(namesIn(out.path()), expected);

    const std::optional<Frame> first = readFrame(out.path() / "Plant-0000.png");
    const std::optional<Frame> last = readFrame(out.path() / "Plant-0008.png");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(last->width, 960);
    EXPECT_EQ(last->height, 600);

    // Case 4 never answers, case 3 falls silent, the chiller room raises its door alarm.
    const CRect case3(336, 372, 466, 410), case4(462, 372, 592, 410), chiller(288, 292, 430, 322);
    EXPECT_TRUE(symbolIn(*last, "InitWait", case4));
    EXPECT_TRUE(symbolIn(*last, "kiverr", case3));
    EXPECT_TRUE(symbolIn(*last, "Exclamat", chiller));
    EXPECT_TRUE(symbolIn(*first, "InitWait", case3)) << "before the first poll every controller waits";
    EXPECT_FALSE(symbolIn(*first, "kiverr", case3));

    // The pack's pressures under the rack: no text while it waits, its values afterwards.
    const CRect pressures(524, 231, 700, 258);
    EXPECT_EQ(darkPixels(*first, pressures), 0);
    EXPECT_GT(darkPixels(*last, pressures), 40);

    // Case 2 is selected: its area is the floor AND the tint; the same place of case 3 is the floor.
    const Layout layout;
    EXPECT_EQ(last->at(240, 403), layout.at(240, 403) & kSelectionTint);
    EXPECT_NE(layout.at(240, 403) & kSelectionTint, layout.at(240, 403));
    EXPECT_EQ(last->at(366, 403), layout.at(366, 403));
}

TEST_F(SampleTest, PrintsThePollingListTheRectanglesAndTheFlagsPerCycle) {
    mimic::Options options = sampleOptions("Plant");
    options.simulate = 5;
    options.printPoll = true;
    options.printInvalid = true;
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"Plant.png"});
    const std::string text = report.str();
    for (const char* line :
         {"cycle 1: polling 29 parameters\n", "  001:006 2.3.0 type 248\n",
          "cycle 1: 25 values, update rectangles (", "cycle 1: GetInvalidRect (",
          "cycle 4: 001:005 reports an alarm: flags 0x40 on 1 parameter view\n",
          "cycle 5: 001:003 stopped answering: flags 0x800 on 1 parameter view\n", "cycle 5: 21 values"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(SampleTest, AValuesFileDrivesItsCycles) {
    const fs::path values = out.path() / "values.csv";
    std::ofstream(values) << "cycle,address,par1,par2,par3,type,value\n"
                             "1,001:004,1,1,0,250,-17.5\n"
                             "2,001:004,1,1,0,250,-16.5\n"
                             "2,001:009,1,1,0,250,3\n";
    mimic::Options options = sampleOptions("Plant");
    options.values = values;
    options.allFrames = true;
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_NE(outcome.warnings[0].find("values.csv:4: 001:009 1.1.0 is not polled on this mimic"),
              std::string::npos)
        << outcome.warnings[0];
    EXPECT_EQ(outcome.files.size(), 3u);
    const std::optional<Frame> last = readFrame(out.path() / "Plant-0002.png");
    ASSERT_TRUE(last);
    EXPECT_FALSE(symbolIn(*last, "InitWait", CRect(462, 372, 592, 410))) << "case 4 answered";
}

// The sample's script drags the freezer room's parameter view up by 104 and selects case 2 again; a drag
// on empty floor before it moves nothing and says so.
TEST_F(SampleTest, AScriptDragsAndSelectsBeforeTheFirstFrame) {
    const fs::path script = out.path() / "moves.txt";
    {
        std::ifstream sample(fs::path(DERODE_SOURCE_DIR) / "samples/plant/Plant.script");
        std::ofstream(script) << "drag 900 580 800 580\n" << sample.rdbuf();
    }
    mimic::Options options = sampleOptions("Plant");
    options.simulate = 2;
    options.script = script;
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_NE(outcome.warnings[0].find("moves.txt:1: the drag from (900,580) moved nothing"),
              std::string::npos)
        << outcome.warnings[0];
    fs::remove(script);
    const std::optional<Frame> frame = readFrame(out.path() / "Plant.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(darkPixels(*frame, CRect(74, 188, 200, 216)), 40) << "the freezer room's values, moved";
    EXPECT_EQ(darkPixels(*frame, CRect(74, 292, 200, 320)), 0) << "nothing left at the stored place";
    const Layout layout;
    EXPECT_EQ(frame->at(240, 403), layout.at(240, 403) & kSelectionTint) << "case 2 selected again";
}

// The script's drag saved into (a copy of) the sample's database: the next render without the script
// shows the freezer room's values where the drag put them.
TEST_F(SampleTest, SaveLayoutKeepsTheScriptsDragsForTheNextRender) {
    ScratchDir scratch;
    const fs::path database = scratch.file("plant.sqlite");
    fs::copy_file(kSampleDatabase, database);
    mimic::Options options = sampleOptions("Plant");
    options.database = database;
    options.simulate = 2;
    options.script = fs::path(DERODE_SOURCE_DIR) / "samples/plant/Plant.script";
    options.saveLayout = true;
    std::ostringstream report;
    const mimic::Outcome saved = mimic::render(options, report);
    ASSERT_TRUE(saved.ok) << saved.errors.front();
    EXPECT_EQ(saved.notes, std::vector<std::string>{"saved the places of 1 parameter view of mimic Plant"});

    options.script.clear();
    options.saveLayout = false;
    const mimic::Outcome again = mimic::render(options, report);
    ASSERT_TRUE(again.ok) << again.errors.front();
    const std::optional<Frame> frame = readFrame(out.path() / "Plant.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(darkPixels(*frame, CRect(74, 188, 200, 216)), 40) << "the freezer room's values, where saved";
    EXPECT_EQ(darkPixels(*frame, CRect(74, 292, 200, 320)), 0) << "nothing left at the old place";
}

// From another working directory the sample renders with its pictures where its picture directory is
// absolute; a relative one is reported with the working directory it was read against.
TEST_F(SampleTest, FromAnotherWorkingDirectoryThePicturesAreFoundOrTheDirectoryIsNamed) {
    ScratchDir elsewhere;
    mimic::Options options = sampleOptions("Pack");
    options.database = fs::absolute(kSampleDatabase);
    fs::current_path(elsewhere.path());
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    if (SAMPLE_PICTURE_DIR[0] == '/') {
        ASSERT_TRUE(outcome.ok) << outcome.errors.front();
        EXPECT_TRUE(outcome.warnings.empty()) << outcome.warnings.front();
    } else {
        ASSERT_FALSE(outcome.ok);
        EXPECT_NE(outcome.errors.front().find("from " + sampleTried("plant-layout.bmp") + ": "),
                  std::string::npos)
            << outcome.errors.front();
    }
}

// A mimic stored 0 x 0 gets the size its views have once laid out: a text view's line is measured when
// it is drawn, so sized before that the window would end one unit right of the view's place.
TEST(RenderSize, AMimicStoredWithoutASizeFitsItsLaidOutViewsAndTitle) {
    ScratchDir scratch;
    EnvSetting windir{"WINDIR", scratch.path().string()};
    ri32test::TableTexts tables = ri32test::PlantTables();
    tables["MIMIC"] = "name,width,height,background,bool_on,bool_off\nAuto,0,0,,,\n";
    tables["PARMVIEW"] = "address,type_name,mimic,pos_x,pos_y,title,link_ref,link_mimic,frame,flags\n"
                         "001:001,CaseCtl-2,Auto,300,100,A title wider than its views are,0,,0,\n";
    tables["DERODE"] =
        "address,type_name,mimic,pos_x,pos_y,view_no,par1,par2,par3,par4,type,offset_x,offset_y,"
        "kind,symbols,lead,trail,font,font_size,colour,picture\n"
        "001:001,CaseCtl-2,Auto,300,100,1,1,1,0,0,250,0,0,1,,Air temperature,degrees,,120,,\n";
    const fs::path db = scratch.file("auto.sqlite");
    ri32test::BuildDatabase(scratch, db, tables);
    mimic::Options options;
    options.database = db;
    options.mimic = "Auto";
    options.outDir = scratch.path();
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    ASSERT_TRUE(outcome.ok) << outcome.errors.front();
    const std::optional<Frame> frame = readFrame(scratch.file("Auto.png"));
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->width, 400);
    // The line and the title end inside the picture: its last 16 columns, the margin, hold no text.
    EXPECT_GT(darkPixels(*frame, CRect(300, 60, frame->width - 16, frame->height)), 100);
    EXPECT_EQ(darkPixels(*frame, CRect(frame->width - 16, 0, frame->width, frame->height)), 0);
    EXPECT_EQ(darkPixels(*frame, CRect(0, frame->height - 16, frame->width, frame->height)), 0);
}

// The program itself: its exit status, its message and the files it leaves.
struct ProgramRun {
    int status = -1;
    std::string errors;
};

ProgramRun runMimic(const std::vector<std::string>& args, const fs::path& errorFile) {
    std::vector<char*> argv{const_cast<char*>(MIMIC_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, MIMIC_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorFile);
    std::getline(in, run.errors, '\0');
    return run;
}

TEST_F(SampleTest, BadInputEndsWithAReasonAndWithoutAPicture) {
    ScratchDir scratch;
    // The sample's tables with one bad row more, and a mimic whose background is not there.
    ri32test::TableTexts tables;
    for (const char* table : {"KIVDES", "NETCNF", "MIMIC", "PARMVIEW", "DERODE"}) {
        std::ifstream in(fs::path(DERODE_SOURCE_DIR) / "samples/plant" / (std::string(table) + ".csv"),
                         std::ios::binary);
        std::getline(in, tables[table], '\0');
    }
    tables["MIMIC"] += "Bare,100,100,nothere.bmp,,\nSub/Plan,100,100,,,\n";
    const fs::path good = scratch.file("good.sqlite");
    const fs::path bad = scratch.file("bad.sqlite");
    ri32test::BuildDatabase(scratch, good, tables);
    ri32test::BuildDatabase(scratch, bad, tables);
    // Another program's row, which ri32db would not have imported.
    ri32test::WriteRawRows(bad, "DERODE", "001:008,CaseCtl-2,Plant,700,372,1,1,1,0,0,250,0,0,5,,,,,0,,\n");
    const fs::path values = scratch.write("values.csv", "address,par1,par2,par3,type,value\n"
                                                        "001:002,1,1,0,250,-17.5\n"
                                                        "001:002,1,2,0,250,cold\n");
    const fs::path script = scratch.write("script.txt", "# a typing error\njump 10 10\n");
    const fs::path badAddress = scratch.write("address.csv", "address,par1,par2,par3,type,value\n"
                                                             "1:2,1,1,0,250,-17.5\n");
    const std::string outDir = out.path().string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {"no database",
         {"--db", scratch.file("none.sqlite").string(), "--mimic", "Plant"},
         1,
         "none.sqlite: no such file"},
        {"unknown mimic",
         {"--db", good.string(), "--mimic", "Cellar"},
         1,
         "no mimic \"Cellar\" in table MIMIC"},
        {"malformed row",
         {"--db", bad.string(), "--mimic", "Plant", "--simulate", "2"},
         1,
         "DERODE row 46 (001:008 CaseCtl-2 Plant 700,372 view 1): kind: 5 is not a view kind"},
        {"malformed value",
         {"--db", good.string(), "--mimic", "Plant", "--values", values.string()},
         1,
         "values.csv:3: value: \"cold\" is not a number"},
        {"bad address",
         {"--db", good.string(), "--mimic", "Plant", "--values", badAddress.string()},
         1,
         "address.csv:2: address: \"1:2\" is not a controller address"},
        {"missing background",
         {"--db", good.string(), "--mimic", "Bare"},
         1,
         "MIMIC row 1 (Bare): background: cannot load the picture nothere.bmp from " +
             sampleTried("nothere.bmp") + ": "},
        {"mimic name with a path",
         {"--db", good.string(), "--mimic", "Sub/Plan"},
         1,
         "MIMIC row 4 (Sub/Plan): name: \"Sub/Plan\" is a path: the renderer names its PNG files after the "
         "mimic"},
        {"save layout without script",
         {"--db", good.string(), "--mimic", "Plant", "--save-layout"},
         2,
         "--save-layout saves the drags of --script FILE"},
        {"bad script",
         {"--db", good.string(), "--mimic", "Plant", "--script", script.string()},
         1,
         "script.txt:2: \"jump\" is not an action"},
        {"command line",
         {"--db", good.string(), "--mimic", "Plant", "--simulate", "0"},
         2,
         "--simulate needs a number of cycles"},
        {"cycles without modbus",
         {"--db", good.string(), "--mimic", "Plant", "--simulate", "2", "--cycles", "3"},
         2,
         "--cycles belongs to --modbus"},
        {"two sources",
         {"--db", good.string(), "--mimic", "Plant", "--simulate", "2", "--modbus"},
         2,
         "--values, --simulate and --modbus exclude each other"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", outDir, "--frames", "all"});
        const ProgramRun run = runMimic(args, scratch.file("stderr.txt"));
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_EQ(run.errors.find("picture directory"), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_TRUE(namesIn(out.path()).empty()) << c.name << " left " << namesIn(out.path()).front();
    }

    // Told to go on, the renderer draws the mimic without the picture and says which it missed.
    const ProgramRun allowed =
        runMimic({"--db", good.string(), "--mimic", "Bare", "--allow-missing-pictures", "--out", outDir},
                 scratch.file("stderr.txt"));
    EXPECT_EQ(allowed.status, 0) << allowed.errors;
    EXPECT_NE(allowed.errors.find("mimic: warning: MIMIC row 1 (Bare): background: cannot load the picture "
                                  "nothere.bmp from " +
                                  sampleTried("nothere.bmp") + ": "),
              std::string::npos)
        << allowed.errors;
    EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"Bare.png"});
}

} // namespace
