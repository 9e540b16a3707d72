#pragma once
// The game's small value types as the scene data writes them: vectors [x, y, z] and colours
// [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa".

#include "data/JsonDocument.h"
#include "platform/Math.h"

namespace mb {

// A number that fits a float.
bool isFloat(const JsonNode& n);
// False (out unchanged) when the node is not of that form.
bool readVec3(const JsonNode& n, Vec3& out);
bool readColor(const JsonNode& n, Color& out);

}  // namespace mb
