// A field-bus poll cycle at plant scale: 1,000 controllers of 26 parameters each, served by plantsim
// on loopback (five gateways of 200 units, in this process), read by the poller (block reads, the
// gateways at the same time, their units one after another) against a naive loop that sends one
// request per parameter, one after another. Counters: requests per cycle, and the values delivered.
// With the map's contiguous registers (23 parameters in holding registers 0..25, 3 in discrete inputs
// 0..2) the poller sends one request per controller and area: 2,000 against 26,000.
#include "Poller.h"
#include "Servers.h"

#include <modbus/modbus.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace fieldbus;

constexpr int kGateways = 5;
constexpr int kUnitsPerGateway = 200;
constexpr char kType[] = "BenchCtl";

std::string addressOf(int gateway, int unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d:%03d", gateway + 1, unit);
    return text;
}

void addPoints(FieldMap& map) {
    for (std::uint8_t i = 0; i < 26; ++i) {
        Point point;
        if (i < 20) {
            point.area = Area::Holding;
            point.address = i;
            point.format = Format::Int16;
            point.scale = 0.1;
        } else if (i < 23) {
            point.area = Area::Holding;
            point.address = static_cast<std::uint16_t>(20 + 2 * (i - 20));
            point.format = Format::Float32;
        } else {
            point.area = Area::Discrete;
            point.address = static_cast<std::uint16_t>(i - 23);
            point.format = Format::Bit;
        }
        map.points[{kType, {static_cast<std::uint8_t>(1 + i / 10), static_cast<std::uint8_t>(i % 10), 0}}] =
            point;
    }
}

// The five gateways with their units, and the map a host has of them.
struct Plant {
    std::vector<std::unique_ptr<FieldMap>> served;
    std::vector<std::unique_ptr<plantsim::SimulatedUnits>> units;
    std::vector<std::unique_ptr<plantsim::TcpServer>> servers;
    FieldMap map;
    std::vector<Polled> poll;

    Plant() {
        addPoints(map);
        plantsim::SimulationClock clock;
        clock.fixedCycle = 1;
        for (int g = 0; g < kGateways; ++g) {
            auto gateway = std::make_unique<FieldMap>();
            addPoints(*gateway);
            for (int u = 1; u <= kUnitsPerGateway; ++u) {
                Device device;
                device.address = addressOf(g, u);
                device.unit = u;
                gateway->devices[device.address] = device;
                gateway->typeNames[device.address] = kType;
            }
            std::vector<std::string> problems;
            units.push_back(
                std::make_unique<plantsim::SimulatedUnits>(*gateway, Transport::Tcp, 1, clock, problems));
            std::string error;
            servers.push_back(plantsim::TcpServer::open(*units.back(), "127.0.0.1", 0, error));
            if (!servers.back()) {
                std::fprintf(stderr, "bench_fieldbus: %s\n", error.c_str());
                std::exit(1);
            }
            for (const auto& [address, device] : gateway->devices) {
                Device reached = device;
                reached.tcp = {"127.0.0.1", servers.back()->port()};
                map.devices[address] = reached;
                map.typeNames[address] = kType;
                for (const auto& [key, point] : map.points)
                    poll.push_back({address, key.parameter});
            }
            served.push_back(std::move(gateway));
        }
    }
};

Plant& plant() {
    static Plant instance;
    return instance;
}

void BM_PollerCycle(benchmark::State& state) {
    Plant& p = plant();
    Poller poller(p.map);
    CycleResult result;
    for (auto _ : state) {
        poller.start(p.poll);
        result = poller.take();
    }
    state.counters["requests"] = static_cast<double>(result.requests.size());
    state.counters["values"] = static_cast<double>(result.values.size());
}
BENCHMARK(BM_PollerCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

// One request per parameter, each waited for before the next, on one connection per gateway.
void BM_NaiveCycle(benchmark::State& state) {
    Plant& p = plant();
    std::vector<modbus_t*> contexts;
    for (const auto& server : p.servers) {
        modbus_t* context = modbus_new_tcp("127.0.0.1", server->port());
        modbus_connect(context);
        contexts.push_back(context);
    }
    std::size_t requests = 0, values = 0;
    for (auto _ : state) {
        requests = values = 0;
        for (const Polled& entry : p.poll) {
            const Device& device = p.map.devices.at(entry.address);
            const Point& point = p.map.points.at({kType, entry.parameter});
            modbus_t* context = contexts[static_cast<std::size_t>(std::stoi(entry.address.substr(0, 3)) - 1)];
            modbus_set_slave(context, device.unit);
            std::uint16_t words[2];
            std::uint8_t bits[1];
            const int got =
                point.area == Area::Discrete
                    ? modbus_read_input_bits(context, point.address, 1, bits)
                    : modbus_read_registers(context, point.address, registersOf(point.format), words);
            ++requests;
            values += got > 0;
        }
    }
    for (modbus_t* context : contexts) {
        modbus_close(context);
        modbus_free(context);
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_NaiveCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
