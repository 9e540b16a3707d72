// The window state file: any bytes as window.json. A placement that is read lies within the
// limits, writes out and reads back the same, and fits any display it is cut to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/window/WindowPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mb;
    std::string error;
    std::optional<WindowPlacement> p = parseWindowPlacement(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!p) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (p->width < kMinWindowSide || p->width > kMaxWindowSide || p->height < kMinWindowSide ||
        p->height > kMaxWindowSide || p->x < -kMaxWindowCoordinate || p->x > kMaxWindowCoordinate)
        __builtin_trap();
    std::optional<WindowPlacement> back = parseWindowPlacement(formatWindowPlacement(*p), error);
    if (!back || !(*back == *p)) __builtin_trap();
    for (int area : {0, 40, 800, 1080, 100000}) {
        WindowPlacement fitted = fitToArea(*p, area, area);
        if (area > 0 && (fitted.width > area || fitted.height > area)) __builtin_trap();
        if (area == 0 && !(fitted == *p)) __builtin_trap();
    }
    return 0;
}
