#include "SimulatedUnits.h"

#include "Codec.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <cstring>

namespace plantsim {
namespace {

using fieldbus::Area;

constexpr std::uint8_t kGatewayTargetFailed = 0x0B;

std::size_t areaIndex(Area area) {
    return static_cast<std::size_t>(area);
}

std::vector<mimic::Controller> controllersOf(const fieldbus::FieldMap& map, fieldbus::Transport transport) {
    std::vector<mimic::Controller> controllers;
    for (const auto& [address, device] : map.devices)
        if (device.transport == transport)
            controllers.push_back({address, map.typeNames.at(address)});
    return controllers;
}

KIVPARID idOf(const std::string& address, const std::array<std::uint8_t, 3>& parameter) {
    KIVPARID id{};
    std::memcpy(id.szSysAdr, address.data(), std::min(address.size(), sizeof id.szSysAdr - 1));
    id.byParId1 = parameter[0];
    id.byParId2 = parameter[1];
    id.byParId3 = parameter[2];
    return id;
}

bool contains(const std::vector<std::string>& list, const std::string& address) {
    return std::find(list.begin(), list.end(), address) != list.end();
}

} // namespace

int SimulationClock::cycle() const {
    if (fixedCycle > 0)
        return fixedCycle;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return 1 + static_cast<int>(elapsed / std::max(intervalMs, 1));
}

// One controller: its points, its registers and bits as of the cycle computed last, and which of them
// its map covers.
struct SimulatedUnits::Unit {
    std::string address;
    std::string typeName;
    std::vector<std::pair<std::array<std::uint8_t, 3>, fieldbus::Point>> points;
    const fieldbus::AlarmPoint* alarm = nullptr;
    std::array<std::vector<std::uint16_t>, 4> image; // by area
    std::array<std::vector<bool>, 4> mapped;
    modbus_mapping_t* mapping = nullptr; // the image as libmodbus replies from it
    int cycle = 0;                       // of the image; 0: none yet
    bool silent = false;

    ~Unit() {
        if (mapping)
            modbus_mapping_free(mapping);
    }

    void cover(const fieldbus::Point& point) {
        std::vector<bool>& areaMapped = mapped[areaIndex(point.area)];
        const std::size_t end = point.address + static_cast<std::size_t>(fieldbus::registersOf(point.format));
        if (areaMapped.size() < end)
            areaMapped.resize(end, false);
        std::fill(areaMapped.begin() + point.address, areaMapped.begin() + static_cast<std::ptrdiff_t>(end),
                  true);
    }

    bool covers(Area area, std::uint32_t start, std::uint32_t count) const {
        const std::vector<bool>& areaMapped = mapped[areaIndex(area)];
        if (count == 0 || start + count > areaMapped.size())
            return false;
        return std::all_of(areaMapped.begin() + start, areaMapped.begin() + start + count,
                           [](bool b) { return b; });
    }
};

SimulatedUnits::SimulatedUnits(const fieldbus::FieldMap& map, fieldbus::Transport transport,
                               std::uint64_t seed, SimulationClock clock, std::vector<std::string>& problems)
    : m_map(map), m_simulation(controllersOf(map, transport), seed), m_clock(clock) {
    for (const auto& [address, device] : map.devices) {
        if (device.transport != transport)
            continue;
        auto& slot = m_units[static_cast<std::uint8_t>(device.unit)];
        if (slot) {
            problems.push_back(address + ": unit " + std::to_string(device.unit) + " is served for " +
                               slot->address + " already; " + address + " is not served");
            continue;
        }
        slot = std::make_unique<Unit>();
        Unit& unit = *slot;
        unit.address = address;
        unit.typeName = map.typeNames.at(address);
        for (const auto& [key, point] : map.points)
            if (key.typeName == unit.typeName) {
                unit.points.emplace_back(key.parameter, point);
                unit.cover(point);
            }
        if (const auto alarm = map.alarms.find(unit.typeName); alarm != map.alarms.end()) {
            unit.alarm = &alarm->second;
            unit.cover(alarm->second.point);
        }
        for (std::size_t area = 0; area < 4; ++area)
            unit.image[area].assign(unit.mapped[area].size(), 0);
        const auto size = [&unit](Area area) {
            return static_cast<int>(unit.mapped[areaIndex(area)].size());
        };
        unit.mapping = modbus_mapping_new(size(Area::Coil), size(Area::Discrete), size(Area::Holding),
                                          size(Area::Input));
    }
}

SimulatedUnits::~SimulatedUnits() = default;

SimulatedUnits::Unit* SimulatedUnits::refreshed(std::uint8_t id) {
    const auto found = m_units.find(id);
    if (found == m_units.end() || !found->second->mapping)
        return nullptr;
    Unit& unit = *found->second;
    const int cycle = m_clock.cycle();
    if (unit.cycle == cycle)
        return &unit;
    unit.cycle = cycle;
    std::vector<KIVPARID> poll;
    for (const auto& [parameter, point] : unit.points)
        poll.push_back(idOf(unit.address, parameter));
    const mimic::CycleAnswers answers = m_simulation.answer(cycle, poll);
    unit.silent = contains(answers.notAnswering, unit.address);
    // The alarm register first: where a point shares it, the point's value is what the register holds.
    if (unit.alarm) {
        fieldbus::Point raw = unit.alarm->point;
        raw.scale = 1;
        raw.bias = 0;
        fieldbus::storeValue(raw, contains(answers.alarms, unit.address) ? unit.alarm->mask : 0,
                             unit.image[areaIndex(raw.area)]);
    }
    for (std::size_t i = 0; i < answers.readings.size() && i < unit.points.size(); ++i) {
        const fieldbus::Point& point = unit.points[i].second;
        fieldbus::storeValue(point, answers.readings[i].value, unit.image[areaIndex(point.area)]);
    }
    const auto& image = unit.image;
    std::copy(image[areaIndex(Area::Coil)].begin(), image[areaIndex(Area::Coil)].end(),
              unit.mapping->tab_bits);
    std::copy(image[areaIndex(Area::Discrete)].begin(), image[areaIndex(Area::Discrete)].end(),
              unit.mapping->tab_input_bits);
    std::copy(image[areaIndex(Area::Holding)].begin(), image[areaIndex(Area::Holding)].end(),
              unit.mapping->tab_registers);
    std::copy(image[areaIndex(Area::Input)].begin(), image[areaIndex(Area::Input)].end(),
              unit.mapping->tab_input_registers);
    return &unit;
}

bool SimulatedUnits::respond(modbus_t* context, const std::uint8_t* request, int length,
                             bool unknownUnitsAnswer) {
    const int header = modbus_get_header_length(context);
    if (length < header + 1)
        return false;
    const std::uint8_t unitId = request[header - 1];
    const std::uint8_t function = request[header];
    Unit* unit = refreshed(unitId);
    if (!unit) {
        if (unknownUnitsAnswer)
            modbus_reply_exception(context, request, kGatewayTargetFailed);
        return unknownUnitsAnswer;
    }
    if (unit->silent)
        return false;
    if (function < 1 || function > 4) { // everything but the four reads: the host never writes
        modbus_reply_exception(context, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
        return true;
    }
    if (length < header + 5)
        return false;
    constexpr Area kAreaOf[] = {Area::Coil, Area::Discrete, Area::Holding, Area::Input};
    const Area area = kAreaOf[function - 1];
    const std::uint32_t start = static_cast<std::uint32_t>(request[header + 1] << 8 | request[header + 2]);
    const std::uint32_t count = static_cast<std::uint32_t>(request[header + 3] << 8 | request[header + 4]);
    const std::uint32_t limit =
        fieldbus::isBitArea(area) ? fieldbus::kMaxBitsPerRead : fieldbus::kMaxRegistersPerRead;
    if (count == 0 || count > limit) {
        modbus_reply_exception(context, request, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
        return true;
    }
    if (!unit->covers(area, start, count)) {
        modbus_reply_exception(context, request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        return true;
    }
    modbus_reply(context, request, length, unit->mapping);
    return true;
}

} // namespace plantsim
