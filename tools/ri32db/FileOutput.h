// An output stream on a file descriptor that keeps the reason of the first failed write, so that a
// full disk, a closed pipe or a failing close is reported instead of lost.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace ri32db {

class FileOutput {
public:
    // Takes over fd; name is how messages call it ("standard output", a path).
    FileOutput(int fd, std::string name);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Fails (and stays failed) at the first write that does not go through.
    std::ostream& stream() { return m_stream; }

    // Writes what is buffered, with sync also to the storage device (before a file is renamed into
    // place), and closes the descriptor. False with the reason in error when any write, the sync or
    // the close failed.
    bool close(bool sync, std::string& error);

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd);
        int fd() const { return m_fd; }
        int failure() const { return m_errno; } // errno of the first failed write, 0 if none
        int sync() override;

    protected:
        int_type overflow(int_type c) override;

    private:
        bool drain();

        int m_fd;
        int m_errno = 0;
        std::vector<char> m_data;
    };

    std::string m_name;
    Buffer m_buffer;
    std::ostream m_stream;
    bool m_closed = false;
};

} // namespace ri32db
