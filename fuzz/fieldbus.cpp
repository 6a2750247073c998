// The field-bus client without a wire: an arbitrary point map for one device goes through the block
// planner, and every request it makes is answered from the input (a timeout, a refused connection, or
// reply bytes: made to fit and then bent, or raw) through the reply check and the value decoding,
// over two cycles with the device's memory between them. Whatever comes: no request is larger than
// the device allows or starts and ends outside the register space, no value is delivered for an item
// that no answered-with-data request covered, and a value delivered is the one its reply holds.
#include "operations/ByteReader.h"
#include "support/Check.h"

#include <Codec.h>
#include <DeviceRead.h>
#include <Frame.h>
#include <Plan.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using namespace fieldbus;

constexpr std::size_t kMaxItems = 48;
constexpr std::size_t kMaxRequests = 400;

Point pointFrom(fuzz::ByteReader& in) {
    constexpr Area kAreas[] = {Area::Coil, Area::Discrete, Area::Holding, Area::Input};
    constexpr Format kFormats[] = {Format::Int16,  Format::Uint16,  Format::Int32,
                                   Format::Uint32, Format::Float32, Format::Bit};
    Point point;
    point.area = in.Pick(kAreas);
    point.format = isBitArea(point.area) ? Format::Bit : in.Pick(kFormats);
    // Mostly near each other, so that blocks form; now and then anywhere, the top included.
    const std::uint8_t spread = in.Byte();
    point.address = spread < 200 ? static_cast<std::uint16_t>(spread % 64) : in.Word();
    if (registersOf(point.format) == 2 && point.address == 65535)
        point.address = 65534;
    for (std::uint8_t& byte : point.order.byteAt)
        byte = in.Byte() & 3;
    point.bitNo = in.Byte() & 15;
    point.scale = 1 + (in.Byte() % 4);
    return point;
}

std::vector<std::uint8_t> adu(Framing framing, std::uint8_t unit, const std::vector<std::uint8_t>& pdu) {
    std::vector<std::uint8_t> bytes;
    if (framing == Framing::Tcp) {
        const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
        bytes = {0, 0, 0, 0, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), unit};
        bytes.insert(bytes.end(), pdu.begin(), pdu.end());
    } else {
        bytes = {unit};
        bytes.insert(bytes.end(), pdu.begin(), pdu.end());
        const std::uint16_t crc = crc16(bytes);
        bytes.push_back(static_cast<std::uint8_t>(crc));
        bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    }
    return bytes;
}

// The reply the input makes for a request: what a device would send, or that bent, or raw bytes.
std::vector<std::uint8_t> replyFrom(fuzz::ByteReader& in, const ReadRequest& request, Framing framing) {
    const std::uint8_t function = readFunction(request.area);
    const std::uint8_t shape = in.Byte() % 4;
    if (shape == 3) {
        std::vector<std::uint8_t> raw(in.Byte());
        in.Fill(raw.data(), raw.size());
        return raw;
    }
    std::vector<std::uint8_t> pdu;
    if (shape == 2) {
        pdu = {static_cast<std::uint8_t>(function | 0x80), static_cast<std::uint8_t>(in.Byte() % 12)};
    } else {
        const std::size_t bytes = isBitArea(request.area) ? (request.count + 7u) / 8u : 2u * request.count;
        pdu = {function, static_cast<std::uint8_t>(bytes)};
        for (std::size_t i = 0; i < bytes; ++i)
            pdu.push_back(in.Byte());
    }
    std::vector<std::uint8_t> bytes = adu(framing, request.unit, pdu);
    if (shape == 1 && !bytes.empty()) { // one byte bent, or the end cut off
        const std::uint8_t how = in.Byte();
        if (how & 1)
            bytes[in.Word() % bytes.size()] ^= static_cast<std::uint8_t>(how | 1);
        else
            bytes.resize(in.Word() % bytes.size());
    }
    return bytes;
}

// One request with what it was answered.
struct Answered {
    ReadRequest request;
    Reply reply;
};

void cycle(fuzz::ByteReader& in, const Device& device, const std::vector<Item>& items, DeviceMemory& memory,
           Framing framing) {
    std::vector<Answered> answered;
    const Exchanger exchange = [&](const ReadRequest& request) {
        const auto limit = static_cast<std::uint32_t>(blockLimit(device, request.area));
        FUZZ_CHECK(request.count >= 1 && request.count <= limit);
        FUZZ_CHECK(std::uint32_t{request.start} + request.count <= 65536);
        FUZZ_CHECK(request.unit == device.unit);
        FUZZ_CHECK(answered.size() < kMaxRequests);
        const std::uint8_t kind = in.Byte() % 8;
        if (kind == 0)
            return Exchange{Exchange::Kind::Timeout, {}};
        if (kind == 1)
            return Exchange{Exchange::Kind::Refused, {}};
        const std::vector<std::uint8_t> bytes = replyFrom(in, request, framing);
        Exchange result{Exchange::Kind::Reply, checkReply(request, framing, 0, bytes)};
        if (result.reply.status == Reply::Status::Data)
            FUZZ_CHECK(result.reply.words.size() == request.count);
        answered.push_back({request, result.reply});
        return result;
    };
    const DeviceRead read = readDevice(device, items, memory, exchange);
    for (const ItemValue& value : read.values) {
        FUZZ_CHECK(value.tag < items.size());
        const Point& point = items[value.tag].point;
        bool covered = false;
        for (const Answered& a : answered) {
            if (a.reply.status != Reply::Status::Data || a.request.area != point.area)
                continue;
            const std::optional<double> raw = rawValue(point, AreaData{a.request.start, a.reply.words});
            if (raw &&
                (shownValue(point, *raw) == value.shown || (std::isnan(*raw) && std::isnan(value.shown))))
                covered = true;
        }
        FUZZ_CHECK(covered);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ByteReader in(data, size);
    Device device;
    device.unit = 1 + in.Byte() % 247;
    device.maxBlock = 1 + in.Byte() % kMaxRegistersPerRead;
    device.maxGap = in.Byte() % (kMaxRegistersPerRead + 1);
    const Framing framing = in.Byte() & 1 ? Framing::Rtu : Framing::Tcp;
    std::vector<Item> items(in.Byte() % (kMaxItems + 1));
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = {pointFrom(in), i};
    DeviceMemory memory;
    cycle(in, device, items, memory, framing);
    cycle(in, device, items, memory, framing);
    return 0;
}
