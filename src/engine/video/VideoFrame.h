#pragma once
// One decoded picture of a video, as a renderer uploads it: RGBA, four bytes a pixel, rows
// from the top, no padding.

#include <cstdint>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// Frame number within the clip (0 first; starts again when a loop goes round), -1 for none.
    long index = -1;
    /// Seconds into the clip.
    double time = 0;
    /// Counts every frame shown by the player, across loops: a renderer re-uploads when it changes.
    std::uint64_t serial = 0;

    bool empty() const { return pixels.empty(); }
    /// The pixel at (x, y) from the top left, as 0xRRGGBBAA.
    std::uint32_t PixelAt(int x, int y) const {
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
};

}  // namespace engine
