// PNG through libpng. libpng reports errors by longjmp, so every function that calls into it with an
// error possible keeps only plain data in its frame and sets its own jump target; the C++ objects
// (buffers, the libpng structures' owner) live in the caller, which the jump never crosses.
#include "codecs/PngCodec.h"

#include "codecs/BmpDecoder.h"

#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace codecs {

namespace {

// Filled by the error callback before it jumps; plain data so that jumping over it is harmless.
struct PngFailure {
    char message[200] = "unknown libpng error";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

enum class PngDirection { Read, Write };

// The libpng structures of one decoding or encoding, reporting into `failure`; destroyed with the
// object.
template <PngDirection Direction> class PngStructs {
public:
    explicit PngStructs(PngFailure& failure) {
        if constexpr (Direction == PngDirection::Read) {
            m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
        } else {
            m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
        }
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
    }
    ~PngStructs() {
        if constexpr (Direction == PngDirection::Read) {
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
        } else {
            png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
        }
    }
    PngStructs(const PngStructs&) = delete;
    PngStructs& operator=(const PngStructs&) = delete;

    bool valid() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

using PngReader = PngStructs<PngDirection::Read>;
using PngWriter = PngStructs<PngDirection::Write>;

// ---- reading -------------------------------------------------------------------------------------

struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t length) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input->size - input->position) {
        png_error(png, "the PNG data is truncated");
    }
    std::memcpy(out, input->data + input->position, length);
    input->position += length;
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool hasAlpha;
};

// Reads the header and sets up the conversion of every colour type and depth to 8-bit RGBA.
bool readHeader(png_structp png, png_infop info, MemoryInput* input, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, input, readFromMemory);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    header->hasAlpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != header->width * 4) {
        png_error(png, "unexpected row layout after conversion");
    }
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // What follows the image data is not needed, so a damaged trailing chunk does not lose the picture.
    png_read_image(png, rows);
    return true;
}

// ---- writing -------------------------------------------------------------------------------------

void writeToMemory(png_structp png, png_bytep data, std::size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (...) {
        stored = false;
    }
    if (!stored) {
        png_error(png, "out of memory while encoding");
    }
}

void flushMemory(png_structp) {}

static_assert(PNG_FILTER_NONE == 0x08 && PNG_FILTER_SUB == 0x10 && PNG_FILTER_UP == 0x20 &&
              PNG_FILTER_AVG == 0x40 && PNG_FILTER_PAETH == 0x80);
static_assert(Z_DEFAULT_STRATEGY == 0 && Z_FILTERED == 1 && Z_HUFFMAN_ONLY == 2 && Z_RLE == 3);

void setEncoding(png_structp png, const LibpngEncoding& encoding) {
    if (encoding.filters >= 0) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
    }
    if (encoding.level >= 0) {
        png_set_compression_level(png, encoding.level);
    }
    if (encoding.strategy >= 0) {
        png_set_compression_strategy(png, encoding.strategy);
    }
}

bool writeImage(png_structp png, png_infop info, const PngSource* source, const LibpngEncoding* encoding,
                std::vector<std::uint8_t>* out, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, writeToMemory, flushMemory);
    setEncoding(png, *encoding);
    const int channels = source->withAlpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(source->width), static_cast<png_uint_32>(source->height),
                 8, source->withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < source->height; ++y) {
        const std::uint32_t* pixels = source->pixels.data() + static_cast<std::size_t>(y) * source->stride;
        png_bytep p = row;
        for (int x = 0; x < source->width; ++x, p += channels) {
            const std::uint32_t v = pixels[x];
            p[0] = static_cast<png_byte>(v >> 16);
            p[1] = static_cast<png_byte>(v >> 8);
            p[2] = static_cast<png_byte>(v);
            if (channels == 4) {
                p[3] = static_cast<png_byte>(v >> 24);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::optional<Error> checkPngSource(const PngSource& s) {
    if (s.width <= 0 || s.height <= 0) {
        return Error{"cannot encode an empty surface (" + std::to_string(s.width) + " x " +
                     std::to_string(s.height) + ")"};
    }
    if (s.width > kMaxBitmapSide || s.height > kMaxBitmapSide) {
        return Error{"cannot encode a surface larger than " + std::to_string(kMaxBitmapSide) +
                     " pixels a side"};
    }
    if (s.stride < static_cast<std::size_t>(s.width)) {
        return Error{"the row stride is shorter than the width"};
    }
    const std::size_t needed =
        s.stride * static_cast<std::size_t>(s.height - 1) + static_cast<std::size_t>(s.width);
    if (s.pixels.size() < needed) {
        return Error{"the surface holds " + std::to_string(s.pixels.size()) + " pixels, " +
                     std::to_string(needed) + " are needed"};
    }
    return std::nullopt;
}

namespace {

// ---- atomic file replacement ---------------------------------------------------------------------

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        static std::atomic<unsigned> counter{0};
        const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
            std::string name(1, '.');
            name += target.filename().string();
            name += ".tmp";
            name += std::to_string(::getpid());
            name += '-';
            name += std::to_string(counter++);
            m_path = dir / name;
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) {
                break;
            }
        }
        m_error = m_fd < 0 ? errno : 0;
        m_created = m_fd >= 0;
    }
    ~TemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (m_created && !m_kept) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int openError() const { return m_error; }

    Status write(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return Error{"cannot write " + m_path.string() + ": " + std::strerror(errno)};
            }
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return success();
    }

    Status replace(const std::filesystem::path& target) {
        if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
            m_fd = -1;
            return Error{"cannot write " + m_path.string() + ": " + std::strerror(errno)};
        }
        m_fd = -1;
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            return Error{"cannot replace " + target.string() + ": " + std::strerror(errno)};
        }
        m_kept = true;
        return success();
    }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Result<PngImage> decodePng(std::span<const std::uint8_t> bytes) {
    if (!isPng(bytes)) {
        return Error{"not a PNG: the signature is missing"};
    }
    PngFailure failure;
    PngReader reader(failure);
    if (!reader.valid()) {
        return Error{"out of memory while setting up the PNG decoder"};
    }
    MemoryInput input{bytes.data(), bytes.size(), 0};
    PngHeader header{};
    if (!readHeader(reader.png(), reader.info(), &input, &header)) {
        return Error{std::string("corrupt PNG: ") + failure.message};
    }
    if (header.width > kMaxBitmapSide || header.height > kMaxBitmapSide ||
        static_cast<std::int64_t>(header.width) * header.height > kMaxBitmapPixels) {
        return Error{"the PNG of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                     " pixels exceeds the limit of " + std::to_string(kMaxBitmapSide) +
                     " pixels a side and " + std::to_string(kMaxBitmapPixels) + " pixels in all"};
    }
    PngImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.hasAlpha = header.hasAlpha;
    std::vector<png_bytep> rows;
    try {
        image.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
        rows.resize(header.height);
    } catch (const std::bad_alloc&) {
        return notEnoughMemory("a PNG of " + std::to_string(header.width) + " x " +
                               std::to_string(header.height) + " pixels");
    }
    for (png_uint_32 y = 0; y < header.height; ++y) {
        rows[y] =
            reinterpret_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * header.width);
    }
    if (!readRows(reader.png(), rows.data())) {
        return Error{std::string("corrupt PNG: ") + failure.message};
    }
    // Rows arrived as bytes R, G, B, A; turn each group into the 0xAARRGGBB value.
    for (std::uint32_t& pixel : image.pixels) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &pixel, 4);
        pixel = (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) |
                (std::uint32_t{rgba[1]} << 8) | rgba[2];
    }
    return image;
}

Result<std::vector<std::uint8_t>> encodePngWithLibpng(const PngSource& source,
                                                      const LibpngEncoding& encoding) {
    if (auto problem = checkPngSource(source)) {
        return *problem;
    }
    PngFailure failure;
    PngWriter writer(failure);
    if (!writer.valid()) {
        return Error{"out of memory while setting up the PNG encoder"};
    }
    std::vector<std::uint8_t> bytes;
    std::vector<png_byte> row(static_cast<std::size_t>(source.width) * 4);
    if (!writeImage(writer.png(), writer.info(), &source, &encoding, &bytes, row.data())) {
        return Error{std::string("cannot encode the PNG: ") + failure.message};
    }
    return bytes;
}

Status writePngFile(const std::filesystem::path& path, const PngSource& source) {
    auto bytes = encodePng(source);
    if (!bytes) {
        return Error{bytes.error()};
    }
    TemporaryFile temporary(path);
    if (temporary.openError() != 0) {
        return Error{"cannot create a file beside " + path.string() + ": " +
                     std::strerror(temporary.openError())};
    }
    if (auto written = temporary.write(bytes.value()); !written) {
        return written;
    }
    return temporary.replace(path);
}

} // namespace codecs
