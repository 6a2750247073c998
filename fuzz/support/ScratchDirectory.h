// A directory of the fuzz process's own for the files a loader must find by name ("dfz-<pid>-..."):
// removed with everything in it when the process ends normally, and by the next fuzz process that
// looks into the same place when it did not.
//
// It is made under the parent given, else under $DERODE_FUZZ_SCRATCH when set (scripts/fuzz.sh points
// it at memory, /dev/shm, so that writing a file per input costs no disk), else under $TMPDIR or /tmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& parent = std::string());
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Ends with '/'.
    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return m_path + name; }
    // Replaces the file's content; aborts the process when it cannot be written.
    void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    void RemoveFile(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace fuzz
