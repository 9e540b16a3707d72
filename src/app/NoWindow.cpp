// The stand-in for the windowed run in a build without the windowed engine (MB_BUILD_WINDOW=OFF):
// the command line then plays the headless game.
#include <ostream>

#include "app/RunWindowed.h"

namespace mb {

bool windowAvailable(std::string& whyNot) {
    whyNot = "this build has no window (it was configured with MB_BUILD_WINDOW=OFF)";
    return false;
}

int runWindowed(const WindowedRun&, std::ostream&, std::ostream& err) {
    err << "morphbot: this build has no window (it was configured with MB_BUILD_WINDOW=OFF)\n";
    return 2;
}

}  // namespace mb
