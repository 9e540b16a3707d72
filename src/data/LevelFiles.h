#pragma once
// Where prefab documents live: a prefab "truck" is prefabs/truck.json; a level is the prefab
// "levels/level03", the file levels/level03.json, which also carries the level's statement.

#include <string>

namespace mb {

inline constexpr const char* kLevelPrefix = "levels/";

// "levels/level03" for level 3: two digits at least.
std::string levelPrefabName(int level);
// The file of a prefab, relative to the asset folder: "prefabs/truck.json", "levels/level03.json".
std::string prefabFile(const std::string& name);

}  // namespace mb
