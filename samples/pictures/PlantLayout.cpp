// Draws the sample plant's floor plan and writes it as an 8-bit Windows bitmap file: a freezer and a
// chiller room, the machine room with its compressor rack, the condenser in the yard, the sales floor
// with a row of display cases, and the suction and liquid lines between them.
//
// The picture is made for showing palettes: its grass, frost and floor shades are colours that the
// platform's 20 static colours do not hold, so a palette display without the picture's own palette
// shows them visibly different.
//
//     plant_layout OUTPUT.bmp
#include "AtomicFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Palette indices of the plan's colours; the ramps take consecutive entries.
enum Colour : std::uint8_t {
    Black,
    White,
    Floor,
    FloorTile,
    Wall,
    Chiller,
    MachineRoom,
    CompressorBody,
    CompressorRim,
    SuctionLine,
    LiquidLine,
    Condenser,
    FanBlade,
    CaseBody,
    CaseGlass,
    ProductRed,
    ProductOrange,
    ProductGreen,
    ProductYellow,
    Door,
    Receiver,
    Gravel,
    FrostRamp,                 // 8 shades, light at the top of the freezer
    GrassRamp = FrostRamp + 8, // 12 shades, lighter towards the bottom of the yard
    ColourCount = GrassRamp + 12,
};

constexpr std::array<Rgb, ColourCount> makePalette() {
    std::array<Rgb, ColourCount> p{};
    p[Black] = {0x00, 0x00, 0x00};
    p[White] = {0xFF, 0xFF, 0xFF};
    p[Floor] = {0xE8, 0xDC, 0xC0};
    p[FloorTile] = {0xDA, 0xCC, 0xAC};
    p[Wall] = {0x50, 0x58, 0x60};
    p[Chiller] = {0xC8, 0xE4, 0xF4};
    p[MachineRoom] = {0xCC, 0xCC, 0xC4};
    p[CompressorBody] = {0x78, 0x90, 0xA8};
    p[CompressorRim] = {0x34, 0x48, 0x5C};
    p[SuctionLine] = {0x20, 0x60, 0xC0};
    p[LiquidLine] = {0xD0, 0x40, 0x20};
    p[Condenser] = {0xA8, 0xB4, 0xB8};
    p[FanBlade] = {0x58, 0x68, 0x70};
    p[CaseBody] = {0xF4, 0xF4, 0xEC};
    p[CaseGlass] = {0xB8, 0xDC, 0xE0};
    p[ProductRed] = {0xD8, 0x50, 0x50};
    p[ProductOrange] = {0xF0, 0xA0, 0x40};
    p[ProductGreen] = {0x70, 0xB0, 0x40};
    p[ProductYellow] = {0xF0, 0xD8, 0x50};
    p[Door] = {0xA0, 0x70, 0x40};
    p[Receiver] = {0x90, 0x98, 0xA0};
    p[Gravel] = {0xB0, 0xA8, 0x98};
    for (int i = 0; i < 8; ++i)
        p[FrostRamp + i] = {static_cast<std::uint8_t>(0xE4 - i * 12), static_cast<std::uint8_t>(0xF0 - i * 9),
                            static_cast<std::uint8_t>(0xFC - i * 4)};
    for (int i = 0; i < 12; ++i)
        p[GrassRamp + i] = {static_cast<std::uint8_t>(0x5C + i * 6), static_cast<std::uint8_t>(0x94 + i * 5),
                            static_cast<std::uint8_t>(0x48 + i * 4)};
    return p;
}

// A picture of palette indices; every drawing call clips to it.
class IndexedPicture {
public:
    IndexedPicture(int width, int height)
        : m_width(width), m_height(height), m_pixels(std::size_t(width) * height) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint8_t at(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[std::size_t(y) * m_width + x] = c;
    }
    // Right and bottom exclusive.
    void fill(int left, int top, int right, int bottom, std::uint8_t c) {
        for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
                m_pixels[std::size_t(y) * m_width + x] = c;
    }
    void frame(int left, int top, int right, int bottom, int thickness, std::uint8_t c) {
        fill(left, top, right, top + thickness, c);
        fill(left, bottom - thickness, right, bottom, c);
        fill(left, top, left + thickness, bottom, c);
        fill(right - thickness, top, right, bottom, c);
    }
    // A pipe run: axis-parallel segments through the points, `width` pixels wide.
    struct Point {
        int x, y;
    };
    void pipe(std::initializer_list<Point> points, int width, std::uint8_t c) {
        const Point* previous = nullptr;
        for (const Point& p : points) {
            if (previous) {
                const int left = std::min(previous->x, p.x), right = std::max(previous->x, p.x);
                const int top = std::min(previous->y, p.y), bottom = std::max(previous->y, p.y);
                fill(left, top, right + width, bottom + width, c);
            }
            previous = &p;
        }
    }
    void disc(int cx, int cy, int radius, std::uint8_t c) {
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius)
                    set(cx + x, cy + y, c);
    }

private:
    int m_width, m_height;
    std::vector<std::uint8_t> m_pixels;
};

void drawYard(IndexedPicture& pic) {
    for (int y = 0; y < pic.height(); ++y)
        pic.fill(0, y, pic.width(), y + 1, static_cast<std::uint8_t>(GrassRamp + y * 12 / pic.height()));
    pic.fill(254, 34, 316, 116, Gravel);
}

void drawFreezer(IndexedPicture& pic) {
    for (int y = 33; y < 108; ++y)
        pic.fill(13, y, 88, y + 1, static_cast<std::uint8_t>(FrostRamp + (y - 33) * 8 / 75));
    // Pallets of frozen goods.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            pic.frame(20 + col * 22, 44 + row * 28, 36 + col * 22, 62 + row * 28, 2, Wall);
}

void drawChiller(IndexedPicture& pic) {
    pic.fill(91, 33, 168, 108, Chiller);
    for (int col = 0; col < 3; ++col)
        pic.fill(98 + col * 22, 44, 112 + col * 22, 92, CaseGlass);
}

void drawMachineRoom(IndexedPicture& pic) {
    pic.fill(171, 33, 247, 108, MachineRoom);
    // The compressor rack on its frame, the receiver below it.
    pic.frame(178, 48, 242, 76, 1, CompressorRim);
    for (int i = 0; i < 3; ++i) {
        pic.disc(190 + i * 20, 62, 8, CompressorRim);
        pic.disc(190 + i * 20, 62, 6, CompressorBody);
    }
    pic.fill(184, 86, 236, 96, CompressorRim);
    pic.fill(185, 87, 235, 95, Receiver);
}

void drawSalesFloor(IndexedPicture& pic) {
    pic.fill(13, 111, 247, 187, Floor);
    for (int y = 111; y < 187; y += 8)
        for (int x = 13 + ((y - 111) / 8 % 2) * 8; x < 247; x += 16)
            pic.fill(x, y, x + 8, y + 8, FloorTile);
    // Five display cases, each with shelves of goods.
    constexpr std::uint8_t kGoods[] = {ProductRed, ProductOrange, ProductGreen, ProductYellow};
    for (int i = 0; i < 5; ++i) {
        const int left = 26 + i * 42;
        pic.fill(left, 150, left + 40, 172, CaseBody);
        pic.frame(left, 150, left + 40, 172, 1, Wall);
        pic.fill(left + 2, 152, left + 38, 156, CaseGlass);
        for (int k = 0; k < 8; ++k)
            pic.fill(left + 3 + k * 4, 160, left + 6 + k * 4, 168, kGoods[(i + k) % 4]);
    }
}

void drawWalls(IndexedPicture& pic) {
    pic.frame(10, 30, 250, 190, 3, Wall);
    pic.fill(88, 30, 91, 110, Wall);
    pic.fill(168, 30, 171, 110, Wall);
    pic.fill(10, 108, 250, 111, Wall);
    // Doors into each room and out of the building.
    pic.fill(40, 108, 58, 111, Door);
    pic.fill(120, 108, 138, 111, Door);
    pic.fill(200, 108, 218, 111, Door);
    pic.fill(110, 187, 150, 190, Door);
}

void drawCondenser(IndexedPicture& pic) {
    pic.fill(262, 42, 308, 108, Condenser);
    pic.frame(262, 42, 308, 108, 2, FanBlade);
    for (int i = 0; i < 2; ++i) {
        const int cy = 60 + i * 30;
        pic.disc(285, cy, 11, FanBlade);
        pic.disc(285, cy, 9, Condenser);
        pic.fill(277, cy - 1, 294, cy + 2, FanBlade);
        pic.fill(284, cy - 8, 287, cy + 9, FanBlade);
        pic.disc(285, cy, 2, Black);
    }
}

void drawPipes(IndexedPicture& pic) {
    // Suction lines from the rooms and the cases back to the rack; liquid lines out to them.
    pic.pipe({{50, 38}, {190, 38}, {190, 48}}, 2, SuctionLine);
    pic.pipe({{60, 42}, {226, 42}, {226, 48}}, 2, LiquidLine);
    pic.pipe({{242, 56}, {262, 56}}, 2, LiquidLine);
    pic.pipe({{242, 68}, {262, 68}}, 2, SuctionLine);
    pic.pipe({{240, 100}, {240, 140}, {30, 140}, {30, 150}}, 2, SuctionLine);
    pic.pipe({{244, 100}, {244, 144}, {200, 144}, {200, 150}}, 2, LiquidLine);
}

IndexedPicture drawPlant() {
    IndexedPicture pic(320, 200);
    drawYard(pic);
    drawFreezer(pic);
    drawChiller(pic);
    drawMachineRoom(pic);
    drawSalesFloor(pic);
    drawWalls(pic);
    drawCondenser(pic);
    drawPipes(pic);
    return pic;
}

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// File header, 40-byte info header, the colour table of the used entries, rows bottom-up padded to 4.
std::string encodeBitmap(const IndexedPicture& pic, const std::array<Rgb, ColourCount>& palette) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(pic.width()) + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(pic.height());
    const std::uint32_t offBits = 14 + 40 + 4 * ColourCount;
    std::string out;
    out += "BM";
    put32(out, offBits + imageSize);
    put32(out, 0);
    put32(out, offBits);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(pic.width()));
    put32(out, static_cast<std::uint32_t>(pic.height()));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, 3780); // 96 dots per inch
    put32(out, 3780);
    put32(out, ColourCount);
    put32(out, 0);
    for (const Rgb& c : palette) {
        out += static_cast<char>(c.b);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.r);
        out += '\0';
    }
    for (int y = pic.height() - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width(); ++x)
            out += static_cast<char>(pic.at(x, y));
        out.append(stride - static_cast<std::uint32_t>(pic.width()), '\0');
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: plant_layout OUTPUT.bmp\n";
        return 2;
    }
    try {
        icongen::writeFileAtomically(argv[1], encodeBitmap(drawPlant(), makePalette()));
    } catch (const std::exception& e) {
        std::cerr << "plant_layout: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
