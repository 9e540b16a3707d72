/*
 * Converts JSON nodes into vectors and colours for the engine's float types. Each reader checks
 * the whole node first and writes its result last, so on false the caller's value is unchanged.
 */
#include "data/JsonValues.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace mb {

// Tests the range before the cast: 1e39 fits a double but not a float and is refused.
bool isFloat(const JsonNode& n) {
    return n.isNumber() && std::fabs(n.number) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool readVec3(const JsonNode& n, Vec3& out) {
    if (n.type != JsonNode::Type::Array || n.items.size() != 3) return false;
    for (const JsonNode& item : n.items)
        if (!isFloat(item)) return false;
    out = Vec3{static_cast<float>(n.items[0].number), static_cast<float>(n.items[1].number),
               static_cast<float>(n.items[2].number)};
    return true;
}

namespace {

// The cast to unsigned char is needed because tolower isn't defined for negative values. 'B' gives
// 11, and a character that isn't a hex digit gives -1.
int hexDigit(char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool readColor(const JsonNode& n, Color& out) {
    if (n.type == JsonNode::Type::String) {
        const std::string& s = n.text;
        // The length is tested first, so s[0] exists and the loop below finds complete pairs of
        // digits.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float parts[4] = {1, 1, 1, 1};
        // "#FF8000" gives 255/255 = 1, 128/255 = 0.502 and 0; alpha keeps its preset 1.
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int high = hexDigit(s[i]), low = hexDigit(s[i + 1]);
            if (high < 0 || low < 0) return false;
            parts[k] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = Color{parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    if (n.type != JsonNode::Type::Array || (n.items.size() != 3 && n.items.size() != 4)) return false;
    for (const JsonNode& item : n.items)
        if (!isFloat(item)) return false;
    // List components are taken as written, neither divided by 255 nor clamped.
    out = Color{static_cast<float>(n.items[0].number), static_cast<float>(n.items[1].number),
                static_cast<float>(n.items[2].number),
                n.items.size() == 4 ? static_cast<float>(n.items[3].number) : 1.0f};
    return true;
}

}  // namespace mb
