#include "WorkerChannel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace webmimic {

WorkerChannel::~WorkerChannel() {
    ::close(m_fd);
}

bool WorkerChannel::send(WireType type, std::string_view payload) {
    if (m_closed)
        return false;
    const std::string frame = wireFrame(type, payload);
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::send(m_fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<WireMessage> WorkerChannel::receive(int timeoutMs) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (std::optional<WireMessage> message = m_reader.next())
            return message;
        if (m_reader.broken())
            m_closed = true;
        if (m_closed)
            return std::nullopt;
        pollfd ready{m_fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int got =
            ::poll(&ready, 1, timeoutMs < 0 ? -1 : static_cast<int>(std::max<long long>(left.count(), 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            return std::nullopt;
        char buffer[65536];
        const ssize_t n = got > 0 ? ::read(m_fd, buffer, sizeof buffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_closed = true;
            return std::nullopt;
        }
        m_reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

} // namespace webmimic
