/*
 * Reads the comparison at the end of a line and later tests an actual value against it. Parsing
 * keeps the expected value as plain words, because its kind is known only once there is an actual
 * value to compare with. The test first asks unfitFor whether operator, tolerance and words suit
 * that kind, then converts the words and compares. An unsuitable comparison gives an error, an
 * untrue one a failure.
 */
#include "scenario/ScenarioCheck.h"

#include <cmath>

#include "platform/Numbers.h"
#include "platform/Printable.h"

namespace mb {
namespace {

struct OpName {
    const char* text;
    CheckOp op;
};
// Both parse and toString go through this table, so an operator needs a row here to be read and to
// be printed.
constexpr OpName kOps[] = {
    {"==", CheckOp::Eq}, {"!=", CheckOp::Ne},  {"<", CheckOp::Lt},
    {"<=", CheckOp::Le}, {">", CheckOp::Gt},   {">=", CheckOp::Ge},
    {"contains", CheckOp::Contains}, {"!contains", CheckOp::NotContains},
};

const char* kindName(ValueKind k) {
    switch (k) {
        case ValueKind::Bool: return "true or false";
        case ValueKind::Int: return "a whole number";
        case ValueKind::Real: return "a number";
        case ValueKind::Text: return "a text";
        case ValueKind::Vector: return "three numbers x y z";
    }
    return "?";
}

bool ordered(CheckOp op) {
    return op == CheckOp::Lt || op == CheckOp::Le || op == CheckOp::Gt || op == CheckOp::Ge;
}

// The expected value read as a value of `kind`; nullopt when it is not one.
std::optional<CheckValue> expectedAs(ValueKind kind, const std::vector<ScenarioWord>& words) {
    // A position takes exactly three unquoted numbers, as in 1 2 3.
    if (kind == ValueKind::Vector) {
        if (words.size() != 3) return std::nullopt;
        double xyz[3];
        for (int i = 0; i < 3; ++i) {
            auto v = words[i].quoted ? std::nullopt : parseReal(words[i].text);
            if (!v) return std::nullopt;
            xyz[i] = *v;
        }
        return Vec3{static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
    }
    // The other kinds take exactly one word, so a text with spaces has to arrive as a single word.
    // Quotes rule out a flag or a number, while a text may come with or without them.
    if (words.size() != 1) return std::nullopt;
    const ScenarioWord& w = words[0];
    switch (kind) {
        case ValueKind::Bool:
            if (w.quoted || (w.text != "true" && w.text != "false")) return std::nullopt;
            return w.text == "true";
        case ValueKind::Int:
            if (auto v = w.quoted ? std::nullopt : parseInteger(w.text)) return *v;
            return std::nullopt;
        case ValueKind::Real:
            if (auto v = w.quoted ? std::nullopt : parseReal(w.text)) return *v;
            return std::nullopt;
        case ValueKind::Text:
            return w.text;
        case ValueKind::Vector:
            break;
    }
    return std::nullopt;
}

template <class T>
bool compareOrdered(const T& a, CheckOp op, const T& e) {
    switch (op) {
        case CheckOp::Eq: return a == e;
        case CheckOp::Ne: return !(a == e);
        case CheckOp::Lt: return a < e;
        case CheckOp::Le: return a <= e;
        case CheckOp::Gt: return a > e;
        case CheckOp::Ge: return a >= e;
        default: return false;
    }
}

// The tolerance widens ==, <= and >= and narrows !=, but < and > stay strict. With a = 1.00005, e
// = 1 and tol = 0.0001, both <= and > hold. A NaN passes neither == nor !=.
bool compareReal(double a, CheckOp op, double e, double tol) {
    switch (op) {
        case CheckOp::Eq: return std::fabs(a - e) <= tol;
        case CheckOp::Ne: return std::fabs(a - e) > tol;
        case CheckOp::Le: return a <= e + tol;
        case CheckOp::Ge: return a >= e - tol;
        default: return compareOrdered(a, op, e);
    }
}

}  // namespace

// The cast works only while ValueKind lists its kinds in the same order as the alternatives of
// CheckValue; change both together.
ValueKind kindOf(const CheckValue& v) { return static_cast<ValueKind>(v.index()); }

std::string describe(const CheckValue& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatReal(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec3 p) const {
            return "(" + formatReal(p.x) + ", " + formatReal(p.y) + ", " + formatReal(p.z) + ")";
        }
    };
    return std::visit(Visitor{}, v);
}

const char* toString(CheckOp op) {
    for (const OpName& o : kOps)
        if (o.op == op) return o.text;
    return "?";
}

// Pass a fresh Check: `within` is written only when the line has one, and a line refused late has
// already changed `out`.
bool Check::parse(const std::vector<ScenarioWord>& words, std::size_t from, Check& out, std::string& error) {
    if (from >= words.size()) {
        error = "the comparison is missing: add == VALUE (or !=, <, <=, >, >=, contains, !contains)";
        return false;
    }
    const ScenarioWord& opWord = words[from];
    bool known = false;
    for (const OpName& o : kOps)
        if (!opWord.quoted && opWord.text == o.text) {
            out.op = o.op;
            known = true;
        }
    if (!known) {
        error = quotedText(opWord.text) + " is not a comparison: use ==, !=, <, <=, >, >=, contains or !contains";
        return false;
    }
    std::size_t end = words.size();
    // For == 0.5 within 0.01 with from = 0, "within" is found at i = 2, and 2 + 2 equals the four
    // words. So the tolerance becomes 0.01, end becomes 2 and the value is the one word 0.5.
    for (std::size_t i = from + 1; i < words.size(); ++i) {
        // A quoted "within" is part of the expected value, so a text can still be compared with
        // that word.
        if (words[i].quoted || words[i].text != "within") continue;
        if (i + 2 != words.size()) {
            error = "within takes one number and ends the line";
            return false;
        }
        auto t = parseReal(words[i + 1].text);
        if (!t || *t < 0 || words[i + 1].quoted) {
            error = "within needs a tolerance of 0 or more, not " + quotedText(words[i + 1].text);
            return false;
        }
        out.within = *t;
        end = i;
        break;
    }
    out.value.assign(words.begin() + static_cast<std::ptrdiff_t>(from + 1),
                     words.begin() + static_cast<std::ptrdiff_t>(end));
    // Also catches a line such as == within 0.1, where the tolerance follows the operator
    // directly.
    if (out.value.empty()) {
        error = std::string("the expected value after ") + toString(out.op) + " is missing";
        return false;
    }
    return true;
}

// The operator is judged before the tolerance and the value last, so the message names the first
// thing that does not suit. It needs only the kind, not an actual value.
std::optional<std::string> Check::unfitFor(ValueKind kind) const {
    std::string op = toString(this->op);
    bool textOp = this->op == CheckOp::Contains || this->op == CheckOp::NotContains;
    if (textOp && kind != ValueKind::Text) return op + " compares texts only";
    if (ordered(this->op) && (kind == ValueKind::Bool || kind == ValueKind::Text || kind == ValueKind::Vector))
        return op + " compares numbers only; use == or !=";
    if (within && (kind == ValueKind::Bool || kind == ValueKind::Text))
        return "within is for numbers and positions only";
    // The converted value is dropped here; this only tries whether the words can be read as that
    // kind.
    if (!expectedAs(kind, value)) {
        std::string written;
        for (const ScenarioWord& w : value) written += (written.empty() ? "" : " ") + w.text;
        return std::string("the expected value must be ") + kindName(kind) + ", not \"" + written + "\"";
    }
    return std::nullopt;
}

StepOutcome Check::against(const std::string& subject, const CheckValue& actual) const {
    ValueKind kind = kindOf(actual);
    if (auto why = unfitFor(kind)) return StepOutcome::error(subject + ": " + *why);
    // The dereference relies on unfitFor having just made the same conversion with success.
    CheckValue expected = *expectedAs(kind, value);
    double tol = within.value_or(kDefaultTolerance);
    bool pass = false;
    switch (kind) {
        case ValueKind::Bool:
            pass = compareOrdered(std::get<bool>(actual), op, std::get<bool>(expected));
            break;
        case ValueKind::Int:
            // Whole numbers are compared exactly unless the line gives a tolerance, since a double
            // cannot hold every 64-bit integer. With == 10 within 2, an actual 12 passes and 13
            // fails.
            if (within)
                pass = compareReal(static_cast<double>(std::get<std::int64_t>(actual)), op,
                                   static_cast<double>(std::get<std::int64_t>(expected)), tol);
            else
                pass = compareOrdered(std::get<std::int64_t>(actual), op, std::get<std::int64_t>(expected));
            break;
        case ValueKind::Real:
            pass = compareReal(std::get<double>(actual), op, std::get<double>(expected), tol);
            break;
        case ValueKind::Text: {
            const std::string& a = std::get<std::string>(actual);
            const std::string& e = std::get<std::string>(expected);
            if (op == CheckOp::Contains) pass = a.find(e) != std::string::npos;
            else if (op == CheckOp::NotContains) pass = a.find(e) == std::string::npos;
            else pass = compareOrdered(a, op, e);
            break;
        }
        case ValueKind::Vector: {
            Vec3 a = std::get<Vec3>(actual);
            Vec3 e = std::get<Vec3>(expected);
            // The tolerance applies to the straight-line distance, not to each axis. Offsets of
            // 0.3 and 0.4 on two axes give about 0.5, so within 0.45 fails although each axis is
            // nearer than that.
            double d = std::sqrt(double(a.x - e.x) * (a.x - e.x) + double(a.y - e.y) * (a.y - e.y) +
                                 double(a.z - e.z) * (a.z - e.z));
            // Only == and != get this far, because unfitFor refuses the ordering and text
            // operators for positions.
            pass = op == CheckOp::Eq ? d <= tol : d > tol;
            break;
        }
    }
    if (pass) return StepOutcome::done();
    std::string expectedText = std::string(toString(op)) + " " + describe(expected);
    // Only a tolerance written on the line is shown; the default one stays out of the message.
    if (within) expectedText += " within " + formatReal(*within);
    return StepOutcome::failed("expected " + subject + " " + expectedText + ", actual " + describe(actual));
}

// Built from the words as written, so it works before the kind of the actual value is known.
std::string Check::expectedText() const {
    std::string s = toString(op);
    for (const ScenarioWord& w : value) s += " " + (w.quoted ? quotedText(w.text) : printable(w.text));
    if (within) s += " within " + formatReal(*within);
    return s;
}

}  // namespace mb
