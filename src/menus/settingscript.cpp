#include "menus/settingscript.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "level/StoredKeys.h"
#include "platform/World.h"

namespace mb {

int settingscript::roundedLevel(float value) {
    if (std::isnan(value)) return 0;
    // Far outside any list of levels; clamped before the conversion, which would overflow.
    const float bounded = std::fmin(std::fmax(value, -1.0e6f), 1.0e6f);
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(bounded);
    std::fesetround(saved);
    return static_cast<int>(r);
}

// A stored volume outside 0..1 (or not a number) was not written by the sliders: it is put back
// into the range, with one log line.
float settingscript::storedVolume(const keys::FloatKey& k) {
    const float v = k.read(world().prefs());
    float repaired = v;
    if (std::isnan(v)) repaired = k.absent;
    else if (v < 0.0f) repaired = 0.0f;
    else if (v > 1.0f) repaired = 1.0f;
    if (repaired != v || std::isnan(v)) {
        world().log().warning("stored \"" + k.name + "\" was " + std::to_string(v) + "; set to " +
                              std::to_string(repaired));
        k.write(world().prefs(), repaired);
    }
    return repaired;
}

// The stored quality, within the engine's levels.
float settingscript::storedQuality() {
    const float q = keys::quality.read(world().prefs());
    const int levels = static_cast<int>(world().graphics().qualityNames().size());
    const float top = static_cast<float>(levels > 0 ? levels - 1 : 0);
    float repaired = q;
    if (std::isnan(q)) repaired = keys::quality.absent;
    else if (q < 0.0f) repaired = 0.0f;
    else if (q > top + 0.5f) repaired = top;
    if (repaired != q || std::isnan(q)) {
        world().log().warning("stored \"quality\" was " + std::to_string(q) + "; set to " + std::to_string(repaired));
        keys::quality.write(world().prefs(), repaired);
    }
    return repaired;
}

void settingscript::start() {
    const float q = storedQuality();
    world().log().info("stored quality " + std::to_string(q));
    if (Slider* s = QualitySlider.get()) s->setValue(q);
    const float music = storedVolume(keys::music);
    for (const Ref<AudioSource>& ref : Music)
        if (AudioSource* source = ref.get()) source->setVolume(music);
    if (Slider* s = Musicslider.get()) {
        AudioSource* first = Music.empty() ? nullptr : Music.front().get();
        if (!first) {
            world().log().error("settingscript.Music: no music source for the music slider");
            return;
        }
        s->setValue(first->volume);
    }
    AudioSource* effects = Sound.get();
    if (!effects) {
        world().log().error("settingscript.Sound: not set");
        return;
    }
    effects->setVolume(storedVolume(keys::sound));
    if (Slider* s = Soundslider.get()) s->setValue(effects->volume);
    world().graphics().setQualityLevel(roundedLevel(q));
}

void settingscript::MusicSelector() {
    Slider* s = Musicslider.get();
    if (!s) return;
    for (const Ref<AudioSource>& ref : Music)
        if (AudioSource* source = ref.get()) source->setVolume(s->value());
    keys::music.write(world().prefs(), s->value());
}

void settingscript::volumeSelector() {
    Slider* s = Soundslider.get();
    if (!s) return;
    if (AudioSource* effects = Sound.get()) effects->setVolume(s->value());
    keys::sound.write(world().prefs(), s->value());
}

void settingscript::Qualityset() {
    Slider* s = QualitySlider.get();
    if (!s) return;
    const int r = roundedLevel(s->value());
    world().graphics().setQualityLevel(r);
    keys::quality.write(world().prefs(), static_cast<float>(r));
    world().log().info("stored quality " + std::to_string(r));
}

void settingscript::reflect(TypeBuilder<settingscript>& t) {
    t.field("Musicslider", &settingscript::Musicslider)
        .field("Soundslider", &settingscript::Soundslider)
        .field("QualitySlider", &settingscript::QualitySlider)
        .field("Sound", &settingscript::Sound)
        .field("Music", &settingscript::Music)
        .op("MusicSelector", &settingscript::MusicSelector)
        .op("volumeSelector", &settingscript::volumeSelector)
        .op("Qualityset", &settingscript::Qualityset);
}

}  // namespace mb
