// A point of the field-bus map in one line, for the tests' maps.
#pragma once

#include "Model.h"

namespace fieldbustest {

// order: the word order's letters ("CDAB"), empty for the natural one.
inline fieldbus::Point makePoint(fieldbus::Area area, std::uint16_t address, fieldbus::Format format,
                                 const char* order = "", double scale = 1, double bias = 0,
                                 std::uint8_t bit = 0) {
    fieldbus::Point point;
    point.area = area;
    point.address = address;
    point.format = format;
    for (std::size_t i = 0; order[i] && i < 4; ++i)
        point.order.byteAt[i] = static_cast<std::uint8_t>(order[i] - 'A');
    point.scale = scale;
    point.bias = bias;
    point.bitNo = bit;
    return point;
}

} // namespace fieldbustest
