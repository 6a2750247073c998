// One line to the devices, on libmodbus: a TCP connection to one endpoint, or one serial line (RTU).
// It connects when a request needs it; a connection that cannot be made, or that is lost, is tried
// again only after a delay that doubles with every failure up to a cap, so that a dead endpoint costs
// nothing while it waits. After a timeout or an invalid reply a TCP connection is made afresh (a late
// reply must not be taken for the next request's) and a serial line is flushed. Only read requests
// are ever sent.
#pragma once

#include "DeviceRead.h"
#include "Model.h"

#include <chrono>
#include <string>

typedef struct _modbus modbus_t;

namespace fieldbus {

struct ReconnectDelays {
    std::chrono::milliseconds first{1000};
    std::chrono::milliseconds cap{30000};
};

class Link {
public:
    // The line of device: its TCP endpoint or its serial line.
    Link(const Device& device, ReconnectDelays delays);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Sends request and waits for the reply at most timeoutMs.
    Exchange exchange(const ReadRequest& request, int timeoutMs);

    // Why the line could not be used the last time it was tried; empty once it works.
    const std::string& problem() const { return m_problem; }

private:
    bool connect(int timeoutMs);
    void close();
    void lost(const std::string& why); // closed, and retried after the delay
    void setTimeout(int timeoutMs);

    Device m_line;
    ReconnectDelays m_delays;
    modbus_t* m_context = nullptr;
    bool m_connected = false;
    std::chrono::steady_clock::time_point m_retryAt{};
    std::chrono::milliseconds m_delay{0};
    std::string m_problem;
};

} // namespace fieldbus
