/*
 * Turns a level number into its prefab name and a prefab name into its file path, so level 3 ends
 * as levels/level03.json.
 */
#include "data/LevelFiles.h"

#include <cstdio>

namespace mb {

std::string levelPrefabName(int level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", level);
    return std::string(kLevelPrefix) + "level" + digits;
}

std::string prefabFile(const std::string& name) {
    const std::string levels = kLevelPrefix;
    if (name.compare(0, levels.size(), levels) == 0) return name + ".json";
    return "prefabs/" + name + ".json";
}

}  // namespace mb
