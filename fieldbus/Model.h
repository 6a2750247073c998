// What the plant database says about the controllers on the field bus: how to reach each one
// (MBDEVICE), where each parameter of a controller type lies in its registers (MBPOINT) and where the
// type reports an alarm (MBALARM). The hosts only ever read from these devices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fieldbus {

// The four data areas of a device, each read with its own function code.
enum class Area : std::uint8_t { Coil, Discrete, Holding, Input };

// The function code that reads an area: 1 coils, 2 discrete inputs, 3 holding, 4 input registers.
std::uint8_t readFunction(Area area);
bool isBitArea(Area area);
// "coil", "discrete", "holding", "input".
std::string_view areaName(Area area);

enum class Format : std::uint8_t { Int16, Uint16, Int32, Uint32, Float32, Bit };

std::string_view formatName(Format format);
// Registers a value of the format takes: 2 for the 32-bit formats, else 1 (one bit in a bit area).
int registersOf(Format format);

// The order of a value's bytes on the wire, A being the most significant: for the 32-bit formats a
// permutation of ABCD, for the 16-bit ones AB or BA. byteAt[i] is the significance (0 = A) of the i-th
// byte on the wire.
struct ByteOrder {
    std::uint8_t byteAt[4] = {0, 1, 2, 3};
};

struct Point {
    Area area = Area::Holding;
    std::uint16_t address = 0; // register or bit address, 0-based
    Format format = Format::Uint16;
    ByteOrder order;
    std::uint8_t bitNo = 0; // Bit in a register area: the bit of the 16-bit register, 0 = least significant
    double scale = 1;
    double bias = 0;
};

// A point read for its raw value only: a non-zero raw & mask means an alarm.
struct AlarmPoint {
    Point point;
    std::uint32_t mask = 0;
};

enum class Parity : char { None = 'N', Even = 'E', Odd = 'O' };

struct SerialLine {
    std::string device; // the serial device path
    int baud = 19200;
    Parity parity = Parity::Even;
    int dataBits = 8;
    int stopBits = 1;
    bool operator==(const SerialLine&) const = default;
};

struct TcpEndpoint {
    std::string host;
    int port = 502;
    bool operator==(const TcpEndpoint&) const = default;
};

enum class Transport : std::uint8_t { Tcp, Rtu };

inline constexpr int kMaxRegistersPerRead = 125;
inline constexpr int kMaxBitsPerRead = 2000;

struct Device {
    std::string address; // the controller address, as in NETCNF
    Transport transport = Transport::Tcp;
    TcpEndpoint tcp;
    SerialLine serial;
    int unit = 1;
    int timeoutMs = 500;
    int maxBlock = kMaxRegistersPerRead;
    int maxGap = 8;
};

// "tcp 127.0.0.1:1502" or "rtu /dev/ttyUSB0 19200 8E1": the line a device is reached on, for
// messages and for grouping the devices that share one.
std::string lineName(const Device& device);

} // namespace fieldbus
