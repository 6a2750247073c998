// The simulated units on the wire: a TCP server on one address and port (several clients at once), and
// a serial line (RTU). Each runs on a thread of its own until the object goes.
#pragma once

#include "SimulatedUnits.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace plantsim {

class TcpServer {
public:
    // Listens on host:port (port 0: a free one); null with the reason in error.
    static std::unique_ptr<TcpServer> open(SimulatedUnits& units, const std::string& host, int port,
                                           std::string& error);
    ~TcpServer();

    int port() const { return m_port; }

private:
    TcpServer(SimulatedUnits& units, modbus_t* context, int listener, int port);
    void serve();

    SimulatedUnits& m_units;
    modbus_t* m_context;
    int m_listener;
    int m_port;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class RtuServer {
public:
    // Opens the serial device with the line's settings; null with the reason in error.
    static std::unique_ptr<RtuServer> open(SimulatedUnits& units, const fieldbus::SerialLine& line,
                                           std::string& error);
    ~RtuServer();

private:
    RtuServer(SimulatedUnits& units, modbus_t* context);
    void serve();

    SimulatedUnits& m_units;
    modbus_t* m_context;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace plantsim
