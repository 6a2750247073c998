// The field-bus parts without I/O: the table rows, the value codec, the block planner, the reply checks
// and one device's cycle against a scripted device.
#include "Codec.h"
#include "DeviceRead.h"
#include "Frame.h"
#include "Plan.h"
#include "Rows.h"

#include "Points.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>

namespace {

using namespace fieldbus;
using fieldbustest::makePoint;

// A row from "column=value" pairs; the columns not named are empty.
struct RowTexts {
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<std::string_view> nameViews, valueViews;
    RowTexts(std::initializer_list<std::pair<const char*, const char*>> fields) {
        for (auto [name, value] : fields) {
            names.emplace_back(name);
            values.emplace_back(value);
        }
        nameViews.assign(names.begin(), names.end());
        valueViews.assign(values.begin(), values.end());
    }
    Row row() const { return Row(nameViews, valueViews); }
};

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

TEST(FieldbusRows, GoodRowsTakeTheirDefaults) {
    const RowTexts tcp{
        {"address", "001:001"}, {"transport", "tcp"}, {"host", "plc.local"}, {"port", "502"}, {"unit", "7"}};
    const RowRead<Device> device = readDeviceRow(tcp.row());
    ASSERT_TRUE(device.value) << joined(device.problems);
    EXPECT_EQ(device.value->tcp.host, "plc.local");
    EXPECT_EQ(device.value->unit, 7);
    EXPECT_EQ(device.value->timeoutMs, 500);
    EXPECT_EQ(device.value->maxBlock, 125);
    EXPECT_EQ(device.value->maxGap, 8);

    const RowTexts rtu{{"address", "002:001"}, {"transport", "rtu"}, {"device", "/dev/ttyUSB0"},
                       {"baud", "9600"},       {"parity", "N"},      {"data_bits", "8"},
                       {"stop_bits", "2"},     {"unit", "247"},      {"timeout_ms", "10"},
                       {"max_block", "1"},     {"max_gap", "0"}};
    const RowRead<Device> serial = readDeviceRow(rtu.row());
    ASSERT_TRUE(serial.value) << joined(serial.problems);
    EXPECT_EQ(lineName(*serial.value), "rtu /dev/ttyUSB0 9600 8N2");

    const RowTexts point{{"type_name", "CaseCtl-2"},
                         {"par1", "1"},
                         {"par2", "2"},
                         {"par3", "0"},
                         {"area", "holding"},
                         {"register", "40"},
                         {"format", "float32"},
                         {"word_order", "CDAB"},
                         {"scale", "0.5"}};
    const RowRead<PointRow> read = readPointRow(point.row());
    ASSERT_TRUE(read.value) << joined(read.problems);
    EXPECT_EQ(read.value->point.scale, 0.5);
    EXPECT_EQ(read.value->point.bias, 0);
    EXPECT_EQ(read.value->point.order.byteAt[0], 2);
}

TEST(FieldbusRows, MalformedRowsNameTheColumnAndTheReason) {
    struct Case {
        const char* table;
        RowTexts row;
        const char* problem;
    };
    const Case cases[] = {
        {kDeviceTable, {{"transport", "udp"}, {"unit", "1"}}, "transport: \"udp\" is not: tcp or rtu"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"host", "h"}, {"port", "0"}, {"unit", "1"}},
         "port: 0 is outside 1..65535"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"port", "502"}, {"unit", "1"}},
         "host: a tcp device needs a host"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"host", "h"}, {"port", "502"}, {"baud", "9600"}, {"unit", "1"}},
         "baud: \"9600\": only for rtu"},
        {kDeviceTable,
         {{"transport", "rtu"},
          {"device", "/dev/x"},
          {"baud", "300"},
          {"parity", "E"},
          {"data_bits", "8"},
          {"stop_bits", "1"},
          {"unit", "1"}},
         "baud: 300 is outside 1200..115200"},
        {kDeviceTable,
         {{"transport", "rtu"},
          {"device", "/dev/x"},
          {"baud", "9600"},
          {"parity", "X"},
          {"data_bits", "8"},
          {"stop_bits", "1"},
          {"unit", "1"}},
         "parity: \"X\" is not: N, E or O"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"host", "h"}, {"port", "1"}, {"unit", "248"}},
         "unit: 248 is outside 1..247"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"host", "h"}, {"port", "1"}, {"unit", "1"}, {"timeout_ms", "5"}},
         "timeout_ms: 5 is outside 10..10000"},
        {kDeviceTable,
         {{"transport", "tcp"}, {"host", "h"}, {"port", "1"}, {"unit", "1"}, {"max_block", "126"}},
         "max_block: 126 is outside 1..125"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "coil"},
          {"register", "0"},
          {"format", "int16"}},
         "format: int16 does not fit a coil"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "holding"},
          {"register", "0"},
          {"format", "int32"},
          {"word_order", "BA"}},
         "word_order: \"BA\" does not fit int32"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "holding"},
          {"register", "0"},
          {"format", "uint16"},
          {"word_order", "ABCD"}},
         "word_order: \"ABCD\" does not fit uint16"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "holding"},
          {"register", "0"},
          {"format", "bit"}},
         "bit_no: a bit of a register needs its number"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "input"},
          {"register", "65535"},
          {"format", "float32"}},
         "register: a 32-bit value needs the register after 65535"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "input"},
          {"register", "1"},
          {"format", "int16"},
          {"scale", "0"}},
         "scale: 0 would show every value as the bias"},
        {kPointTable,
         {{"type_name", "T"},
          {"par1", "1"},
          {"par2", "1"},
          {"par3", "0"},
          {"area", "input"},
          {"register", "1"},
          {"format", "int16"},
          {"bias", "nan"}},
         "bias: \"nan\" is not a decimal number"},
        {kAlarmTable,
         {{"type_name", "T"},
          {"area", "holding"},
          {"register", "3"},
          {"format", "uint16"},
          {"mask", "0x10000"}},
         "mask: \"0x10000\" is not a non-zero mask of at most 16 bits"},
        {kAlarmTable,
         {{"type_name", "T"}, {"area", "holding"}, {"register", "3"}, {"format", "float32"}, {"mask", "1"}},
         "format: an alarm is a whole number or a bit"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = checkRow(c.table, c.row.row()).value();
        EXPECT_NE(joined(problems).find(c.problem), std::string::npos) << c.problem << " in\n"
                                                                       << joined(problems);
    }
    EXPECT_FALSE(checkRow("KIVDES", RowTexts{}.row()));
}

TEST(FieldbusCodec, EveryFormatAndWordOrderReadsAndWritesItsValue) {
    // 3.14159 as float32 is 0x40490FD0: A=40 B=49 C=0F D=D0.
    const std::uint16_t words[] = {0x4049, 0x0FD0, 0x0FD0, 0x4049, 0x4940, 0xD00F, 0xD00F,
                                   0x4940, 0xFF38, 0x38FF, 0xFFFF, 0xFFFE, 0x0004};
    const AreaData data{100, words};
    struct Case {
        Point point;
        double raw;
    };
    const Case cases[] = {
        {makePoint(Area::Holding, 100, Format::Float32, "ABCD"), std::bit_cast<float>(0x40490FD0u)},
        {makePoint(Area::Holding, 102, Format::Float32, "CDAB"), std::bit_cast<float>(0x40490FD0u)},
        {makePoint(Area::Holding, 104, Format::Float32, "BADC"), std::bit_cast<float>(0x40490FD0u)},
        {makePoint(Area::Holding, 106, Format::Float32, "DCBA"), std::bit_cast<float>(0x40490FD0u)},
        {makePoint(Area::Holding, 108, Format::Int16, "AB"), -200},
        {makePoint(Area::Holding, 109, Format::Int16, "BA"), -200},
        {makePoint(Area::Holding, 108, Format::Uint16), 65336},
        {makePoint(Area::Holding, 110, Format::Int32, "ABCD"), -2},
        {makePoint(Area::Holding, 110, Format::Uint32, "CDAB"), 0xFFFEFFFFu},
        {makePoint(Area::Holding, 112, Format::Bit, "", 1, 0, 2), 1},
        {makePoint(Area::Holding, 112, Format::Bit, "", 1, 0, 3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.point, data), c.raw) << formatName(c.point.format) << " at " << c.point.address;
        // Written into an image and read back, the value is the same.
        std::vector<std::uint16_t> image(200, 0);
        image[112] = 0x0010; // another bit of the register, which a bit point leaves alone
        storeValue(c.point, c.raw, image);
        const std::optional<double> back = rawValue(c.point, AreaData{0, image});
        EXPECT_EQ(back, c.raw) << formatName(c.point.format) << " at " << c.point.address;
        if (c.point.format == Format::Bit) {
            EXPECT_EQ(image[112] & 0x0010, 0x0010);
        }
    }
    Point scaled = makePoint(Area::Input, 100, Format::Int16);
    scaled.scale = 0.1;
    scaled.bias = -40;
    EXPECT_DOUBLE_EQ(shownValue(scaled, -200), -60);
    std::vector<std::uint16_t> image(101);
    storeValue(scaled, -60, image);
    EXPECT_EQ(image[100], 0xFF38);
    EXPECT_FALSE(rawValue(makePoint(Area::Holding, 112, Format::Int32), data))
        << "the second register is missing";
    EXPECT_FALSE(rawValue(makePoint(Area::Holding, 99, Format::Int16), data));
}

Item itemAt(Area area, std::uint16_t address, Format format = Format::Uint16, std::size_t tag = 0) {
    return {makePoint(area, address, format), tag};
}

std::vector<std::pair<int, int>> spans(const Plan& plan) {
    std::vector<std::pair<int, int>> result;
    for (const Block& block : plan.blocks)
        result.emplace_back(block.start(), block.count());
    return result;
}

TEST(FieldbusPlan, BlocksJoinWithinTheGapAndTheLimitAndRespectWhatTheDeviceTaught) {
    Device device;
    device.maxGap = 2;
    device.maxBlock = 10;
    std::vector<Item> items{
        itemAt(Area::Holding, 5),           itemAt(Area::Holding, 0, Format::Float32),
        itemAt(Area::Holding, 4),           itemAt(Area::Holding, 9), // 3 unneeded from 5 on
        itemAt(Area::Holding, 17),          itemAt(Area::Holding, 19),
        itemAt(Area::Coil, 0, Format::Bit), itemAt(Area::Coil, 100, Format::Bit)};
    DeviceMemory memory;
    Plan plan = planBlocks(device, items, memory);
    // Coils first, then holding registers.
    EXPECT_EQ(spans(plan), (std::vector<std::pair<int, int>>{{0, 1}, {100, 1}, {0, 6}, {9, 1}, {17, 3}}));

    // Bits are not held to max_block; registers are: 0..9 fill the 10, 17..19 start the next.
    device.maxGap = 125;
    plan = planBlocks(device, items, memory);
    EXPECT_EQ(spans(plan), (std::vector<std::pair<int, int>>{{0, 101}, {0, 10}, {17, 3}}));

    memory.cut(Area::Holding, 4);
    memory.refuse(Area::Holding, 17, 18);
    plan = planBlocks(device, items, memory);
    EXPECT_EQ(spans(plan), (std::vector<std::pair<int, int>>{{0, 101}, {0, 2}, {4, 6}, {19, 1}}));
    EXPECT_EQ(plan.refused.size(), 1u);

    device.maxBlock = 1;
    plan = planBlocks(device, {itemAt(Area::Input, 0, Format::Int32, 42)}, DeviceMemory{});
    EXPECT_TRUE(plan.blocks.empty());
    EXPECT_EQ(plan.tooWide, std::vector<std::size_t>{42});
}

TEST(FieldbusPlan, OverlappingPointsFormOneAtomThatIsNeverSplit) {
    Device device;
    const std::vector<Item> items{itemAt(Area::Holding, 3, Format::Bit), itemAt(Area::Holding, 3),
                                  itemAt(Area::Holding, 2, Format::Int32), itemAt(Area::Holding, 10)};
    const Plan plan = planBlocks(device, items, DeviceMemory{});
    ASSERT_EQ(plan.blocks.size(), 1u);
    ASSERT_EQ(plan.blocks[0].atoms.size(), 2u);
    EXPECT_EQ(plan.blocks[0].atoms[0].start, 2u);
    EXPECT_EQ(plan.blocks[0].atoms[0].end, 4u);
    EXPECT_EQ(plan.blocks[0].atoms[0].items.size(), 3u);
}

// The header is put in front of the PDU (a vector grown by insert trips GCC 12's bounds warning at -O3).
std::vector<std::uint8_t> tcpReply(std::uint16_t transaction, std::uint8_t unit,
                                   std::vector<std::uint8_t> pdu) {
    const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
    const std::uint8_t header[] = {
        static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction), 0,   0,
        static_cast<std::uint8_t>(length >> 8),      static_cast<std::uint8_t>(length),      unit};
    std::vector<std::uint8_t> adu(sizeof header + pdu.size());
    std::copy(std::begin(header), std::end(header), adu.begin());
    std::copy(pdu.begin(), pdu.end(), adu.begin() + sizeof header);
    return adu;
}

std::vector<std::uint8_t> rtuReply(std::uint8_t unit, std::vector<std::uint8_t> pdu) {
    std::vector<std::uint8_t> adu(1 + pdu.size() + 2);
    adu[0] = unit;
    std::copy(pdu.begin(), pdu.end(), adu.begin() + 1);
    const std::uint16_t crc = crc16(std::span(adu).first(1 + pdu.size()));
    adu[1 + pdu.size()] = static_cast<std::uint8_t>(crc);
    adu[2 + pdu.size()] = static_cast<std::uint8_t>(crc >> 8);
    return adu;
}

TEST(FieldbusFrame, OnlyARepliesThatFitsItsRequestGivesData) {
    const ReadRequest registers{5, Area::Holding, 10, 2};
    Reply reply = checkReply(registers, Framing::Tcp, 0, tcpReply(0, 5, {3, 4, 0x12, 0x34, 0xAB, 0xCD}));
    ASSERT_EQ(reply.status, Reply::Status::Data) << reply.why;
    EXPECT_EQ(reply.words, (std::vector<std::uint16_t>{0x1234, 0xABCD}));
    reply = checkReply(ReadRequest{5, Area::Discrete, 0, 10}, Framing::Rtu, 0,
                       rtuReply(5, {2, 2, 0b10000101, 0b10}));
    ASSERT_EQ(reply.status, Reply::Status::Data) << reply.why;
    EXPECT_EQ(reply.words, (std::vector<std::uint16_t>{1, 0, 1, 0, 0, 0, 0, 1, 0, 1}));
    reply = checkReply(registers, Framing::Tcp, 0, tcpReply(0, 5, {0x83, 2}));
    EXPECT_EQ(reply.status, Reply::Status::Exception);
    EXPECT_EQ(reply.exception, 2);

    struct Case {
        const char* name;
        Framing framing;
        std::vector<std::uint8_t> adu;
        const char* why;
    };
    std::vector<std::uint8_t> badLength = tcpReply(0, 5, {3, 4, 0x12, 0x34, 0xAB, 0xCD});
    badLength[5] = 9;
    std::vector<std::uint8_t> badProtocol = tcpReply(0, 5, {3, 4, 0x12, 0x34, 0xAB, 0xCD});
    badProtocol[3] = 1;
    std::vector<std::uint8_t> badChecksum = rtuReply(5, {3, 4, 0x12, 0x34, 0xAB, 0xCD});
    badChecksum[3] ^= 1;
    const Case cases[] = {
        {"transaction id", Framing::Tcp, tcpReply(7, 5, {3, 4, 0x12, 0x34, 0xAB, 0xCD}), "transaction id 7"},
        {"unit id", Framing::Tcp, tcpReply(0, 6, {3, 4, 0x12, 0x34, 0xAB, 0xCD}), "unit id 6"},
        {"protocol id", Framing::Tcp, badProtocol, "protocol id 1"},
        {"length field", Framing::Tcp, badLength, "length field 9"},
        {"function", Framing::Tcp, tcpReply(0, 5, {4, 4, 0x12, 0x34, 0xAB, 0xCD}), "function code 4"},
        {"byte count", Framing::Tcp, tcpReply(0, 5, {3, 2, 0x12, 0x34}), "2 data bytes, 4 were asked for"},
        {"short data", Framing::Tcp, tcpReply(0, 5, {3, 4, 0x12, 0x34}), "2 data bytes"},
        {"long exception", Framing::Tcp, tcpReply(0, 5, {0x83, 2, 0}), "an exception reply of 3 bytes"},
        {"truncated", Framing::Tcp, {0, 0, 0}, "a reply of 3 bytes"},
        {"rtu unit", Framing::Rtu, rtuReply(4, {3, 4, 0x12, 0x34, 0xAB, 0xCD}), "unit id 4"},
        {"rtu checksum", Framing::Rtu, badChecksum, "checksum"},
    };
    for (const Case& c : cases) {
        reply = checkReply(registers, c.framing, 0, c.adu);
        EXPECT_EQ(reply.status, Reply::Status::Invalid) << c.name;
        EXPECT_NE(reply.why.find(c.why), std::string::npos) << c.name << ": " << reply.why;
        EXPECT_TRUE(reply.words.empty()) << c.name;
    }
}

// A device that holds registers 0..19 except the refused ones, answering as checkReply would see it.
class ScriptedDevice {
public:
    std::vector<std::uint16_t> refused;
    bool dead = false;
    std::vector<ReadRequest> asked;

    Exchange operator()(const ReadRequest& request) {
        asked.push_back(request);
        if (dead)
            return {Exchange::Kind::Timeout, {}};
        Reply reply;
        for (std::uint32_t a = request.start; a < std::uint32_t{request.start} + request.count; ++a)
            if (a >= 20 || std::find(refused.begin(), refused.end(), a) != refused.end()) {
                reply.status = Reply::Status::Exception;
                reply.exception = 2;
                return {Exchange::Kind::Reply, reply};
            }
        reply.status = Reply::Status::Data;
        for (std::uint32_t a = request.start; a < std::uint32_t{request.start} + request.count; ++a)
            reply.words.push_back(static_cast<std::uint16_t>(100 + a));
        return {Exchange::Kind::Reply, reply};
    }
};

TEST(FieldbusDeviceRead, ARefusedRegisterIsSplitOffAndNotAskedAgainWhileTheOthersAreRead) {
    Device device;
    std::vector<Item> items;
    for (std::uint16_t a = 0; a < 8; ++a)
        items.push_back(itemAt(Area::Holding, a, Format::Uint16, a));
    ScriptedDevice scripted;
    scripted.refused = {5};
    DeviceMemory memory;
    const Exchanger exchange = [&scripted](const ReadRequest& r) { return scripted(r); };

    DeviceRead first = readDevice(device, items, memory, exchange);
    EXPECT_TRUE(first.answered);
    EXPECT_EQ(first.refusedNow, std::vector<std::size_t>{5});
    std::map<std::size_t, double> values;
    for (const ItemValue& v : first.values)
        values[v.tag] = v.shown;
    EXPECT_EQ(values.size(), 7u);
    EXPECT_EQ(values.count(5), 0u) << "no value for the refused register";
    EXPECT_EQ(values[7], 107);

    scripted.asked.clear();
    DeviceRead second = readDevice(device, items, memory, exchange);
    EXPECT_TRUE(second.refusedNow.empty());
    EXPECT_EQ(second.values.size(), 7u);
    for (const ReadRequest& r : scripted.asked)
        EXPECT_FALSE(r.start <= 5 && 5 < r.start + r.count) << "register 5 asked again";
    EXPECT_LT(scripted.asked.size(), first.requests.size());
    for (const RequestRecord& record : second.requests)
        EXPECT_EQ(outcomeText(record), "ok");

    scripted.dead = true;
    scripted.asked.clear();
    items.push_back(itemAt(Area::Input, 0, Format::Uint16, 99));
    DeviceRead dead = readDevice(device, items, memory, exchange);
    EXPECT_FALSE(dead.answered);
    EXPECT_TRUE(dead.values.empty());
    EXPECT_EQ(scripted.asked.size(), 1u) << "a dead device costs one timeout";
    EXPECT_EQ(outcomeText(dead.requests.at(0)), "timeout");
}

} // namespace
