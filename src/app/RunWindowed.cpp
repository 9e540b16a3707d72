// ---- The windowed run: filled in by the windowed engine (src/engine/window, render, ui, audio).
// Until then this stub reports that there is no window, and `morphbot` runs headless instead.
#include "app/RunWindowed.h"

#include <ostream>

namespace mb {

bool windowAvailable(std::string& whyNot) {
    whyNot = "this build has no window yet";
    return false;
}

int runWindowed(const WindowedRun&, std::ostream&, std::ostream& err) {
    err << "morphbot: this build has no window yet\n";
    return 1;
}

}  // namespace mb
