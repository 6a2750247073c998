#include "InputError.h"

namespace icongen {

namespace {

std::string locate(const std::filesystem::path& file, int line, const std::string& reason) {
    std::string where = file.string();
    if (line > 0) {
        where += ':' + std::to_string(line);
    }
    return where + ": " + reason;
}

} // namespace

InputError::InputError(const std::filesystem::path& file, int line, const std::string& reason)
    : std::runtime_error(locate(file, line, reason)), m_file(file), m_line(line), m_reason(reason) {}

} // namespace icongen
