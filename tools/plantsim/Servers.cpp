#include "Servers.h"

#include "Frame.h"

#include <modbus/modbus.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace plantsim {
namespace {

constexpr int kWakeMs = 100;   // how often the threads look whether to stop
constexpr int kFrameGapMs = 5; // silence that ends an RTU frame
constexpr int kBacklog = 64;
constexpr std::size_t kMaxRtuFrame = 256;

int boundPort(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

} // namespace

std::unique_ptr<TcpServer> TcpServer::open(SimulatedUnits& units, const std::string& host, int port,
                                           std::string& error) {
    modbus_t* context = modbus_new_tcp_pi(host.c_str(), std::to_string(port).c_str());
    if (!context) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + modbus_strerror(errno);
        return nullptr;
    }
    const int listener = modbus_tcp_pi_listen(context, kBacklog);
    if (listener < 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + modbus_strerror(errno);
        modbus_free(context);
        return nullptr;
    }
    return std::unique_ptr<TcpServer>(new TcpServer(units, context, listener, boundPort(listener)));
}

TcpServer::TcpServer(SimulatedUnits& units, modbus_t* context, int listener, int port)
    : m_units(units), m_context(context), m_listener(listener), m_port(port), m_thread([this] { serve(); }) {}

TcpServer::~TcpServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
    modbus_free(m_context);
}

void TcpServer::serve() {
    std::vector<pollfd> sockets{{m_listener, POLLIN, 0}};
    std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!m_stop) {
        if (poll(sockets.data(), sockets.size(), kWakeMs) <= 0)
            continue;
        for (std::size_t i = sockets.size(); i-- > 1;) {
            if (!(sockets[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            modbus_set_socket(m_context, sockets[i].fd);
            const int length = modbus_receive(m_context, request);
            if (length > 0)
                m_units.respond(m_context, request, length, true);
            else if (length < 0) {
                ::close(sockets[i].fd);
                sockets.erase(sockets.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (sockets[0].revents & POLLIN) {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client >= 0)
                sockets.push_back({client, POLLIN, 0});
        }
    }
    for (std::size_t i = 1; i < sockets.size(); ++i)
        ::close(sockets[i].fd);
    modbus_set_socket(m_context, -1);
}

std::unique_ptr<RtuServer> RtuServer::open(SimulatedUnits& units, const fieldbus::SerialLine& line,
                                           std::string& error) {
    modbus_t* context = modbus_new_rtu(line.device.c_str(), line.baud, static_cast<char>(line.parity),
                                       line.dataBits, line.stopBits);
    if (!context || modbus_connect(context) != 0) {
        error = "cannot open serial line " + line.device + ": " + modbus_strerror(errno);
        if (context)
            modbus_free(context);
        return nullptr;
    }
    return std::unique_ptr<RtuServer>(new RtuServer(units, context));
}

RtuServer::RtuServer(SimulatedUnits& units, modbus_t* context)
    : m_units(units), m_context(context), m_thread([this] { serve(); }) {}

RtuServer::~RtuServer() {
    m_stop = true;
    m_thread.join();
    modbus_close(m_context);
    modbus_free(m_context);
}

// libmodbus answers requests for one unit id per serial context, so the frames are taken off the line
// here (a frame ends at a silence) and checked, and libmodbus sends the replies.
void RtuServer::serve() {
    pollfd line{modbus_get_socket(m_context), POLLIN, 0};
    std::vector<std::uint8_t> frame;
    while (!m_stop) {
        if (poll(&line, 1, frame.empty() ? kWakeMs : kFrameGapMs) > 0) {
            std::uint8_t bytes[kMaxRtuFrame];
            const ssize_t got = read(line.fd, bytes, sizeof bytes);
            if (got > 0 && frame.size() + static_cast<std::size_t>(got) <= kMaxRtuFrame)
                frame.insert(frame.end(), bytes, bytes + got);
            else if (got > 0)
                frame.clear(); // longer than any frame: noise
            continue;
        }
        if (frame.size() >= 4) {
            const std::size_t body = frame.size() - 2;
            const auto sent = static_cast<std::uint16_t>(frame[body] | frame[body + 1] << 8);
            if (fieldbus::crc16(std::span(frame).first(body)) == sent)
                m_units.respond(m_context, frame.data(), static_cast<int>(frame.size()), false);
        }
        frame.clear();
    }
}

} // namespace plantsim
