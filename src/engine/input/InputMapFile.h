#pragma once
// Reads the input map from its JSON document (assets/input.json).
//
//   {
//     "deadZone": 0.2,
//     "touchControls": "auto",   // the on-screen controls: "auto" (after a touch), "always", "never"
//     "touch":   [{"name": "jump", "kind": "button", "rect": [x, y, w, h], "label": "Jump"},
//                 {"name": "move", "kind": "stick", "rect": [...], "radius": 0.12}, ...],
//     "actions": {"jump": ["key:space", "pad:a", "touch:jump"], ...},
//     "axes":    {"move": {"clamp": true, "sources": [
//                   {"left": "key:a", "right": "key:d", "down": "key:s", "up": "key:w"},
//                   {"stick": "pad:leftstick"},
//                   {"stick": "mouse:motion", "scale": 0.15, "invertY": false, "perSecond": false}]}}
//   }
//
// Every bad entry is reported (the file, the JSON path, what was expected and what was found);
// the map is only filled when there is none.

#include <string>
#include <vector>

#include "platform/Input.h"

namespace mb {

// `origin` names the document in the errors (a file path).
bool parseInputMap(const std::string& text, const std::string& origin, InputMap& out,
                   std::vector<std::string>& errors);
bool loadInputMap(const std::string& path, InputMap& out, std::vector<std::string>& errors);

}  // namespace mb
