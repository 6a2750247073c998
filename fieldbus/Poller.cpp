/*
 * Runs poll cycles: start() groups the polling list by controller, builds the items of each and
 * posts the devices to the threads of their lines, and take() waits for those threads and gathers
 * what they read. A DeviceState is handed over without a lock of its own: between post() and
 * finished() it belongs to the line's thread, otherwise to the caller. m_mutex guards m_busyLines,
 * the count of lines still reading, on which ready() and wait() rest. Device memories, lines and
 * the record of messages told last from cycle to cycle.
 */
#include "Poller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fieldbus {
namespace {

// The tag of a device's alarm among its items; the others are polling-list indices.
constexpr std::size_t kAlarmTag = std::numeric_limits<std::size_t>::max();

} // namespace

// A reader thread with the link of one line; it reads the devices it is handed, one after another.
class Poller::Line {
public:
    Line(Poller& poller, const Device& first, ReconnectDelays delays)
        : m_poller(poller), m_link(first, delays), m_thread([this] { loop(); }) {}

    // m_stop is set under the mutex, so the thread cannot miss it between testing the condition
    // and going to sleep. Devices already being read are finished before join() returns.
    ~Line() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // Replaces m_work instead of adding to it; start() has waited for the previous cycle, so
    // nothing is pending.
    void post(std::vector<DeviceState*> work) {
        {
            std::lock_guard lock(m_mutex);
            m_work = std::move(work);
        }
        m_wake.notify_one();
    }

    // Only while the line is idle.
    const std::string& problem() const { return m_link.problem(); }

private:
    void loop() {
        for (;;) {
            std::vector<DeviceState*> work;
            {
                std::unique_lock lock(m_mutex);
                // The condition is tested before sleeping, so work posted before the thread gets
                // here is not lost.
                m_wake.wait(lock, [this] { return m_stop || !m_work.empty(); });
                if (m_stop)
                    return;
                // Leaves m_work empty, so that the next round sleeps until new work comes, and
                // lets the reading go on without the mutex.
                work.swap(m_work);
            }
            for (DeviceState* state : work) {
                const int timeout = state->device->timeoutMs;
                state->read = readDevice(*state->device, state->items, state->memory,
                                         [this, timeout](const ReadRequest& request) {
                                             return m_link.exchange(request, timeout);
                                         });
            }
            // Called once for the whole batch, because m_busyLines counts lines and not devices.
            m_poller.finished();
        }
    }

    Poller& m_poller;
    Link m_link;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<DeviceState*> m_work;
    bool m_stop = false;
    std::thread m_thread; // last: it starts with everything above made
};

Poller::Poller(FieldMap map, PollerOptions options) : m_map(std::move(map)), m_options(options) {}

// The lines are cleared here, which joins their threads, because m_mutex and m_done are declared
// after m_lines and would otherwise be destroyed first, while a thread could still be inside
// finished().
Poller::~Poller() {
    wait();
    m_lines.clear();
}

void Poller::start(const std::vector<Polled>& poll) {
    // The states changed below belong to the line threads until the cycle under way has ended.
    wait();
    m_poll = poll;
    m_cycleOrder.clear();
    // The entries of each controller, controllers in the order the list names them first.
    std::vector<std::string> addresses;
    std::map<std::string, std::vector<std::size_t>> entries;
    for (std::size_t i = 0; i < poll.size(); ++i) {
        auto [it, first] = entries.try_emplace(poll[i].address);
        if (first)
            addresses.push_back(poll[i].address);
        it->second.push_back(i);
    }
    for (const std::string& address : addresses) {
        const auto device = m_map.devices.find(address);
        if (device == m_map.devices.end())
            continue; // told in take()
        DeviceState& state = m_devices[address];
        state.device = &device->second;
        state.typeName = m_map.typeNames[address];
        schedule(address, itemsOf(entries[address], poll, state));
    }
    // Devices with the same line name land in one list and are read in the order of m_cycleOrder;
    // schedule() has already made the line of each.
    std::map<Line*, std::vector<DeviceState*>> work;
    for (DeviceState* state : m_cycleOrder)
        work[m_lines.at(lineName(*state->device)).get()].push_back(state);
    {
        // Set before the first post(): a quick line could otherwise call finished() before its
        // share was counted.
        std::lock_guard lock(m_mutex);
        m_busyLines = static_cast<int>(work.size());
    }
    for (auto& [line, states] : work)
        line->post(std::move(states));
}

std::vector<Item> Poller::itemsOf(const std::vector<std::size_t>& entries, const std::vector<Polled>& poll,
                                  DeviceState& state) {
    std::vector<Item> items;
    // The polling-list index becomes the tag, which later leads a value back to its entry. Entries
    // without a point are passed over here and reported by take().
    for (const std::size_t i : entries) {
        const auto point = m_map.points.find(ParameterKey{state.typeName, poll[i].parameter});
        if (point != m_map.points.end())
            items.push_back({point->second, i});
    }
    // Added for each polled controller whose type has an alarm, even if none of its parameters has
    // a point.
    if (const auto alarm = m_map.alarms.find(state.typeName); alarm != m_map.alarms.end())
        items.push_back({alarm->second.point, kAlarmTag});
    return items;
}

// Only items and read are renewed. The memory and the last alarm state stay, so refusals learnt
// earlier still shape this cycle's plan. A device with nothing to read gets no line and stays out
// of m_cycleOrder.
void Poller::schedule(const std::string& address, std::vector<Item> items) {
    DeviceState& state = m_devices.at(address);
    state.items = std::move(items);
    state.read = {};
    if (state.items.empty())
        return;
    auto& line = m_lines[lineName(*state.device)];
    // Made at the first need and kept until the poller ends, so that the connection and its retry
    // delay carry over between cycles.
    if (!line)
        line = std::make_unique<Line>(*this, *state.device, m_options.delays);
    // The pointer stays valid because std::map does not move its elements when others are
    // inserted.
    m_cycleOrder.push_back(&state);
}

bool Poller::ready() const {
    std::lock_guard lock(m_mutex);
    return m_busyLines == 0;
}

void Poller::wait() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busyLines == 0; });
}

void Poller::finished() {
    {
        std::lock_guard lock(m_mutex);
        --m_busyLines;
    }
    m_done.notify_all();
}

std::string Poller::parameterText(const std::string& address, std::size_t index) const {
    const auto& p = m_poll[index].parameter;
    return address + " " + std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]);
}

// The text itself is the key: the same problem at another address is a new message, while a repeat
// is dropped for the life of the poller.
void Poller::tell(std::vector<std::string>& messages, std::string message) {
    if (m_told.insert(message).second)
        messages.push_back(std::move(message));
}

// After wait() the line threads are idle, so their states and problem() can be read here without a
// lock.
CycleResult Poller::take() {
    wait();
    CycleResult result;
    for (std::string& problem : m_map.problems)
        tell(result.messages, std::move(problem));
    m_map.problems.clear();
    for (std::size_t i = 0; i < m_poll.size(); ++i) {
        const std::string& address = m_poll[i].address;
        const auto device = m_map.devices.find(address);
        if (device == m_map.devices.end()) {
            tell(result.messages, address + ": no device in MBDEVICE for this controller; it is not polled");
            continue;
        }
        const std::string& typeName = m_map.typeNames[address];
        if (!m_map.points.count(ParameterKey{typeName, m_poll[i].parameter}))
            tell(result.messages, parameterText(address, i) + ": no MBPOINT row for type " + typeName +
                                      " and this parameter; it is not polled");
    }
    for (DeviceState* state : m_cycleOrder)
        collect(*state, result);
    for (auto& [name, line] : m_lines) {
        // Unlike tell(), this compares with the line's last state only: a lasting problem is told
        // once, but one that returns after the line has worked is told again.
        std::string& told = m_lineProblems[line.get()];
        if (line->problem() != told && !line->problem().empty())
            result.messages.push_back(line->problem());
        told = line->problem();
    }
    // Values come in grouped by device. For a list naming A, B, A they arrive as 0, 2, 1 and leave
    // as 0, 1, 2.
    std::stable_sort(
        result.values.begin(), result.values.end(),
        [](const CycleResult::Value& a, const CycleResult::Value& b) { return a.index < b.index; });
    return result;
}

void Poller::collect(DeviceState& state, CycleResult& result) {
    const Device& device = *state.device;
    for (const RequestRecord& record : state.read.requests)
        result.requests.push_back(device.address + " unit " + std::to_string(record.request.unit) + " " +
                                  std::string(areaName(record.request.area)) + " " +
                                  std::to_string(record.request.start) + " " +
                                  std::to_string(record.request.count) + " " + outcomeText(record));
    const AlarmPoint* alarm = nullptr;
    if (const auto it = m_map.alarms.find(state.typeName); it != m_map.alarms.end())
        alarm = &it->second;
    for (const ItemValue& value : state.read.values) {
        // Without an alarm value in this cycle, state.alarm keeps what was read last.
        if (value.tag == kAlarmTag)
            state.alarm = alarm && (value.bits & alarm->mask) != 0;
        else if (std::isfinite(value.shown))
            result.values.push_back({value.tag, value.shown});
        else
            tell(result.messages, parameterText(device.address, value.tag) +
                                      ": the device sent a value that is not a number; it is not shown");
    }
    // kAlarmTag must be caught here, since parameterText() would use it as an index into m_poll.
    const auto describe = [&](std::size_t tag) {
        return tag == kAlarmTag ? device.address + " alarm of type " + state.typeName
                                : parameterText(device.address, tag);
    };
    for (const std::size_t tag : state.read.refusedNow)
        tell(result.messages, describe(tag) +
                                  ": the device refuses its register (exception 2 or 3 alone); it "
                                  "is not asked again");
    for (const std::size_t tag : state.read.tooWide)
        tell(result.messages, describe(tag) + ": its registers do not fit the " +
                                  std::to_string(device.maxBlock) +
                                  " per request that MBDEVICE allows; it is not polled");
    // A device that was sent no request is not called silent, and a remembered alarm is reported
    // only while the device answers.
    if (!state.read.answered && !state.read.requests.empty())
        result.silent.push_back(device.address);
    else if (state.read.answered && state.alarm)
        result.alarms.push_back(device.address);
}

} // namespace fieldbus
