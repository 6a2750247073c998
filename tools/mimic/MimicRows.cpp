/*
 * Turns the cells of one table row into the mimic structures and notes what is wrong with them,
 * column by column. A problem does not stop the reading: the value is still filled in and the next
 * columns are read, so one pass gathers the problems of the whole row. Callers must therefore look
 * at fields.problems() before they use a result. Rules that need several rows are not checked
 * here, except for the view numbers, which ViewNumbering follows from one row to the next.
 */
#include "MimicRows.h"

#include "Fields.h"

#include <DerOde.h>

#include <cstring>

namespace mimic {
namespace {

constexpr char kPictureNameHint[] =
    ": give the name of a bitmap file in the picture directory (QOApplPicDir)";

// Clears the whole field and copies at most N - 1 bytes, so the text always ends in a zero and
// longer text is cut: "pump" in a field of 4 becomes "pum".
template <std::size_t N> void copyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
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

    // The kind decides which columns may be filled. readView has stored it in obj before it calls
    // this function.
    const bool symbolView = obj.byKind == 0;
    const bool textView = obj.byKind == 1;
    const bool pictureView = obj.byKind == 3;
    // Tested against the problems of the whole row, not just of this column: symbols that could
    // not be parsed are not reported a second time as missing, and a row with any earlier problem
    // is not given this one on top.
    if (symbolView && symbols.empty() && fields.problems().empty())
        fields.problem("symbols", "a symbol view needs at least one symbol");
    if (!symbolView && !symbols.empty())
        fields.problem("symbols", "only symbol views (kind 0) have symbols");
    // A colour counts as given by its text, not its value, since the value 0 is also the colour
    // black. A font size of 0 counts as not given.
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
    // The text fields are copied for text views alone; for other kinds they stay as InitDerOde
    // left them, even when the row wrongly filled them and a problem was noted.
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

} // namespace

// A bad address or an empty type name is noted and the key is returned all the same, so the caller
// can go on with the other columns.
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

// Works on the raw cells of const fields, so building a label adds no problems and also shows
// values that readKey rejected.
std::string rawKey(const RowFields& fields) {
    return fields.raw("address") + " " + fields.raw("type_name") + " " + fields.raw("mimic") + " " +
           fields.raw("pos_x") + "," + fields.raw("pos_y");
}

void readMimicRow(RowFields& fields, Mimic& mimic) {
    // The count is compared, rather than testing for no problems, because the caller may have read
    // columns of this row before; readMimics reads the name first.
    const std::size_t before = fields.problems().size();
    mimic.width = static_cast<std::uint16_t>(fields.number("width", 0, kMaxMimicSide));
    mimic.height = static_cast<std::uint16_t>(fields.number("height", 0, kMaxMimicSide));
    // A size that is not read leaves nothing to compare.
    if (fields.problems().size() == before) {
        // Exactly one side is 0: the problem goes to that side, so 640 x 0 is reported at height
        // and 0 x 480 at width. Both 0 passes this test and goes on to checkMimicSize.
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
    // As with the size, the problem is put at the empty column, the one that has to be filled in.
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
    // Reference number and mimic name make a link only together; 0 with an empty name means no
    // link. Each half without the other is reported at the column that lacks its value.
    if (settings.linkRef == 0 && !settings.linkMimic.empty())
        fields.problem("link_ref", "a link to " + settings.linkMimic + " needs a reference number 1..65535");
    if (settings.linkRef != 0 && settings.linkMimic.empty())
        fields.problem("link_mimic", "link " + std::to_string(settings.linkRef) + " names no mimic");
    settings.frame = fields.number("frame", 0, 1) == 1;
    if (std::string error = parseFlagNames(fields.text("flags"), settings.flags); !error.empty())
        fields.problem("flags", error);
    return settings;
}

StoredView readView(RowFields& fields, int row, const ParmViewKey& key) {
    StoredView view;
    view.row = row;
    DERODEECT& obj = view.obj;
    // Must come before the fields are set: it gives a starting value to those that the row does
    // not fill, such as the texts of a symbol view.
    InitDerOde(obj);
    // Type name and mimic are taken from the key the caller has read, so the view carries the same
    // ones as its parameter view; text too long for the field is cut.
    copyText(obj.szName, key.typeName);
    copyText(obj.szMimic, key.mimic);
    obj.byViewNo = static_cast<BYTE>(fields.number("view_no", 1, 255));
    obj.byParId1 = static_cast<BYTE>(fields.number("par1", 0, 255));
    obj.byParId2 = static_cast<BYTE>(fields.number("par2", 0, 255));
    obj.byParId3 = static_cast<BYTE>(fields.number("par3", 0, 255));
    obj.byParId4 = static_cast<BYTE>(fields.number("par4", 0, 255));
    obj.byParType = static_cast<BYTE>(fields.number("type", 0, 255));
    // A fourth byte of 0 goes with any type. With par4 = 2, type 247 is reported and type 248 is
    // accepted.
    if (obj.byParId4 != 0 && (obj.byParType < 248 || obj.byParType > 253))
        fields.problem("par4", "a view with a fourth parameter byte needs a type 248..253");
    obj.nPosX = static_cast<WORD>(fields.number("offset_x", 0, 0xFFFF));
    obj.nPosY = static_cast<WORD>(fields.number("offset_y", 0, 0xFFFF));
    if (obj.byViewNo == 1 && (obj.nPosX != 0 || obj.nPosY != 0))
        fields.problem("offset_x", "view 1 sits at its parameter view's origin: its offsets must be 0,0");
    // Read with the full byte range, so that 2 and the numbers from 4 up get the messages below,
    // which tell more than a range error would.
    const int kind = fields.number("kind", 0, 255);
    if (kind == 2)
        fields.problem("kind", "2 is the title view that every parameter view has; give titles in PARMVIEW");
    else if (kind > 3)
        fields.problem("kind", std::to_string(kind) + " is not a view kind (0 symbol, 1 text, 3 picture)");
    obj.byKind = static_cast<BYTE>(kind);
    readKindArea(fields, obj);
    return view;
}

// Keeps the last number seen for the current parameter view. For views 1, 4, 6 the call with 4
// expects 2 and tells that views 2 to 3 are missing; the call with 6 stays silent because the gap
// was told. For 1, 3 the message names view 2 alone.
std::string ViewNumbering::next(const ParmViewKey& key, int viewNo) {
    // A new key starts again at 0, so its first view must be number 1. Views of one parameter view
    // must come one after another, or the count would restart in between.
    if (!m_key || *m_key != key) {
        m_key = key;
        m_last = 0;
        m_told = false;
    }
    const int expected = m_last + 1;
    // Set even after a gap, so counting goes on from the number that is really there.
    m_last = viewNo;
    if (viewNo == expected || m_told)
        return "";
    m_told = true;
    return "view_no: the views of a parameter view are numbered 1, 2, 3, ... without gaps; " +
           (expected + 1 == viewNo
                ? "view " + std::to_string(expected) + " is missing"
                : "views " + std::to_string(expected) + " to " + std::to_string(viewNo - 1) + " are missing");
}

// Runs the same readers as the hosts and drops the values they return; only the problems left in
// fields matter. The row number 0 goes into those dropped values and appears in no message.
std::vector<std::string> checkHostRow(const ri32::Table& table, RowFields& fields) {
    if (table.name == "MIMIC") {
        Mimic mimic;
        readMimicRow(fields, mimic);
    } else if (table.name == "PARMVIEW") {
        readKey(fields);
        readSettings(fields, 0);
    } else if (table.name == static_cast<const char*>(g_dbDerOde)) {
        // The key is an argument, so it is read before the body of readView runs and its problems
        // come first in the list.
        readView(fields, 0, readKey(fields));
    }
    return fields.problems();
}

} // namespace mimic
