#include "MimicTables.h"

#include "CodePage.h"
#include "Fields.h"
#include "SqliteHandle.h"
#include "TableAccess.h"

#include <ri32/Schema.h>

#include <cstring>
#include <map>
#include <set>

namespace mimic {
namespace {

constexpr char kMimicTable[] = "MIMIC";
constexpr char kParmViewTable[] = "PARMVIEW";
constexpr char kParameterDescriptionMarker[] = "-*?Use Parameter Description?*-";
constexpr char kPictureNameHint[] =
    ": give the name of a bitmap file in the picture directory (QOApplPicDir)";

template <std::size_t N> void copyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The cells of the current row of a SelectAllSql statement, by column name, with their checks. A
// cell of the wrong type or beyond its column's limits adds "column: reason" to the problems.
class RowFields {
public:
    // The types are taken first: once a cell was read as text, SQLite no longer tells its type.
    RowFields(sqlite3_stmt* row, const ri32::Table& table) : m_row(row), m_table(table) {
        for (int i = 0; i < sqlite3_column_count(row); ++i)
            m_types.push_back(sqlite3_column_type(row, i));
    }

    std::string text(std::string_view column) {
        const int i = index(column);
        if (i < 0)
            return "";
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_row, i));
        std::string value = bytes
                                ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_row, i)))
                                : std::string();
        const int maxLength = m_table.columns[static_cast<std::size_t>(i)].maxLength;
        if (type(i) != SQLITE_TEXT)
            problem(column, "not a text");
        else if (value.find('\0') != std::string::npos)
            problem(column, inQuotes(value) + " holds a NUL byte");
        else if (maxLength > 0 && value.size() > static_cast<std::size_t>(maxLength))
            problem(column, "text of " + std::to_string(value.size()) + " characters is longer than the " +
                                std::to_string(maxLength) + " its field holds");
        return value;
    }

    int number(std::string_view column, int low, int high) {
        const int i = index(column);
        if (i < 0)
            return low;
        if (type(i) != SQLITE_INTEGER) {
            problem(column, inQuotes(raw(column)) + " is not a whole number");
            return low;
        }
        const sqlite3_int64 value = sqlite3_column_int64(m_row, i);
        if (value < low || value > high) {
            problem(column, std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                                std::to_string(high));
            return low;
        }
        return static_cast<int>(value);
    }

    // The cell as SQLite writes it as text, for messages; empty for a missing column.
    std::string raw(std::string_view column) const {
        const int i = index(column);
        const auto* bytes = i >= 0 ? reinterpret_cast<const char*>(sqlite3_column_text(m_row, i)) : nullptr;
        return bytes ? std::string(bytes) : std::string();
    }

    void problem(std::string_view column, const std::string& reason) {
        m_problems.push_back(std::string(column) + ": " + reason);
    }
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    int type(int i) const {
        return i < static_cast<int>(m_types.size()) ? m_types[static_cast<std::size_t>(i)] : 0;
    }

    int index(std::string_view column) const {
        for (std::size_t i = 0; i < m_table.columns.size(); ++i)
            if (m_table.columns[i].name == column)
                return static_cast<int>(i);
        return -1;
    }

    sqlite3_stmt* m_row;
    const ri32::Table& m_table;
    std::vector<int> m_types;
    std::vector<std::string> m_problems;
};

// Runs fn(rowNumber, fields) for every row of the table in key order; false with the reason in
// errors when the table cannot be read.
template <class Fn>
bool forEachRow(const std::filesystem::path& database, const ri32::Table& table,
                std::vector<std::string>& errors, Fn fn) {
    std::string error;
    ri32db::DbHandle db = ri32db::OpenWithTable(database.string(), table, SQLITE_OPEN_READONLY, error);
    ri32db::StatementHandle select =
        db ? ri32db::Prepare(db.get(), ri32::SelectAllSql(table), error) : nullptr;
    if (!select) {
        errors.push_back(error);
        return false;
    }
    int step = SQLITE_OK;
    for (int row = 1; (step = sqlite3_step(select.get())) == SQLITE_ROW; ++row) {
        RowFields fields(select.get(), table);
        fn(row, fields);
    }
    if (step != SQLITE_DONE) {
        errors.push_back(database.string() + ": " + sqlite3_errmsg(db.get()));
        return false;
    }
    return true;
}

std::string rowLabel(std::string_view table, int row, const std::string& key) {
    return std::string(table) + " row " + std::to_string(row) + " (" + ri32db::PrintableFromCp1252(key) + ")";
}

void reportProblems(std::vector<std::string>& errors, const std::string& label, const RowFields& fields) {
    for (const std::string& problem : fields.problems())
        errors.push_back(label + ": " + problem);
}

// The key columns of a parameter-view or view row; problems land in fields.
ParmViewKey readKey(RowFields& fields) {
    ParmViewKey key;
    key.address = fields.text("address");
    if (std::string error = checkAddress(key.address); !error.empty())
        fields.problem("address", error);
    key.typeName = fields.text("type_name");
    if (key.typeName.empty())
        fields.problem("type_name", "no controller type name");
    key.mimic = fields.text("mimic");
    key.x = static_cast<std::uint16_t>(fields.number("pos_x", 0, 0xFFFF));
    key.y = static_cast<std::uint16_t>(fields.number("pos_y", 0, 0xFFFF));
    return key;
}

std::string rawKey(const RowFields& fields) {
    return fields.raw("address") + " " + fields.raw("type_name") + " " + fields.raw("mimic") + " " +
           fields.raw("pos_x") + "," + fields.raw("pos_y");
}

void readMimicRow(RowFields& fields, Mimic& mimic) {
    const std::size_t before = fields.problems().size();
    mimic.width = static_cast<std::uint16_t>(fields.number("width", 0, kMaxMimicSide));
    mimic.height = static_cast<std::uint16_t>(fields.number("height", 0, kMaxMimicSide));
    // A size that is not read leaves nothing to compare.
    if (fields.problems().size() == before) {
        if ((mimic.width == 0) != (mimic.height == 0))
            fields.problem(mimic.width == 0 ? "width" : "height",
                           "give width and height both, or both 0 for the size the parameter views need");
        else if (std::string error = checkMimicSize(mimic.width, mimic.height); !error.empty())
            fields.problem("width", error);
    }
    mimic.background = fields.text("background");
    if (!mimic.background.empty())
        if (std::string error = checkPlainFileName(mimic.background); !error.empty())
            fields.problem("background", error + kPictureNameHint);
    mimic.boolOn = fields.text("bool_on");
    mimic.boolOff = fields.text("bool_off");
    if (mimic.boolOn.empty() != mimic.boolOff.empty())
        fields.problem(mimic.boolOn.empty() ? "bool_on" : "bool_off",
                       "the boolean texts go in pairs: give both or neither");
}

ParmViewSettings readSettings(RowFields& fields, int row) {
    ParmViewSettings settings;
    settings.row = row;
    settings.title = fields.text("title");
    settings.linkRef = static_cast<std::uint16_t>(fields.number("link_ref", 0, 0xFFFF));
    settings.linkMimic = fields.text("link_mimic");
    if (settings.linkRef == 0 && !settings.linkMimic.empty())
        fields.problem("link_ref", "a link to " + settings.linkMimic + " needs a reference number 1..65535");
    if (settings.linkRef != 0 && settings.linkMimic.empty())
        fields.problem("link_mimic", "link " + std::to_string(settings.linkRef) + " names no mimic");
    settings.frame = fields.number("frame", 0, 1) == 1;
    if (std::string error = parseFlagNames(fields.text("flags"), settings.flags); !error.empty())
        fields.problem("flags", error);
    return settings;
}

// The kind area of a view row; fields of other kinds must stay empty.
void readKindArea(RowFields& fields, DERODEECT& obj) {
    std::vector<SymbolRange> symbols;
    if (std::string error = parseSymbols(fields.text("symbols"), symbols); !error.empty())
        fields.problem("symbols", error);
    const std::string lead = fields.text("lead");
    const std::string trail = fields.text("trail");
    const std::string font = fields.text("font");
    const int fontSize = fields.number("font_size", 0, 1000);
    COLORREF colour = 0;
    const std::string colourText = fields.text("colour");
    if (std::string error = parseColour(colourText, colour); !error.empty())
        fields.problem("colour", error);
    const std::string picture = fields.text("picture");

    const bool symbolView = obj.byKind == 0;
    const bool textView = obj.byKind == 1;
    const bool pictureView = obj.byKind == 3;
    if (symbolView && symbols.empty() && fields.problems().empty())
        fields.problem("symbols", "a symbol view needs at least one symbol");
    if (!symbolView && !symbols.empty())
        fields.problem("symbols", "only symbol views (kind 0) have symbols");
    const std::pair<const char*, bool> textFields[] = {{"lead", !lead.empty()},
                                                       {"trail", !trail.empty()},
                                                       {"font", !font.empty()},
                                                       {"font_size", fontSize != 0},
                                                       {"colour", !colourText.empty()}};
    for (const auto& [column, set] : textFields)
        if (!textView && set)
            fields.problem(column, "only text views (kind 1) have a " + std::string(column));
    if (pictureView)
        if (std::string error = checkPlainFileName(picture); !error.empty())
            fields.problem("picture", error + kPictureNameHint);
    if (!pictureView && !picture.empty())
        fields.problem("picture", "only picture views (kind 3) have a picture");

    for (std::size_t i = 0; i < symbols.size(); ++i) {
        copyText(obj.aSymbols[i].szSymbol, symbols[i].name);
        obj.aSymbols[i].fFrom = symbols[i].from;
        obj.aSymbols[i].fTo = symbols[i].to;
    }
    if (textView) {
        copyText(obj.szLeadText, lead);
        copyText(obj.szTrailText, trail);
        copyText(obj.szFontName, font);
        obj.nFontSize = fontSize;
        obj.crText = colour;
    }
    if (pictureView)
        copyText(obj.szPicture, picture);
}

StoredView readView(RowFields& fields, int row, const ParmViewKey& key) {
    StoredView view;
    view.row = row;
    DERODEECT& obj = view.obj;
    InitDerOde(obj);
    copyText(obj.szName, key.typeName);
    copyText(obj.szMimic, key.mimic);
    obj.byViewNo = static_cast<BYTE>(fields.number("view_no", 1, 255));
    obj.byParId1 = static_cast<BYTE>(fields.number("par1", 0, 255));
    obj.byParId2 = static_cast<BYTE>(fields.number("par2", 0, 255));
    obj.byParId3 = static_cast<BYTE>(fields.number("par3", 0, 255));
    obj.byParId4 = static_cast<BYTE>(fields.number("par4", 0, 255));
    obj.byParType = static_cast<BYTE>(fields.number("type", 0, 255));
    if (obj.byParId4 != 0 && (obj.byParType < 248 || obj.byParType > 253))
        fields.problem("par4", "a view with a fourth parameter byte needs a type 248..253");
    obj.nPosX = static_cast<WORD>(fields.number("offset_x", 0, 0xFFFF));
    obj.nPosY = static_cast<WORD>(fields.number("offset_y", 0, 0xFFFF));
    if (obj.byViewNo == 1 && (obj.nPosX != 0 || obj.nPosY != 0))
        fields.problem("offset_x", "view 1 sits at its parameter view's origin: its offsets must be 0,0");
    const int kind = fields.number("kind", 0, 255);
    if (kind == 2)
        fields.problem("kind", "2 is the title view that every parameter view has; give titles in PARMVIEW");
    else if (kind > 3)
        fields.problem("kind", std::to_string(kind) + " is not a view kind (0 symbol, 1 text, 3 picture)");
    obj.byKind = static_cast<BYTE>(kind);
    readKindArea(fields, obj);
    return view;
}

class MimicAssembly {
public:
    explicit MimicAssembly(std::string name) { m_mimic.name = std::move(name); }

    void readMimics(const std::filesystem::path& database, const ri32::Table& table) {
        bool found = false;
        std::vector<std::string> others;
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            const std::string name = fields.text("name");
            if (name != m_mimic.name) {
                others.push_back(name);
                return;
            }
            found = true;
            m_mimic.row = row;
            readMimicRow(fields, m_mimic);
            reportProblems(m_errors, rowLabel(table.name, row, name), fields);
        });
        if (!found && m_errors.empty()) {
            std::string list;
            for (const std::string& other : others)
                list += (list.empty() ? "" : ", ") + ri32db::PrintableFromCp1252(other);
            m_errors.push_back("no mimic " + inQuotes(m_mimic.name) + " in table " + std::string(table.name) +
                               " of " + ri32db::PrintableUtf8(database.string()) +
                               (list.empty() ? " (it has none)" : " (it has: " + list + ")"));
        }
    }

    void readSettingsRows(const std::filesystem::path& database, const ri32::Table& table) {
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            if (fields.raw("mimic") != m_mimic.name)
                return;
            const ParmViewKey key = readKey(fields);
            const ParmViewSettings settings = readSettings(fields, row);
            reportProblems(m_errors, rowLabel(table.name, row, rawKey(fields)), fields);
            m_parmViews[key].settings = settings;
        });
    }

    void readViewRows(const std::filesystem::path& database, const ri32::Table& table) {
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            if (fields.raw("mimic") != m_mimic.name)
                return;
            const ParmViewKey key = readKey(fields);
            StoredView view = readView(fields, row, key);
            const std::string label =
                rowLabel(table.name, row, rawKey(fields) + " view " + fields.raw("view_no"));
            reportProblems(m_errors, label, fields);
            if (!fields.problems().empty())
                return;
            ParmView& parmView = m_parmViews[key];
            std::vector<StoredView>& views = parmView.views;
            const std::size_t expected = views.empty() ? 1 : views.back().obj.byViewNo + 1u;
            // One gap is told once, at the view after it; the views behind it follow on from there.
            if (view.obj.byViewNo != expected && m_gaps.insert(key).second)
                m_errors.push_back(
                    label +
                    ": view_no: the views of a parameter view are numbered 1, 2, 3, ... without gaps; " +
                    (expected + 1 == view.obj.byViewNo
                         ? "view " + std::to_string(expected) + " is missing"
                         : "views " + std::to_string(expected) + " to " +
                               std::to_string(view.obj.byViewNo - 1) + " are missing"));
            views.push_back(view);
        });
    }

    TableRead finish() {
        TableRead result;
        result.errors = std::move(m_errors);
        if (!result.errors.empty())
            return result;
        for (auto& [key, parmView] : m_parmViews) {
            parmView.key = key;
            m_mimic.parmViews.push_back(std::move(parmView));
        }
        result.mimic = std::move(m_mimic);
        return result;
    }

    bool failed() const { return !m_errors.empty(); }

private:
    Mimic m_mimic;
    std::map<ParmViewKey, ParmView> m_parmViews; // key order
    std::set<ParmViewKey> m_gaps;                // parameter views whose numbering gap was told
    std::vector<std::string> m_errors;
};

} // namespace

namespace {

std::string unreadableDatabase(const std::filesystem::path& database) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(database, ec))
        return "";
    const bool exists = std::filesystem::exists(database, ec);
    return "cannot read the database " + ri32db::PrintableUtf8(database.string()) +
           (exists ? ": not a file" : ": no such file");
}

} // namespace

std::optional<std::string> firstMimicName(const std::filesystem::path& database, std::string& error) {
    error = unreadableDatabase(database);
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    if (!error.empty() || !mimics)
        return std::nullopt;
    std::optional<std::string> first;
    std::vector<std::string> errors;
    forEachRow(database, *mimics, errors, [&](int, RowFields& fields) {
        if (!first)
            first = fields.raw("name");
    });
    if (!errors.empty())
        error = errors.front();
    else if (!first)
        error = ri32db::PrintableUtf8(database.string()) + " has no mimic: table MIMIC is empty";
    return errors.empty() ? first : std::nullopt;
}

TableRead readMimic(const std::filesystem::path& database, const std::string& name) {
    if (std::string error = unreadableDatabase(database); !error.empty())
        return {std::nullopt, {error}};
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    const ri32::Table* settings = ri32::FindTable(kParmViewTable);
    const ri32::Table* views = ri32::FindTable(static_cast<const char*>(g_dbDerOde));
    if (!mimics || !settings || !views)
        return {std::nullopt,
                {"the database layout has no host tables (MIMIC, PARMVIEW, " +
                 std::string(static_cast<const char*>(g_dbDerOde)) + ")"}};
    MimicAssembly assembly(name);
    assembly.readMimics(database, *mimics);
    if (assembly.failed())
        return assembly.finish();
    assembly.readSettingsRows(database, *settings);
    assembly.readViewRows(database, *views);
    return assembly.finish();
}

} // namespace mimic
