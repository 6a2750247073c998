// Little-endian field reads from bytes whose bounds the caller has already checked.
#pragma once

#include <cstdint>

namespace codecs {

inline std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t readLe32Signed(const std::uint8_t* p) {
    return static_cast<std::int32_t>(readLe32(p));
}

} // namespace codecs
