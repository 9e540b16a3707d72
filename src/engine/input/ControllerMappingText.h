#pragma once
// The text of a gamecontrollerdb.txt file, read into the mappings SDL is to add: one line a
// controller, "GUID,name,a:b0,...,platform:Linux,". Lines for other systems, comments and blank
// lines are passed over; of several lines for one controller the last counts (as SDL would have
// it), found in one pass. The file, its lines and their length are bounded, so that a file of any
// size costs the start-up little: SDL adds each mapping by walking all it has (20,000 new ones
// take 2.5 s, 5,000 take 0.2 s), and a real database holds some 2,000 lines for every system.
//
// Plain text work, no SDL: ControllerMappings.h hands the result to SDL.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

constexpr std::uint64_t kMaxMappingFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxMappingLines = 5000;      // lines read; the rest of a longer file is not
constexpr std::size_t kMaxMappingLineBytes = 4096;  // a real mapping is some 300 bytes

struct MappingSelection {
    std::vector<std::string> mappings;  // one a controller, in the order each first appears
    std::size_t otherPlatforms = 0;     // lines for another system, or for none named
    std::size_t replaced = 0;           // earlier lines for a controller that a later line replaced
    std::size_t malformed = 0;          // lines that are not "GUID,name,...", or too long
    bool cut = false;                   // the text had more than kMaxMappingLines lines
};

// The mappings of `text` for `platform` (SDL_GetPlatform(): "Linux"), compared without case.
MappingSelection selectMappings(std::string_view text, std::string_view platform);

// "12 lines for other systems, 3 replaced by later lines, ..." for a log line; empty when
// nothing was passed over.
std::string describeSkipped(const MappingSelection& selection);

}  // namespace mb
