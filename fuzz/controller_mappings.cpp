// The gamepad mapping reader: any bytes as gamecontrollerdb.txt. What it hands to SDL is this
// system's lines only, one per controller, each whole and bounded.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/input/ControllerMappingText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mb;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MappingSelection s = selectMappings(text, "Linux");
    if (s.mappings.size() > kMaxMappingLines) __builtin_trap();
    std::set<std::string> guids;
    for (const std::string& m : s.mappings) {
        if (m.empty() || m.size() > kMaxMappingLineBytes || m.find('\n') != std::string::npos ||
            m.find('\0') != std::string::npos)
            __builtin_trap();
        const std::string guid = m.substr(0, m.find(','));
        if (guid.empty() || !guids.insert(guid).second) __builtin_trap();  // one line per controller
        std::string lower;
        for (char c : m) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower.find("platform:linux") == std::string::npos) __builtin_trap();
        if (text.find(m) == std::string_view::npos) __builtin_trap();  // a line of the file, as it stands
    }
    (void)describeSkipped(s);
    return 0;
}
