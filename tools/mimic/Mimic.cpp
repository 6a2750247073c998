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

std::string checkMimicSize(long long width, long long height) {
    const auto size = [](long long w, long long h) { return std::to_string(w) + " x " + std::to_string(h); };
    if (width > kMaxMimicSide || height > kMaxMimicSide)
        return size(width, height) + " is more than the " + std::to_string(kMaxMimicSide) +
               " a side a mimic has";
    if (width * height > kMaxMimicPixels)
        return size(width, height) + " is " + std::to_string(width * height) + " pixels, more than the " +
               std::to_string(kMaxMimicPixels) + " (" + size(8192, 8192) + ") a mimic has";
    return "";
}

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
