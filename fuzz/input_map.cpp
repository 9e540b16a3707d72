// The input map document: any bytes as assets/input.json. A document with errors leaves the map
// as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mb::InputMap map;
    std::vector<std::string> errors;
    bool ok = mb::parseInputMap(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", map, errors);
    if (!ok && errors.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
