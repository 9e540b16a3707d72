#pragma once
// The weapons' sounds, made in code like the game's other sounds: "rifle" (a short crack),
// "cannon" (a deep boom), "rocket" (a rushing launch) and "missile" (a rising whoosh).

#include <string>
#include <string_view>
#include <vector>

namespace mb {

const std::vector<std::string>& combatSoundNames();
// Mono samples in -1..1; empty when the name is none of the combat sounds.
std::vector<float> synthesizeCombat(std::string_view sound, int sampleRate);

}  // namespace mb
