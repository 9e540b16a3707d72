/*
 * Copies the default framebuffer into memory and turns a picture held there into a PNG file. Both
 * functions rely on the same layout, four bytes a pixel and no padding between rows, so a row is
 * always width * 4 bytes.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/render/Gl.h"

namespace mb {

Picture readFramebuffer(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    p.rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Turns the picture over: with a height of 3, row 0 comes from raw row 2 and row 2 from raw
    // row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the screen is opaque
    return p;
}

bool writePng(const Picture& p, const std::string& path, std::string& error) {
    if (p.width <= 0 || p.height <= 0) {
        error = "nothing to write (empty picture)";
        return false;
    }
    // Cleared first, so that an errno left by an earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace mb
