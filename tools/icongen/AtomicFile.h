// Replaces a file as a whole: the content goes to a temporary file next to it, which is renamed over
// the target only once it is complete, so a failed run never leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace icongen {

// Throws std::runtime_error with the reason when the file cannot be written.
void writeFileAtomically(const std::filesystem::path& target, std::string_view content);

} // namespace icongen
