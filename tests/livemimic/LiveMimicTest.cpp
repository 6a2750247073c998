// The live mimic as a user works with it: the host on the sample plant in an X server of the test's
// own, real mouse and key events from xdotool, and screenshots compared by pixels where it matters.
#include "LiveSession.h"
#include "XvfbSession.h"

#include "codecs/FileBytes.h"
#include "codecs/PngCodec.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace livetest {
namespace {

// The selection tint (0xFFCDCD as the platform writes colours, blue in the low byte) in screen order.
constexpr std::uint32_t kTint = 0xCDCDFF;
// The tooltip's background: the classic info-background system colour.
constexpr std::uint32_t kTipBackground = 0xFFFFE1;
// Where the view shows no mimic.
constexpr std::uint32_t kOutside = 0xA0A0A0;

Rect inset(Rect r, int by) {
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}
Rect offset(Rect r, int dx, int dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
Rect clipped(Rect r, const Image& image) {
    return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, image.width),
                std::min(r.bottom, image.height)};
}
std::pair<int, int> center(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The share of the area's pixels for which after == relation(before).
template <typename Relation>
double share(const Image& before, const Image& after, Rect area, Relation relation) {
    area = clipped(area, after);
    long matching = 0;
    long all = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x, ++all)
            matching += after.at(x, y) == relation(before.at(x, y)) ? 1 : 0;
    return all ? static_cast<double>(matching) / static_cast<double>(all) : 0.0;
}

// The area now shows the tint over what it showed before (the views are drawn on top, so not all).
double tintedShare(const Image& before, const Image& after, Rect area) {
    return share(before, after, area, [](std::uint32_t p) { return p & kTint; });
}
double unchangedShare(const Image& before, const Image& after, Rect area) {
    return share(before, after, area, [](std::uint32_t p) { return p; });
}

// The commonest dark colour of an area: the solid pixels of its texts.
std::uint32_t inkOf(const Image& image, Rect area) {
    area = clipped(area, image);
    std::map<std::uint32_t, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = image.at(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300)
                ++counts[p];
        }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

// The positions of the area's pixels of one colour, relative to its top-left corner.
std::set<std::pair<int, int>> pixelsOf(const Image& image, Rect area, std::uint32_t colour) {
    area = clipped(area, image);
    std::set<std::pair<int, int>> found;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (image.at(x, y) == colour)
                found.emplace(x - area.left, y - area.top);
    return found;
}

// A screenshot written beside the test program for a person to look at when a check failed.
std::string keptAs(const Image& image, const std::string& name) {
    const std::string file = std::string(DERODE_BINARY_DIR) + "/Testing/livemimic-" + name + ".png";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    codecs::PngSource source;
    source.width = image.width;
    source.height = image.height;
    source.pixels = image.pixels;
    source.stride = static_cast<std::size_t>(image.width);
    return codecs::writePngFile(file, source) ? "screenshot " + file : "no screenshot kept";
}

std::string rectText(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

class LiveMimic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (findProgram("xdotool").empty()) {
            s_skip = "xdotool is not installed (Debian: xdotool)";
            return;
        }
        s_xvfb = XvfbSession::start(1280, 1024, s_skip);
    }
    static void TearDownTestSuite() { s_xvfb.reset(); }

    void SetUp() override {
        if (!s_xvfb)
            GTEST_SKIP() << "the live mimic cannot run here: " << s_skip;
    }

    // The host on the sample plant; fails the test when it does not start.
    std::unique_ptr<LiveSession> start(const std::vector<std::string>& args) {
        std::string error;
        std::unique_ptr<LiveSession> session = LiveSession::start(s_xvfb->display(), args, error);
        EXPECT_TRUE(session) << error;
        return session;
    }

    // Polls a few cycles so the views show values, then holds them still for comparisons.
    static void pollThenPause(LiveSession& s) {
        ASSERT_TRUE(s.waitFor("cycle 2 ")) << s.log();
        ASSERT_EQ(s.xdotool({"mousemove", "--window", std::to_string(s.window()), "2", "2"}), "");
        ASSERT_EQ(s.xdotool({"key", "p"}), "");
        ASSERT_TRUE(s.waitFor("polling paused")) << s.log();
    }

    static std::string windowArg(const LiveSession& s) { return std::to_string(s.window()); }

    static inline std::unique_ptr<XvfbSession> s_xvfb;
    static inline std::string s_skip;
};

TEST_F(LiveMimic, TooltipOfTheParameterViewUnderTheMouseAppearsAndGoesAgain) {
    auto s = start({"--interval", "3600000"});
    ASSERT_TRUE(s);
    const auto caseThree = s->tool("001:003");
    ASSERT_TRUE(caseThree) << s->log();
    ASSERT_EQ(s->pointAt(2, 2), "");
    const Image before = s->screenshot();

    const auto [x, y] = center(caseThree->rect);
    ASSERT_EQ(s->pointAt(x, y), "");
    const auto shown = s->waitFor("tip shown ");
    ASSERT_TRUE(shown) << s->log();
    Rect tip;
    std::string text;
    std::istringstream fields(shown->substr(10));
    fields >> tip.left >> tip.top >> tip.right >> tip.bottom;
    std::getline(fields >> std::ws, text);
    EXPECT_EQ(text, caseThree->text);
    // The tip lies under the pointer, drawn over the mimic: mostly its background colour.
    const Rect inside = inset(tip, 2);
    const Image withTip = s->screenshotWhen([&](const Image& shot) {
        return share(before, shot, inside, [](std::uint32_t) { return kTipBackground; }) > 0.6;
    });
    EXPECT_GT(share(before, withTip, inside, [](std::uint32_t) { return kTipBackground; }), 0.6)
        << "tip at " << rectText(tip);
    EXPECT_GE(tip.top, y);

    // Off the tool the tip goes and the mimic under it is shown again as it was.
    ASSERT_EQ(s->pointAt(2, 2), "");
    ASSERT_TRUE(s->waitFor("tip hidden")) << s->log();
    const Image after =
        s->screenshotWhen([&](const Image& shot) { return unchangedShare(before, shot, tip) == 1.0; });
    EXPECT_EQ(unchangedShare(before, after, tip), 1.0);
    EXPECT_EQ(s->quit(), 0);
}

TEST_F(LiveMimic, ClickSelectsWithTheTintAndControlAddsToTheSelection) {
    auto s = start({"--interval", "200"});
    ASSERT_TRUE(s);
    pollThenPause(*s);
    // The sample stores the dairy case as selected.
    const auto dairy = s->tool("001:002");
    const auto meat = s->tool("001:003");
    const auto iceCream = s->tool("001:004");
    ASSERT_TRUE(dairy && meat && iceCream) << s->log();
    const Image start = s->screenshot();
    // The cases stand side by side and overlap a little: each is judged where it is alone.
    const Rect meatAlone{dairy->rect.right + 1, meat->rect.top + 1, iceCream->rect.left - 1,
                         meat->rect.bottom - 1};
    const Rect dairyAlone{dairy->rect.left + 1, dairy->rect.top + 1, meat->rect.left - 1,
                          dairy->rect.bottom - 1};
    const Rect iceCreamAlone{meat->rect.right + 1, iceCream->rect.top + 1, iceCream->rect.right - 1,
                             iceCream->rect.bottom - 1};

    const auto [mx, my] = center(meat->rect);
    ASSERT_EQ(s->xdotool({"mousemove", "--window", windowArg(*s), std::to_string(mx), std::to_string(my),
                          "click", "1"}),
              "");
    ASSERT_TRUE(s->waitFor("hit 001:003 ")) << s->log();
    // The meat case is tinted; the dairy case lost its tint (its old pixels are the new ones tinted).
    const auto meatTinted = [&](const Image& shot) { return tintedShare(start, shot, meatAlone) > 0.8; };
    const auto dairyCleared = [&](const Image& shot) { return tintedShare(shot, start, dairyAlone) > 0.8; };
    const Image one =
        s->screenshotWhen([&](const Image& shot) { return meatTinted(shot) && dairyCleared(shot); });
    EXPECT_GT(tintedShare(start, one, meatAlone), 0.8);
    EXPECT_LT(unchangedShare(start, one, meatAlone), 0.5);
    EXPECT_GT(tintedShare(one, start, dairyAlone), 0.8);
    EXPECT_LT(unchangedShare(start, one, dairyAlone), 0.5);

    // With the control key the ice-cream case joins; the meat case keeps its tint.
    const auto [ix, iy] = center(iceCream->rect);
    ASSERT_EQ(s->xdotool({"mousemove", "--window", windowArg(*s), std::to_string(ix), std::to_string(iy),
                          "keydown", "ctrl", "click", "1", "keyup", "ctrl"}),
              "");
    ASSERT_TRUE(s->waitFor("hit 001:004 ")) << s->log();
    const Image two =
        s->screenshotWhen([&](const Image& shot) { return tintedShare(one, shot, iceCreamAlone) > 0.8; });
    EXPECT_GT(tintedShare(one, two, iceCreamAlone), 0.8);
    EXPECT_EQ(unchangedShare(one, two, meatAlone), 1.0);
    EXPECT_EQ(s->quit(), 0);
}

// A displacement that puts the tool (and half of it on the way) where it meets no other parameter
// view, nor a title above one; nothing when there is none.
std::optional<std::pair<int, int>> freePlaceFor(const LiveSession& s, const Tool& tool) {
    const auto overlapsOthers = [&](const Rect& r) {
        for (const Tool& other : s.tools())
            if (other.id != tool.id && r.left < other.rect.right && other.rect.left < r.right &&
                r.top < other.rect.bottom && other.rect.top - 30 < r.bottom)
                return true;
        return r.left < 0 || r.top < 30 || r.right > s.width() || r.bottom > s.height() - 40;
    };
    for (const auto& [dx, dy] :
         {std::pair{40, -100}, {40, 100}, {-40, -100}, {-40, 100}, {150, 0}, {-150, 0}})
        if (!overlapsOthers(offset(tool.rect, dx, dy)) && !overlapsOthers(offset(tool.rect, dx / 2, dy / 2)))
            return std::pair{dx, dy};
    return std::nullopt;
}

// Presses on the tool's middle, moves by (dx, dy) in two steps and lets go.
std::string dragBy(LiveSession& s, const Tool& tool, int dx, int dy) {
    const auto [x, y] = center(tool.rect);
    const std::string w = std::to_string(s.window());
    return s.xdotool({"mousemove", "--window", w, std::to_string(x), std::to_string(y), "mousedown", "1",
                      "mousemove", "--window", w, std::to_string(x + dx / 2), std::to_string(y + dy / 2),
                      "mousemove", "--window", w, std::to_string(x + dx), std::to_string(y + dy), "mouseup",
                      "1"});
}

TEST_F(LiveMimic, DraggedParameterViewShowsInItsNewPlace) {
    auto s = start({"--interval", "200"});
    ASSERT_TRUE(s);
    pollThenPause(*s);
    ASSERT_EQ(s->xdotool({"key", "e"}), "");
    ASSERT_TRUE(s->waitFor("mode parmviews")) << s->log();
    const auto room = s->tool("001:007");
    ASSERT_TRUE(room) << s->log();
    const Image before = s->screenshot();
    // The freezer room's texts, pixel by pixel.
    const Rect inside = inset(room->rect, 2);
    const std::uint32_t ink = inkOf(before, inside);
    const std::set<std::pair<int, int>> text = pixelsOf(before, inside, ink);
    ASSERT_GT(text.size(), 20u) << keptAs(before, "drag-before");

    const auto place = freePlaceFor(*s, *room);
    ASSERT_TRUE(place) << "no free place for the freezer room\n" << s->log();
    const auto [dx, dy] = *place;
    ASSERT_EQ(dragBy(*s, *room, dx, dy), "");
    ASSERT_TRUE(s->waitFor("moved 1")) << s->log();
    ASSERT_TRUE(s->waitFor("tool " + std::to_string(room->id) + " ")) << s->log();
    const Rect moved = s->tool("001:007")->rect;
    EXPECT_EQ(rectText(moved), rectText(offset(room->rect, dx, dy)));

    // The texts stand in the new place and no longer in the old one.
    const auto arrived = [&](const Image& shot) {
        const std::set<std::pair<int, int>> there = pixelsOf(shot, inset(moved, 2), ink);
        return std::includes(there.begin(), there.end(), text.begin(), text.end());
    };
    const Image after = s->screenshotWhen(arrived);
    EXPECT_TRUE(arrived(after)) << keptAs(before, "drag-before") << ", " << keptAs(after, "drag-after");
    std::size_t left = 0;
    const std::set<std::pair<int, int>> stillThere = pixelsOf(after, inside, ink);
    for (const auto& p : text)
        left += stillThere.count(p);
    EXPECT_LT(left, text.size() / 10);
    EXPECT_EQ(s->quit(), 0);
}

// A copy of the sample's database in a directory of the test's own, removed afterwards.
class ScratchDatabase {
public:
    ScratchDatabase()
        : m_dir(std::filesystem::temp_directory_path() / ("livemimic-db-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::filesystem::copy_file(std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite", path());
    }
    ~ScratchDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string path() const { return (m_dir / "plant.sqlite").string(); }
    // Another writer: "" or the problem.
    std::string exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::string problem;
        if (sqlite3_open(path().c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            problem = sqlite3_errmsg(db);
        sqlite3_close(db);
        return problem;
    }

private:
    std::filesystem::path m_dir;
};

// The status line's text as the host last traced it.
std::string statusOf(const LiveSession& s) {
    for (auto line = s.lines().rbegin(); line != s.lines().rend(); ++line)
        if (line->rfind("status ", 0) == 0)
            return line->substr(7);
    return "";
}

// Waits until the status line holds (or, with present false, lacks) the text; true when it came.
bool statusComes(LiveSession& s, const std::string& text, bool present = true) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((statusOf(s).find(text) != std::string::npos) != present)
        if (std::chrono::steady_clock::now() >= deadline || !s.waitFor("status ", 15s))
            return false;
    return true;
}

std::string topLeft(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top);
}

// Edit mode: a click selects as elsewhere, a drag is an unsaved change, w saves it; a host started
// afresh shows the parameter view in its saved place, and r brings back the place before the save.
TEST_F(LiveMimic, EditModeSavesTheLayoutForTheNextStartAndRevertUndoesTheSave) {
    const ScratchDatabase database;
    auto s = start({"--interval", "200", "--db", database.path()});
    ASSERT_TRUE(s);
    pollThenPause(*s);
    ASSERT_EQ(s->xdotool({"key", "e"}), "");
    ASSERT_TRUE(s->waitFor("mode parmviews")) << s->log();
    EXPECT_TRUE(statusComes(*s, "| edit: drag parameter views")) << statusOf(*s);
    const auto meat = s->tool("001:003");
    const auto room = s->tool("001:007");
    ASSERT_TRUE(meat && room) << s->log();
    const auto [mx, my] = center(meat->rect);
    ASSERT_EQ(s->xdotool({"mousemove", "--window", windowArg(*s), std::to_string(mx), std::to_string(my),
                          "click", "1"}),
              "");
    ASSERT_TRUE(s->waitFor("moved 0")) << s->log();
    ASSERT_TRUE(s->waitFor("hit 001:003 ")) << s->log();

    // The start of the description in front of the room's first value: the same whatever the values.
    const auto descriptionOf = [](const Rect& r) {
        return Rect{r.left + 20, r.top + 2, r.left + 72, r.top + 28};
    };
    const Image before = s->screenshot();
    const std::uint32_t ink = inkOf(before, inset(room->rect, 2));
    const std::set<std::pair<int, int>> text = pixelsOf(before, descriptionOf(room->rect), ink);
    ASSERT_GT(text.size(), 20u) << keptAs(before, "edit-before");
    const auto place = freePlaceFor(*s, *room);
    ASSERT_TRUE(place) << s->log();
    ASSERT_EQ(dragBy(*s, *room, place->first, place->second), "");
    ASSERT_TRUE(s->waitFor("moved 1")) << s->log();
    EXPECT_TRUE(statusComes(*s, "| unsaved changes")) << statusOf(*s);
    ASSERT_EQ(s->xdotool({"key", "w"}), "");
    ASSERT_TRUE(s->waitFor("layout saved 1")) << s->log();
    EXPECT_TRUE(statusComes(*s, "unsaved changes", false)) << statusOf(*s);
    EXPECT_NE(statusOf(*s).find("saved the places of 1 parameter view of mimic Plant"), std::string::npos);
    const Rect moved = offset(room->rect, place->first, place->second);
    EXPECT_EQ(s->quit(), 0);

    // Started again: where it was saved, as the library's tool and the pixels show.
    s = start({"--interval", "200", "--db", database.path()});
    ASSERT_TRUE(s);
    pollThenPause(*s);
    ASSERT_TRUE(s->tool("001:007")) << s->log();
    EXPECT_EQ(topLeft(s->tool("001:007")->rect), topLeft(moved));
    const auto arrived = [&](const Image& shot) { return pixelsOf(shot, descriptionOf(moved), ink) == text; };
    const Image restarted = s->screenshotWhen(arrived);
    EXPECT_TRUE(arrived(restarted)) << keptAs(before, "edit-before") << ", "
                                    << keptAs(restarted, "restarted");
    EXPECT_TRUE(pixelsOf(restarted, descriptionOf(room->rect), ink).empty())
        << keptAs(restarted, "restarted");

    ASSERT_EQ(s->xdotool({"key", "r"}), "");
    ASSERT_TRUE(s->waitFor("mimic Plant")) << s->log();
    ASSERT_TRUE(s->waitFor("layout reverted 1")) << s->log();
    EXPECT_EQ(topLeft(s->tool("001:007")->rect), topLeft(room->rect));
    EXPECT_EQ(s->quit(), 0);
}

// Drags stay while another mimic is shown; a save after another program changed the mimic is refused
// and says so; a picture that does not load is named in the status line with the path tried (and
// the working directory a relative one was read against).
TEST_F(LiveMimic, DragsOutliveAMimicChangeAndASaveAfterAnotherWriterIsRefused) {
    const ScratchDatabase database;
    ASSERT_EQ(database.exec("UPDATE MIMIC SET background = 'nothere.bmp' WHERE name = 'Pack'"), "");
    auto s = start({"--interval", "3600000", "--db", database.path()});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->xdotool({"key", "e"}), "");
    ASSERT_TRUE(s->waitFor("mode parmviews")) << s->log();
    const auto room = s->tool("001:007");
    ASSERT_TRUE(room) << s->log();
    const auto place = freePlaceFor(*s, *room);
    ASSERT_TRUE(place) << s->log();
    ASSERT_EQ(dragBy(*s, *room, place->first, place->second), "");
    ASSERT_TRUE(s->waitFor("moved 1")) << s->log();
    const Rect moved = offset(room->rect, place->first, place->second);

    // Out of edit mode, through the link to the pack's mimic and back.
    ASSERT_EQ(s->xdotool({"key", "e"}), "");
    ASSERT_TRUE(s->waitFor("mode off")) << s->log();
    const auto pack = s->tool("001:006");
    ASSERT_TRUE(pack) << s->log();
    const auto [px, py] = center(pack->rect);
    ASSERT_EQ(s->xdotool({"mousemove", "--window", windowArg(*s), std::to_string(px), std::to_string(py),
                          "click", "--repeat", "2", "--delay", "80", "1"}),
              "");
    ASSERT_TRUE(s->waitFor("mimic Pack")) << s->log();
    // The host runs in the build directory, against which a relative picture directory is read.
    const std::string against = SAMPLE_PICTURE_DIR[0] == '/'
                                    ? ""
                                    : "relative to the working directory " +
                                          std::filesystem::canonical(DERODE_BINARY_DIR).string() + "; ";
    EXPECT_TRUE(statusComes(*s, "cannot load the picture " SAMPLE_PICTURE_DIR "nothere.bmp (" + against +
                                    "see the log)"))
        << statusOf(*s);
    EXPECT_TRUE(statusComes(*s, "| unsaved changes in Plant")) << statusOf(*s);
    ASSERT_EQ(s->pointAt(2, 2), "");
    ASSERT_EQ(s->xdotool({"key", "BackSpace"}), "");
    ASSERT_TRUE(s->waitFor("mimic Plant")) << s->log();
    ASSERT_TRUE(s->waitFor("tool " + std::to_string(room->id) + " ")) << s->log();
    EXPECT_EQ(rectText(s->tool("001:007")->rect), rectText(moved));
    EXPECT_TRUE(statusComes(*s, "| unsaved changes")) << statusOf(*s);

    ASSERT_EQ(database.exec("UPDATE PARMVIEW SET title = 'Chiller' WHERE address = '001:005'"), "");
    ASSERT_EQ(s->xdotool({"key", "w"}), "");
    ASSERT_TRUE(s->waitFor("layout not saved")) << s->log();
    EXPECT_TRUE(statusComes(*s, "mimic \"Plant\" was changed in ")) << statusOf(*s);
    EXPECT_NE(statusOf(*s).find("| unsaved changes"), std::string::npos) << statusOf(*s);
    EXPECT_EQ(s->quit(), 0);
}

TEST_F(LiveMimic, TestKeyStepsTheSymbolsWhileCyclesRepaintOnlyWhatChanged) {
    auto s = start({"--interval", "200", "--test-interval", "250"});
    ASSERT_TRUE(s);
    const long viewArea = static_cast<long>(s->width()) * s->viewHeight();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const auto line = s->waitFor("cycle " + std::to_string(cycle) + " ");
        ASSERT_TRUE(line) << s->log();
        const long pixels = std::stol(line->substr(line->find("pixels=") + 7));
        EXPECT_GT(pixels, 0) << *line;
        EXPECT_LT(pixels, viewArea) << *line;
    }
    const auto room = s->tool("001:007");
    ASSERT_TRUE(room) << s->log();
    // The symbol view is the parameter view's first view, at its top-left corner.
    const Rect symbol{room->rect.left, room->rect.top, room->rect.left + 16, room->rect.top + 16};

    ASSERT_EQ(s->pointAt(2, 2), "");
    ASSERT_EQ(s->xdotool({"key", "t"}), "");
    ASSERT_TRUE(s->waitFor("testing on")) << s->log();
    std::vector<Image> steps;
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(s->waitFor("test " + std::to_string(step) + " ")) << s->log();
        std::this_thread::sleep_for(100ms);
        steps.push_back(s->screenshot());
    }
    int changes = 0;
    for (std::size_t i = 1; i < steps.size(); ++i)
        changes += unchangedShare(steps[i - 1], steps[i], symbol) < 0.9 ? 1 : 0;
    EXPECT_GE(changes, 2) << "the freezer room's symbol at " << rectText(symbol);
    // No poll cycle runs while the test sequences do.
    const auto& lines = s->lines();
    const auto testing = std::find(lines.begin(), lines.end(), "testing on");
    EXPECT_EQ(
        std::count_if(testing, lines.end(), [](const std::string& l) { return l.rfind("cycle ", 0) == 0; }),
        0)
        << s->log();
    EXPECT_EQ(s->quit(), 0);
}

TEST_F(LiveMimic, DoubleClickOnALinkOpensTheLinkedMimicAndBackspaceReturns) {
    auto s = start({"--interval", "3600000"});
    ASSERT_TRUE(s);
    const auto pack = s->tool("001:006");
    ASSERT_TRUE(pack) << s->log();
    const auto [x, y] = center(pack->rect);
    ASSERT_EQ(s->xdotool({"mousemove", "--window", windowArg(*s), std::to_string(x), std::to_string(y),
                          "click", "--repeat", "2", "--delay", "80", "1"}),
              "");
    ASSERT_TRUE(s->waitFor("link 1 Pack")) << s->log();
    ASSERT_TRUE(s->waitFor("mimic Pack")) << s->log();
    ASSERT_TRUE(s->waitFor("tool 1 ")) << s->log();
    EXPECT_TRUE(s->tool("001:006")) << s->log();
    // The pack's mimic is smaller than the window: the view shows the grey beyond it.
    const int bx = s->width() - 10;
    const int by = s->height() / 2;
    const Image packShown = s->screenshotWhen([&](const Image& shot) { return shot.at(bx, by) == kOutside; });
    EXPECT_EQ(packShown.at(bx, by), kOutside);

    ASSERT_EQ(s->pointAt(2, 2), "");
    ASSERT_EQ(s->xdotool({"key", "BackSpace"}), "");
    ASSERT_TRUE(s->waitFor("mimic Plant")) << s->log();
    const Image plant = s->screenshotWhen([&](const Image& shot) { return shot.at(bx, by) != kOutside; });
    EXPECT_NE(plant.at(bx, by), kOutside);
    EXPECT_EQ(s->quit(), 0);
}

TEST_F(LiveMimic, ArrowKeysAndWheelScrollTheViewByWholeSteps) {
    auto s = start({"--interval", "3600000", "--size", "500x300"});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->pointAt(2, 2), "");
    const Image before = s->screenshot();
    const auto tool = s->tool("001:001");
    ASSERT_TRUE(tool) << s->log();
    // The view moves by one step of 32 pixels to the right and one down: what stood at (x, y)
    // stands at (x - 32, y - 32).
    ASSERT_EQ(s->xdotool({"key", "Right"}), "");
    ASSERT_TRUE(s->waitFor("scroll 32 0")) << s->log();
    ASSERT_EQ(s->xdotool({"click", "5"}), "");
    ASSERT_TRUE(s->waitFor("scroll 32 32")) << s->log();
    const auto shifted = [&](const Image& shot) {
        long different = 0;
        for (int y = 0; y + 32 < s->viewHeight(); ++y)
            for (int x = 0; x + 32 < s->width(); ++x)
                different += shot.at(x, y) != before.at(x + 32, y + 32) ? 1 : 0;
        return different;
    };
    const Image after = s->screenshotWhen([&](const Image& shot) { return shifted(shot) == 0; });
    EXPECT_EQ(shifted(after), 0) << keptAs(after, "scrolled");
    // The tooltips' areas moved with the view.
    ASSERT_TRUE(s->waitFor("tool " + std::to_string(tool->id) + " ")) << s->log();
    EXPECT_EQ(rectText(s->tool("001:001")->rect), rectText(offset(tool->rect, -32, -32)));
    EXPECT_EQ(s->quit(), 0);
}

// What the X window shows is the layer's window surface, pixel for pixel, on both displays.
class LiveMimicDisplays : public LiveMimic, public ::testing::WithParamInterface<bool> {};

TEST_P(LiveMimicDisplays, ScreenShowsTheSavedViewPixelForPixel) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("livemimic-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    std::vector<std::string> args{"--interval", "3600000", "--out", out.string()};
    if (GetParam())
        args.push_back("--palette");
    auto s = start(args);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->pointAt(2, 2), "");
    ASSERT_EQ(s->xdotool({"key", "s"}), "");
    const auto saved = s->waitFor("saved ");
    ASSERT_TRUE(saved) << s->log();
    const auto bytes = codecs::readFileBytes(saved->substr(6));
    ASSERT_TRUE(bytes) << bytes.error();
    const auto png = codecs::decodePng(*bytes);
    ASSERT_TRUE(png) << png.error();
    // The view; the status line tells of the saving by now.
    const auto differences = [&](const Image& shot) {
        const std::size_t viewPixels =
            static_cast<std::size_t>(s->width()) * static_cast<std::size_t>(s->viewHeight());
        long different = 0;
        for (std::size_t i = 0; i < viewPixels && i < shot.pixels.size() && i < png->pixels.size(); ++i)
            different += (png->pixels[i] & 0xFFFFFF) != shot.pixels[i] ? 1 : 0;
        return different;
    };
    const Image screen = s->screenshotWhen([&](const Image& shot) { return differences(shot) == 0; });
    ASSERT_EQ(png->width, screen.width);
    ASSERT_EQ(png->height, screen.height);
    EXPECT_EQ(differences(screen), 0)
        << keptAs(screen, std::string("screen-") + (GetParam() ? "palette" : "truecolour"));
    EXPECT_EQ(s->quit(), 0);
    std::filesystem::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(TrueColourAndPalette, LiveMimicDisplays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Palette" : "TrueColour"; });

// The sample plant's controllers read over Modbus from plantsim (on a free loopback port): the cycles
// run while the window goes on, each ending when the reads are in, the silent case costing its timeout.
TEST_F(LiveMimic, ModbusCyclesReadPlantsimWhileTheWindowGoesOn) {
    const std::string binary = DERODE_BINARY_DIR;
    ChildProcess::Spec spec;
    spec.argv = {PLANTSIM_PATH, "--db", binary + "/samples/plant/ri32.sqlite", "--listen", "127.0.0.1:0",
                 "--cycle",     "4"};
    spec.readOutput = true;
    std::string error;
    std::unique_ptr<ChildProcess> plantsim = ChildProcess::start(spec, error);
    ASSERT_TRUE(plantsim) << error;
    const std::optional<std::string> serving = plantsim->readLine(15000ms);
    ASSERT_TRUE(serving && serving->find("127.0.0.1:") != std::string::npos) << serving.value_or("no output");
    const std::string port = serving->substr(serving->rfind(':') + 1);
    const std::string database =
        binary + "/samples/plant/ri32-livetest-" + std::to_string(getpid()) + ".sqlite";
    std::filesystem::copy_file(binary + "/samples/plant/ri32.sqlite", database,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, ("UPDATE MBDEVICE SET port = '" + port + "'").c_str(), nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    auto s = start({"--db", database, "--modbus", "--interval", "200"});
    std::filesystem::remove(database);
    ASSERT_TRUE(s);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        const auto line = s->waitFor("cycle " + std::to_string(cycle) + " ");
        ASSERT_TRUE(line) << s->log();
        EXPECT_NE(line->find("parameters=29 controllers=7"), std::string::npos) << *line;
        // Case 4 never answers: the cycle waits its 300 ms timeout, off the window's thread.
        const double ms = std::stod(line->substr(line->find("ms=") + 3));
        EXPECT_GE(ms, 250) << *line;
    }
    EXPECT_EQ(s->quit(), 0);
}

} // namespace
} // namespace livetest
