/*
 * Turns whole words into numbers, giving nothing unless the entire word is one valid number, and
 * writes reals back as short text.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace mb {
namespace {

// from_chars takes no leading '+'; a person may write one ("+5"), but only one sign.
std::string_view dropPlus(std::string_view word) {
    // "+5" becomes "5"; "+-5" and a lone "+" keep their plus, which from_chars then refuses.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view word) {
    word = dropPlus(word);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The end check refuses "12x", and `ec` refuses values beyond 64 bits.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view word) {
    word = dropPlus(word);
    std::uint64_t v = 0;
    // For an unsigned type from_chars takes no minus, so "-1" fails instead of wrapping round.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

std::optional<double> parseReal(std::string_view word) {
    word = dropPlus(word);
    double v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, std::chars_format::general);
    // from_chars reads "inf" and "nan" as numbers, hence the finite check.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string formatReal(double value) {
    char buf[64];
    // %g keeps six significant digits: 1234567 comes out as 1.23457e+06, so reading it back may
    // give another value.
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace mb
