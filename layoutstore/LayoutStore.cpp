/*
 * Takes a digest of a mimic's rows as its stamp and moves its parameter views in the SQLite
 * database, refusing to write when the rows no longer match the stamp. Save and revert both run
 * through writeLayout, which begins a transaction, compares stamps, calls the work it was given,
 * takes the new stamp and commits; a return before the commit rolls everything back. Save records
 * in PREVLAYOUT where the changed parameter views stood, revert turns those records into moves,
 * and MoveWriter applies either set to PARMVIEW and the views table. No connection outlives the
 * call that opened it.
 */
#include "LayoutStore.h"

#include "CodePage.h"
#include "SqliteHandle.h"

#include <DerOde.h>

#include <ri32/Schema.h>

#include <map>

namespace layouts {
namespace {

constexpr char kMimicTable[] = "MIMIC";
constexpr char kParmViewTable[] = "PARMVIEW";
constexpr char kPrevLayoutTable[] = "PREVLAYOUT";
// Another writer holds the database this long at most before a save gives up.
constexpr int kBusyTimeoutMs = 5000;

// Quotes inside the name are not doubled, so it must be a name from the schema, not text from a
// row.
std::string sqlName(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Not a constant like the other table names: it is converted from g_dbDerOde at each use.
std::string viewTable() {
    return static_cast<const char*>(g_dbDerOde);
}

std::string mimicText(const std::string& mimic) {
    return "mimic \"" + ri32db::PrintableFromCp1252(mimic) + "\"";
}

// A statement with its parameters bound in order and its steps counted.
class Statement {
public:
    // A failed prepare leaves the statement empty and the reason in error, so callers test the
    // object before they bind.
    Statement(sqlite3* db, const std::string& sql, std::string& error)
        : m_db(db), m_statement(ri32db::Prepare(db, sql, error)) {}
    explicit operator bool() const { return static_cast<bool>(m_statement); }
    sqlite3_stmt* get() const { return m_statement.get(); }

    // SQLite numbers parameters from 1, hence the increment before use. The binds must follow the
    // order ?1, ?2 and so on in the SQL text.
    Statement& bind(std::int64_t value) {
        sqlite3_bind_int64(get(), ++m_bound, value);
        return *this;
    }
    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the argument may be a temporary.
        sqlite3_bind_text(get(), ++m_bound, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Runs a statement without rows: the rows it changed, or -1 with the step's result in code.
    int run(int& code) {
        code = sqlite3_step(get());
        // An UPDATE counts the rows its WHERE matched, even if their values stay the same; 0
        // therefore means no such row, not an unchanged one.
        const int changed = code == SQLITE_DONE ? sqlite3_changes(m_db) : -1;
        sqlite3_reset(get());
        sqlite3_clear_bindings(get());
        // The next bind starts at ?1 again, which lets setOffsets and keepPrevious run one
        // prepared statement in a loop.
        m_bound = 0;
        return changed;
    }

private:
    sqlite3* m_db;
    ri32db::StatementHandle m_statement;
    int m_bound = 0;
};

// The transaction of one save or revert: rolled back unless committed.
class Transaction {
public:
    Transaction(sqlite3* db, std::string& error) : m_db(db) {
        // IMMEDIATE takes the write lock at once, so no other connection can change the rows
        // between the stamp check and the writes. A plain BEGIN would take it only at the first
        // write.
        m_open = ri32db::Exec(db, "BEGIN IMMEDIATE", error);
    }
    ~Transaction() {
        if (m_open) {
            std::string ignored;
            ri32db::Exec(m_db, "ROLLBACK", ignored);
        }
    }
    bool open() const { return m_open; }
    bool commit(std::string& error) {
        // A failed commit leaves m_open set, so the destructor still rolls back.
        if (!ri32db::Exec(m_db, "COMMIT", error))
            return false;
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

// Runs a query with the mimic's name as its one parameter and hands each row to fn; false with the
// reason in error.
template <class Fn>
bool forEachRowOf(sqlite3* db, const std::string& sql, const std::string& mimic, std::string& error, Fn fn) {
    Statement select(db, sql, error);
    if (!select)
        return false;
    select.bind(mimic);
    int step = SQLITE_OK;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW)
        fn(select.get());
    // Any end but SQLITE_DONE is a failure; otherwise a read broken off halfway would pass for a
    // shorter result. The rows before it have already gone to fn, so callers must drop what they
    // gathered.
    if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

ri32db::DbHandle openDatabase(const std::filesystem::path& database, int flags, std::string& error) {
    std::error_code ec;
    // Checked ahead of SQLite to tell a missing file from a path that is not a file. The
    // error_code overloads keep a failing lookup from throwing.
    if (!std::filesystem::is_regular_file(database, ec)) {
        error = "cannot open the database " + ri32db::PrintableUtf8(database.string()) +
                (std::filesystem::exists(database, ec) ? ": not a file" : ": no such file");
        return nullptr;
    }
    ri32db::DbHandle db = ri32db::OpenDatabase(database.string(), flags, error);
    if (db)
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

// FNV-1a over the cells of the mimic's rows, each with its type, in key order.
class Digest {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001B3ull;
    }
    // The type goes in first, so the integer 1 and the text "1" give different input, and a NULL,
    // which adds nothing else, still counts as a cell.
    void addCell(sqlite3_stmt* row, int i) {
        const int type = sqlite3_column_type(row, i);
        add(&type, sizeof type);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, i);
            add(&value, sizeof value);
        } else if (type == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(row, i);
            add(&value, sizeof value);
        } else if (type != SQLITE_NULL) {
            const void* bytes = sqlite3_column_blob(row, i);
            const int size = sqlite3_column_bytes(row, i);
            // The length precedes the bytes, so text shifted from one cell to the next cannot give
            // the same input. For an empty cell the blob pointer may be null, but with size 0
            // add() does not read it.
            add(&size, sizeof size);
            add(bytes, static_cast<std::size_t>(size));
        }
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ull;
};

bool digestTable(sqlite3* db, const ri32::Table& table, std::string_view mimicColumn,
                 const std::string& mimic, Digest& digest, std::string& error) {
    // The columns are named from the schema instead of using *, so a column the schema does not
    // list has no effect on the stamp.
    std::string columns;
    for (const ri32::Column& c : table.columns)
        columns += (columns.empty() ? "" : ", ") + sqlName(c.name);
    // The sort makes the digest repeatable: SQLite promises no row order without it, and the same
    // rows could then give another stamp. The first keyColumns columns of the schema are taken as
    // the key.
    std::string keys;
    for (const ri32::Column& c : table.columns.first(table.keyColumns))
        keys += (keys.empty() ? "" : ", ") + sqlName(c.name);
    return forEachRowOf(db,
                        "SELECT " + columns + " FROM " + sqlName(table.name) + " WHERE " +
                            sqlName(mimicColumn) + " = ?1 ORDER BY " + keys,
                        mimic, error, [&](sqlite3_stmt* row) {
                            // The table's name goes in with each row, which ties the row to its
                            // table.
                            digest.add(table.name.data(), table.name.size());
                            for (int i = 0; i < sqlite3_column_count(row); ++i)
                                digest.addCell(row, i);
                        });
}

// One digest runs through the three tables in a fixed order, so a change in any listed column
// alters the stamp, not only one in a position or offset. A mimic without rows is no error: its
// stamp is the digest's starting value.
std::optional<Stamp> stampOf(sqlite3* db, const std::string& mimic, std::string& error) {
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    const ri32::Table* settings = ri32::FindTable(kParmViewTable);
    const ri32::Table* views = ri32::FindTable(viewTable());
    Digest digest;
    if (!mimics || !settings || !views || !digestTable(db, *mimics, "name", mimic, digest, error) ||
        !digestTable(db, *settings, "mimic", mimic, digest, error) ||
        !digestTable(db, *views, "mimic", mimic, digest, error))
        return std::nullopt;
    return Stamp{digest.value()};
}

// One parameter view put in another place, and the offsets its views get there.
struct Move {
    std::string address;
    std::string typeName;
    ViewOffset from;
    ViewOffset to;
    // From a save, only the views whose offset changed; from a revert, the views recorded in
    // PREVLAYOUT.
    std::vector<std::pair<int, ViewOffset>> offsets; // view number, offset
    std::string label;                               // for messages
};

// Writes the moves into PARMVIEW and the views table. The places are part of the rows' keys, so every
// moved row first goes to a place no row can have (a negative x of its own), and then to its new
// place: moves onto each other's places do not collide on the way.
class MoveWriter {
public:
    // The mimic's name is held by reference and must outlive the writer.
    MoveWriter(sqlite3* db, const std::string& mimic) : m_db(db), m_mimic(mimic) {}

    // For example, A goes from 0,0 to 10,0 while B, of the same controller, goes from 10,0 to 0,0.
    // Moving A straight away would hit B's key, so A is parked at -1,0 and B at -1,1 before either
    // takes its new place. Offsets come after the second move because setOffsets looks the rows up
    // by their new place. On a failure some rows may still be parked, and the caller must roll
    // back.
    bool write(const std::vector<Move>& moves, std::vector<std::string>& errors) {
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (!place(moves[i], moves[i].from, parked(i), false, errors))
                return false;
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (!place(moves[i], parked(i), moves[i].to, true, errors) || !setOffsets(moves[i], errors))
                return false;
        return true;
    }

private:
    // ViewOffset is unsigned and cannot hold -1, so x is a filler that place() replaces. The index
    // is cut to 16 bits, which keeps parked places distinct for up to 65536 moves.
    static ViewOffset parked(std::size_t i) { return {0, static_cast<std::uint16_t>(i)}; }

    // Moves the parameter view's rows of both tables; a parked place has x -1 and y the move's index.
    bool place(const Move& move, ViewOffset from, ViewOffset to, bool fromParked,
               std::vector<std::string>& errors) {
        // Counted over both tables: a parameter view with rows in just one of them is accepted,
        // and only a miss in both is an error.
        int rows = 0;
        for (const std::string& table : {std::string(kParmViewTable), viewTable()}) {
            std::string error;
            Statement update(
                m_db,
                "UPDATE " + sqlName(table) +
                    " SET \"pos_x\" = ?1, \"pos_y\" = ?2 WHERE \"address\" = ?3 AND "
                    "\"type_name\" = ?4 AND \"mimic\" = ?5 AND \"pos_x\" = ?6 AND \"pos_y\" = ?7",
                error);
            if (!update)
                return fail(errors, table + ": " + error);
            // For the move with index 2, the first pass writes -1,2 as the target, and the second
            // pass searches for -1,2 and writes the real place. The flag tells which side is the
            // parked one.
            const std::int64_t toX = fromParked ? to.x : -1;
            const std::int64_t fromX = fromParked ? -1 : from.x;
            update.bind(toX)
                .bind(to.y)
                .bind(move.address)
                .bind(move.typeName)
                .bind(m_mimic)
                .bind(fromX)
                .bind(from.y);
            int code = 0;
            const int changed = update.run(code);
            if (changed < 0) {
                // The key is already taken: another row with the same address, type name and mimic
                // stands on the target place. This gets a message the user can act on; other
                // failures pass on SQLite's own text.
                if (code == SQLITE_CONSTRAINT_PRIMARYKEY)
                    return fail(errors, move.label +
                                            " was dropped on the place of another parameter view of "
                                            "the same controller (" +
                                            std::to_string(move.to.x) + "," + std::to_string(move.to.y) +
                                            "): drag one of them elsewhere");
                return fail(errors, table + ": " + sqlite3_errmsg(m_db));
            }
            rows += changed;
        }
        if (rows == 0)
            return fail(errors, move.label + ": no row of PARMVIEW or " + viewTable() + " holds it");
        return true;
    }

    bool setOffsets(const Move& move, std::vector<std::string>& errors) {
        std::string error;
        Statement update(
            m_db,
            "UPDATE " + sqlName(viewTable()) +
                " SET \"offset_x\" = ?1, \"offset_y\" = ?2 WHERE \"address\" = ?3 AND "
                "\"type_name\" = ?4 AND \"mimic\" = ?5 AND \"pos_x\" = ?6 AND \"pos_y\" = ?7 AND "
                "\"view_no\" = ?8",
            error);
        if (!update)
            return fail(errors, viewTable() + ": " + error);
        for (const auto& [number, offset] : move.offsets) {
            update.bind(offset.x).bind(offset.y).bind(move.address).bind(move.typeName).bind(m_mimic);
            // The count of bound parameters runs on from the five above, so these three fill ?6 to
            // ?8.
            update.bind(move.to.x).bind(move.to.y).bind(number);
            int code = 0;
            const int changed = update.run(code);
            if (changed < 0)
                return fail(errors, viewTable() + ": " + sqlite3_errmsg(m_db));
            // A move that lists a view the table does not hold fails the whole write instead of
            // losing that offset silently.
            if (changed != 1)
                return fail(errors,
                            move.label + ": " + viewTable() + " holds no view " + std::to_string(number));
        }
        return true;
    }

    static bool fail(std::vector<std::string>& errors, std::string error) {
        errors.push_back(std::move(error));
        return false;
    }

    sqlite3* m_db;
    const std::string& m_mimic;
};

// Runs inside the transaction of each save and revert, also when the table exists, so the schema's
// SQL has to accept an existing table. It must come before the other PREVLAYOUT statements, which
// cannot be prepared without the table.
bool ensurePrevLayoutTable(sqlite3* db, std::string& error) {
    const ri32::Table* table = ri32::FindTable(kPrevLayoutTable);
    return table && ri32db::Exec(db, ri32::CreateTableSql(*table).c_str(), error);
}

bool clearPrevLayout(sqlite3* db, const std::string& mimic, std::string& error) {
    Statement remove(db, "DELETE FROM \"PREVLAYOUT\" WHERE \"mimic\" = ?1", error);
    if (!remove)
        return false;
    int code = 0;
    remove.bind(mimic);
    // Deleting no rows is a success: a mimic saved for the first time has none.
    if (remove.run(code) < 0) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// The rows that bring a moved parameter view back: where it stood, and its views' offsets there.
bool keepPrevious(sqlite3* db, const std::string& mimic, const ParmViewPlace& was, const ParmViewPlace& now,
                  std::string& error) {
    // The lookup is not tested here because ensurePrevLayoutTable has already failed the
    // transaction when the schema lacks the table.
    Statement insert(db, ri32::InsertSql(*ri32::FindTable(kPrevLayoutTable)), error);
    if (!insert)
        return false;
    // A row is keyed by the new place, since that is where a revert will find the parameter view,
    // and its value is the old one. Moved from 336,372 to 400,372, a parameter view gets the key
    // place 400,372 with view number 0 and value 336,372, then one row per view from number 1 with
    // the old offset. The binds follow the column order of the schema's insert.
    const auto row = [&](int viewNo, ViewOffset value) {
        insert.bind(mimic).bind(now.address).bind(now.typeName).bind(now.x).bind(now.y).bind(viewNo);
        insert.bind(value.x).bind(value.y);
        int code = 0;
        if (insert.run(code) < 0) {
            error = sqlite3_errmsg(db);
            return false;
        }
        return true;
    };
    if (!row(0, {was.x, was.y}))
        return false;
    for (std::size_t n = 0; n < was.views.size(); ++n)
        if (!row(static_cast<int>(n + 1), was.views[n]))
            return false;
    return true;
}

// The moves that PREVLAYOUT keeps for the mimic, one per parameter view.
bool previousMoves(sqlite3* db, const std::string& mimic, std::vector<Move>& moves, std::string& error) {
    // The sort is needed by the grouping below: it keeps the rows of one parameter view together
    // and puts view number 0, which starts a move, ahead of its offsets.
    const std::string sql =
        "SELECT \"address\", \"type_name\", \"pos_x\", \"pos_y\", \"view_no\", \"was_x\", \"was_y\" "
        "FROM \"PREVLAYOUT\" WHERE \"mimic\" = ?1 ORDER BY \"address\", \"type_name\", \"pos_x\", "
        "\"pos_y\", \"view_no\"";
    return forEachRowOf(db, sql, mimic, error, [&](sqlite3_stmt* row) {
        const auto text = [&](int i) {
            // The text is fetched before its byte count, so the count belongs to the converted
            // text; a NULL becomes an empty string.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
            return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, i)))
                         : std::string();
        };
        const auto word = [&](int i) { return static_cast<std::uint16_t>(sqlite3_column_int(row, i)); };
        const int viewNo = sqlite3_column_int(row, 4);
        const ViewOffset was{word(5), word(6)};
        if (viewNo == 0) {
            Move move;
            move.address = text(0);
            move.typeName = text(1);
            // The direction is turned round: the key holds the place the save wrote, which is
            // where the move back begins.
            move.from = {word(2), word(3)};
            move.to = was;
            move.label = "parameter view " + ri32db::PrintableFromCp1252(move.address + " " + move.typeName) +
                         " " + std::to_string(move.from.x) + "," + std::to_string(move.from.y);
            moves.push_back(std::move(move));
        } else if (!moves.empty()) {
            moves.back().offsets.emplace_back(viewNo, was);
        }
    });
}

// Opens the database for writing, starts the transaction and checks that the mimic's rows are still
// those the host read; then work(db, outcome) writes, and the new stamp is taken and committed.
template <class Work>
StoreOutcome writeLayout(const std::filesystem::path& database, const std::string& mimic, const Stamp& loaded,
                         const char* what, Work work) {
    StoreOutcome outcome;
    const std::string nothing = "; nothing was " + std::string(what);
    std::string error;
    // Declared before the transaction and so destroyed after it: the rollback still has an open
    // connection.
    ri32db::DbHandle db = openDatabase(database, SQLITE_OPEN_READWRITE, error);
    if (!db) {
        outcome.errors.push_back(error + nothing);
        return outcome;
    }
    const std::string where = ri32db::PrintableUtf8(database.string());
    Transaction transaction(db.get(), error);
    if (!transaction.open() || !ensurePrevLayoutTable(db.get(), error)) {
        outcome.errors.push_back(where + ": " + error + nothing);
        return outcome;
    }
    // Taken under the write lock, so what it finds stays true until the commit.
    const std::optional<Stamp> now = stampOf(db.get(), mimic, error);
    if (!now) {
        outcome.errors.push_back(where + ": " + error + nothing);
        return outcome;
    }
    if (*now != loaded) {
        outcome.refused = true;
        outcome.errors.push_back(mimicText(mimic) + " was changed in " + where +
                                 " since it was opened here (by another host or program)" + nothing +
                                 ": open it again to work on it as it is stored now");
        return outcome;
    }
    // When work returns false it must have put its reasons in outcome.errors; they get the closing
    // words here, and the destructor undoes what was written.
    if (!work(db.get(), outcome)) {
        for (std::string& e : outcome.errors)
            e += nothing;
        return outcome;
    }
    // Taken before the commit, while the lock is still held. After it, another writer's change
    // could slip into the stamp and the next save would overwrite that change unnoticed.
    const std::optional<Stamp> after = stampOf(db.get(), mimic, error);
    if (!after || !transaction.commit(error)) {
        outcome.errors.push_back(where + ": " + error + nothing);
        return outcome;
    }
    outcome.stamp = *after;
    return outcome;
}

} // namespace

std::optional<Stamp> LayoutStore::stamp(const std::string& mimic, std::string& error) const {
    ri32db::DbHandle db = openDatabase(m_database, SQLITE_OPEN_READONLY, error);
    if (!db)
        return std::nullopt;
    std::optional<Stamp> result = stampOf(db.get(), mimic, error);
    // Only this error needs the path added: the one from openDatabase already goes back as it
    // stands.
    if (!result)
        error = ri32db::PrintableUtf8(m_database.string()) + ": " + error;
    return result;
}

StoreOutcome LayoutStore::save(const Layout& before, const Layout& after, const Stamp& loaded) const {
    // The comparison pairs parameter views by index, which means nothing across different mimics
    // or counts.
    if (before.mimic != after.mimic || before.parmViews.size() != after.parmViews.size())
        return {{"the layout to save is not one of " + mimicText(before.mimic) + " as it was opened"}};
    return writeLayout(m_database, before.mimic, loaded, "saved", [&](sqlite3* db, StoreOutcome& outcome) {
        const std::vector<std::size_t> changed = changedParmViews(before, after);
        std::string error;
        // Leaving before the clear keeps the record of the last real save, so a save without
        // changes does not take away the way back. The stamp has still been checked by then.
        if (changed.empty())
            return true;
        // The whole record of the mimic goes, including parameter views this save does not move,
        // so a revert reaches back one save and no further.
        if (!clearPrevLayout(db, before.mimic, error)) {
            outcome.errors.push_back("PREVLAYOUT: " + error);
            return false;
        }
        std::vector<Move> moves;
        for (const std::size_t i : changed) {
            const ParmViewPlace& was = before.parmViews[i];
            const ParmViewPlace& now = after.parmViews[i];
            if (!keepPrevious(db, before.mimic, was, now, error)) {
                outcome.errors.push_back("PREVLAYOUT: " + error);
                return false;
            }
            Move move{
                was.address,    was.typeName, {was.x, was.y},
                {now.x, now.y}, {},           "parameter view " + ri32db::PrintableFromCp1252(was.text())};
            // Views are numbered from 1, so a difference at index 2 becomes view 3. A view beyond
            // the end of the old list has nothing to compare with and is always written.
            for (std::size_t n = 0; n < now.views.size(); ++n)
                if (n >= was.views.size() || now.views[n] != was.views[n])
                    move.offsets.emplace_back(static_cast<int>(n + 1), now.views[n]);
            moves.push_back(std::move(move));
        }
        if (!MoveWriter(db, before.mimic).write(moves, outcome.errors))
            return false;
        outcome.parmViews = static_cast<int>(moves.size());
        return true;
    });
}

StoreOutcome LayoutStore::revert(const std::string& mimic, const Stamp& loaded) const {
    return writeLayout(m_database, mimic, loaded, "reverted", [&](sqlite3* db, StoreOutcome& outcome) {
        std::vector<Move> moves;
        std::string error;
        if (!previousMoves(db, mimic, moves, error)) {
            outcome.errors.push_back("PREVLAYOUT: " + error);
            return false;
        }
        if (moves.empty()) {
            outcome.errors.push_back(mimicText(mimic) + " has no saved layout to go back from");
            return false;
        }
        // The stamp was just found equal to the one the host holds, so the recorded places are
        // looked up in rows nobody has changed since. Swapped places come back through the same
        // parking as in a save.
        if (!MoveWriter(db, mimic).write(moves, outcome.errors))
            return false;
        // The record is used up: a second revert finds no moves and reports that there is no saved
        // layout to go back from.
        if (!clearPrevLayout(db, mimic, error)) {
            outcome.errors.push_back("PREVLAYOUT: " + error);
            return false;
        }
        outcome.parmViews = static_cast<int>(moves.size());
        return true;
    });
}

// Answers false for any failure as well, such as a database that cannot be opened or one where no
// save has yet created PREVLAYOUT, because the statement then cannot be prepared. The reason is
// dropped. The stamp is not looked at, so a revert can still be refused after a true.
bool LayoutStore::canRevert(const std::string& mimic) const {
    std::string error;
    ri32db::DbHandle db = openDatabase(m_database, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    Statement select(db.get(), "SELECT 1 FROM \"PREVLAYOUT\" WHERE \"mimic\" = ?1 LIMIT 1", error);
    if (!select)
        return false;
    select.bind(mimic);
    return sqlite3_step(select.get()) == SQLITE_ROW;
}

} // namespace layouts
