// The UI font: baking DejaVu Sans, measuring, breaking lines to a width, placing text in a
// rectangle, and UTF-8.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Font.h"

namespace mb {
namespace {

// Holds a font baked from a TrueType file installed on the system to its own measurements. The
// fixture loads the font anew for each test and skips the test when that file is absent, so the
// tests depend on no order. Positions are compared with a few pixels of tolerance rather than
// against exact glyph shapes. The UTF-8 and missing-file tests stand outside the fixture and run
// without the installed font.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run, so no test meets a font
        // that was never loaded.
        if (!std::ifstream(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::string error;
        ASSERT_TRUE(font.load(kDejaVu, error)) << error;
    }
    Font font;
};

TEST_F(FontFixture, MeasuresInProportionToTheSize) {
    float w24 = font.measure("Park the truck", 24), w48 = font.measure("Park the truck", 48);
    // 96 pixels for 14 characters is under 7 each: a loose floor that still catches a measure of
    // almost nothing.
    EXPECT_GT(w24, 24.0f * 4);
    EXPECT_NEAR(w48, 2 * w24, 0.01f * w48);
    EXPECT_GT(font.measure("W", 24), font.measure("i", 24));
}

TEST_F(FontFixture, TheAtlasHasASolidSpotForShapes) {
    auto texel = [&](float u, float v) {
        // The atlas has one value per texel, stored row by row. The row is cut to a whole number
        // before it is multiplied by the width; a fraction left in would shift the column.
        return font.atlas()[static_cast<std::size_t>(v * Font::kAtlasSize) * Font::kAtlasSize +
                            static_cast<std::size_t>(u * Font::kAtlasSize)];
    };
    EXPECT_EQ(texel(font.whiteU(), font.whiteV()), 255);
}

TEST_F(FontFixture, CommonSignsBeyondLatin1HaveGlyphs) {
    float unknown = font.advance('?', 24);
    EXPECT_NE(font.advance(0x20AC, 24), unknown);  // the euro
    EXPECT_NE(font.advance(0x2026, 24), unknown);  // the ellipsis
    EXPECT_EQ(font.advance(0x4E2D, 24), unknown);  // not baked: drawn as '?'
}

TEST_F(FontFixture, WrapsAtSpacesToFitTheWidth) {
    std::string text = "Drive the truck to the loading spot and wait until the bar is full";
    // The spare pixel absorbs rounding when the line is measured again, and is far too little to
    // let "loading" in.
    float width = font.measure("Drive the truck to the", 20) + 1;
    std::vector<std::string> lines = font.wrap(text, 20, width);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Drive the truck to the");
    // Joining the lines with single spaces must give the text back, so wrapping may drop only the
    // space at each break.
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(font.measure(l, 20), width) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
    // A word longer than the width stays whole on its own line; newlines always break.
    EXPECT_EQ(font.wrap("a Supercalifragilistic b", 20, 30).size(), 3u);
    EXPECT_EQ(font.wrap("one\ntwo", 20, 1000).size(), 2u);
}

TEST_F(FontFixture, PlacesTextByItsAlignment) {
    // The rectangle spans 100 to 500 across and 100 to 200 upwards, as y grows towards the top:
    // upper-left text has its top near 200, lower-right text its bottom near 100.
    ScreenRect r{100, 100, 400, 100};
    auto bounds = [&](TextAnchor a) {
        std::vector<GlyphQuad> q = font.layout("Hello", 24, r, a);
        // The bounds start inside out so that the first quad replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const GlyphQuad& g : q) {
            x0 = std::min(x0, g.x0);
            x1 = std::max(x1, g.x1);
            y0 = std::min(y0, g.y0);
            y1 = std::max(y1, g.y1);
        }
        return ScreenRect{x0, y0, x1 - x0, y1 - y0};
    };
    ScreenRect left = bounds(TextAnchor::UpperLeft), centre = bounds(TextAnchor::MiddleCenter),
               right = bounds(TextAnchor::LowerRight);
    EXPECT_NEAR(left.x, 100, 4);
    EXPECT_NEAR(left.top(), 200, 8);
    EXPECT_NEAR(centre.x + centre.width / 2, 300, 4);
    EXPECT_NEAR(centre.y + centre.height / 2, 150, 8);
    EXPECT_NEAR(right.right(), 500, 4);
    EXPECT_GE(right.y, 92);
    EXPECT_EQ(font.layout("a b", 24, r, TextAnchor::UpperLeft).size(), 2u);  // no quad for the space
}

TEST(Utf8, DecodesAndRepairs) {
    // C3 carries the bits 3 and A9 the bits 0x29: 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(Font::decodeUtf8("A\xC3\xA9"), (std::vector<std::uint32_t>{'A', 0xE9}));
    EXPECT_EQ(Font::decodeUtf8("\xE2\x82\xAC"), (std::vector<std::uint32_t>{0x20AC}));
    EXPECT_EQ(Font::decodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));          // cut short
    // The byte after the broken start must survive as a character of its own, not be swallowed
    // with it.
    EXPECT_EQ(Font::decodeUtf8("\xC3x"), (std::vector<std::uint32_t>{0xFFFD, 'x'}));    // not a continuation
    EXPECT_EQ(Font::decodeUtf8("\xFFz"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
}

TEST(FontFile, AMissingFileIsAClearError) {
    Font f;
    std::string error;
    EXPECT_FALSE(f.load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(f.loaded());
    EXPECT_TRUE(f.layout("text", 20, {0, 0, 100, 100}, TextAnchor::UpperLeft).empty());
}

}  // namespace
}  // namespace mb
