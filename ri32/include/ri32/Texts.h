// Texts by module name and id, from the texts table "TEXTS" of the plant database (see Database.h
// for where the database file is).
#pragma once

#include <platform/CString.h>
#include <ri32/Export.h>

// Sets csText to the text registered for csModule and nId (names compared exactly, case-sensitive)
// and returns 1. When there is none, csText is left empty and the result says why:
//   0   the database holds no text for that module and id;
//   < 0 the database could not be read: minus the DbGet code (-RI32_ERR_NO_DATABASE,
//       -RI32_ERR_UNREADABLE, -RI32_ERR_UNFINISHED_WRITE, or -RI32_ERR_NO_TABLE when the database
//       has no texts table).
RI32_API int QOGetStringTxt(const CString& csModule, short nId, CString& csText);
