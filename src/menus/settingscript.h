#pragma once
// The settings panel: music volume, sound volume and graphics quality. Applies the stored values
// to the audio sources and the quality level when it first runs, puts the sliders there, and
// stores each slider's value whenever the player moves it (the quality as a whole number).

#include <vector>

#include "level/StoredKeys.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Slider.h"

namespace mb {

class settingscript : public Component {
public:
    Ref<Slider> Musicslider;
    Ref<Slider> Soundslider;
    Ref<Slider> QualitySlider;       // its value, rounded, is the quality level
    Ref<AudioSource> Sound;          // follows the sound setting
    std::vector<Ref<AudioSource>> Music;  // all follow the music setting

    void start() override;

    // Value-change handlers of the three sliders.
    void MusicSelector();
    void volumeSelector();
    void Qualityset();

    // To the nearest whole number, halfway to the even one (2.5 gives 2, 3.5 gives 4).
    static int roundedLevel(float value);

    static void reflect(TypeBuilder<settingscript>& t);

private:
    float storedVolume(const keys::FloatKey& key);
    float storedQuality();
};

}  // namespace mb
