// An update of a mimic's picture as it travels to the browsers: rectangles of the frame, each a PNG
// of its own. Layout, numbers little-endian:
//   'U', flags (1: the whole frame), u16 count, u32 sequence, u32 poll cycle,
//   u64 end of the poll cycle (microseconds of the monotonic clock, for latency measurements),
//   then per rectangle: u16 x, y, width, height, u32 length, the PNG.
#pragma once

#include "codecs/PngCodec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace webmimic {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// 32-bit pixels 0x00RRGGBB, rows `stride` pixels apart.
struct Surface {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    std::size_t stride = 0;
    const std::uint32_t* row(int y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

struct UpdateHeader {
    bool whole = false;
    std::uint32_t sequence = 0;
    std::uint32_t cycle = 0;
    std::uint64_t pollEndMicros = 0;
};

inline constexpr std::size_t kUpdateHeaderBytes = 20;
inline constexpr std::size_t kRectHeaderBytes = 12;

// The PNG encoding of update rectangles, chosen from bench/webmimic's FrameEncodingBench on the sample's
// 960 x 600 frame: the "up" filter at deflate level 1, the layer's own choice for frames, encodes the
// whole frame and a cycle's changed tiles several times faster than libpng's defaults for a few more
// bytes; the other filters were larger and the higher levels slower for little gain.
inline constexpr codecs::PngEncoding kUpdatePngEncoding{codecs::PngRowFilter::Up, 1};

// The encoder's view of the surface's area; nothing when the area is empty or leaves the surface.
std::optional<codecs::PngSource> rectSource(const Surface& surface, const PixelRect& rect);
// The surface's area as PNG.
std::optional<std::string> encodeRect(const Surface& surface, const PixelRect& rect,
                                      const codecs::PngEncoding& encoding);
// The update of those rectangles of the surface; nothing when a rectangle cannot be encoded.
std::optional<std::string> encodeUpdate(const UpdateHeader& header, const Surface& surface,
                                        std::span<const PixelRect> rects,
                                        const codecs::PngEncoding& encoding = kUpdatePngEncoding);

struct DecodedRect {
    PixelRect rect;
    std::string_view png;
};
struct DecodedUpdate {
    UpdateHeader header;
    std::vector<DecodedRect> rects;
};
// The parts of an update (views into bytes); nothing when it is malformed.
std::optional<DecodedUpdate> decodeUpdate(std::string_view bytes);

// The microseconds of the monotonic clock (CLOCK_MONOTONIC), the same in every process.
std::uint64_t monotonicMicros();

} // namespace webmimic
