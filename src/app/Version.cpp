/*
 * Returns the build's MB_VERSION, bare or as a line ready to print.
 */
#include "app/Version.h"

#ifndef MB_VERSION
#error "MB_VERSION is set by CMakeLists.txt"
#endif

namespace mb {

const char* version() { return MB_VERSION; }

std::string versionText() { return std::string("morphbot ") + MB_VERSION + "\n"; }

}  // namespace mb
