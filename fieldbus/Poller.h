// Poll cycles over the field bus: the host's polling list in, values, silent controllers, alarms, the
// requests sent and the problems out. Each line (a TCP endpoint, a serial line) has a reader thread of
// its own, so devices on different endpoints are read at the same time and one dead controller costs a
// cycle at most its own timeout; the devices of one line are read one after another, as a serial bus
// and a gateway demand. start() only hands the work to the readers: the caller's thread (the host's
// user-interface thread) goes on and takes the results once ready() says so.
#pragma once

#include "DeviceRead.h"
#include "FieldMap.h"
#include "Link.h"

#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fieldbus {

// One entry of the polling list: a parameter of the controller at an address.
struct Polled {
    std::string address;
    std::array<std::uint8_t, 3> parameter{};
};

struct PollerOptions {
    ReconnectDelays delays;
};

struct CycleResult {
    struct Value {
        std::size_t index = 0; // in the polling list
        double value = 0;
    };
    std::vector<Value> values;         // in polling-list order; only finite values of blocks read
    std::vector<std::string> silent;   // polled controllers whose device did not answer at all
    std::vector<std::string> alarms;   // controllers that answered and report an alarm
    std::vector<std::string> requests; // "<address> unit <u> <area> <start> <count> <outcome>", as sent
    std::vector<std::string> messages; // problems, each told once
};

class Poller {
public:
    explicit Poller(FieldMap map, PollerOptions options = {});
    ~Poller();
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;

    // Starts a cycle for the polling list; a cycle still under way is finished first and dropped.
    void start(const std::vector<Polled>& poll);
    // Whether the cycle started last is read completely.
    bool ready() const;
    void wait();
    // The results of the cycle started last (after waiting for it).
    CycleResult take();

private:
    struct DeviceState {
        const Device* device = nullptr;
        std::string typeName;
        DeviceMemory memory;
        bool alarm = false;      // the last alarm state read
        std::vector<Item> items; // this cycle's
        DeviceRead read;         // this cycle's
    };
    class Line;

    void schedule(const std::string& address, std::vector<Item> items);
    std::vector<Item> itemsOf(const std::vector<std::size_t>& entries, const std::vector<Polled>& poll,
                              DeviceState& state);
    void collect(DeviceState& state, CycleResult& result);
    void tell(std::vector<std::string>& messages, std::string message);
    std::string parameterText(const std::string& address, std::size_t index) const;
    void finished(); // called by a line's thread

    FieldMap m_map;
    PollerOptions m_options;
    std::map<std::string, DeviceState> m_devices;         // by address
    std::map<std::string, std::unique_ptr<Line>> m_lines; // by line name
    std::vector<DeviceState*> m_cycleOrder;               // this cycle's devices, in polling-list order
    std::vector<Polled> m_poll;                           // this cycle's list
    std::set<std::string> m_told;
    std::map<Line*, std::string> m_lineProblems; // the last problem told per line

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    int m_busyLines = 0;
};

} // namespace fieldbus
