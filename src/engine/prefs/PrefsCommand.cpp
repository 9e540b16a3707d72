/*
 * Runs one `prefs` command: the verb and the exact number of words choose a function, and what
 * that function returns is the exit status. Results go to `out`, errors and warnings to `err`. A
 * change goes through three stages: the arguments are checked before the store is touched, the
 * store is changed, and written() then decides whether success may be reported. gameKey() only
 * shapes messages and warnings, so a key the game does not know can still be stored and read.
 */
#include "engine/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "platform/Printable.h"
#include "platform/RenderScaleSetting.h"

namespace mb {

namespace {

using Kind = Preferences::Kind;

constexpr int kDone = 0;
constexpr int kNotStored = 1;  // also: a change that could not be written
constexpr int kBadArguments = 2;

// The keys the game reads, their kind and, for floats, the default its reader gives.
struct GameKey {
    Kind kind;
    float floatDefault;
};

// nullopt means a key outside this list, which callers treat as nothing to compare with, not as an
// error. A key added to the game needs an entry here, or `set` and `get` cannot warn about a wrong
// kind.
std::optional<GameKey> gameKey(const std::string& key) {
    for (const char* name : {"selectedlevel", "unlockedlevels", "Gun", "Cash", "firsttime", "PP"}) {
        if (key == name) return GameKey{Kind::Int, 0.0f};
    }
    if (key == "music" || key == "sound") return GameKey{Kind::Float, 1.0f};
    if (key == "quality") return GameKey{Kind::Float, 0.0f};
    if (key == RenderScaleSetting::kKey) return GameKey{Kind::Int, 0.0f};  // the engine's render scale
    // "costgun" and a variant index in decimal digits.
    const std::string prefix = "costgun";
    // The size test keeps out a bare "costgun": the digit search would start at its end, find
    // nothing and pass it. "costgun12" matches, "costgun1a" stops at the "a".
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
        key.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
        return GameKey{Kind::Int, 0.0f};
    }
    return std::nullopt;
}

const char* kindName(Kind kind) { return kind == Kind::Int ? "int" : "float"; }

// The shortest text that reads back as the same float, with a decimal point for whole numbers.
std::string formatFloat(float value) {
    char text[64];
    // The shortest form of a float fits well within 64 characters, so the error code needs no
    // test. No terminator is written, which is why the string is built from the end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string s(text, result.ptr);
    // 1 comes out as "1" and becomes "1.0"; 0.5 and 1e+10 already show that they are floats.
    // Infinity and NaN have neither mark, so they are excluded by the finite test.
    if (std::isfinite(value) && s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string formatValue(const Preferences::Entry& entry) {
    return entry.kind == Kind::Int ? std::to_string(entry.intValue) : formatFloat(entry.floatValue);
}

// A key or value as the user typed it, escaped: a key may hold a tab or a newline.
std::string quoted(const std::string& key) { return quotedText(key, 200); }

// A change is reported only once it is on disk.
int written(const Preferences& store, const std::string& what, std::ostream& err) {
    // Call this after the change has been made: an empty reason is what counts as saved.
    std::string reason = store.unsavedReason();
    if (reason.empty()) return kDone;
    err << "morphbot prefs: " << what << " could not be written to the store (" << reason << "); nothing changed\n";
    return kNotStored;
}

// Strict parsing: the whole text must be the number, nothing before or after it.
std::optional<std::int32_t> parseInt(const std::string& text, std::string& problem) {
    std::int32_t value = 0;
    // from_chars takes a minus sign but no plus sign or leading space, and stops quietly at the
    // first character that does not fit. "12x" therefore gives 12 without an error, and only
    // comparing `end` with the end of the text rejects it.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        problem = "is out of range for an int (-2147483648 to 2147483647)";
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        problem = "is not a whole number";
    } else {
        return value;
    }
    return std::nullopt;
}

std::optional<float> parseFloat(const std::string& text, std::string& problem) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        problem = "is out of range for a float";
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        problem = "is not a number";
    } else if (!std::isfinite(value)) {
        // from_chars reads "inf" and "nan" without an error, so they get this far and need a test
        // of their own.
        problem = "is not a finite number";
    } else {
        return value;
    }
    return std::nullopt;
}

int badArguments(std::ostream& err, const std::string& message) {
    err << "morphbot prefs: " << message << "\n";
    return kBadArguments;
}

int usageError(std::ostream& err) {
    err << prefsUsage();
    return kBadArguments;
}

// An empty store is still a success here, while `get` of a missing key returns kNotStored.
int list(const Preferences& store, std::ostream& out) {
    const auto entries = store.entries();
    if (entries.empty()) out << "no keys stored\n";
    for (const auto& entry : entries) {
        out << printable(entry.key, entry.key.size()) << "\t" << kindName(entry.kind) << "\t" << formatValue(entry) << "\n";
    }
    return kDone;
}

int get(const Preferences& store, const std::string& key, std::ostream& out, std::ostream& err) {
    const auto known = gameKey(key);
    const auto entry = store.find(key);
    if (!entry) {
        out << quoted(key) << " is not stored; ";
        if (known && known->kind == Kind::Float) {
            out << "the game reads the float default " << formatFloat(known->floatDefault) << "\n";
        } else if (known) {
            out << "the game reads the int 0\n";
        } else {
            out << "an int read gives 0, a float read gives the default its reader chooses\n";
        }
        return kNotStored;
    }
    out << formatValue(*entry) << "\n";
    // The value has already gone out alone on `out`, so a script can read it undisturbed. With
    // "Cash" stored as a float, the value is printed, the warning goes to `err` and the status
    // stays kDone.
    if (known && known->kind != entry->kind) {
        err << "warning: the game reads " << quoted(key) << " as " << kindName(known->kind)
            << ", so it sees the default instead of this " << kindName(entry->kind) << "\n";
    }
    return kDone;
}

// The kind is matched exactly, so "Int" is refused. The parsers fill `problem` with the end of a
// sentence, which is joined to the quoted value: "abc" gives "is not a whole number".
int set(Preferences& store, const std::string& key, const std::string& kind, const std::string& text,
        std::ostream& out, std::ostream& err) {
    if (key.empty()) return badArguments(err, "the key is empty");
    if (kind != "int" && kind != "float") {
        return badArguments(err, "the kind must be \"int\" or \"float\", not " + quoted(kind));
    }
    if (text.empty()) return badArguments(err, "the value is empty");
    std::string problem;
    if (kind == "int") {
        const auto value = parseInt(text, problem);
        if (!value) return badArguments(err, quoted(text) + " " + problem);
        store.setInt(key, *value);
        if (int status = written(store, quoted(key), err); status != kDone) return status;
        out << "set " << quoted(key) << " to int " << *value << "\n";
    } else {
        const auto value = parseFloat(text, problem);
        if (!value) return badArguments(err, quoted(text) + " " + problem);
        store.setFloat(key, *value);
        if (int status = written(store, quoted(key), err); status != kDone) return status;
        // The parsed number is echoed, not the typed text, so "0.10" is reported as 0.1 and "2" as
        // 2.0.
        out << "set " << quoted(key) << " to float " << formatFloat(*value) << "\n";
    }
    const auto known = gameKey(key);
    // A kind the game does not expect is allowed: `set music int 1` is stored, warned about and
    // still returns kDone. `kind` is a std::string, so this compares the text and not the
    // pointers.
    if (known && kindName(known->kind) != kind) {
        err << "warning: the game reads " << quoted(key) << " as " << kindName(known->kind)
            << ", so it will see the default instead of this " << kind << "\n";
    }
    return kDone;
}

int reset(Preferences& store, std::ostream& out, std::ostream& err) {
    // Counted before clear(), because afterwards there would be nothing left to count.
    const std::size_t count = store.entries().size();
    store.clear();
    if (int status = written(store, "the reset", err); status != kDone) return status;
    out << "removed " << count << (count == 1 ? " key" : " keys") << "\n";
    return kDone;
}

}  // namespace

// Looks only at the verb, so a lone "set" gives true although runPrefsCommand() answers it with
// the usage text.
bool prefsCommandChangesStore(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "set" || args[0] == "reset");
}

std::string prefsUsage() {
    return "usage: morphbot prefs list\n"
           "       morphbot prefs get KEY\n"
           "       morphbot prefs set KEY int VALUE\n"
           "       morphbot prefs set KEY float VALUE\n"
           "       morphbot prefs reset\n";
}

int runPrefsCommand(const std::vector<std::string>& args, Preferences& store, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err);
    const std::string& verb = args[0];
    // Help that was asked for goes to `out` with status 0; the same text after a mistake goes to
    // `err` with status 2. A wrong word count, such as "get" without a key, matches no branch and
    // ends in usageError().
    if ((verb == "help" || verb == "--help" || verb == "-h") && args.size() == 1) {
        out << prefsUsage();
        return kDone;
    }
    if (verb == "list" && args.size() == 1) return list(store, out);
    if (verb == "get" && args.size() == 2) return get(store, args[1], out, err);
    if (verb == "set" && args.size() == 4) return set(store, args[1], args[2], args[3], out, err);
    if (verb == "reset" && args.size() == 1) return reset(store, out, err);
    return usageError(err);
}

}  // namespace mb
