#pragma once
// A TrueType font baked into a glyph atlas (stb_truetype), and the layout of text with it: line
// breaks at spaces to fit a width, alignment in a rectangle. Pure CPU; the UI renderer uploads the
// atlas. Latin-1 and a few common signs (dashes, quotes, the ellipsis, the euro, arrows, the check
// mark) are baked; other characters draw as '?'.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "platform/Gui.h"

namespace mb {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up
    float u0, v0, u1, v1;  // atlas
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;  // pixel height the atlas is baked at
    static constexpr int kAtlasSize = 1024;

    // Reads and bakes the font; false with the reason when the file is missing or not a font.
    bool load(const std::string& path, std::string& error);
    // The same, taking the baked atlas from `cacheFolder` when it holds one of this very font file
    // (and leaving one there when it does not). A cache file of another font file, of another
    // baking, cut short or damaged is not used: the font is baked again and the file replaced.
    // Something else in its place (a folder, a FIFO, a device) is not read: the font is baked. No
    // cache is written while the disk is short of space, and a failed write leaves nothing behind.
    bool load(const std::string& path, const std::filesystem::path& cacheFolder, std::string& error);
    bool loaded() const { return !atlas_.empty(); }
    // Whether the last load took the atlas from the cache.
    bool fromCache() const { return fromCache_; }
    // Why the last load could not use or keep a cache file; empty when it could (or had none).
    const std::string& cacheNote() const { return cacheNote_; }

    // The atlas: one byte of coverage a texel, rows from the top. A block of full coverage sits
    // at whiteUv() for solid shapes.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }

    float lineHeight(float px) const { return lineHeight_ * px / kBakeSize; }
    float ascent(float px) const { return ascent_ * px / kBakeSize; }
    float advance(std::uint32_t codepoint, float px) const;
    float measure(std::string_view text, float px) const;

    // The lines of `text` at `px`, broken at spaces (and at '\n') so that each fits `maxWidth`
    // where it can; a single word wider than the width stays whole.
    std::vector<std::string> wrap(std::string_view text, float px, float maxWidth) const;

    // The glyph quads of the text laid out in `rect` with the alignment.
    std::vector<GlyphQuad> layout(std::string_view text, float px, const ScreenRect& rect, TextAnchor alignment) const;

    // The code points of UTF-8 text; a broken sequence gives U+FFFD.
    static std::vector<std::uint32_t> decodeUtf8(std::string_view text);

private:
    struct Glyph {
        float u0, v0, u1, v1;       // atlas
        float xoff, yoff, xoff2, yoff2;  // pixels at the bake size, y down from the baseline
        float advance;
        bool present = false;
    };
    const Glyph& glyph(std::uint32_t codepoint) const;
    bool bake(const std::vector<unsigned char>& ttf, const std::string& path, std::string& error);
    std::vector<std::uint8_t> cacheBytes(std::uint64_t key) const;
    bool readCache(const std::vector<std::uint8_t>& bytes, std::uint64_t key);

    std::vector<std::uint8_t> atlas_;
    static constexpr std::uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                                         0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2192,
                                                         0x2605, 0x2713, 0x25B2, 0x25B6, 0x25BC, 0x25C0,
                                                         0x25E2, 0x25E3, 0x25E4, 0x25E5};
    std::vector<Glyph> glyphs_;  // indexed by code point, 0..255
    std::unordered_map<std::uint32_t, Glyph> extraGlyphs_;
    float lineHeight_ = 0, ascent_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    bool fromCache_ = false;
    std::string cacheNote_;
};

}  // namespace mb
