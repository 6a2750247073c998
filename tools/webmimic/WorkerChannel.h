// The worker's end of its socket to the web host: whole messages written, messages read with a time
// limit. The host going away (end of the stream, a broken stream) ends the worker.
#pragma once

#include "Wire.h"

#include <optional>
#include <string_view>

namespace webmimic {

class WorkerChannel {
public:
    explicit WorkerChannel(int fd) : m_fd(fd) {}
    ~WorkerChannel();
    WorkerChannel(const WorkerChannel&) = delete;
    WorkerChannel& operator=(const WorkerChannel&) = delete;

    // False once the host is gone.
    bool send(WireType type, std::string_view payload);
    // The next message, waiting up to timeoutMs (-1: until one comes); nothing after the time or
    // when the host is gone (then closed() is true).
    std::optional<WireMessage> receive(int timeoutMs);
    bool closed() const { return m_closed; }

private:
    int m_fd;
    bool m_closed = false;
    WireReader m_reader;
};

} // namespace webmimic
