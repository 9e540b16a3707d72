/*
 * Moves three settings between the preferences, the engine and the sliders. On start, stored
 * values are read, repaired if out of range, applied and shown; afterwards each handler takes its
 * slider's value, applies it and writes it back. The volume part is static and needs only a world,
 * so it works without a panel. A slider that isn't linked is skipped, while the stored values are
 * still applied.
 */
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
    // nearbyint follows the thread's current rounding mode, so half-to-even is set for this one
    // call and the caller's mode is put back; otherwise later float arithmetic would run under a
    // changed mode.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(bounded);
    std::fesetround(saved);
    return static_cast<int>(r);
}

// A stored volume outside 0..1 (or not a number) was not written by the sliders: it is put back
// into the range, with one log line.
float settingscript::storedVolume(Preferences& prefs, Log& log, const keys::FloatKey& k) {
    const float v = k.read(prefs);
    float repaired = v;
    // NaN has to be tested first: both range comparisons are false for it, so it would pass as
    // valid. It becomes the key's `absent` value, while 1.4 becomes 1 and -0.2 becomes 0.
    if (std::isnan(v)) repaired = k.absent;
    else if (v < 0.0f) repaired = 0.0f;
    else if (v > 1.0f) repaired = 1.0f;
    if (repaired != v || std::isnan(v)) {
        log.warning("stored \"" + k.name + "\" was " + std::to_string(v) + "; set to " + std::to_string(repaired));
        // Writing the repaired value back means the next read finds it in range and logs nothing.
        k.write(prefs, repaired);
    }
    return repaired;
}

void settingscript::applyStoredVolumes(World& world) {
    world.audio().setMusicVolume(storedVolume(world.prefs(), world.log(), keys::music));
    world.audio().setEffectsVolume(storedVolume(world.prefs(), world.log(), keys::sound));
}

// The stored quality, within the engine's levels.
float settingscript::storedQuality() {
    const float q = keys::quality.read(world().prefs());
    const int levels = static_cast<int>(world().graphics().qualityNames().size());
    // The highest level index, or 0 when the engine lists no levels, so the bound never goes
    // negative.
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
    applyStoredVolumes(world());
    Audio& audio = world().audio();
    // Read back from the mix, so this must come after applyStoredVolumes; the sliders then show
    // the volumes in force.
    if (Slider* s = Musicslider.get()) s->setValue(audio.musicVolume());
    if (Slider* s = Soundslider.get()) s->setValue(audio.effectsVolume());
    world().graphics().setQualityLevel(roundedLevel(q));
}

void settingscript::MusicSelector() {
    Slider* s = Musicslider.get();
    if (!s) return;
    world().audio().setMusicVolume(s->value());
    // Stores what the mix reports after the change, not the raw slider value, so preferences and
    // mix agree.
    keys::music.write(world().prefs(), world().audio().musicVolume());
}

void settingscript::volumeSelector() {
    Slider* s = Soundslider.get();
    if (!s) return;
    world().audio().setEffectsVolume(s->value());
    keys::sound.write(world().prefs(), world().audio().effectsVolume());
}

void settingscript::Qualityset() {
    Slider* s = QualitySlider.get();
    if (!s) return;
    // Engine and preferences get the same whole number: a slider at 2.5 sets level 2 and stores
    // 2.0. The slider itself isn't moved.
    const int r = roundedLevel(s->value());
    world().graphics().setQualityLevel(r);
    keys::quality.write(world().prefs(), static_cast<float>(r));
    world().log().info("stored quality " + std::to_string(r));
}

void settingscript::reflect(TypeBuilder<settingscript>& t) {
    t.field("Musicslider", &settingscript::Musicslider)
        .field("Soundslider", &settingscript::Soundslider)
        .field("QualitySlider", &settingscript::QualitySlider)
        .op("MusicSelector", &settingscript::MusicSelector)
        .op("volumeSelector", &settingscript::volumeSelector)
        .op("Qualityset", &settingscript::Qualityset);
}

}  // namespace mb
