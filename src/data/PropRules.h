#pragma once
// What the scene props and the waypoint paths leave to the scene data, as check rules: door and
// drawer axis letters, a door's animator with its "door1" state, the traffic car's links (tyre to zone, zone to a car with a path mover, the
// scene's "horn"), animators on wings, and paths a mover can follow.

namespace mb {

class CheckRules;
void addPropRules(CheckRules& rules);

}  // namespace mb
