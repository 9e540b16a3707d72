// The settings panel: stored volumes (the game's sound mix) and quality applied at start, the
// sliders applied and stored as they move.
#include <cmath>
#include <limits>

#include "MenuFixture.h"

namespace mb::test {
namespace {

// These tests move sliders and check that the value reaches both the stored preferences and the
// sound mix or graphics level, then rebuild the scene to see it come back. A slider change travels
// through a named binding on the panel to the settings script, which reads its own slider link.
// Preferences outlive a rebuild, so they are the only carrier of the volumes from one run to the
// next. Values to be repaired are written before the rebuild, since the script reads them as it
// starts.
class SettingsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Six names give levels 0 to 5, which matches the top of the quality slider and is the
        // limit for oversized stored values.
        world.graphics().setQualityNames({"Very Low", "Low", "Medium", "High", "Very High", "Ultra"});
    }
    // The panel in its own small scene: three sliders.
    void build() {
        World::BuildScope scope(world);
        GameObject& panel = node(world, "settings", true);
        auto slider = [&](const char* name, float top, const char* op) {
            Slider& sl = node(world, name, true, &panel).addComponent<Slider>();
            sl.maxValue = top;
            // The binding names the script instead of pointing to it, so it can be made before the
            // script is added to the panel.
            sl.onValueChanged.push_back(Binding{&panel, "settingscript", op, {}});
            return Ref<Slider>(&sl);
        };
        music = slider("music", 1.0f, "MusicSelector");
        sound = slider("sound", 1.0f, "volumeSelector");
        quality = slider("quality", 5.0f, "Qualityset");
        settingscript& sc = panel.addComponent<settingscript>();
        sc.Musicslider = music;
        sc.Soundslider = sound;
        sc.QualitySlider = quality;
        script = &sc;
    }
    // Stands for closing and reopening the game. The quality level is not reset here, unlike the
    // volumes, so a test can set one beforehand and see whether the start replaces it.
    void restart() {
        world.unloadAll();
        world.audio().setMusicVolume(1.0f);  // a new run starts at full volume
        world.audio().setEffectsVolume(1.0f);
        build();
        frames(1);
    }

    Ref<Slider> music, sound, quality;
    float musicVolume() { return world.audio().musicVolume(); }
    float soundVolume() { return world.audio().effectsVolume(); }
    Ref<settingscript> script;
};

TEST_F(SettingsTest, FirstRunAppliesTheDefaults) {
    // Starts from a level other than the default, so that ending at 0 proves the default was
    // applied.
    world.graphics().setQualityLevel(3);
    restart();
    EXPECT_FLOAT_EQ(soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(music->value(), 1.0f);
    EXPECT_FLOAT_EQ(sound->value(), 1.0f);
    EXPECT_FLOAT_EQ(quality->value(), 0.0f);
    EXPECT_EQ(world.graphics().qualityLevel(), 0);
}

TEST_F(SettingsTest, TheQualityRoundsHalfwayToTheEvenLevel) {
    restart();
    struct Case {
        float slider;
        int level;
    };
    // The halfway cases go both ways: 2.5 falls to 2 but 3.5 rises to 4, so neither rounding
    // halves up nor cutting off the fraction would pass. The rounded level is what gets stored:
    // 2.6 is saved as 3.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.6f, 3}, Case{0.5f, 0}, Case{1.4f, 1}}) {
        SCOPED_TRACE(c.slider);
        quality->setValue(c.slider);
        EXPECT_EQ(world.graphics().qualityLevel(), c.level);
        EXPECT_FLOAT_EQ(keys::quality.read(prefs()), static_cast<float>(c.level));
    }
    // NaN needs handling before the conversion, because turning it into an integer is undefined in
    // C++.
    EXPECT_EQ(settingscript::roundedLevel(-0.5f), 0);
    EXPECT_EQ(settingscript::roundedLevel(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(SettingsTest, MovedSlidersAreStoredAndSurviveARestart) {
    restart();
    music->setValue(0.3f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
    sound->setValue(0.0f);
    EXPECT_FLOAT_EQ(soundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(keys::sound.read(prefs()), 0.0f);
    quality->setValue(4.0f);

    restart();
    EXPECT_FLOAT_EQ(soundVolume(), 0.0f);  // 0 is a value, not the default
    EXPECT_FLOAT_EQ(sound->value(), 0.0f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(quality->value(), 4.0f);
    EXPECT_EQ(world.graphics().qualityLevel(), 4);
}

TEST_F(SettingsTest, StoredValuesOutOfRangeAreRepairedAndLogged) {
    // NaN compares false with every bound, so an ordinary range check can let it through. It falls
    // back to the default, 1 for music and 0 for quality.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    keys::music.write(prefs(), nan);
    keys::sound.write(prefs(), 7.0f);
    keys::quality.write(prefs(), nan);
    restart();
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(soundVolume(), 1.0f);
    EXPECT_EQ(world.graphics().qualityLevel(), 0);
    EXPECT_FLOAT_EQ(keys::music.read(prefs()), 1.0f);
    EXPECT_FLOAT_EQ(keys::sound.read(prefs()), 1.0f);
    EXPECT_FLOAT_EQ(keys::quality.read(prefs()), 0.0f);

    keys::quality.write(prefs(), 1.0e9f);
    // Below the range the nearest end wins, not the default: -2 becomes 0, where the default would
    // be 1.
    keys::sound.write(prefs(), -2.0f);
    restart();
    EXPECT_EQ(world.graphics().qualityLevel(), 5);
    EXPECT_FLOAT_EQ(soundVolume(), 0.0f);
}

TEST_F(SettingsTest, WithoutSlidersTheHandlersDoNothing) {
    restart();
    music->setValue(0.4f);
    // Only the script's links are cleared; the sliders and their bindings stay, so the handlers
    // are still called and must stop by themselves.
    script->Musicslider = Ref<Slider>();
    script->Soundslider = Ref<Slider>();
    music->setValue(0.9f);  // still bound, but the script no longer knows its slider
    script->volumeSelector();
    EXPECT_FLOAT_EQ(keys::music.read(prefs()), 0.4f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(keys::sound.read(prefs()), 1.0f);
}

}  // namespace
}  // namespace mb::test
