#pragma once
// The version of this build, from the project's version in CMakeLists.txt.

#include <string>

namespace mb {

// "0.9.0".
const char* version();
// What `morphbot --version` prints: "morphbot 0.9.0\n".
std::string versionText();

}  // namespace mb
