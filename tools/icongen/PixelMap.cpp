#include "PixelMap.h"

#include "InputError.h"
#include "Palette.h"

#include <charconv>
#include <fstream>
#include <string>

namespace icongen {

namespace {

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

int parseSide(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > PixelMap::kMaxSide) {
        return 0;
    }
    return value;
}

void parseSizeLine(const std::string& line, int lineNo, const std::filesystem::path& source, PixelMap& map) {
    const auto x = line.find('x');
    if (x != std::string::npos) {
        map.width = parseSide(std::string_view(line).substr(0, x));
        map.height = parseSide(std::string_view(line).substr(x + 1));
    }
    if (map.width == 0 || map.height == 0) {
        throw InputError(source, lineNo,
                         "bad size line '" + line + "': expected WIDTHxHEIGHT with sides from 1 to " +
                             std::to_string(PixelMap::kMaxSide));
    }
}

void parseRow(const std::string& line, int lineNo, const std::filesystem::path& source, PixelMap& map) {
    if (static_cast<int>(line.size()) != map.width) {
        throw InputError(source, lineNo,
                         "row has " + std::to_string(line.size()) + " characters, the size line declares " +
                             std::to_string(map.width));
    }
    for (std::size_t column = 0; column < line.size(); ++column) {
        const char symbol = line[column];
        if (symbol == kTransparentSymbol) {
            map.pixels.push_back(PixelMap::kTransparent);
        } else if (const auto index = paletteIndexOf(symbol)) {
            map.pixels.push_back(*index);
        } else {
            throw InputError(source, lineNo,
                             "unknown colour character '" + std::string(1, symbol) + "' in column " +
                                 std::to_string(column + 1));
        }
    }
}

} // namespace

PixelMap parsePixelMap(std::istream& in, const std::filesystem::path& source) {
    PixelMap map;
    int rows = 0;
    int lineNo = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (map.width == 0) {
            if (isBlank(line) || line.front() == '#') {
                continue;
            }
            parseSizeLine(line, lineNo, source, map);
            map.pixels.reserve(static_cast<std::size_t>(map.width) * map.height);
        } else if (rows < map.height) {
            parseRow(line, lineNo, source, map);
            ++rows;
        } else if (!isBlank(line)) {
            throw InputError(source, lineNo,
                             "more rows than the size line declares (" + std::to_string(map.height) + ")");
        }
    }
    if (map.width == 0) {
        throw InputError(source, 0, "no size line");
    }
    if (rows < map.height) {
        throw InputError(source, lineNo,
                         "ends after " + std::to_string(rows) + " rows, the size line declares " +
                             std::to_string(map.height));
    }
    return map;
}

PixelMap loadPixelMap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw InputError(file, 0, "cannot open the pixel map");
    }
    return parsePixelMap(in, file);
}

} // namespace icongen
