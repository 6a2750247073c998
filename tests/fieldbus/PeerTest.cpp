// The poller against servers no one here wrote: Debian's pymodbus on loopback (every format and word
// order, scale and bias, bits, coils, input registers, a gap and a refused register, replies that lie),
// a server that accepts and never answers, and a port with no server.
#include "Peers.h"
#include "Points.h"

#include "Poller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using namespace fieldbus;
using namespace fieldbustest;
using namespace std::chrono_literals;

// The values of a cycle by "p1.p2.p3" of the polled entries.
std::map<std::string, double> valuesOf(const CycleResult& result, const std::vector<Polled>& poll) {
    std::map<std::string, double> values;
    for (const CycleResult::Value& v : result.values) {
        const auto& p = poll[v.index].parameter;
        values[poll[v.index].address + " " + std::to_string(p[0]) + "." + std::to_string(p[1])] = v.value;
    }
    return values;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool has(const std::vector<std::string>& list, const std::string& text) {
    return joined(list).find(text) != std::string::npos;
}

class PymodbusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = missingPeer({}, true); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

// 3.14159 as float32 is 0x40490FD0 (A=40 B=49 C=0F D=D0); 70000 is 0x00011170; register 16 is not held.
constexpr char kHolding[] = "0=0xFF38,0x38FF,0x4049,0x0FD0,0x0FD0,0x4049,0x4940,0xD00F,0xD00F,0x4940,"
                            "0xFFFF,0xFFFE,0x1170,0x0001,0b101,1234;17=77";

TEST_F(PymodbusTest, ReadsEveryFormatAndWordOrderAndLearnsWhatTheDeviceRefuses) {
    std::string error;
    std::optional<Server> peer =
        startPeer({"tcp", "--hr", kHolding, "--ir", "0=500", "--co", "0=1,0,1", "--di", "0=0,1"}, error);
    ASSERT_TRUE(peer) << error;

    FieldMap map;
    map.typeNames["001:001"] = "Probe";
    map.devices["001:001"] = tcpDevice("001:001", peer->port, 1);
    const std::map<std::array<std::uint8_t, 3>, Point> points{
        {{1, 1, 0}, makePoint(Area::Holding, 0, Format::Int16)},
        {{1, 2, 0}, makePoint(Area::Holding, 1, Format::Int16, "BA")},
        {{2, 1, 0}, makePoint(Area::Holding, 2, Format::Float32, "ABCD")},
        {{2, 2, 0}, makePoint(Area::Holding, 4, Format::Float32, "CDAB")},
        {{2, 3, 0}, makePoint(Area::Holding, 6, Format::Float32, "BADC")},
        {{2, 4, 0}, makePoint(Area::Holding, 8, Format::Float32, "DCBA")},
        {{3, 1, 0}, makePoint(Area::Holding, 10, Format::Int32)},
        {{3, 2, 0}, makePoint(Area::Holding, 12, Format::Uint32, "CDAB")},
        {{4, 1, 0}, makePoint(Area::Holding, 14, Format::Bit, "", 1, 0, 0)},
        {{4, 2, 0}, makePoint(Area::Holding, 14, Format::Bit, "", 1, 0, 1)},
        {{4, 3, 0}, makePoint(Area::Holding, 14, Format::Bit, "", 1, 0, 2)},
        {{5, 1, 0}, makePoint(Area::Holding, 15, Format::Uint16, "", 0.1, -10)},
        {{5, 2, 0}, makePoint(Area::Holding, 17, Format::Uint16)},
        {{5, 3, 0}, makePoint(Area::Holding, 30, Format::Uint16)},
        {{6, 1, 0}, makePoint(Area::Input, 0, Format::Uint16, "", 0.01)},
        {{7, 1, 0}, makePoint(Area::Coil, 0, Format::Bit)},
        {{7, 2, 0}, makePoint(Area::Coil, 1, Format::Bit)},
        {{7, 3, 0}, makePoint(Area::Discrete, 1, Format::Bit)},
    };
    std::vector<Polled> poll;
    for (const auto& [parameter, p] : points) {
        map.points[{"Probe", parameter}] = p;
        poll.push_back({"001:001", parameter});
    }
    poll.push_back({"001:001", {9, 9, 0}}); // no point: told once, not polled
    map.alarms["Probe"] = {makePoint(Area::Holding, 14, Format::Uint16), 0x4};

    Poller poller(map);
    poller.start(poll);
    const CycleResult first = poller.take();
    const std::map<std::string, double> values = valuesOf(first, poll);
    const float pi = 3.14159f;
    const std::map<std::string, double> expected{
        {"001:001 1.1", -200}, {"001:001 1.2", -200}, {"001:001 2.1", pi}, {"001:001 2.2", pi},
        {"001:001 2.3", pi},   {"001:001 2.4", pi},   {"001:001 3.1", -2}, {"001:001 3.2", 70000},
        {"001:001 4.1", 1},    {"001:001 4.2", 0},    {"001:001 4.3", 1},  {"001:001 5.1", 113.4},
        {"001:001 5.2", 77},   {"001:001 6.1", 5},    {"001:001 7.1", 1},  {"001:001 7.2", 0},
        {"001:001 7.3", 1}};
    ASSERT_EQ(values.size(), expected.size()) << joined(first.requests) << joined(first.messages);
    for (const auto& [name, value] : expected)
        EXPECT_NEAR(values.at(name), value, 1e-6) << name;
    EXPECT_TRUE(first.silent.empty());
    EXPECT_EQ(first.alarms, std::vector<std::string>{"001:001"});
    EXPECT_TRUE(has(first.messages, "001:001 5.3.0: the device refuses its register"))
        << joined(first.messages);
    EXPECT_TRUE(has(first.messages, "001:001 9.9.0: no MBPOINT row for type Probe"))
        << joined(first.messages);
    EXPECT_TRUE(has(first.requests, "001:001 unit 1 holding 0 18 exception 2")) << joined(first.requests);
    EXPECT_TRUE(has(first.requests, "001:001 unit 1 holding 30 1 exception 2")) << joined(first.requests);

    // The next cycle asks only what the device answers, and tells nothing again.
    poller.start(poll);
    const CycleResult second = poller.take();
    EXPECT_EQ(valuesOf(second, poll), values);
    EXPECT_TRUE(second.messages.empty()) << joined(second.messages);
    for (const std::string& request : second.requests)
        EXPECT_NE(request.find(" ok"), std::string::npos) << joined(second.requests);
    EXPECT_LT(second.requests.size(), first.requests.size());
}

TEST_F(PymodbusTest, DeadControllersCostTheCycleOneTimeoutWhileTheOthersAreRead) {
    std::string error;
    std::optional<Server> good = startPeer({"tcp", "--hr", "0=42"}, error);
    ASSERT_TRUE(good) << error;
    std::optional<Server> mute1 = startPeer({"silent"}, error);
    ASSERT_TRUE(mute1) << error;
    std::optional<Server> mute2 = startPeer({"silent"}, error);
    ASSERT_TRUE(mute2) << error;
    const int closed = closedPort();

    constexpr int kTimeoutMs = 600;
    FieldMap map;
    std::vector<Polled> poll;
    const std::pair<const char*, int> devices[] = {
        {"001:001", good->port}, {"001:002", mute1->port}, {"001:003", mute2->port}, {"001:004", closed}};
    for (const auto& [address, port] : devices) {
        map.typeNames[address] = "Probe";
        map.devices[address] = tcpDevice(address, port, 1, kTimeoutMs);
        poll.push_back({address, {1, 1, 0}});
    }
    map.points[{"Probe", {1, 1, 0}}] = makePoint(Area::Holding, 0, Format::Uint16);

    Poller poller(map, PollerOptions{{200ms, 800ms}});
    const auto start = std::chrono::steady_clock::now();
    poller.start(poll);
    EXPECT_FALSE(poller.ready()) << "start() only hands the work over";
    const CycleResult result = poller.take();
    const auto took = std::chrono::steady_clock::now() - start;
    // Read one after another, the two silent ones alone would take two timeouts.
    EXPECT_LT(took, std::chrono::milliseconds(2 * kTimeoutMs - 100));
    ASSERT_EQ(result.values.size(), 1u);
    EXPECT_EQ(result.values[0].value, 42);
    EXPECT_EQ(result.silent, (std::vector<std::string>{"001:002", "001:003", "001:004"}));
    EXPECT_TRUE(has(result.requests, "001:002 unit 1 holding 0 1 timeout")) << joined(result.requests);
    EXPECT_TRUE(has(result.requests, "001:004 unit 1 holding 0 1 refused")) << joined(result.requests);
    EXPECT_TRUE(has(result.messages, "cannot connect to tcp 127.0.0.1:" + std::to_string(closed)))
        << joined(result.messages);

    // While it waits to reconnect, the closed port costs nothing; the message is not repeated.
    poller.start(poll);
    const CycleResult again = poller.take();
    EXPECT_EQ(again.silent, result.silent);
    EXPECT_FALSE(has(again.messages, "cannot connect")) << joined(again.messages);
}

TEST_F(PymodbusTest, AReplyWithAnotherUnitOrTransactionIdIsAFailedReadNeverAValue) {
    for (const char* lie : {"unit", "transaction"}) {
        std::string error;
        std::optional<Server> liar = startPeer({"tcp", "--hr", "0=42", "--lie", lie}, error);
        ASSERT_TRUE(liar) << error;
        FieldMap map;
        map.typeNames["001:001"] = "Probe";
        map.devices["001:001"] = tcpDevice("001:001", liar->port, 1, 1000);
        map.points[{"Probe", {1, 1, 0}}] = makePoint(Area::Holding, 0, Format::Uint16);
        Poller poller(map);
        poller.start({{"001:001", {1, 1, 0}}});
        const CycleResult result = poller.take();
        EXPECT_TRUE(result.values.empty()) << lie;
        EXPECT_EQ(result.silent, std::vector<std::string>{"001:001"}) << lie;
        EXPECT_TRUE(has(result.requests, "001:001 unit 1 holding 0 1 invalid"))
            << lie << ": " << joined(result.requests);
    }
}

} // namespace
