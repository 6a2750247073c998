// Resource tables of the modules, and the platform's functions that find and load resources.

#include <platform/CString.h>
#include <platform/Module.h>
#include <platform/Resources.h>

#include "core/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using ResourceTables = std::map<HINSTANCE, std::vector<PLATFORM_RESOURCE>>;

// Never destroyed: modules may look up resources while the process ends.
ResourceTables& Tables() {
    static ResourceTables* tables = new ResourceTables;
    return *tables;
}

// A resource name or type: an integer atom, or a text compared without regard to ASCII case.
struct ResourceKey {
    std::optional<WORD> atom;
    std::string text;
};

// "#123" names the atom 123; other texts are names.
ResourceKey ParseKey(LPCSTR p) {
    if (IS_INTRESOURCE(p))
        return {static_cast<WORD>(reinterpret_cast<std::uintptr_t>(p)), {}};
    if (p[0] == '#' && p[1] != '\0') {
        unsigned long value = 0;
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9' && value <= 0xFFFF)
            value = value * 10 + static_cast<unsigned long>(*q++ - '0');
        if (*q == '\0' && value <= 0xFFFF)
            return {static_cast<WORD>(value), {}};
    }
    return {std::nullopt, p};
}

bool TypeMatches(const ResourceKey& key, LPCSTR entryType) {
    const ResourceKey entry = ParseKey(entryType);
    if (key.atom || entry.atom)
        return key.atom == entry.atom;
    return core::EqualNoCase(key.text, entry.text);
}

const std::vector<PLATFORM_RESOURCE>* TableOf(HMODULE hModule) {
    const auto it = Tables().find(hModule ? hModule : AfxGetInstanceHandle());
    return it == Tables().end() ? nullptr : &it->second;
}

const PLATFORM_RESOURCE* FindEntry(HMODULE hModule, const ResourceKey& type, UINT id) {
    const std::vector<PLATFORM_RESOURCE>* table = TableOf(hModule);
    if (!table)
        return nullptr;
    for (const PLATFORM_RESOURCE& entry : *table)
        if (entry.id == id && TypeMatches(type, entry.type))
            return &entry;
    return nullptr;
}

// The entry behind a handle, if the handle is one of the module's entries.
const PLATFORM_RESOURCE* EntryOf(HMODULE hModule, HRSRC hResInfo) {
    const std::vector<PLATFORM_RESOURCE>* table = TableOf(hModule);
    if (!table || !hResInfo)
        return nullptr;
    for (const PLATFORM_RESOURCE& entry : *table)
        if (reinterpret_cast<const void*>(&entry) == reinterpret_cast<const void*>(hResInfo))
            return &entry;
    return nullptr;
}

const PLATFORM_RESOURCE* FindString(HINSTANCE hInstance, UINT uID) {
    return FindEntry(hInstance, ParseKey(RT_STRING), uID);
}

} // namespace

BOOL PlatformAttachResources(HINSTANCE hModule, const PLATFORM_RESOURCE* table, int count) {
    if (!hModule || count < 0 || (!table && count > 0))
        return FALSE;
    Tables()[hModule] = std::vector<PLATFORM_RESOURCE>(table, table + count);
    return TRUE;
}

void PlatformDetachResources(HINSTANCE hModule) {
    Tables().erase(hModule);
}

HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    const ResourceKey name = ParseKey(lpName);
    if (!name.atom)
        return nullptr; // the tables hold numbered resources only
    const PLATFORM_RESOURCE* entry = FindEntry(hModule, ParseKey(lpType), *name.atom);
    return entry ? reinterpret_cast<HRSRC>(const_cast<PLATFORM_RESOURCE*>(entry)) : nullptr;
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const PLATFORM_RESOURCE* entry = EntryOf(hModule, hResInfo);
    return entry ? const_cast<void*>(entry->data) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const PLATFORM_RESOURCE* entry = EntryOf(hModule, hResInfo);
    return entry && entry->data ? entry->size : 0;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    const PLATFORM_RESOURCE* entry = FindString(hInstance, uID);
    if (!entry || !entry->data) {
        lpBuffer[0] = '\0';
        return 0;
    }
    const char* text = static_cast<const char*>(entry->data);
    const size_t length = strnlen(text, entry->size);
    const size_t copied = std::min(length, static_cast<size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text, copied);
    lpBuffer[copied] = '\0';
    return static_cast<int>(copied);
}

BOOL CString::LoadString(UINT nID) {
    const PLATFORM_RESOURCE* entry = nullptr;
    if (nID <= 0xFFFF)
        entry = FindString(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_STRING), nID);
    if (!entry || !entry->data) {
        Empty();
        return FALSE;
    }
    *this = CString(static_cast<const char*>(entry->data),
                    static_cast<int>(std::min<DWORD>(entry->size, 0x7FFFFFFF)));
    return !IsEmpty();
}
