// A replay file: any bytes as `morphbot --replay FILE` reads them. A file that can't be played is
// refused with a reason; one that is taken hands out its frames to the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ReplayFormat.h"

// The version the file says recorded it (after the magic and the format), so that the fuzzing goes
// past the version check whatever the version of the corpus.
std::string claimedVersion(const std::uint8_t* data, std::size_t size) {
    if (size < 11 || data[10] >= 0x80 || size < 11u + data[10]) return {};
    return std::string(reinterpret_cast<const char*>(data) + 11, data[10]);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mb::ReplayReader reader;
    std::string error;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!reader.open(bytes, claimedVersion(data, size), error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    mb::ReplayFrame frame;
    std::uint64_t frames = 0;
    while (reader.next(frame)) ++frames;
    if (frames != reader.end().frames) __builtin_trap();  // what was checked is what is played
    return 0;
}
