#pragma once
// `morphbot check FILE...`: checks scene and prefab documents without running the game.
//
// Each file is checked against the asset folder it lives in: the nearest folder above it that
// holds assets.json (its prefabs/, named assets and build settings), else the folder above the
// file's own. Every problem is printed to `out` as "file:line:column: path: message", the
// problems of that folder's assets.json and build.json too. The component types must be
// registered before (the platform's are registered here).
//
// Exit status: 0 when every file is clean, 1 when there are problems, 2 on a usage error (no
// file given, an option, a file that can't be found).

#include <ostream>
#include <string>
#include <vector>

namespace mb {

int runCheckCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace mb
