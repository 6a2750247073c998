// The peer decoder for differential tests: stb_image, giving 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PeerImage {
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<PeerImage> decodeWithPeer(std::span<const std::uint8_t> file);
