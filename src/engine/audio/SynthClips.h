#pragma once
// The game's sounds, made in code when the audio starts: no sound files ship with the game.
//
// Known sounds: "click", "typing", "hit", "explosion", "horn", "engine" (a seamless loop) and
// "music" (a short seamless music loop). A clip whose name is none of these gets the sound whose
// name or theme it mentions ("carHorn" -> horn, "bgMusic" -> music), else the click.

#include <string>
#include <string_view>
#include <vector>

namespace mb {

const std::vector<std::string>& synthSoundNames();
// The known sound a clip name stands for.
std::string synthSoundFor(std::string_view clipName);
// Mono samples in -1..1 at `sampleRate`; empty for an unknown sound name.
std::vector<float> synthesize(std::string_view sound, int sampleRate);

}  // namespace mb
