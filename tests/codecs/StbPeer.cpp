#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "StbPeer.h"

std::optional<PeerImage> decodeWithPeer(std::span<const std::uint8_t> file) {
    PeerImage image;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &image.width,
                                            &image.height, &image.channelsInFile, 4);
    if (!pixels) {
        return std::nullopt;
    }
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}
