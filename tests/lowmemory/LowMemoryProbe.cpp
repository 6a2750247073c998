// The loaders of the layer under an address-space limit, one scenario per run: the probe writes its
// file into the directory given, limits its own address space to what it uses plus the scenario's
// headroom, makes the call and prints one line: "ok W x H" or "failed: <reason>". An allocation
// failure that escaped the call would end the probe by std::terminate instead.
//
//   lowmemory_probe <scenario> <directory>
#include "codecs/PngCodec.h"

#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>
#include <platform/LastError.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The picture every huge file declares: the largest one the decoders accept (64 Mi pixels).
constexpr int kHugeWidth = 16384;
constexpr int kHugeHeight = 4096;
constexpr std::size_t kMiB = 1024 * 1024;

void putLe(Bytes& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putBe32(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An 8-bit run-length bitmap file of kHugeWidth x kHugeHeight pixels: a few runs, then the end of the
// picture; what it leaves out keeps colour 0. Some hundred bytes.
Bytes runLengthBitmap() {
    Bytes rle;
    for (int i = 0; i < 64; ++i) {
        rle.push_back(255); // 255 pixels of colour 1
        rle.push_back(1);
    }
    rle.insert(rle.end(), {0, 0, 0, 1}); // end of row, end of picture
    Bytes b{'B', 'M'};
    const std::uint32_t pixelOffset = 14 + 40 + 2 * 4;
    putLe(b, pixelOffset + static_cast<std::uint32_t>(rle.size()), 4);
    putLe(b, 0, 4);
    putLe(b, pixelOffset, 4);
    putLe(b, 40, 4);
    putLe(b, kHugeWidth, 4);
    putLe(b, kHugeHeight, 4);
    putLe(b, 1, 2);                                      // planes
    putLe(b, 8, 2);                                      // bits per pixel
    putLe(b, 1, 4);                                      // run-length, 8 bits
    putLe(b, static_cast<std::uint32_t>(rle.size()), 4); // image size
    putLe(b, 2835, 4);
    putLe(b, 2835, 4);
    putLe(b, 2, 4); // colours used
    putLe(b, 0, 4);
    putLe(b, 0x00000000, 4);
    putLe(b, 0x00FF0000, 4);
    b.insert(b.end(), rle.begin(), rle.end());
    return b;
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

void putChunk(Bytes& b, const char* type, const Bytes& data) {
    putBe32(b, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    putBe32(b, crc32(b.data() + start, b.size() - start));
}

// A PNG whose header declares kHugeWidth x kHugeHeight RGBA pixels, followed by the start of a
// compressed stream only: a decoder has made room for the pixels before it finds the data missing.
Bytes hugePng() {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, kHugeWidth);
    putBe32(header, kHugeHeight);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(b, "IHDR", header);
    putChunk(b, "IDAT", Bytes{0x78, 0x9C});
    putChunk(b, "IEND", Bytes{});
    return b;
}

// An icon file whose one 256 x 256 entry holds the huge PNG.
Bytes iconWithHugePng() {
    const Bytes png = hugePng();
    Bytes b;
    putLe(b, 0, 2);
    putLe(b, 1, 2);                  // an icon
    putLe(b, 1, 2);                  // one image
    b.insert(b.end(), {0, 0, 0, 0}); // 256 x 256, no palette, reserved
    putLe(b, 1, 2);                  // planes
    putLe(b, 32, 2);                 // bits per pixel
    putLe(b, static_cast<std::uint32_t>(png.size()), 4);
    putLe(b, 6 + 16, 4);
    b.insert(b.end(), png.begin(), png.end());
    return b;
}

std::string writeFile(const std::string& directory, const char* name, const Bytes& bytes) {
    const std::string path = directory + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The address space this process uses now, from the kernel's account.
std::size_t addressSpaceInUse() {
    std::size_t pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool limitAddressSpace(std::size_t headroomMiB) {
    const rlimit space{addressSpaceInUse() + headroomMiB * kMiB, RLIM_INFINITY};
    const rlimit cpu{60, 60};
    const rlimit core{0, 0};
    return setrlimit(RLIMIT_AS, &space) == 0 && setrlimit(RLIMIT_CPU, &cpu) == 0 &&
           setrlimit(RLIMIT_CORE, &core) == 0;
}

int report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    return 0;
}

int reportLoad(HANDLE image) {
    if (!image)
        return report(std::string("failed: ") + PlatformGetImageLoadProblem() + " (last error " +
                      std::to_string(GetLastError()) + ")");
    BITMAP bm{};
    if (GetObject(image, sizeof bm, &bm) == sizeof bm)
        return report("ok " + std::to_string(bm.bmWidth) + " x " + std::to_string(bm.bmHeight));
    ICONINFO info{};
    if (GetIconInfo(static_cast<HICON>(image), &info) && GetObject(info.hbmMask, sizeof bm, &bm) == sizeof bm)
        return report("ok " + std::to_string(bm.bmWidth) + " x " + std::to_string(bm.bmHeight));
    return report("ok, of no size");
}

int lastErrorFailure() {
    return report("failed: last error " + std::to_string(GetLastError()));
}

// A huge bitmap file loaded scaled to 7 x 5: room for the decoded picture once, not twice.
int scaledBitmap(const std::string& directory) {
    const std::string path = writeFile(directory, "huge.bmp", runLengthBitmap());
    if (!limitAddressSpace(448))
        return report("cannot limit the address space");
    return reportLoad(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 7, 5, LR_LOADFROMFILE));
}

// The same file at its own size, with no room for its pixels.
int bitmap(const std::string& directory) {
    const std::string path = writeFile(directory, "huge.bmp", runLengthBitmap());
    if (!limitAddressSpace(160))
        return report("cannot limit the address space");
    return reportLoad(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

int iconHoldingAHugePng(const std::string& directory) {
    const std::string path = writeFile(directory, "huge.ico", iconWithHugePng());
    if (!limitAddressSpace(160))
        return report("cannot limit the address space");
    return reportLoad(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

int png() {
    const Bytes bytes = hugePng();
    if (!limitAddressSpace(160))
        return report("cannot limit the address space");
    auto decoded = codecs::decodePng(bytes);
    return report(decoded ? "ok " + std::to_string(decoded->width) + " x " + std::to_string(decoded->height)
                          : "failed: " + decoded.error());
}

// An icon made of huge bitmaps, with no room for the icon's own copy.
int iconFromBitmaps() {
    HBITMAP color = CreateBitmap(kHugeWidth, kHugeHeight, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(kHugeWidth, kHugeHeight, 1, 1, nullptr);
    if (!color || !mask)
        return report("cannot make the bitmaps");
    if (!limitAddressSpace(160))
        return report("cannot limit the address space");
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    return icon ? report("ok") : lastErrorFailure();
}

// An image list that takes 256 x 256 icons until memory runs out (at most 10000 of them, far more than
// the headroom holds); the list goes on working with what it has, once an image made room again.
int imageList() {
    HBITMAP color = CreateBitmap(256, 256, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(256, 256, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    HIMAGELIST list = ImageList_Create(256, 256, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (!icon || !list)
        return report("cannot make the icon and the list");
    if (!limitAddressSpace(64))
        return report("cannot limit the address space");
    int added = 0;
    while (added < 10000 && ImageList_AddIcon(list, icon) == added)
        ++added;
    const DWORD error = GetLastError();
    if (added == 10000)
        return report("ok: every icon added");
    if (ImageList_GetImageCount(list) != added)
        return report("failed, and the list holds " + std::to_string(ImageList_GetImageCount(list)) +
                      " images, not " + std::to_string(added));
    HDC dc = CreateCompatibleDC(nullptr);
    const bool drawn =
        dc && ImageList_Remove(list, added - 1) && ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL);
    return report("failed: last error " + std::to_string(error) +
                  (drawn ? ", the list draws" : ", no drawing"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lowmemory_probe <scenario> <directory>\n");
        return 2;
    }
    const std::string scenario = argv[1];
    const std::string directory = argv[2];
    SetLastError(ERROR_SUCCESS);
    if (scenario == "scaled-bitmap")
        return scaledBitmap(directory);
    if (scenario == "bitmap")
        return bitmap(directory);
    if (scenario == "icon-png")
        return iconHoldingAHugePng(directory);
    if (scenario == "png")
        return png();
    if (scenario == "icon")
        return iconFromBitmaps();
    if (scenario == "image-list")
        return imageList();
    std::fprintf(stderr, "lowmemory_probe: no scenario %s\n", scenario.c_str());
    return 2;
}
