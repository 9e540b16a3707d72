#pragma once
// The two settings files next to the scenes:
//
//   assets.json   the named assets scene data refers to:
//                 {"clips": [{"name": "click", "length": 0.12}, ...],
//                  "materials": [{"name": "asphalt", "color": [0.2, 0.2, 0.22], "emission": [0, 0, 0]}, ...],
//                  "textures": [{"name": "crosshair"}, ...]}
//   build.json    the scenes of the game in build order and the number of levels:
//                 {"scenes": ["mainmenu", "gameplay"], "levelCount": 12}

#include <string>
#include <vector>

#include "data/Diagnostic.h"
#include "data/JsonDocument.h"

namespace mb {

class Assets;

struct BuildSettings {
    std::vector<std::string> scenes;
    int levelCount = 0;  // 0: not given
};

// The most levels a game may have: each is a file, a button and an entry in every per-level list.
constexpr int kMaxLevelCount = 1000;

// Adds every valid entry to `assets`; each problem becomes a diagnostic.
void readAssetFile(const JsonDocument& doc, Assets& assets, std::vector<Diagnostic>& out);
void readBuildFile(const JsonDocument& doc, BuildSettings& settings, std::vector<Diagnostic>& out);

}  // namespace mb
