// Reading a whole file into memory for the decoders, with a reason when it cannot be read.
#pragma once

#include "codecs/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace codecs {

// Files larger than this are refused unread; no bitmap or icon the decoders accept needs more.
inline constexpr std::uintmax_t kMaxImageFileBytes = std::uintmax_t{1} << 30;

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path);

} // namespace codecs
