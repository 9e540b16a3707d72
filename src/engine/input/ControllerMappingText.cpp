/*
 * Picks one system's mapping lines out of a controller database and puts into words what was
 * passed over. selectMappings trims and classifies each line, asks platformOf for its system, and
 * keeps the result in a vector beside a hash map from GUID to vector index. The hash map's keys
 * are views into the caller's text, while the returned mappings are copies. The counters filled on
 * the way are what describeSkipped reads.
 */
#include "engine/input/ControllerMappingText.h"

#include <unordered_map>

namespace mb {

namespace {

bool sameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The value of the line's "platform:" field; empty when it names none.
std::string_view platformOf(std::string_view line) {
    constexpr std::string_view kField = "platform:";
    // A hit counts at the start of the line or right after a comma. In
    // "g,xplatform:A,platform:Linux," the first hit follows an x and is passed over, and the
    // second gives "Linux".
    for (std::size_t at = line.find(kField); at != std::string_view::npos; at = line.find(kField, at + 1)) {
        if (at != 0 && line[at - 1] != ',') continue;  // part of another field's value
        std::string_view rest = line.substr(at + kField.size());
        return rest.substr(0, rest.find(','));
    }
    return {};
}

}  // namespace

MappingSelection selectMappings(std::string_view text, std::string_view platform) {
    MappingSelection out;
    std::unordered_map<std::string_view, std::size_t> byGuid;  // into out.mappings
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Blank and comment lines count too. The test comes before the line is taken, so a text of
        // exactly kMaxMappingLines lines is not marked as cut.
        if (lines++ == kMaxMappingLines) {
            out.cut = true;
            break;
        }
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t firstComma = line.find(',');
        const std::size_t secondComma = firstComma == std::string_view::npos ? firstComma : line.find(',', firstComma + 1);
        // A comma in first place means an empty GUID. A NUL is refused because the mapping later
        // goes to SDL as a C string, which would end there.
        if (line.size() > kMaxMappingLineBytes || firstComma == 0 || secondComma == std::string_view::npos ||
            line.find('\0') != std::string_view::npos) {
            ++out.malformed;
            continue;
        }
        const std::string_view system = platformOf(line);
        if (system.empty() || !sameWithoutCase(system, platform)) {
            ++out.otherPlatforms;
            continue;
        }
        const std::string_view guid = line.substr(0, firstComma);
        // The size is taken before the new line is appended, so it is that line's index. For a
        // GUID already present the old index stays, and the later line takes the earlier one's
        // place.
        auto [it, added] = byGuid.try_emplace(guid, out.mappings.size());
        if (added) {
            out.mappings.emplace_back(line);
        } else {
            out.mappings[it->second] = std::string(line);
            ++out.replaced;
        }
    }
    return out;
}

// Counts of zero leave no trace: 12 other systems and 1 malformed give "12 lines for other
// systems, 1 line that is not a mapping".
std::string describeSkipped(const MappingSelection& s) {
    std::string text;
    auto add = [&](std::size_t n, const char* one, const char* many) {
        if (n == 0) return;
        text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(s.otherPlatforms, "line for another system", "lines for other systems");
    add(s.replaced, "line replaced by a later one for the same controller",
        "lines replaced by later ones for the same controller");
    add(s.malformed, "line that is not a mapping", "lines that are not mappings");
    if (s.cut) text += (text.empty() ? "" : ", ") + std::string("the lines after ") + std::to_string(kMaxMappingLines) + " not read";
    return text;
}

}  // namespace mb
