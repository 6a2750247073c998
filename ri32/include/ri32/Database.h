// Record reads from the plant database: one SQLite file whose path is the setting
//   RI32_DATABASE (environment variable), or, when it is unset or empty, the file "ri32.sqlite" in
//   the Windows directory (GetWindowsDirectory).
// The file is opened read-only on first use and kept open; a change of the setting, or a file that
// was replaced or removed, is noticed on the next call. The unfinished transaction of a writer that
// was stopped is rolled back when this process may write the file (see RI32_ERR_UNFINISHED_WRITE).
#pragma once

#include <ri32/Export.h>

// DbGet(pszTable, nKeyNo, pKey, nKeyLen, pRecord, nRecLen, nMode, nReserved1, nReserved2)
//
// Reads the record of table pszTable whose key nKeyNo equals the key in pKey and copies it into
// pRecord. nMode must be RI32_READ_EQUAL (5); nReserved1 and nReserved2 are not used (callers pass 0).
// Only the first key-length bytes of pKey are read, only the first record-length bytes of pRecord
// are written (the rest stays as it was), and pKey may be the same buffer as pRecord: the key is
// taken before the record is written. On any result but RI32_OK the record buffer is untouched.
//
// Tables, with their keys and records (text fields NUL-terminated and zero-filled; a text field's
// room includes its NUL, so a field of n bytes holds at most n - 1 characters; every byte not named
// here is 0; 16-bit values are little-endian):
//
//   "KIVDES"  parameter descriptions, key number 1, key 22 bytes, record 186 bytes
//     key     0  char[14]  controller type name (NUL-padded; a name filling all 14 bytes is read
//                          as 14 characters and matches nothing, names having at most 13)
//             14 WORD[4]   the four parameter bytes, each as an unsigned 16-bit value
//     record  0  22 bytes  the key, as above
//             38 char[32]  description
//             70 char[32]  alternative description (short form; may be empty)
//
//   "NETCNF"  network configuration, key number 0, key 8 bytes, record 58 bytes
//     key     0  char[8]   controller address text "ddd:ddd" (NUL-terminated, or all 8 bytes)
//     record  0  char[8]   the address text
//             39 char[14]  controller type name
//
// Table names are compared exactly (case-sensitive); any other name, including the texts table that
// QOGetStringTxt reads, gives RI32_ERR_UNKNOWN_TABLE.
RI32_API short DbGet(const char* pszTable, int nKeyNo, void* pKey, int nKeyLen, void* pRecord, int nRecLen,
                     int nMode, int nReserved1, int nReserved2);

// The only read mode: the record whose key equals the key buffer.
inline constexpr int RI32_READ_EQUAL = 5;

// Results of DbGet. The arguments are checked in this order before the database is touched:
// table name, mode, key number, buffers, key length, record length.
inline constexpr short RI32_OK = 0;                   // record found and copied
inline constexpr short RI32_ERR_NO_DATABASE = 1;      // the database file is missing or cannot be opened
inline constexpr short RI32_ERR_UNREADABLE = 2;       // not a database, damaged, locked, or its tables
                                                      // lack the expected columns
inline constexpr short RI32_ERR_NO_TABLE = 3;         // a known table that this database does not hold
inline constexpr short RI32_ERR_UNKNOWN_TABLE = 4;    // not one of the table names above (or null)
inline constexpr short RI32_ERR_NOT_FOUND = 5;        // no record with that key
inline constexpr short RI32_ERR_RECORD_TOO_SMALL = 6; // nRecLen below the table's record length
inline constexpr short RI32_ERR_KEY_TOO_SHORT = 7;    // nKeyLen below the table's key length
inline constexpr short RI32_ERR_KEY_NUMBER = 8;       // nKeyNo is not the key number of the table
inline constexpr short RI32_ERR_MODE = 9;             // nMode is not RI32_READ_EQUAL
inline constexpr short RI32_ERR_ARGUMENT = 10;        // pKey or pRecord is null
// The file holds the unfinished transaction of a writer that was stopped (killed, or its machine lost
// power), and this process may not write the file or its directory to roll it back. The first call
// of a process that may write them (or `ri32db create` on the file, run by a user who may) rolls it
// back; the rows are then those from before that transaction. A process that may write rolls it back
// itself and never sees this result.
inline constexpr short RI32_ERR_UNFINISHED_WRITE = 11;

// The layouts above as numbers, for code that builds keys or reads records.
namespace ri32::kivdes {
inline constexpr int kKeyNumber = 1;
inline constexpr int kKeyLength = 22;
inline constexpr int kRecordLength = 186;
inline constexpr int kTypeNameOffset = 0;
inline constexpr int kTypeNameSize = 14;
inline constexpr int kParamOffset = 14; // four 16-bit values
inline constexpr int kParamCount = 4;
inline constexpr int kDescriptionOffset = 38;
inline constexpr int kDescriptionSize = 32;
inline constexpr int kAltDescriptionOffset = 70;
inline constexpr int kAltDescriptionSize = 32;
} // namespace ri32::kivdes

namespace ri32::netcnf {
inline constexpr int kKeyNumber = 0;
inline constexpr int kKeyLength = 8;
inline constexpr int kRecordLength = 58;
inline constexpr int kAddressOffset = 0;
inline constexpr int kAddressSize = 8;
inline constexpr int kTypeNameOffset = 39;
inline constexpr int kTypeNameSize = 14;
} // namespace ri32::netcnf
