// Text fields of the host's records (APPLKEY, DERODEECT). The host need not leave a NUL inside a
// field, so every field is read within its size only and written with a NUL inside it.
#pragma once

#include <platform/CString.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

// The text of a field: up to its first NUL or its end.
template <std::size_t N> CString FieldText(const char (&field)[N]) {
    return CString(field, static_cast<int>(strnlen(field, N)));
}

// Exact, case-sensitive comparison of a text with a field, without building a string.
template <std::size_t N> bool FieldEquals(const CString& csText, const char (&field)[N]) {
    const std::size_t nLength = strnlen(field, N);
    return static_cast<std::size_t>(csText.GetLength()) == nLength &&
           std::memcmp(static_cast<const char*>(csText), field, nLength) == 0;
}

// The field becomes the text, cut to N - 1 characters, followed by NULs up to its end.
template <std::size_t N> void SetField(char (&field)[N], const CString& csText) {
    static_assert(N > 0);
    std::memset(field, 0, N);
    const std::size_t nLength = std::min<std::size_t>(static_cast<std::size_t>(csText.GetLength()), N - 1);
    std::memcpy(field, static_cast<const char*>(csText), nLength);
}

// A field of a key or identifier the library hands back (address, type name, mimic name): the text
// as FieldText read it from the host's record, so the record names the same controller or parameter
// view again. A text that filled its field, read without a terminator, fills it again; shorter texts
// are written as SetField writes them.
template <std::size_t N> void SetIdentityField(char (&field)[N], const CString& csText) {
    std::memset(field, 0, N);
    const std::size_t nLength = std::min<std::size_t>(static_cast<std::size_t>(csText.GetLength()), N);
    std::memcpy(field, static_cast<const char*>(csText), nLength);
}
