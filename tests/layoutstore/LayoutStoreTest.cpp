// The layout store with the library in the loop: a mimic read from a small database and built on the
// chain in a window of the layer, dragged with the library's own drag, saved and read back through
// a chain built afresh; reverted; and saves that fail half-way or come after another writer, which
// leave every row as it was.
#include "LayoutStore.h"
#include "LayoutSession.h"

#include "ChainBuilder.h"
#include "HostWindow.h"
#include "MimicLayout.h"
#include "MimicTables.h"
#include "MouseActions.h"
#include "Scratch.h"

#include <DerOde.h>

#include <ri32/Schema.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace fs = std::filesystem;
using layouts::Layout;
using layouts::LayoutSession;
using layouts::ParmViewPlace;
using ri32test::ScratchDir;

constexpr char kViewHeader[] =
    "address,type_name,mimic,pos_x,pos_y,view_no,par1,par2,par3,par4,type,offset_x,"
    "offset_y,kind,symbols,lead,trail,font,font_size,colour,picture\n";

// Mimic M: case 2 with a symbol and two texts, a second parameter view of case 2, a cold room with one
// text; mimic N with one parameter view of case 2.
ri32test::TableTexts tables() {
    return {{"MIMIC", "name,width,height,background,bool_on,bool_off\nM,400,300,,,\nN,200,100,,,\n"},
            {"PARMVIEW", "address,type_name,mimic,pos_x,pos_y,title,link_ref,link_mimic,frame,flags\n"
                         "001:002,CaseCtl-2,M,40,40,Case 2,0,,0,\n"},
            {"DERODE", std::string(kViewHeader) +
                           "001:002,CaseCtl-2,M,40,40,1,2,1,0,0,248,0,0,0,fan=1..1,,,,0,,\n"
                           "001:002,CaseCtl-2,M,40,40,2,1,1,0,0,250,20,0,1,,Air,C,,0,,\n"
                           "001:002,CaseCtl-2,M,40,40,3,1,2,0,0,250,20,14,1,,Evap,C,,0,,\n"
                           "001:002,CaseCtl-2,M,280,40,1,1,1,0,0,250,0,0,1,,Again,,,0,,\n"
                           "001:003,ColdRoom-1,M,40,200,1,1,1,0,0,250,0,0,1,,Room,C,,0,,\n"
                           "001:002,CaseCtl-2,N,10,10,1,1,1,0,0,250,0,0,1,,Air,C,,0,,\n"}};
}

// Every row of every table, for "exactly as before".
std::string dump(const fs::path& db) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::string text;
    for (const ri32::Table& table : ri32::Tables()) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(handle, ri32::SelectAllSql(table).c_str(), -1, &select, nullptr) != SQLITE_OK)
            continue;
        text += std::string(table.name) + ":\n";
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(select); ++i) {
                const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
                text += std::string(cell ? cell : "") + "|";
            }
            text += "\n";
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(handle);
    return text;
}

void exec(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
}

std::vector<std::string> keysOf(CDerOdeect& head) {
    std::vector<std::string> keys;
    APPLKEY key{};
    if (head.GetNextParmCoord(key, 0))
        while (head.GetNextParmCoord(key, 0))
            keys.push_back(std::string(key.szSysAdr) + " " + key.szMimic + " " + std::to_string(key.nPosX) +
                           "," + std::to_string(key.nPosY));
    return keys;
}

// A host on one mimic of the database: the chain in a window, and the session's calls around it.
class Host {
public:
    Host(const fs::path& db, LayoutSession& session, const std::string& name) : m_session(session) {
        EXPECT_EQ(session.reading(name), "");
        mimic::TableRead read = mimic::readMimic(db, name);
        EXPECT_TRUE(read.mimic) << (read.errors.empty() ? "" : read.errors.front());
        if (!read.mimic)
            return;
        m_mimic = std::move(*read.mimic);
        const Layout stored = mimic::layoutOf(m_mimic);
        if (const auto kept = session.kept(name))
            mimic::applyLayout(m_mimic, kept->stored, kept->placed);
        m_head = std::make_unique<CDerOdeect>(&m_window.wnd());
        const mimic::BuildOutcome built = mimic::buildChain(*m_head, m_mimic);
        EXPECT_TRUE(built.ok()) << built.errors.front();
        session.opened(stored, mimic::layoutOf(m_mimic));
    }
    ~Host() {
        if (m_head) {
            m_session.leaving(*m_head);
            m_head->DeleteAllViews(1);
        }
    }

    CDerOdeect& head() { return *m_head; }
    // A drag of the parameter view (or with views, the single view) under from, drawn first as a user
    // sees it.
    void drag(CPoint from, CPoint to, bool views = false) {
        {
            CClientDC dc(&m_window.wnd());
            m_head->DrawZiz(&dc, m_window.clientRect());
        }
        mimic::MouseStep step;
        step.action = mimic::MouseStep::Action::Drag;
        step.from = from;
        step.to = to;
        step.views = views;
        std::vector<std::string> warnings;
        mimic::applyMouseSteps(*m_head, m_window.wnd(), {step}, "drag", warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    layouts::ReadBack readBack() { return layouts::readChainLayout(*m_head, mimic::layoutOf(m_mimic)); }

private:
    LayoutSession& m_session;
    mimic::HostWindow m_window{400, 300};
    mimic::Mimic m_mimic;
    std::unique_ptr<CDerOdeect> m_head;
};

class LayoutStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ri32test::BuildDatabase(dir, db, tables()); }

    ScratchDir dir;
    ri32test::EnvSetting windir{"WINDIR", dir.path().string()};
    fs::path db = dir.file("plant.sqlite");
};

TEST_F(LayoutStoreTest, ADraggedLayoutIsSavedAndAFreshChainReadsItBack) {
    LayoutSession session(db);
    {
        Host host(db, session, "M");
        EXPECT_FALSE(session.unsaved(host.head()));
        host.drag(CPoint(45, 45), CPoint(145, 95));                    // case 2, by (100, 50)
        host.drag(CPoint(45, 205), CPoint(75, 225));                   // the cold room, by (30, 20)
        host.drag(CPoint(165, 108), CPoint(195, 128), /*views=*/true); // case 2's second text, by (30, 20)
        EXPECT_TRUE(session.unsaved(host.head()));
        const layouts::SaveResult saved = session.save(host.head());
        ASSERT_TRUE(saved.ok()) << saved.errors.front();
        EXPECT_EQ(saved.parmViews, 2);
        EXPECT_EQ(saved.done, "saved the places of 2 parameter views of mimic M");
        EXPECT_TRUE(saved.warnings.empty()) << saved.warnings.front();
        EXPECT_FALSE(session.unsaved(host.head()));
    }
    LayoutSession fresh(db);
    Host again(db, fresh, "M");
    EXPECT_EQ(keysOf(again.head()),
              (std::vector<std::string>{"001:002 M 140,90", "001:002 M 280,40", "001:003 M 70,220"}));
    const layouts::ReadBack back = again.readBack();
    ASSERT_TRUE(back.ok()) << back.errors.front();
    const ParmViewPlace& caseTwo = back.layout.parmViews[0];
    ASSERT_EQ(caseTwo.views.size(), 3u);
    EXPECT_EQ(caseTwo.views[1], (layouts::ViewOffset{20, 0}));
    EXPECT_EQ(caseTwo.views[2], (layouts::ViewOffset{50, 34}));
    EXPECT_TRUE(fresh.canRevert());
}

TEST_F(LayoutStoreTest, RevertBringsBackTheLayoutBeforeTheLastSaveOnce) {
    const std::string original = dump(db);
    LayoutSession session(db);
    {
        Host host(db, session, "M");
        host.drag(CPoint(45, 45), CPoint(145, 95));
        ASSERT_TRUE(session.save(host.head()).ok());
        EXPECT_NE(dump(db), original);
        const layouts::SaveResult reverted = session.revert(host.head());
        ASSERT_TRUE(reverted.ok()) << reverted.errors.front();
        EXPECT_EQ(reverted.parmViews, 1);
    }
    EXPECT_EQ(dump(db), original);
    Host again(db, session, "M");
    EXPECT_FALSE(session.canRevert());
    const layouts::SaveResult twice = session.revert(again.head());
    ASSERT_FALSE(twice.ok());
    EXPECT_NE(twice.errors.front().find("mimic \"M\" has no saved layout to go back from"), std::string::npos)
        << twice.errors.front();
    EXPECT_EQ(dump(db), original);
}

TEST_F(LayoutStoreTest, UnsavedDragsAreDroppedByRevertAndTheStoredLayoutStays) {
    const std::string original = dump(db);
    LayoutSession session(db);
    {
        Host host(db, session, "M");
        host.drag(CPoint(45, 45), CPoint(145, 95));
        const layouts::SaveResult dropped = session.revert(host.head());
        ASSERT_TRUE(dropped.ok());
        EXPECT_EQ(dropped.done, "dropped the unsaved changes of mimic M");
    }
    EXPECT_TRUE(session.unsavedMimics().empty());
    Host again(db, session, "M");
    EXPECT_EQ(keysOf(again.head()).front(), "001:002 M 40,40");
    EXPECT_EQ(dump(db), original);
}

TEST_F(LayoutStoreTest, DragsAreKeptWhileAnotherMimicIsShownAndSavedLater) {
    LayoutSession session(db);
    {
        Host host(db, session, "M");
        host.drag(CPoint(45, 45), CPoint(145, 95));
    }
    EXPECT_EQ(session.unsavedMimics(), std::vector<std::string>{"M"});
    { Host other(db, session, "N"); }
    Host back(db, session, "M");
    EXPECT_EQ(keysOf(back.head()).front(), "001:002 M 140,90");
    EXPECT_TRUE(session.unsaved(back.head()));
    const layouts::SaveResult saved = session.save(back.head());
    ASSERT_TRUE(saved.ok()) << saved.errors.front();
    EXPECT_EQ(saved.parmViews, 1);
}

// A write error half-way through (a trigger refuses the views' rows at their new place after
// PARMVIEW and the parking of the views have been written): nothing of the save stays, PREVLAYOUT
// included, and the earlier save can still be reverted.
TEST_F(LayoutStoreTest, ASaveThatFailsHalfWayLeavesEveryRowAsItWas) {
    LayoutSession session(db);
    Host host(db, session, "M");
    host.drag(CPoint(45, 205), CPoint(75, 225));
    ASSERT_TRUE(session.save(host.head()).ok());
    exec(db, "CREATE TRIGGER injected BEFORE UPDATE ON DERODE WHEN NEW.pos_x = 140 "
             "BEGIN SELECT RAISE(ABORT, 'injected write error'); END");
    const std::string before = dump(db);
    host.drag(CPoint(45, 45), CPoint(145, 95));
    const layouts::SaveResult failed = session.save(host.head());
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.errors.front().find("injected write error"), std::string::npos) << failed.errors.front();
    EXPECT_NE(failed.errors.front().find("nothing was saved"), std::string::npos) << failed.errors.front();
    EXPECT_FALSE(failed.refused); // a failure, not someone else's change
    EXPECT_EQ(dump(db), before);
    EXPECT_TRUE(session.canRevert());
}

TEST_F(LayoutStoreTest, ASaveAfterAnotherWriterChangedTheMimicIsRefused) {
    LayoutSession session(db);
    Host host(db, session, "M");
    host.drag(CPoint(45, 45), CPoint(145, 95));
    exec(db, "UPDATE PARMVIEW SET title = 'Case two' WHERE address = '001:002'");
    const std::string before = dump(db);
    const layouts::SaveResult refused = session.save(host.head());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refused);
    EXPECT_NE(refused.errors.front().find("mimic \"M\" was changed in "), std::string::npos)
        << refused.errors.front();
    EXPECT_NE(refused.errors.front().find("nothing was saved"), std::string::npos);
    EXPECT_EQ(dump(db), before);
    // Another mimic's rows do not count.
    LayoutSession other(db);
    Host second(db, other, "M");
    exec(db, "UPDATE DERODE SET lead = 'Luft' WHERE mimic = 'N'");
    second.drag(CPoint(45, 45), CPoint(145, 95));
    EXPECT_TRUE(other.save(second.head()).ok());
}

// The store alone, with layouts made by hand: two parameter views of one controller trade places,
// one dropped on another's place, one off the mimic.
TEST_F(LayoutStoreTest, PlacesAreKeysSoTradesWorkAndCollisionsAreRefused) {
    const layouts::LayoutStore store(db);
    std::string error;
    const auto stamp = store.stamp("M", error);
    ASSERT_TRUE(stamp) << error;
    mimic::TableRead read = mimic::readMimic(db, "M");
    ASSERT_TRUE(read.mimic);
    const Layout before = mimic::layoutOf(*read.mimic);
    ASSERT_EQ(before.parmViews.size(), 3u);

    Layout traded = before;
    std::swap(traded.parmViews[0].x, traded.parmViews[1].x);
    const layouts::StoreOutcome swapped = store.save(before, traded, *stamp);
    ASSERT_TRUE(swapped.ok()) << swapped.errors.front();
    EXPECT_EQ(swapped.parmViews, 2);

    const std::string now = dump(db);
    Layout onTop = traded;
    onTop.parmViews[1].x = traded.parmViews[0].x;
    const layouts::StoreOutcome collided = store.save(traded, onTop, swapped.stamp);
    ASSERT_FALSE(collided.ok());
    EXPECT_NE(collided.errors.front().find("was dropped on the place of another parameter view of the same "
                                           "controller (280,40)"),
              std::string::npos)
        << collided.errors.front();
    EXPECT_EQ(dump(db), now);
}

TEST_F(LayoutStoreTest, LayoutsTheRowsCannotHoldAreRefusedBeforeAnythingIsWritten) {
    LayoutSession session(db);
    Host host(db, session, "M");
    // View 1 of case 2 dragged right of its texts: it marks the place, the texts cannot lie left of it.
    host.drag(CPoint(45, 45), CPoint(95, 45), /*views=*/true);
    const layouts::SaveResult refused = session.save(host.head());
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.refused);
    EXPECT_NE(
        refused.errors.front().find("001:002 CaseCtl-2 40,40 of mimic M: view 1 was dragged right of or "
                                    "below view 2"),
        std::string::npos)
        << refused.errors.front();
}

TEST_F(LayoutStoreTest, AFirstViewDraggedAloneMovesItsParameterView) {
    LayoutSession session(db);
    {
        Host host(db, session, "M");
        host.drag(CPoint(45, 205), CPoint(55, 215), /*views=*/true); // the cold room's only view
        const layouts::SaveResult saved = session.save(host.head());
        ASSERT_TRUE(saved.ok()) << saved.errors.front();
    }
    Host again(db, session, "M");
    EXPECT_EQ(keysOf(again.head()).back(), "001:003 M 50,210");
}

} // namespace
