/*
 * Checks rows of the device, point and alarm tables and turns them into model objects. Each reader
 * wraps the row in a Fields object, which parses one column at a time and collects the problems,
 * so that one pass can report several mistakes. finish() comes last and hands over the value only
 * if no problem was noted; until then the readers may fill the object with defaults or rejected
 * text. checkRow() runs the same readers for their problems alone.
 */
#include "Rows.h"

#include <charconv>
#include <cmath>

namespace fieldbus {
namespace {

constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kMaxDevicePath = 4095;
constexpr int kMinBaud = 1200;
constexpr int kMaxBaud = 115200;
constexpr int kMaxUnit = 247;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The fields of one row, read one column at a time; every problem is kept as "column: reason".
class Fields {
public:
    // Keeps a reference, so the row must outlive the Fields object.
    explicit Fields(const Row& row) : m_row(row) {}

    // A column the row does not have reads as empty, so a missing optional column gets its default
    // and a missing required one is reported.
    std::string_view text(std::string_view column) const { return m_row[column]; }

    // A whole number low..high; an empty field gives fallback, or is a problem without one.
    std::optional<long long> whole(std::string_view column, long long low, long long high,
                                   std::optional<long long> fallback = std::nullopt) {
        // The fallback is returned as it is, without a check against low and high.
        const std::string_view field = text(column);
        if (field.empty() && fallback)
            return fallback;
        const std::string range = std::to_string(low) + ".." + std::to_string(high);
        long long number = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
        // The whole field has to be used up: "12a" stops early, and from_chars takes neither a
        // leading blank nor a plus sign. A number too big for long long sets ec and is reported
        // here too, not as outside the range.
        if (field.empty() || ec != std::errc() || end != field.data() + field.size())
            return fail(column, field.empty() ? "needs a whole number " + range
                                              : quoted(field) + " is not a whole number " + range);
        if (number < low || number > high)
            return fail(column, std::string(field) + " is outside " + range);
        return number;
    }

    // A finite decimal number; an empty field gives fallback.
    std::optional<double> real(std::string_view column, double fallback) {
        const std::string_view field = text(column);
        if (field.empty())
            return fallback;
        double number = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
        // from_chars also accepts "inf" and "nan", which isfinite() turns away.
        if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(number)) {
            problem(column, quoted(field) + " is not a decimal number");
            return std::nullopt;
        }
        return number;
    }

    // One of the words; the index of the one the field is, or nothing after a problem.
    std::optional<std::size_t> oneOf(std::string_view column, std::initializer_list<std::string_view> words) {
        // The match is exact, so "TCP" is not "tcp" and an empty field matches none of the words.
        const std::string_view field = text(column);
        std::string list;
        std::size_t i = 0;
        for (const std::string_view word : words) {
            if (field == word)
                return i;
            // i has already been raised when it is compared with the size, so the last word gets "
            // or ": N, E, O becomes "N, E or O".
            list += (i++ == 0 ? "" : i == words.size() ? " or " : ", ") + std::string(word);
        }
        problem(column, (field.empty() ? std::string("is empty") : quoted(field) + " is not") + ": " + list);
        return std::nullopt;
    }

    // The column has to be empty, for the reason given ("only for rtu").
    void mustBeEmpty(std::string_view column, std::string_view why) {
        if (!text(column).empty())
            problem(column, quoted(text(column)) + ": " + std::string(why));
    }

    void problem(std::string_view column, const std::string& reason) {
        m_problems.push_back(std::string(column) + ": " + reason);
    }
    std::vector<std::string>& problems() { return m_problems; }

private:
    // Returns nullopt so that whole() can note the problem and leave in one statement.
    std::nullopt_t fail(std::string_view column, const std::string& reason) {
        problem(column, reason);
        return std::nullopt;
    }

    const Row& m_row;
    std::vector<std::string> m_problems;
};

// Moves the problems out of fields, so it has to be the last step of a reader; a problem noted
// afterwards would not reach the caller.
template <class T> RowRead<T> finish(T value, Fields& fields) {
    RowRead<T> read;
    read.problems = std::move(fields.problems());
    if (read.problems.empty())
        read.value = std::move(value);
    return read;
}

bool hasControlOrBlank(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return true;
    return false;
}

void readTcp(Fields& fields, Device& device) {
    const std::string_view host = fields.text("host");
    if (host.empty())
        fields.problem("host", "a tcp device needs a host name or address");
    else if (host.size() > kMaxHostName || hasControlOrBlank(host))
        fields.problem("host", quoted(host) + " is not a host name or address");
    // Stored even after a problem, which does no harm because finish() then withholds the device.
    device.tcp.host = host;
    // No fallback is given, so an empty port is a problem and the default of TcpEndpoint does not
    // step in.
    if (auto port = fields.whole("port", 1, 65535))
        device.tcp.port = static_cast<int>(*port);
    // A value left in a column of the other transport is reported instead of being silently
    // ignored.
    for (const char* column : {"device", "baud", "parity", "data_bits", "stop_bits"})
        fields.mustBeEmpty(column, "only for rtu");
}

void readRtu(Fields& fields, Device& device) {
    const std::string_view path = fields.text("device");
    if (path.empty())
        fields.problem("device", "an rtu device needs the path of its serial device");
    else if (path.size() > kMaxDevicePath || path.find('\0') != std::string_view::npos)
        fields.problem("device", quoted(path) + " is not a device path");
    SerialLine& line = device.serial;
    line.device = path;
    if (auto baud = fields.whole("baud", kMinBaud, kMaxBaud))
        line.baud = static_cast<int>(*baud);
    // The index follows the order of the words: 0 is N, 1 is E and 2 is O. As with the other
    // serial settings, an empty field is a problem.
    if (auto parity = fields.oneOf("parity", {"N", "E", "O"}))
        line.parity = *parity == 0 ? Parity::None : *parity == 1 ? Parity::Even : Parity::Odd;
    // "7" has index 0 and "8" has index 1, so the index is added to 7; the stop bits below are
    // counted from 1 in the same way.
    if (auto bits = fields.oneOf("data_bits", {"7", "8"}))
        line.dataBits = 7 + static_cast<int>(*bits);
    if (auto bits = fields.oneOf("stop_bits", {"1", "2"}))
        line.stopBits = 1 + static_cast<int>(*bits);
    for (const char* column : {"host", "port"})
        fields.mustBeEmpty(column, "only for tcp");
}

std::optional<Area> readArea(Fields& fields) {
    // Has to keep the order of the words below, since the index of the word picks the area; it is
    // not the order of the enumeration.
    constexpr Area kAreas[] = {Area::Holding, Area::Input, Area::Coil, Area::Discrete};
    if (auto i = fields.oneOf("area", {"holding", "input", "coil", "discrete"}))
        return kAreas[*i];
    return std::nullopt;
}

std::optional<Format> readFormat(Fields& fields) {
    // Paired by position with the words below, so a new format must go into the same place in both
    // lists.
    constexpr Format kFormats[] = {Format::Int16,  Format::Uint16,  Format::Int32,
                                   Format::Uint32, Format::Float32, Format::Bit};
    if (auto i = fields.oneOf("format", {"int16", "uint16", "int32", "uint32", "float32", "bit"}))
        return kFormats[*i];
    return std::nullopt;
}

// The byte order of word_order for the format: empty is the natural order (ABCD, AB).
std::optional<ByteOrder> readOrder(Fields& fields, Format format) {
    const std::string_view order = fields.text("word_order");
    // A bit has no bytes to order. A filled column is noted as a problem, yet the default order is
    // returned so that the remaining checks go on.
    if (format == Format::Bit) {
        fields.mustBeEmpty("word_order", "a bit has no word order");
        return ByteOrder{};
    }
    if (order.empty())
        return ByteOrder{};
    static constexpr std::string_view kWideOrders[] = {"ABCD", "CDAB", "BADC", "DCBA"};
    static constexpr std::string_view kNarrowOrders[] = {"AB", "BA"};
    const bool wide = registersOf(format) == 2;
    // A span, because the two lists differ in length and one loop is to serve both.
    std::span<const std::string_view> allowed = kNarrowOrders;
    if (wide)
        allowed = kWideOrders;
    for (const std::string_view word : allowed)
        if (order == word) {
            ByteOrder result;
            // The letter's distance from A is its significance: CDAB gives 2, 3, 0, 1. BA sets
            // only the first two entries to 1, 0 and leaves the others at their defaults.
            for (std::size_t i = 0; i < word.size(); ++i)
                result.byteAt[i] = static_cast<std::uint8_t>(word[i] - 'A');
            return result;
        }
    fields.problem("word_order", quoted(order) + " does not fit " + std::string(formatName(format)) + ": " +
                                     (wide ? "ABCD, CDAB, BADC or DCBA" : "AB or BA") + " (or empty)");
    return std::nullopt;
}

// The columns every point and alarm has: area, register, format, word_order.
std::optional<Point> readPlace(Fields& fields) {
    // All three columns are read before the first test, so that a bad area does not hide a bad
    // register or format.
    const std::optional<Area> area = readArea(fields);
    const std::optional<long long> address = fields.whole("register", 0, 65535);
    const std::optional<Format> format = readFormat(fields);
    if (!area || !format)
        return std::nullopt; // nothing more can be said without them
    Point point;
    point.area = *area;
    point.format = *format;
    // Noted without returning, so the register and the word order are still checked.
    if (isBitArea(*area) && *format != Format::Bit)
        fields.problem("format", std::string(formatName(*format)) + " does not fit a " +
                                     std::string(areaName(*area)) + ": its values are bits (format bit)");
    // A bad register has been reported already and does not stop the rest, which can be judged
    // without it.
    if (address) {
        point.address = static_cast<std::uint16_t>(*address);
        // 65535 is within the range for one register, but a 32-bit value there would also need
        // 65536, which does not exist.
        if (registersOf(*format) == 2 && *address == 65535)
            fields.problem("register", "a 32-bit value needs the register after 65535");
    }
    if (auto order = readOrder(fields, *format))
        point.order = *order;
    return point;
}

RowRead<PointRow> readPointFields(Fields& fields) {
    PointRow row;
    row.typeName = fields.text("type_name");
    if (row.typeName.empty())
        fields.problem("type_name", "needs the controller type name");
    const char* parameterColumns[] = {"par1", "par2", "par3"};
    // Each byte is checked by itself, so one row can report all three parameter columns.
    for (std::size_t i = 0; i < 3; ++i)
        if (auto byte = fields.whole(parameterColumns[i], 0, 255))
            row.parameter[i] = static_cast<std::uint8_t>(*byte);
    std::optional<Point> point = readPlace(fields);
    // If area or format is unusable, bit_no, scale and bias are not looked at: whether bit_no
    // belongs there depends on both.
    if (point) {
        if (point->format == Format::Bit && !isBitArea(point->area)) {
            // Tested apart from whole(), so that an empty field gets a message saying why the
            // number is needed.
            if (fields.text("bit_no").empty())
                fields.problem("bit_no", "a bit of a register needs its number 0..15");
            else if (auto bit = fields.whole("bit_no", 0, 15))
                point->bitNo = static_cast<std::uint8_t>(*bit);
        } else {
            fields.mustBeEmpty("bit_no", "only for a bit of a holding or input register");
        }
        const std::optional<double> scale = fields.real("scale", 1.0);
        if (scale && *scale == 0)
            fields.problem("scale", "0 would show every value as the bias");
        const std::optional<double> bias = fields.real("bias", 0.0);
        // The defaults only fill the gap after a problem, in which case finish() withholds the row
        // anyway.
        point->scale = scale.value_or(1.0);
        point->bias = bias.value_or(0.0);
        row.point = *point;
    }
    return finish(std::move(row), fields);
}

// A mask as a whole number, decimal or 0x hexadecimal.
std::optional<std::uint32_t> readMask(Fields& fields, Format format) {
    std::string_view field = fields.text("mask");
    int base = 10;
    // from_chars does not take a 0x prefix even in base 16, so it is removed first. A bare "0x" is
    // too short for this branch and then fails as a decimal number, because parsing stops at the
    // x.
    if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
        field.remove_prefix(2);
        base = 16;
    }
    unsigned long long mask = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), mask, base);
    // A mask wider than the value would have bits that cannot match: 0x10000 is refused for uint16
    // but fits uint32, and a bit allows only 1.
    const unsigned long long widest = format == Format::Bit      ? 1
                                      : registersOf(format) == 2 ? 0xFFFFFFFF
                                                                 : 0xFFFF;
    // A zero mask is refused because Poller raises the alarm on a non-zero bits & mask, which zero
    // could not give.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || mask == 0 ||
        mask > widest) {
        // The column is read again because field may have lost its 0x prefix.
        fields.problem("mask", quoted(fields.text("mask")) + " is not a non-zero mask of at most " +
                                   std::to_string(format == Format::Bit ? 1 : registersOf(format) * 16) +
                                   " bits (decimal or 0x...)");
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(mask);
}

} // namespace

// Stops at the shorter of the two lists, so a row with fewer fields than names reads as empty in
// its last columns. With a repeated name the first one wins.
std::string_view Row::operator[](std::string_view column) const {
    for (std::size_t i = 0; i < m_names.size() && i < m_fields.size(); ++i)
        if (m_names[i] == column)
            return m_fields[i];
    return {};
}

RowRead<Device> readDeviceRow(const Row& row) {
    Fields fields(row);
    Device device;
    device.address = fields.text("address");
    // Without a valid transport neither reader runs, since it is unknown which columns should be
    // filled and which empty; the common columns below are still checked.
    if (auto transport = fields.oneOf("transport", {"tcp", "rtu"})) {
        device.transport = *transport == 0 ? Transport::Tcp : Transport::Rtu;
        (device.transport == Transport::Tcp ? readTcp : readRtu)(fields, device);
    }
    if (auto unit = fields.whole("unit", 1, kMaxUnit))
        device.unit = static_cast<int>(*unit);
    // The last argument is the value for an empty field: 500 ms here, then the largest block and a
    // gap of 8. The unit above has none and must be given.
    if (auto timeout = fields.whole("timeout_ms", 10, 10000, 500))
        device.timeoutMs = static_cast<int>(*timeout);
    if (auto block = fields.whole("max_block", 1, kMaxRegistersPerRead, kMaxRegistersPerRead))
        device.maxBlock = static_cast<int>(*block);
    if (auto gap = fields.whole("max_gap", 0, kMaxRegistersPerRead, 8))
        device.maxGap = static_cast<int>(*gap);
    return finish(std::move(device), fields);
}

RowRead<PointRow> readPointRow(const Row& row) {
    Fields fields(row);
    return readPointFields(fields);
}

RowRead<AlarmRow> readAlarmRow(const Row& row) {
    Fields fields(row);
    AlarmRow alarm;
    alarm.typeName = fields.text("type_name");
    if (alarm.typeName.empty())
        fields.problem("type_name", "needs the controller type name");
    if (std::optional<Point> point = readPlace(fields)) {
        // The mask is read only for a format it can apply to, so a float32 alarm reports its
        // format and not its mask as well.
        if (point->format == Format::Float32)
            fields.problem("format", "an alarm is a whole number or a bit, not float32");
        else if (auto mask = readMask(fields, point->format))
            alarm.alarm.mask = *mask;
        alarm.alarm.point = *point;
    }
    return finish(std::move(alarm), fields);
}

// An empty list means the row is in order, while nullopt means that the table is none of the
// three.
std::optional<std::vector<std::string>> checkRow(std::string_view table, const Row& row) {
    if (table == kDeviceTable)
        return readDeviceRow(row).problems;
    if (table == kPointTable)
        return readPointRow(row).problems;
    if (table == kAlarmTable)
        return readAlarmRow(row).problems;
    return std::nullopt;
}

} // namespace fieldbus
