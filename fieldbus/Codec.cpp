/*
 * Turns register or bit words into numbers and numbers back into words. Reading goes from a range
 * check through byte reordering to raw bits, which are then reinterpreted by format and scaled.
 * Storing goes the other way: unscale, round and clamp for whole-number formats, then write the
 * bytes in wire order. Both directions use the point's byte order table, so for 32-bit values they
 * undo each other only while its four entries are a permutation of 0 to 3.
 */
#include "Codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace fieldbus {
namespace {

// The point's registers (or bit) within data, or an empty span.
std::span<const std::uint16_t> wordsOf(const Point& point, const AreaData& data) {
    const std::size_t count = static_cast<std::size_t>(registersOf(point.format));
    // Must come before the subtraction: address 9 against start 10 gives -1, which wraps as a
    // size, and adding a count of 1 makes it 0, which would pass the length test below.
    if (point.address < data.start)
        return {};
    const std::size_t offset = point.address - data.start;
    if (offset + count > data.words.size())
        return {};
    return data.words.subspan(offset, count);
}

std::uint16_t ordered16(std::uint16_t word, const ByteOrder& order) {
    return order.byteAt[0] == 1 ? static_cast<std::uint16_t>((word << 8) | (word >> 8)) : word;
}

// The 32 bits of two registers: byte i on the wire has significance order.byteAt[i] (0 = A, highest).
std::uint32_t ordered32(std::span<const std::uint16_t> words, const ByteOrder& order) {
    const std::uint8_t wire[4] = {
        static_cast<std::uint8_t>(words[0] >> 8), static_cast<std::uint8_t>(words[0]),
        static_cast<std::uint8_t>(words[1] >> 8), static_cast<std::uint8_t>(words[1])};
    // With byteAt {2, 3, 0, 1} the words 0x1234 0x5678 become 0x56781234: the first wire byte,
    // 0x12, is shifted by 8 * (3 - 2) = 8. The mask with 3 keeps shifts within 0 to 24.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{wire[i]} << (8 * (3 - (order.byteAt[i] & 3)));
    return value;
}

void store32(std::uint32_t value, const ByteOrder& order, std::span<std::uint16_t> words) {
    std::uint8_t wire[4];
    for (int i = 0; i < 4; ++i)
        wire[i] = static_cast<std::uint8_t>(value >> (8 * (3 - (order.byteAt[i] & 3))));
    words[0] = static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
    words[1] = static_cast<std::uint16_t>(wire[2] << 8 | wire[3]);
}

template <class T> T nearest(double raw) {
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    // std::clamp lets a NaN through, and converting it to an integer is undefined, so it is stored
    // as 0. Numbers out of range stop at the limit: 40000 as Int16 gives 32767.
    if (std::isnan(raw))
        return 0;
    return static_cast<T>(std::clamp(std::round(raw), low, high));
}

} // namespace

std::optional<std::uint32_t> rawBits(const Point& point, const AreaData& data) {
    const std::span<const std::uint16_t> words = wordsOf(point, data);
    if (words.empty())
        return std::nullopt;
    // A bit area has one entry per bit, so bitNo plays no part there. In a register the bit is
    // picked from the word as received, without applying the byte order.
    if (point.format == Format::Bit)
        return isBitArea(point.area) ? (words[0] != 0 ? 1u : 0u) : (words[0] >> (point.bitNo & 15)) & 1u;
    if (registersOf(point.format) == 2)
        return ordered32(words, point.order);
    return ordered16(words[0], point.order);
}

std::optional<double> rawValue(const Point& point, const AreaData& data) {
    const std::optional<std::uint32_t> bits = rawBits(point, data);
    if (!bits)
        return std::nullopt;
    switch (point.format) {
    case Format::Int16:
        // rawBits leaves the upper 16 bits zero, so 0xFFFE has to pass through int16_t to come out
        // as -2 and not 65534.
        return static_cast<std::int16_t>(*bits);
    case Format::Int32:
        return static_cast<std::int32_t>(*bits);
    case Format::Float32:
        return std::bit_cast<float>(*bits);
    case Format::Uint16:
    case Format::Uint32:
    case Format::Bit:
        return *bits;
    }
    return std::nullopt;
}

double shownValue(const Point& point, double raw) {
    return raw * point.scale + point.bias;
}

void storeValue(const Point& point, double value, std::span<std::uint16_t> image) {
    const std::size_t count = static_cast<std::size_t>(registersOf(point.format));
    if (point.address + count > image.size())
        return;
    const std::span<std::uint16_t> words = image.subspan(point.address, count);
    // The inverse of shownValue: with scale 0.1 and bias 0, a shown 12.34 is about 123.4 raw, and
    // a whole-number format stores 123.
    const double raw = (value - point.bias) / point.scale;
    const bool set = std::abs(raw) >= 0.5;
    switch (point.format) {
    case Format::Bit:
        if (isBitArea(point.area)) {
            words[0] = set ? 1 : 0;
        } else {
            const auto mask = static_cast<std::uint16_t>(1u << (point.bitNo & 15));
            words[0] = static_cast<std::uint16_t>(set ? words[0] | mask : words[0] & ~mask);
        }
        return;
    case Format::Int16:
        words[0] = ordered16(static_cast<std::uint16_t>(nearest<std::int16_t>(raw)), point.order);
        return;
    case Format::Uint16:
        words[0] = ordered16(nearest<std::uint16_t>(raw), point.order);
        return;
    case Format::Int32:
        store32(static_cast<std::uint32_t>(nearest<std::int32_t>(raw)), point.order, words);
        return;
    case Format::Uint32:
        store32(nearest<std::uint32_t>(raw), point.order, words);
        return;
    case Format::Float32:
        store32(std::bit_cast<std::uint32_t>(static_cast<float>(raw)), point.order, words);
        return;
    }
}

} // namespace fieldbus
