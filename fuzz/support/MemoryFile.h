// A file that lives in memory (memfd) and still has a path the file system opens
// (/proc/self/fd/<n>), for loaders that take a file name: one write per input, no disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content; aborts the process when the memory cannot be written.
    void Write(const std::uint8_t* data, std::size_t size);
    const char* Path() const { return m_path.c_str(); }

private:
    int m_fd;
    std::string m_path;
};

} // namespace fuzz
