#pragma once
// The form change's sound, made in code like the game's other sounds: "morph", a servo whine that
// climbs while the parts fold, a whoosh of air at the swap and two metal clanks as the new form
// locks into place.

#include <string>
#include <string_view>
#include <vector>

namespace mb {

const std::vector<std::string>& formSoundNames();
// Mono samples in -1..1; empty when the name is none of the form sounds.
std::vector<float> synthesizeForm(std::string_view sound, int sampleRate);

}  // namespace mb
