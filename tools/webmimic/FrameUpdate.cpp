/*
 * Packs rectangles of a surface as PNGs into one binary update, and takes such an update apart
 * again. encodeUpdate writes the header, then for each rectangle its place and size and the PNG
 * from encodeRect, which gets its pixels through rectSource. decodeUpdate reads the same fields at
 * the same offsets, so a change of layout has to be made in both and in the header size constants.
 * Encoding gives nothing at all if one rectangle fails, and decoding does not look inside the
 * PNGs.
 */
#include "FrameUpdate.h"

#include <ctime>

namespace webmimic {
namespace {

void put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put(std::string& out, std::uint64_t value, int bytes) {
    // The lowest byte goes first: 258 in 4 bytes is written as 2, 1, 0, 0.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t get(std::string_view in, std::size_t offset, int bytes) {
    std::uint64_t value = 0;
    // Reads from the highest byte down. The cast matters where char is signed, as a byte of 0x80
    // or more would otherwise set all higher bits. The caller makes sure that the bytes exist.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[offset + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

std::optional<codecs::PngSource> rectSource(const Surface& surface, const PixelRect& rect) {
    // A rectangle that reaches past an edge is refused, not clipped, so callers clip first.
    if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > surface.width ||
        rect.y + rect.height > surface.height)
        return std::nullopt;
    codecs::PngSource source;
    source.width = rect.width;
    source.height = rect.height;
    source.stride = surface.stride;
    const std::size_t first =
        static_cast<std::size_t>(rect.y) * surface.stride + static_cast<std::size_t>(rect.x);
    // The span ends with the rectangle's last pixel, not with a full last row, which could run
    // past the surface's pixels. A 32 x 16 rectangle at stride 960 spans 960 * 15 + 32 = 14432
    // pixels.
    source.pixels = std::span<const std::uint32_t>(
        surface.pixels + first,
        surface.stride * static_cast<std::size_t>(rect.height - 1) + static_cast<std::size_t>(rect.width));
    return source;
}

std::optional<std::string> encodeRect(const Surface& surface, const PixelRect& rect,
                                      const codecs::PngEncoding& encoding) {
    std::optional<codecs::PngSource> source = rectSource(surface, rect);
    if (!source)
        return std::nullopt;
    source->encoding = encoding;
    auto png = codecs::encodePng(*source);
    if (!png)
        return std::nullopt;
    return std::string(png.value().begin(), png.value().end());
}

std::optional<std::string> encodeUpdate(const UpdateHeader& header, const Surface& surface,
                                        std::span<const PixelRect> rects,
                                        const codecs::PngEncoding& encoding) {
    // The count travels in 16 bits. No rectangles at all is allowed and gives a bare header of 20
    // bytes.
    if (rects.size() > 0xFFFF)
        return std::nullopt;
    std::string out;
    out.push_back('U');
    out.push_back(header.whole ? 1 : 0);
    put16(out, static_cast<unsigned>(rects.size()));
    put(out, header.sequence, 4);
    put(out, header.cycle, 4);
    put(out, header.pollEndMicros, 8);
    for (const PixelRect& rect : rects) {
        std::optional<std::string> png = encodeRect(surface, rect, encoding);
        // put16 would silently drop the higher bits of a larger value and misplace the rectangle.
        if (!png || rect.x > 0xFFFF || rect.y > 0xFFFF || rect.width > 0xFFFF || rect.height > 0xFFFF)
            return std::nullopt;
        put16(out, static_cast<unsigned>(rect.x));
        put16(out, static_cast<unsigned>(rect.y));
        put16(out, static_cast<unsigned>(rect.width));
        put16(out, static_cast<unsigned>(rect.height));
        put(out, png->size(), 4);
        out += *png;
    }
    return out;
}

std::optional<DecodedUpdate> decodeUpdate(std::string_view bytes) {
    if (bytes.size() < kUpdateHeaderBytes || bytes[0] != 'U')
        return std::nullopt;
    DecodedUpdate update;
    update.header.whole = (bytes[1] & 1) != 0;
    const auto count = static_cast<std::size_t>(get(bytes, 2, 2));
    update.header.sequence = static_cast<std::uint32_t>(get(bytes, 4, 4));
    update.header.cycle = static_cast<std::uint32_t>(get(bytes, 8, 4));
    update.header.pollEndMicros = get(bytes, 12, 8);
    std::size_t at = kUpdateHeaderBytes;
    for (std::size_t i = 0; i < count; ++i) {
        // at never exceeds the size here, so the subtraction cannot wrap below zero. The same
        // holds for the length test below, which comes before the PNG is cut out.
        if (bytes.size() - at < kRectHeaderBytes)
            return std::nullopt;
        DecodedRect rect;
        rect.rect =
            PixelRect{static_cast<int>(get(bytes, at, 2)), static_cast<int>(get(bytes, at + 2, 2)),
                      static_cast<int>(get(bytes, at + 4, 2)), static_cast<int>(get(bytes, at + 6, 2))};
        const auto length = static_cast<std::size_t>(get(bytes, at + 8, 4));
        at += kRectHeaderBytes;
        if (bytes.size() - at < length)
            return std::nullopt;
        rect.png = bytes.substr(at, length);
        at += length;
        update.rects.push_back(rect);
    }
    // Bytes left over after the last rectangle make the update malformed.
    if (at != bytes.size())
        return std::nullopt;
    return update;
}

std::uint64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5000000 ns give 2005000; a remainder below one microsecond is cut off.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

} // namespace webmimic
