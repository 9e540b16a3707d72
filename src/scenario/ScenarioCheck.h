#pragma once
// The comparison that ends an `expect` line: an operator, the expected value and, for numbers,
// an optional tolerance:  == 4   >= 1   != "Paused"   contains "Cash"   == 0.5 within 0.01   == 1 2 3

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scenario/Scenario.h"
#include "platform/Math.h"

namespace mb {

enum class CheckOp { Eq, Ne, Lt, Le, Gt, Ge, Contains, NotContains };

// What was looked at: a flag, a whole number, a number, a text or a position.
using CheckValue = std::variant<bool, std::int64_t, double, std::string, Vec3>;
enum class ValueKind { Bool, Int, Real, Text, Vector };

ValueKind kindOf(const CheckValue& v);
std::string describe(const CheckValue& v);  // true, 12, 0.5, "text", (1, 2, 3)
const char* toString(CheckOp op);

struct Check {
    // Differences up to this count as equal for numbers, unless the line says `within T`.
    static constexpr double kDefaultTolerance = 1e-4;

    CheckOp op = CheckOp::Eq;
    std::vector<ScenarioWord> value;
    std::optional<double> within;

    // Reads "OP VALUE... [within T]" from words[from] on. False, with why, when it is not one.
    static bool parse(const std::vector<ScenarioWord>& words, std::size_t from, Check& out, std::string& error);

    // Why the operator or the expected value do not suit a value of this kind; nullopt when they do.
    std::optional<std::string> unfitFor(ValueKind kind) const;

    // Done when `actual` passes; Failed with "expected SUBJECT OP VALUE, actual ACTUAL" when not;
    // Error when the expected value does not suit the actual one's kind.
    StepOutcome against(const std::string& subject, const CheckValue& actual) const;

    std::string expectedText() const;  // "== 0.5 within 0.01"
};

}  // namespace mb
