#pragma once
// What the play scene's core (levelmanager, mygamemanager, TimeController, missions) leaves to the
// scene data, as check rules: one entry per level in the per-level lists, one per form in the
// per-form lists (three), one per variant in the beast's materials (three), the four transition
// objects, an environment template, the minimap on its object, and the results component beside
// the level manager and the briefing.

namespace mb {

class CheckRules;
void addLevelRules(CheckRules& rules);

}  // namespace mb
