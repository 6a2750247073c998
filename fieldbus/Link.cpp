/*
 * Carries one read request at a time over a libmodbus context and sorts the outcome into a reply,
 * a timeout or a refusal. exchange() first goes through connect(), which opens the line if need
 * be; a failure there or while sending ends in lost(), which closes the line, keeps the reason and
 * sets m_retryAt. Until that moment connect() returns false without trying. The context outlives
 * the connections: it is made on first use and freed by the destructor.
 */
#include "Link.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <cerrno>

namespace fieldbus {
namespace {

using Clock = std::chrono::steady_clock;

// libmodbus's errors for a reply that arrived but does not fit.
bool isBadReply(int error) {
    return error == EMBBADCRC || error == EMBBADDATA || error == EMBBADEXC || error == EMBUNKEXC ||
           error == EMBMDATA || error == EMBBADSLAVE;
}

std::string where(const Device& line) {
    return line.transport == Transport::Tcp ? "tcp " + line.tcp.host + ":" + std::to_string(line.tcp.port)
                                            : "serial line " + line.serial.device;
}

} // namespace

Link::Link(const Device& device, ReconnectDelays delays) : m_line(device), m_delays(delays) {}

Link::~Link() {
    close();
    if (m_context)
        modbus_free(m_context);
}

Exchange Link::exchange(const ReadRequest& request, int timeoutMs) {
    if (!connect(timeoutMs))
        return {Exchange::Kind::Refused, {}};
    // Set again for each request, since the context keeps its timeout and devices sharing a line
    // may have different ones.
    setTimeout(timeoutMs);
    // libmodbus drops an RTU reply from any unit but the context's, so a reply from the wrong one
    // arrives as nothing at all.
    modbus_set_slave(m_context, request.unit);
    const auto bytes = requestBytes(request);
    if (modbus_send_raw_request(m_context, bytes.data(), static_cast<int>(bytes.size())) < 0) {
        lost("the connection to " + where(m_line) + " was lost: " + modbus_strerror(errno));
        return {Exchange::Kind::Refused, {}};
    }
    // The TCP maximum is larger than the RTU one, so the buffer holds a frame of either kind.
    std::uint8_t adu[MODBUS_TCP_MAX_ADU_LENGTH];
    const int length = modbus_receive_confirmation(m_context, adu);
    // Kept at once, because later calls may overwrite errno.
    const int error = errno;
    const Framing framing = m_line.transport == Transport::Tcp ? Framing::Tcp : Framing::Rtu;
    Exchange result{Exchange::Kind::Reply, {}};
    if (length >= 0)
        result.reply =
            checkReply(request, framing, 0, std::span<const std::uint8_t>(adu, std::size_t(length)));
    else if (error == ETIMEDOUT)
        result.kind = Exchange::Kind::Timeout;
    else if (isBadReply(error))
        result.reply.why = modbus_strerror(error);
    else {
        lost("the connection to " + where(m_line) + " was lost: " + modbus_strerror(error));
        return {Exchange::Kind::Refused, {}};
    }
    if (result.kind == Exchange::Kind::Timeout || result.reply.status == Reply::Status::Invalid) {
        // close() and not lost(): m_retryAt stays as it is, so the next request may connect
        // without a delay.
        if (framing == Framing::Tcp)
            close(); // made afresh for the next request, so that a late reply finds no one
        else
            modbus_flush(m_context);
    }
    return result;
}

bool Link::connect(int timeoutMs) {
    if (m_connected)
        return true;
    if (Clock::now() < m_retryAt)
        return false;
    if (!m_context) {
        if (m_line.transport == Transport::Tcp)
            m_context = modbus_new_tcp_pi(m_line.tcp.host.c_str(), std::to_string(m_line.tcp.port).c_str());
        else
            m_context = modbus_new_rtu(m_line.serial.device.c_str(), m_line.serial.baud,
                                       static_cast<char>(m_line.serial.parity), m_line.serial.dataBits,
                                       m_line.serial.stopBits);
        if (!m_context) {
            lost("cannot use " + where(m_line) + ": " + modbus_strerror(errno));
            return false;
        }
    }
    setTimeout(timeoutMs);
    if (modbus_connect(m_context) != 0) {
        lost((m_line.transport == Transport::Tcp ? "cannot connect to " : "cannot open ") + where(m_line) +
             ": " + modbus_strerror(errno));
        return false;
    }
    m_connected = true;
    // A success ends the run of failures, so the next loss waits m_delays.first again.
    m_delay = std::chrono::milliseconds(0);
    m_problem.clear();
    return true;
}

void Link::close() {
    if (m_context && m_connected)
        modbus_close(m_context);
    m_connected = false;
}

void Link::lost(const std::string& why) {
    close();
    m_problem = why;
    // With delays of 1000 and 30000 ms, failures in a row wait 1000, 2000, 4000, 8000, 16000 and
    // then 30000 ms.
    m_delay = m_delay.count() == 0 ? m_delays.first : std::min(m_delay * 2, m_delays.cap);
    m_retryAt = Clock::now() + m_delay;
}

void Link::setTimeout(int timeoutMs) {
    if (!m_context)
        return;
    // libmodbus rejects a timeout of zero and takes seconds and microseconds apart: 1500 ms
    // becomes 1 s and 500000 us.
    const int ms = std::max(timeoutMs, 1);
    modbus_set_response_timeout(m_context, static_cast<std::uint32_t>(ms / 1000),
                                static_cast<std::uint32_t>(ms % 1000) * 1000u);
}

} // namespace fieldbus
