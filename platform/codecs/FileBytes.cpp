#include "codecs/FileBytes.h"

#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

namespace codecs {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return Error{"cannot read " + path.string() + ": " + ec.message()};
    }
    if (size > kMaxImageFileBytes) {
        return Error{path.string() + " is too large to be an image (" + std::to_string(size) + " bytes)"};
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Error{"cannot open " + path.string()};
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return notEnoughMemory("the " + std::to_string(size) + " bytes of " + path.string());
    }
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return Error{"cannot read all of " + path.string()};
    }
    return bytes;
}

} // namespace codecs
