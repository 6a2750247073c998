#include "FileOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ri32db {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

FileOutput::Buffer::Buffer(int fd) : m_fd(fd), m_data(kBufferSize) {
    setp(m_data.data(), m_data.data() + m_data.size());
}

bool FileOutput::Buffer::drain() {
    const char* next = pbase();
    while (next < pptr() && m_errno == 0) {
        const ssize_t written = ::write(m_fd, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
            next += written;
        } else if (written < 0 && errno != EINTR) {
            m_errno = errno;
        }
    }
    setp(m_data.data(), m_data.data() + m_data.size());
    return m_errno == 0;
}

FileOutput::Buffer::int_type FileOutput::Buffer::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FileOutput::Buffer::sync() {
    return drain() ? 0 : -1;
}

FileOutput::FileOutput(int fd, std::string name)
    : m_name(std::move(name)), m_buffer(fd), m_stream(&m_buffer) {}

FileOutput::~FileOutput() {
    if (!m_closed) {
        ::close(m_buffer.fd());
    }
}

bool FileOutput::close(bool sync, std::string& error) {
    m_stream.flush();
    int failure = m_buffer.failure();
    if (failure == 0 && sync && ::fsync(m_buffer.fd()) != 0) {
        failure = errno;
    }
    m_closed = true;
    if (::close(m_buffer.fd()) != 0 && failure == 0 && errno != EINTR) {
        failure = errno;
    }
    if (failure != 0) {
        error = "cannot write " + m_name + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace ri32db
