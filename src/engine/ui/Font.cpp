#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace mb {

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    // The glyphs are packed below a strip of kTop rows that holds a solid block for untextured shapes.
    constexpr int kTop = 8;
    std::vector<std::uint8_t> glyphArea(static_cast<std::size_t>(kAtlasSize) * (kAtlasSize - kTop), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, glyphArea.data(), kAtlasSize, kAtlasSize - kTop, kAtlasSize, 4, nullptr)) {
        error = "cannot bake " + path;
        return false;
    }
    stbtt_packedchar ascii[95], latin[96], extra[std::size(kExtraCodepoints)];
    int extraPoints[std::size(kExtraCodepoints)];
    for (std::size_t i = 0; i < std::size(kExtraCodepoints); ++i) extraPoints[i] = static_cast<int>(kExtraCodepoints[i]);
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin;
    ranges[2].font_size = kBakeSize;
    ranges[2].array_of_unicode_codepoints = extraPoints;
    ranges[2].num_chars = static_cast<int>(std::size(kExtraCodepoints));
    ranges[2].chardata_for_range = extra;
    bool packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 3) != 0;
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "the glyphs of " + path + " do not fit the atlas";
        return false;
    }

    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::copy(glyphArea.begin(), glyphArea.end(), atlas.begin() + static_cast<std::ptrdiff_t>(kTop) * kAtlasSize);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) atlas[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;

    glyphs_.assign(256, Glyph{});
    extraGlyphs_.clear();
    auto keep = [&](std::uint32_t codepoint, const stbtt_packedchar& c) {
        Glyph& g = codepoint < glyphs_.size() ? glyphs_[codepoint] : extraGlyphs_[codepoint];
        const float inv = 1.0f / kAtlasSize;
        g.u0 = c.x0 * inv;
        g.u1 = c.x1 * inv;
        g.v0 = (c.y0 + kTop) * inv;
        g.v1 = (c.y1 + kTop) * inv;
        g.xoff = c.xoff;
        g.yoff = c.yoff;
        g.xoff2 = c.xoff2;
        g.yoff2 = c.yoff2;
        g.advance = c.xadvance;
        g.present = true;
    };
    for (std::uint32_t i = 0; i < 95; ++i) keep(32 + i, ascii[i]);
    for (std::uint32_t i = 0; i < 96; ++i) keep(160 + i, latin[i]);
    for (std::size_t i = 0; i < std::size(kExtraCodepoints); ++i) keep(kExtraCodepoints[i], extra[i]);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    whiteU_ = 2.0f / kAtlasSize;
    whiteV_ = 2.0f / kAtlasSize;
    atlas_ = std::move(atlas);
    return true;
}

const Font::Glyph& Font::glyph(std::uint32_t cp) const {
    if (cp < glyphs_.size() && glyphs_[cp].present) return glyphs_[cp];
    auto it = extraGlyphs_.find(cp);
    if (it != extraGlyphs_.end()) return it->second;
    return glyphs_['?'];
}

float Font::advance(std::uint32_t cp, float px) const {
    if (!loaded()) return 0.0f;
    return glyph(cp).advance * px / kBakeSize;
}

float Font::measure(std::string_view text, float px) const {
    float w = 0;
    for (std::uint32_t cp : decodeUtf8(text)) w += advance(cp, px);
    return w;
}

std::vector<std::string> Font::wrap(std::string_view text, float px, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy: add words while the line fits.
        std::string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            std::string_view word = para.substr(i, sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && measure(candidate, px) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<GlyphQuad> Font::layout(std::string_view text, float px, const ScreenRect& r, TextAnchor a) const {
    std::vector<GlyphQuad> quads;
    if (!loaded() || px <= 0.0f) return quads;
    std::vector<std::string> lines = wrap(text, px, r.width);
    float lh = lineHeight(px);
    float block = lh * static_cast<float>(lines.size());
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;  // row 0 upper .. 2 lower
    float top = row == 0 ? r.top() : row == 1 ? r.y + 0.5f * (r.height + block) : r.y + block;
    float k = px / kBakeSize;
    float baseline = top - ascent(px);
    for (const std::string& line : lines) {
        float w = measure(line, px);
        float x = col == 0 ? r.x : col == 1 ? r.x + 0.5f * (r.width - w) : r.right() - w;
        x = std::round(x);
        float by = std::round(baseline);
        for (std::uint32_t cp : decodeUtf8(line)) {
            const Glyph& g = glyph(cp);
            if (cp != ' ')
                quads.push_back({x + g.xoff * k, by - g.yoff2 * k, x + g.xoff2 * k, by - g.yoff * k, g.u0, g.v1, g.u1, g.v0});
            x += g.advance * k;
        }
        baseline -= lh;
    }
    return quads;
}

std::vector<std::uint32_t> Font::decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(extra == 0 ? c : 0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace mb
