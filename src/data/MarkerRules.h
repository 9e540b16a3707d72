#pragma once
// What the markers of the play scene leave to the scene data, as check rules: the beacon's
// per-kind materials (vehicle, zone, enemy) and the HUD pointer's rectangle.

namespace mb {

class CheckRules;
void addMarkerRules(CheckRules& rules);

}  // namespace mb
