// Values in registers and bits: the raw number a point holds in what a read returned, the value shown
// (raw x scale + bias), and the other way round for a device that serves values (the simulator).
#pragma once

#include "Model.h"

#include <cstdint>
#include <optional>
#include <span>

namespace fieldbus {

// What one read returned: the registers, or the bits (0 or 1, one per entry), from address start on.
struct AreaData {
    std::uint16_t start = 0;
    std::span<const std::uint16_t> words;
};

// The raw value of the point, or nothing when data does not hold all of it.
std::optional<double> rawValue(const Point& point, const AreaData& data);
// The raw value as its bits, for masks: the 16 or 32 bits of a whole number, 0 or 1 for a bit.
std::optional<std::uint32_t> rawBits(const Point& point, const AreaData& data);
// raw x scale + bias.
double shownValue(const Point& point, double raw);

// Stores value (as shown) into image, the registers or bits of the point's area from address 0: the
// raw value nearest to (value - bias) / scale that the format holds. Bits of a register other than
// the point's keep their state. Nothing happens when the image is too short.
void storeValue(const Point& point, double value, std::span<std::uint16_t> image);

} // namespace fieldbus
