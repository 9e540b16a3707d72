#pragma once
// Strict number parsing for the command line and scenario files: the whole word must be the
// number, nothing before or after it, and floats must be finite.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

std::optional<std::int64_t> parseInteger(std::string_view word);
std::optional<std::uint64_t> parseUnsigned(std::string_view word);
std::optional<double> parseReal(std::string_view word);  // "1", "0.5", "-2e3"; never nan or inf

// A float as a person reads it: "0.5", "3", "1e+06".
std::string formatReal(double value);

}  // namespace mb
