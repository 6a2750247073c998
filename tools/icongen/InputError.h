// An error in the generator's input, located by file and line so that the author can fix it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace icongen {

class InputError : public std::runtime_error {
public:
    // line 0 means the error concerns the file as a whole (it cannot be opened, it ends too early).
    InputError(const std::filesystem::path& file, int line, const std::string& reason);

    const std::filesystem::path& file() const { return m_file; }
    int line() const { return m_line; }
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_file;
    int m_line;
    std::string m_reason;
};

} // namespace icongen
