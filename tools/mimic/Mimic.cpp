#include "Mimic.h"

#include <algorithm>
#include <cstring>

namespace mimic {
namespace {

template <std::size_t N> void copyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

APPLKEY ParmViewKey::toApplKey() const {
    APPLKEY key{};
    copyText(key.szSysAdr, address);
    copyText(key.szName, typeName);
    copyText(key.szMimic, mimic);
    key.nPosX = x;
    key.nPosY = y;
    return key;
}

std::string ParmViewKey::text() const {
    return address + " " + typeName + " " + mimic + " " + std::to_string(x) + "," + std::to_string(y);
}

} // namespace mimic
