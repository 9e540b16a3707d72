#pragma once
// Pictures of what was drawn: the default framebuffer read back, and PNG files of it.

#include <cstdint>
#include <string>
#include <vector>

namespace mb {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

    // The pixel at x, y counted from the top left.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads the default framebuffer (the frame just drawn, before it is shown).
Picture readFramebuffer(int width, int height);
// Writes the picture as a PNG; false with the reason when it can't.
bool writePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace mb
