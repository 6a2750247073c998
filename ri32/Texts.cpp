#include <ri32/Database.h>
#include <ri32/Schema.h>
#include <ri32/Texts.h>

#include "Connection.h"

namespace {

constexpr std::string_view kTextsTable = "TEXTS";
enum TextsColumn { kModule, kId, kText };

} // namespace

int QOGetStringTxt(const CString& csModule, short nId, CString& csText) {
    csText.Empty();
    const ri32::Table* table = ri32::FindTable(kTextsTable);
    ri32::ConnectionUse connection;
    if (short rc = connection.open(); rc != RI32_OK) {
        return -rc;
    }
    if (short rc = connection.findTable(table->name); rc != RI32_OK) {
        return -rc;
    }
    ri32::StatementUse select = connection.statement(ri32::SelectByKeySql(*table));
    if (!select ||
        sqlite3_bind_text(select.get(), 1 + kModule, csModule, csModule.GetLength(), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        sqlite3_bind_int(select.get(), 1 + kId, nId) != SQLITE_OK) {
        return -RI32_ERR_UNREADABLE;
    }
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_DONE) {
        return 0;
    }
    if (step != SQLITE_ROW) {
        return -RI32_ERR_UNREADABLE;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), kText));
    const int length = sqlite3_column_bytes(select.get(), kText);
    csText = text != nullptr ? CString(text, length) : CString();
    return 1;
}
