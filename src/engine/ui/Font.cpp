/*
 * Bakes a TrueType file into a coverage atlas and turns strings into textured quads. load() takes
 * the atlas from a cache file when its key matches; otherwise bake() fills the same members and
 * cacheBytes() serialises them for the next load. Metrics are stored at kBakeSize and scaled by px
 * / kBakeSize on use. layout() breaks lines with wrap(), which relies on measure(), and both
 * decode text and look up glyphs the same way, so the widths used for breaking agree with those
 * drawn. A non-empty atlas_ marks the font as loaded.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <system_error>

#include "engine/system/PrivateFiles.h"
#include "platform/FileText.h"

namespace mb {

namespace {

// A font file of any size a real font has (DejaVu Sans is 740 KB, a large CJK font some 20 MB).
constexpr std::uint64_t kMaxFontBytes = 64ull * 1024 * 1024;

// An empty result stands for a failure as well as for an empty file; load() looks at why to tell
// them apart.
std::vector<unsigned char> readFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& why) {
    std::string text;
    if (!readFileText(path, maxBytes, text, why)) return {};
    return std::vector<unsigned char>(text.begin(), text.end());
}

// FNV-1a, 64 bits.
std::uint64_t hashBytes(const unsigned char* p, std::size_t n, std::uint64_t h = 14695981039346656037ull) {
    // Passing an earlier result as h continues that hash, which is how load() folds the font
    // bytes, the baking parameters and the extra code points into one key.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The cache file: a header (magic, the key of the font file and the baking, the length and the hash
// of what follows), then the metrics, the glyphs and the atlas.
constexpr char kCacheMagic[8] = {'M', 'B', 'F', 'O', 'N', 'T', '1', '\n'};
// 8 + 3 * 8 = 32 bytes.
constexpr std::size_t kHeaderSize = sizeof kCacheMagic + 3 * sizeof(std::uint64_t);
// What a cache file of this baking holds at the most: the header, four metrics, the glyphs (nine
// floats and a flag each) of the 256 first code points and of the extra ones (with their code
// point each), the atlas.
constexpr std::size_t kGlyphBytes = 9 * sizeof(float) + 1;
constexpr std::size_t kExtraGlyphBytes = sizeof(std::uint32_t) + kGlyphBytes;
// With 37 bytes a glyph, 41 an extra one and 22 extra code points this is 32 + 16 + 8 + 9472 + 902
// + 1048576 = 1059006 bytes, the limit load() sets for reading a cache file.
constexpr std::uint64_t maxCacheBytes(std::size_t extraGlyphs) {
    return kHeaderSize + 4 * sizeof(float) + 2 * sizeof(std::uint32_t) + 256 * kGlyphBytes +
           extraGlyphs * kExtraGlyphBytes + std::uint64_t(Font::kAtlasSize) * Font::kAtlasSize;
}
// A cache is written only while the disk keeps this much free besides: saved progress comes first.
constexpr std::uint64_t kCacheReserveBytes = 32ull * 1024 * 1024;

// Appends values as raw bytes in the machine's own byte order. A struct with padding has to go in
// field by field, as cacheBytes() does with Glyph, or the sizes counted above no longer hold.
class Writer {
public:
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    std::vector<std::uint8_t> bytes;
};

// Walks over bytes it does not own, so the buffer must outlive it. A get() that would pass the end
// returns false and leaves the value and the position as they were.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}
    template <class T>
    bool get(T& v) {
        if (static_cast<std::size_t>(end_ - p_) < sizeof(T)) return false;
        // Copied rather than cast, because the 37-byte glyph records leave later fields unaligned.
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return true;
    }
    const std::uint8_t* at() const { return p_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

}  // namespace

bool Font::load(const std::string& path, std::string& error) { return load(path, {}, error); }

bool Font::load(const std::string& path, const std::filesystem::path& cacheFolder, std::string& error) {
    fromCache_ = false;
    cacheNote_.clear();
    std::string why;
    // The font file is read even when a cache exists, since its bytes are part of the key.
    std::vector<unsigned char> ttf = readFile(path, kMaxFontBytes, why);
    if (ttf.empty() && !why.empty()) {
        error = "cannot read the font " + path + ": it " + why;
        return false;
    }
    if (cacheFolder.empty()) return bake(ttf, path, error);

    // The key: the font file's bytes and everything that shapes the baking.
    std::uint64_t key = hashBytes(ttf.data(), ttf.size());
    // The 95 and 96 repeat the range sizes in bake() and must change with them, or a cache of the
    // old ranges would still match.
    const std::int32_t shape[] = {static_cast<std::int32_t>(kBakeSize), kAtlasSize, 95, 96};
    key = hashBytes(reinterpret_cast<const unsigned char*>(shape), sizeof shape, key);
    key = hashBytes(reinterpret_cast<const unsigned char*>(kExtraCodepoints), sizeof kExtraCodepoints, key);
    const std::filesystem::path file =
        cacheFolder / ("font-" + std::filesystem::path(path).stem().string() + ".atlas");
    // The cache is disposable: whatever is in its place (a folder, a FIFO, a file of the wrong
    // size) only means baking again.
    std::error_code ec;
    // Looked up before reading, so that a first run with no cache file yet leaves no note.
    const bool there = std::filesystem::status(file, ec).type() != std::filesystem::file_type::not_found;
    std::vector<unsigned char> cached = readFile(file, maxCacheBytes(std::size(kExtraCodepoints)), why);
    // readCache() changes no member unless it accepts the whole file, so a rejected one can simply
    // be followed by a bake.
    if (!cached.empty() && readCache(cached, key)) {
        fromCache_ = true;
        return true;
    }
    if (there && cached.empty()) cacheNote_ = "the cached atlas " + file.string() + " " + why;
    if (!bake(ttf, path, error)) return false;
    // Best effort: a cache that can't be written only means baking again next time.
    const std::vector<std::uint8_t> bytes = cacheBytes(key);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string problem;
    if (!makePrivateFolders(cacheFolder, problem) || !writePrivateFile(file, content, problem, kCacheReserveBytes))
        cacheNote_ += (cacheNote_.empty() ? "" : "; ") + std::string("the atlas is not kept: ") + problem;
    return true;
}

// Builds the payload first, because the header in front of it carries the payload's length and
// hash. The extra glyphs follow the order of kExtraCodepoints, which keeps the bytes independent
// of the map's iteration order.
std::vector<std::uint8_t> Font::cacheBytes(std::uint64_t key) const {
    Writer w;
    auto putGlyph = [&](const Glyph& g) {
        for (float f : {g.u0, g.v0, g.u1, g.v1, g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance}) w.put(f);
        w.put(static_cast<std::uint8_t>(g.present));
    };
    for (float f : {lineHeight_, ascent_, whiteU_, whiteV_}) w.put(f);
    w.put(static_cast<std::uint32_t>(glyphs_.size()));
    for (const Glyph& g : glyphs_) putGlyph(g);
    w.put(static_cast<std::uint32_t>(extraGlyphs_.size()));
    for (std::uint32_t cp : kExtraCodepoints) {
        auto it = extraGlyphs_.find(cp);
        if (it == extraGlyphs_.end()) continue;
        w.put(cp);
        putGlyph(it->second);
    }
    w.bytes.insert(w.bytes.end(), atlas_.begin(), atlas_.end());

    Writer file;
    for (char c : kCacheMagic) file.put(c);
    file.put(key);
    file.put(static_cast<std::uint64_t>(w.bytes.size()));
    file.put(hashBytes(w.bytes.data(), w.bytes.size()));
    file.bytes.insert(file.bytes.end(), w.bytes.begin(), w.bytes.end());
    return file.bytes;
}

// Checks the header, then the hash, then parses into locals, and assigns the members only once
// nothing can fail any more. The size test comes first, so the comparison of the magic and the
// three header reads stay inside the buffer.
bool Font::readCache(const std::vector<std::uint8_t>& bytes, std::uint64_t key) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0) return false;
    Reader header(bytes.data() + sizeof kCacheMagic, kHeaderSize - sizeof kCacheMagic);
    std::uint64_t fileKey = 0, size = 0, hash = 0;
    header.get(fileKey);
    header.get(size);
    header.get(hash);
    // The length must match exactly: a file cut short or with bytes added fails here, and the hash
    // below covers only bytes that exist.
    if (fileKey != key || size != bytes.size() - kHeaderSize) return false;
    if (hashBytes(bytes.data() + kHeaderSize, size) != hash) return false;

    Reader r(bytes.data() + kHeaderSize, size);
    auto getGlyph = [&](Glyph& g) {
        std::uint8_t present = 0;
        bool ok = r.get(g.u0) && r.get(g.v0) && r.get(g.u1) && r.get(g.v1) && r.get(g.xoff) && r.get(g.yoff) &&
                  r.get(g.xoff2) && r.get(g.yoff2) && r.get(g.advance) && r.get(present);
        g.present = present != 0;
        return ok;
    };
    float lineHeight = 0, ascent = 0, whiteU = 0, whiteV = 0;
    std::uint32_t count = 0;
    // glyph() indexes this table with '?' and bake() makes it 256 entries long, so no other count
    // will do.
    if (!r.get(lineHeight) || !r.get(ascent) || !r.get(whiteU) || !r.get(whiteV) || !r.get(count) || count != 256)
        return false;
    std::vector<Glyph> glyphs(count);
    for (Glyph& g : glyphs)
        if (!getGlyph(g)) return false;
    std::uint32_t extraCount = 0;
    if (!r.get(extraCount) || extraCount > std::size(kExtraCodepoints)) return false;
    std::unordered_map<std::uint32_t, Glyph> extra;
    for (std::uint32_t i = 0; i < extraCount; ++i) {
        std::uint32_t cp = 0;
        Glyph g;
        if (!r.get(cp) || !getGlyph(g)) return false;
        extra[cp] = g;
    }
    const std::size_t atlasBytes = static_cast<std::size_t>(kAtlasSize) * kAtlasSize;
    // The atlas is stored without a length of its own, so it has to be exactly what is left.
    if (r.left() != atlasBytes) return false;
    atlas_.assign(r.at(), r.at() + atlasBytes);
    glyphs_ = std::move(glyphs);
    extraGlyphs_ = std::move(extra);
    lineHeight_ = lineHeight;
    ascent_ = ascent;
    whiteU_ = whiteU;
    whiteV_ = whiteV;
    return true;
}

// Members are written only after packing has succeeded, so a failed bake leaves an earlier font in
// place.
bool Font::bake(const std::vector<unsigned char>& ttf, const std::string& path, std::string& error) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    // The glyphs are packed below a strip of kTop rows that holds a solid block for untextured shapes.
    constexpr int kTop = 8;
    std::vector<std::uint8_t> glyphArea(static_cast<std::size_t>(kAtlasSize) * (kAtlasSize - kTop), 0);
    stbtt_pack_context pack;
    // Four texels of padding keep linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, glyphArea.data(), kAtlasSize, kAtlasSize - kTop, kAtlasSize, 4, nullptr)) {
        error = "cannot bake " + path;
        return false;
    }
    stbtt_packedchar ascii[95], latin[96], extra[std::size(kExtraCodepoints)];
    int extraPoints[std::size(kExtraCodepoints)];
    for (std::size_t i = 0; i < std::size(kExtraCodepoints); ++i) extraPoints[i] = static_cast<int>(kExtraCodepoints[i]);
    // Two runs, 32 to 126 and 160 to 255, and one list of single code points. The codes below 32
    // and from 127 to 159 are not baked and keep present == false.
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

    // keep() chooses the table by glyphs_.size(), so the 256 entries must exist first: 0xE9 goes
    // to glyphs_, 0x20AC to extraGlyphs_.
    glyphs_.assign(256, Glyph{});
    extraGlyphs_.clear();
    auto keep = [&](std::uint32_t codepoint, const stbtt_packedchar& c) {
        Glyph& g = codepoint < glyphs_.size() ? glyphs_[codepoint] : extraGlyphs_[codepoint];
        const float inv = 1.0f / kAtlasSize;
        g.u0 = c.x0 * inv;
        g.u1 = c.x1 * inv;
        // Packed rows start kTop lower in the atlas: packed row 100 is atlas row 108, so v0 = 108
        // / 1024.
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
    // The descent is negative in font units, so subtracting it adds height. With ascent 1900,
    // descent -500 and gap 100 the scale is 48 / 2400 = 0.02, the ascent 38 and the line height 50
    // pixels.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    // The point (2, 2) is the middle of the 4 by 4 solid block, so even linear sampling reads only
    // texels of 255.
    whiteU_ = 2.0f / kAtlasSize;
    whiteV_ = 2.0f / kAtlasSize;
    atlas_ = std::move(atlas);
    return true;
}

// A code point that was not baked, whichever table it would belong to, ends at '?'. The table must
// be filled by then, which is why advance() and layout() test loaded() first.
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

// Handles each stretch between newlines by itself, and each gives at least one line, so "a\n\nb"
// yields "a", "" and "b". Empty text yields one empty line.
std::vector<std::string> Font::wrap(std::string_view text, float px, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy: add words while the line fits.
        std::string line;
        std::size_t i = 0;
        // The <= lets an empty paragraph, or the empty word after a trailing space, through once;
        // i then becomes size + 1 and the loop ends.
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            std::string_view word = para.substr(i, sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line takes any word, so an over-wide word gets a line of its own without a
            // blank one before it.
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
    // y points up, so top is the upper edge of the text block. Centred, a block of 40 in a height
    // of 100 starts at r.y + 70 and ends at r.y + 30.
    float top = row == 0 ? r.top() : row == 1 ? r.y + 0.5f * (r.height + block) : r.y + block;
    float k = px / kBakeSize;
    float baseline = top - ascent(px);
    for (const std::string& line : lines) {
        float w = measure(line, px);
        float x = col == 0 ? r.x : col == 1 ? r.x + 0.5f * (r.width - w) : r.right() - w;
        // The line's start and its baseline are snapped to whole pixels; the advances within the
        // line stay fractional.
        x = std::round(x);
        float by = std::round(baseline);
        for (std::uint32_t cp : decodeUtf8(line)) {
            const Glyph& g = glyph(cp);
            // A space moves x but needs no quad. Glyph offsets run downwards and the screen
            // upwards, so yoff2, the lower edge, gives y0 and goes with v1.
            if (cp != ' ')
                quads.push_back({x + g.xoff * k, by - g.yoff2 * k, x + g.xoff2 * k, by - g.yoff * k, g.u0, g.v1, g.u1, g.v0});
            x += g.advance * k;
        }
        baseline -= lh;
    }
    return quads;
}

// Never fails: a bad lead byte, a sequence cut off by the end of the text or a wrong continuation
// byte gives U+FFFD, and decoding resumes one byte further on.
std::vector<std::uint32_t> Font::decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(extra == 0 ? c : 0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For E2 82 AC it leaves 2, and the two
        // steps below give 0x82 and then 0x20AC, the euro sign.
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
