// Settings files through GetPrivateProfileInt and GetPrivateProfileString. The input's first line is
// a section name and its second a key name to ask for; the whole input is the settings file. Every
// answer stays inside the caller's buffer and is terminated as documented, every listed section and
// key can be read back, and the number read agrees with the text read.
#include "support/Check.h"
#include "support/MemoryFile.h"

#include <platform/Profile.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longer than any answer a settings file of the longest input (4096 bytes, scripts/fuzz.sh) gives.
constexpr DWORD kLargeBuffer = 1 << 13;
constexpr int kListedChecks = 6;
constexpr int kListedSections = 4;
constexpr char kGuard = '\x5A';
constexpr const char* kDefault = "\x01"
                                 "missing";
constexpr const char* kOtherDefault = "\x02"
                                      "absent";

fuzz::MemoryFile& SettingsFile() {
    static fuzz::MemoryFile file;
    return file;
}

// GetPrivateProfileString into a buffer of exactly nSize bytes followed by guard bytes.
struct Answer {
    DWORD nResult;
    std::string text; // the first nResult characters
    std::vector<char> raw;
};

Answer Ask(const char* pszSection, const char* pszKey, const char* pszDefault, DWORD nSize) {
    std::vector<char> buffer(nSize + 8, kGuard);
    const DWORD nResult =
        GetPrivateProfileString(pszSection, pszKey, pszDefault, buffer.data(), nSize, SettingsFile().Path());
    for (DWORD i = nSize; i < buffer.size(); ++i)
        FUZZ_CHECK(buffer[i] == kGuard);
    if (nSize == 0) {
        FUZZ_CHECK(nResult == 0);
        return {0, {}, {}};
    }
    FUZZ_CHECK(nResult < nSize);
    if (pszSection && pszKey) {
        FUZZ_CHECK(buffer[nResult] == '\0');
        FUZZ_CHECK(std::strlen(buffer.data()) <= nResult);
    } else {
        // Names, each NUL-terminated, and one more NUL; cut short, two NULs end the buffer.
        FUZZ_CHECK(buffer[nResult] == '\0');
        FUZZ_CHECK(nResult == 0 || buffer[nResult - 1] == '\0' || nResult == nSize - 2);
    }
    buffer.resize(nSize);
    return {nResult, std::string(buffer.data(), nResult), buffer};
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find('\0', start);
        names.push_back(list.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

// The number GetPrivateProfileInt gives for a value: optional sign, decimal digits, wrapping.
UINT LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    UINT n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10u + static_cast<UINT>(text[i] - '0');
    return negative ? 0u - n : n;
}

// The text up to its first NUL, as a caller passes a name.
std::string UpToNul(std::string_view text) {
    return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
}

void CheckEntry(const std::string& section, const std::string& key, bool bListed) {
    const Answer full = Ask(section.c_str(), key.c_str(), kDefault, kLargeBuffer);
    const Answer other = Ask(section.c_str(), key.c_str(), kOtherDefault, kLargeBuffer);
    const bool bMissing = full.text == kDefault && other.text == kOtherDefault;
    FUZZ_CHECK(bMissing || full.text == other.text);
    if (bListed)
        FUZZ_CHECK(!bMissing);
    const UINT nNumber = GetPrivateProfileInt(section.c_str(), key.c_str(), -7, SettingsFile().Path());
    if (bMissing)
        FUZZ_CHECK(nNumber == static_cast<UINT>(-7));
    else if (full.nResult < kLargeBuffer - 1)
        FUZZ_CHECK(nNumber == LeadingNumber(full.text));
    // Short buffers give the first characters of the same text.
    for (DWORD nSize : {1u, 5u}) {
        const Answer part = Ask(section.c_str(), key.c_str(), kDefault, nSize);
        FUZZ_CHECK(part.text == full.text.substr(0, part.nResult));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SettingsFile().Write(data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = std::min(input.find('\n'), input.size());
    const std::string section = UpToNul(input.substr(0, firstEnd));
    const std::string_view rest = firstEnd < input.size() ? input.substr(firstEnd + 1) : std::string_view();
    const std::string key = UpToNul(rest.substr(0, std::min(rest.find('\n'), rest.size())));
    CheckEntry(section, key, false);

    const Answer sections = Ask(nullptr, nullptr, nullptr, kLargeBuffer);
    // A list cut short is the start of the whole list, ended by two NULs.
    for (DWORD nSize : {1u, 3u, 9u}) {
        const Answer part = Ask(nullptr, "ignored", nullptr, nSize);
        FUZZ_CHECK(part.text == sections.text.substr(0, part.nResult));
        if (part.nResult < sections.nResult && nSize >= 2)
            FUZZ_CHECK(part.nResult == nSize - 2 && part.raw[nSize - 1] == '\0');
    }
    // A few listed sections and entries are read back: each costs reads of the whole file.
    int nChecks = 0;
    int nSections = 0;
    for (const std::string& name : Names(sections.text)) {
        if (++nSections > kListedSections)
            return 0;
        const Answer keys = Ask(name.c_str(), nullptr, nullptr, kLargeBuffer);
        for (const std::string& k : Names(keys.text)) {
            if (++nChecks > kListedChecks)
                return 0;
            CheckEntry(name, k, true);
        }
    }
    return 0;
}
