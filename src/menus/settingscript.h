#pragma once
// The settings panel: music volume, sound volume and graphics quality. Applies the stored values
// to the game's sound mix and the quality level when it first runs, puts the sliders there, and
// applies and stores each slider's value whenever the player moves it (the quality as a whole
// number). The volumes are the world's music and effects volumes, so they reach every source of
// every scene; the stored values are applied again whenever a scene loads (app/).


#include "level/StoredKeys.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Slider.h"

namespace mb {

class Log;
class Preferences;
class World;

class settingscript : public Component {
public:
    Ref<Slider> Musicslider;
    Ref<Slider> Soundslider;
    Ref<Slider> QualitySlider;       // its value, rounded, is the quality level

    void start() override;

    // Value-change handlers of the three sliders.
    void MusicSelector();
    void volumeSelector();
    void Qualityset();

    // To the nearest whole number, halfway to the even one (2.5 gives 2, 3.5 gives 4).
    static int roundedLevel(float value);
    // The stored volume, put back into 0..1 (and stored so) when it is outside or not a number.
    static float storedVolume(Preferences& prefs, Log& log, const keys::FloatKey& key);
    // Applies the stored music and sound volumes to the world's mix.
    static void applyStoredVolumes(World& world);

    static void reflect(TypeBuilder<settingscript>& t);

private:
    float storedQuality();
};

}  // namespace mb
