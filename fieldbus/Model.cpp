/*
 * Turns the enumerations of the model into function codes, names and register counts, and a
 * device's connection settings into the name of its line.
 */
#include "Model.h"

namespace fieldbus {

std::uint8_t readFunction(Area area) {
    switch (area) {
    case Area::Coil:
        return 1;
    case Area::Discrete:
        return 2;
    case Area::Holding:
        return 3;
    case Area::Input:
        return 4;
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return 0;
}

bool isBitArea(Area area) {
    return area == Area::Coil || area == Area::Discrete;
}

std::string_view areaName(Area area) {
    switch (area) {
    case Area::Coil:
        return "coil";
    case Area::Discrete:
        return "discrete";
    case Area::Holding:
        return "holding";
    case Area::Input:
        return "input";
    }
    return "?";
}

std::string_view formatName(Format format) {
    switch (format) {
    case Format::Int16:
        return "int16";
    case Format::Uint16:
        return "uint16";
    case Format::Int32:
        return "int32";
    case Format::Uint32:
        return "uint32";
    case Format::Float32:
        return "float32";
    case Format::Bit:
        return "bit";
    }
    return "?";
}

int registersOf(Format format) {
    return format == Format::Int32 || format == Format::Uint32 || format == Format::Float32 ? 2 : 1;
}

// Poller uses this text as the key of its lines, so devices with equal names share one connection
// and one thread; a setting left out here could not keep two lines apart.
std::string lineName(const Device& device) {
    if (device.transport == Transport::Tcp)
        return "tcp " + device.tcp.host + ":" + std::to_string(device.tcp.port);
    const SerialLine& line = device.serial;
    // The Parity enumerators are the letters themselves, so the cast prints N, E or O.
    return "rtu " + line.device + " " + std::to_string(line.baud) + " " + std::to_string(line.dataBits) +
           static_cast<char>(line.parity) + std::to_string(line.stopBits);
}

} // namespace fieldbus
