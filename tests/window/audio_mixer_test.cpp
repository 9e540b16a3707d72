// The sound output's bookkeeping against a recording device: which channel plays what and how
// loud, following sources, music, fall-off with distance, and running out of channels.

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerDevice.h"
#include "platform/World.h"

namespace mb {
namespace {

// Keeps in memory what the mixer last asked of each channel. Nothing ends by itself here: a test
// clears a slot's playing flag to act out a clip coming to its end.
class FakeDevice : public MixerDevice {
public:
    struct Slot {
        std::string clip;
        bool loop = false, playing = false;
        float gain = 0, pan = 0;
        int starts = 0;
    };
    explicit FakeDevice(int channels) : slots(static_cast<std::size_t>(channels)) {}
    int channelCount() const override { return static_cast<int>(slots.size()); }
    bool start(int ch, const std::string& clip, bool loop, float gain, float pan) override {
        Slot& s = slots[static_cast<std::size_t>(ch)];
        // The slot is replaced as a whole, but the old count of starts is read first and carried
        // over, so a restart on the same channel can be told from a first start.
        s = Slot{clip, loop, true, gain, pan, s.starts + 1};
        return true;
    }
    void setGain(int ch, float gain, float pan) override {
        slots[static_cast<std::size_t>(ch)].gain = gain;
        slots[static_cast<std::size_t>(ch)].pan = pan;
    }
    // Only the flag changes; clip, gain and starts stay readable after a halt.
    void halt(int ch) override { slots[static_cast<std::size_t>(ch)].playing = false; }
    bool playing(int ch) const override { return slots[static_cast<std::size_t>(ch)].playing; }
    int busy() const {
        int n = 0;
        for (const Slot& s : slots) n += s.playing ? 1 : 0;
        return n;
    }
    std::vector<Slot> slots;
};

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() { world.audio().setOutput(&mixer); }
    // This body runs before the members are destroyed, so the world, which outlives the mixer,
    // isn't left pointing at it.
    ~AudioMixerTest() override { world.audio().setOutput(nullptr); }

    AudioSource& source(const std::string& name, float volume = 1.0f) {
        AudioSource& s = world.createObject(name).addComponent<AudioSource>();
        s.volume = volume;
        return s;
    }
    AudioSource& music(float volume = 1.0f) {
        AudioSource& s = source("music", volume);
        s.clip = std::make_shared<AudioClip>("music");
        s.loop = true;
        s.music = true;
        return s;
    }
    const FakeDevice::Slot& slotOf(const AudioSource& s) {
        int ch = mixer.channelOf(s);
        EXPECT_GE(ch, 0);
        // EXPECT_GE records a failure but carries on, so a source without a channel falls back to
        // slot 0 to keep the index valid.
        return device.slots[static_cast<std::size_t>(ch < 0 ? 0 : ch)];
    }

    World world;
    // The order matters: the mixer is built on the device, so the device must be declared first
    // and is destroyed after it. Four channels are few enough for a test to fill.
    FakeDevice device{4};
    AudioMixer mixer{device};
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click");
    std::shared_ptr<AudioClip> boom = std::make_shared<AudioClip>("explosion");
};

TEST_F(AudioMixerTest, AOneShotPlaysAtSourceVolumeTimesScale) {
    AudioSource& button = source("button", 0.5f);
    button.playOneShot(click, 0.6f);
    ASSERT_EQ(device.busy(), 1);
    EXPECT_EQ(device.slots[0].clip, "click");
    EXPECT_FALSE(device.slots[0].loop);
    // The source's 0.5 times the call's 0.6.
    EXPECT_FLOAT_EQ(device.slots[0].gain, 0.3f);
    EXPECT_FLOAT_EQ(mixer.channels()[0].volume, 0.3f);
    // The world's audio records the same.
    ASSERT_EQ(world.audio().played().size(), 1u);
    EXPECT_FLOAT_EQ(world.audio().played()[0].volume, 0.3f);
    // One-shots on top of each other take channels of their own.
    button.playOneShot(click);
    EXPECT_EQ(device.busy(), 2);
}

TEST_F(AudioMixerTest, DisabledOrInactiveSourcesPlayNothing) {
    AudioSource& off = source("off");
    off.setEnabled(false);
    AudioSource& hidden = source("hidden");
    hidden.gameObject().setActive(false);
    for (AudioSource* s : {&off, &hidden}) {
        // Both sources get a clip, so their silence can't come from having nothing to play.
        s->clip = click;
        s->playOneShot(click);
        s->play();
        mixer.playOneShot(*s, *click, 1.0f);  // even when asked directly
        mixer.play(*s);
    }
    EXPECT_EQ(device.busy(), 0);
}

TEST_F(AudioMixerTest, SwitchingASourceOffStopsItsSounds) {
    AudioSource& horn = source("horn");
    horn.clip = std::make_shared<AudioClip>("horn");
    horn.loop = true;
    horn.play();
    horn.playOneShot(click);
    // The loop and the one-shot each hold a channel; switching the object off has to end both.
    EXPECT_EQ(device.busy(), 2);
    horn.gameObject().setActive(false);
    // Stopping is checked after an update, where the mixer catches up with the state of its
    // sources.
    mixer.update();
    EXPECT_EQ(device.busy(), 0);
    EXPECT_EQ(mixer.channelOf(horn), -1);
}

TEST_F(AudioMixerTest, ADestroyedSourceStopsItsSounds) {
    AudioSource& s = source("crate");
    s.playOneShot(boom);
    world.destroy(s.gameObject());
    // The frame lets the destruction go through, so the update that follows must end a sound whose
    // source is gone.
    world.frame(0.02f);
    mixer.update();
    EXPECT_EQ(device.busy(), 0);
}

TEST_F(AudioMixerTest, MusicLoopsAndFollowsItsVolume) {
    AudioSource& m = music(0.8f);
    m.play();
    EXPECT_TRUE(slotOf(m).loop);
    EXPECT_EQ(slotOf(m).clip, "music");
    EXPECT_FLOAT_EQ(slotOf(m).gain, 0.8f);

    m.setVolume(0.25f);  // the settings slider
    mixer.update();
    EXPECT_FLOAT_EQ(slotOf(m).gain, 0.25f);

    // The music volume is for music only.
    AudioSource& effect = source("fx", 1.0f);
    effect.clip = std::make_shared<AudioClip>("engine");
    effect.loop = true;
    effect.play();
    mixer.setMusicVolume(0.5f);
    mixer.update();
    // The source's 0.25 times the music volume of 0.5. The effect isn't touched by that volume and
    // stays at 1.0 until the master volume halves it.
    EXPECT_FLOAT_EQ(slotOf(m).gain, 0.125f);
    EXPECT_FLOAT_EQ(slotOf(effect).gain, 1.0f);
    mixer.setMasterVolume(0.5f);
    mixer.update();
    EXPECT_FLOAT_EQ(slotOf(effect).gain, 0.5f);

    // Playing again restarts on the same channel; stopping frees it.
    int channel = mixer.channelOf(m);
    m.play();
    EXPECT_EQ(mixer.channelOf(m), channel);
    // One start from the first play and one from this restart.
    EXPECT_EQ(device.slots[static_cast<std::size_t>(channel)].starts, 2);
    m.stop();
    EXPECT_EQ(mixer.channelOf(m), -1);
    EXPECT_FALSE(device.slots[static_cast<std::size_t>(channel)].playing);
}

// The settings set the world's mix; the mixer follows it: what plays already changes at once,
// and a one-shot started after a mute is silent.
TEST_F(AudioMixerTest, TheWorldsMusicAndSoundVolumesReachEveryChannel) {
    AudioSource& m = music(0.8f);
    m.play();
    AudioSource& engine = source("engine", 0.5f);
    engine.clip = std::make_shared<AudioClip>("engine");
    engine.loop = true;
    engine.play();
    world.audio().setMusicVolume(0.5f);
    world.audio().setEffectsVolume(0.0f);
    // The new volumes are set on the world's audio; follow() brings them to the mixer before the
    // update.
    mixer.follow(world.audio());
    mixer.update();
    // 0.8 times the music volume of 0.5, while the engine's 0.5 times 0 is silent.
    EXPECT_FLOAT_EQ(slotOf(m).gain, 0.4f);
    EXPECT_FLOAT_EQ(slotOf(engine).gain, 0.0f);
    AudioSource& button = source("button", 1.0f);
    button.playOneShot(std::make_shared<AudioClip>("click"));
    // The click is looked up by name because its channel isn't fixed. Either outcome is accepted:
    // a click holding a channel at zero gain, or one that took no channel.
    for (const FakeDevice::Slot& slot : device.slots)
        if (slot.playing && slot.clip == "click") {
            EXPECT_FLOAT_EQ(slot.gain, 0.0f);
        }
    world.audio().setEffectsVolume(1.0f);
    mixer.follow(world.audio());
    mixer.update();
    // The engine kept its channel while it was silent, so it comes back at its own volume without
    // being played again.
    EXPECT_FLOAT_EQ(slotOf(engine).gain, 0.5f);
}

TEST_F(AudioMixerTest, SwitchedOffSoundDropsOneShotsAndSilencesLoops) {
    AudioSource& m = music();
    m.play();
    mixer.setEnabled(false);
    mixer.update();
    EXPECT_FLOAT_EQ(slotOf(m).gain, 0.0f);
    source("button").playOneShot(click);
    world.audio().playClipAtPoint(boom, {0, 0, 0}, 1.0f, 0.0);
    // The one busy channel is the music's, still running at zero gain so that it can return; the
    // two one-shots were never started.
    EXPECT_EQ(device.busy(), 1);
    EXPECT_EQ(world.audio().countPlayed("click"), 1);  // still recorded
    mixer.setEnabled(true);
    mixer.update();
    EXPECT_FLOAT_EQ(slotOf(m).gain, 1.0f);
}

TEST_F(AudioMixerTest, FinishedChannelsAreFreed) {
    source("button").playOneShot(click);
    device.slots[0].playing = false;  // the clip came to its end
    // The device has stopped by itself; the mixer notices when it updates and gives the channel
    // free.
    mixer.update();
    EXPECT_FALSE(mixer.channels()[0].busy);
}

TEST_F(AudioMixerTest, AClipPlayedOnceEndsItsSourcesPlaying) {
    AudioSource& horn = source("horn");
    horn.clip = std::make_shared<AudioClip>("horn");
    horn.play();
    mixer.update();
    EXPECT_TRUE(horn.isPlaying());
    // The channel has to be looked up now, before the update releases it.
    device.slots[static_cast<std::size_t>(mixer.channelOf(horn))].playing = false;
    mixer.update();
    // The update passes the end of the clip back to the source, which would otherwise go on
    // reporting that it plays.
    EXPECT_FALSE(horn.isPlaying());
}

TEST_F(AudioMixerTest, WhenChannelsRunOutTheOldestOneShotGivesWay) {
    AudioSource& m = music();
    m.play();  // channel 0, looping
    AudioSource& fx = source("fx");
    // These fill channels 1 to 3, so "d" finds none free. The music on channel 0 was started first
    // but loops, so it isn't the one to give way.
    for (const char* name : {"a", "b", "c"}) fx.playOneShot(std::make_shared<AudioClip>(name));
    fx.playOneShot(std::make_shared<AudioClip>("d"));
    EXPECT_EQ(slotOf(m).clip, "music");
    EXPECT_EQ(device.slots[1].clip, "d");  // "a" was the oldest one-shot
    EXPECT_EQ(device.slots[2].clip, "b");

    // All looping: a new sound is dropped.
    for (const char* name : {"l1", "l2", "l3"}) {
        AudioSource& s = source(name);
        s.clip = std::make_shared<AudioClip>(name);
        s.loop = true;
        s.play();
    }
    fx.playOneShot(click);
    // A slot keeps its clip's name after it stops, so this would also catch a click that had
    // played only briefly.
    for (const auto& s : device.slots) EXPECT_NE(s.clip, "click");
}

TEST(AudioPlacement, FallsOffWithDistanceAndPansToTheSide) {
    // The listener stands at x = 10, with +x to its right.
    Listener l{{10, 0, 0}, {1, 0, 0}};
    // Full volume up to 5 units, then 5 divided by the distance: 5/10 gives 0.5 and 5/20 gives
    // 0.25. Beyond 200 the gain is cut to zero, where the division alone would still give about
    // 0.02 at 210.
    Falloff f{5.0f, 200.0f};
    struct Case {
        Vec3 point;
        float gain, pan;
    };
    const Case cases[] = {
        {{10, 0, 0}, 1.0f, 0.0f},      // at the listener
        {{10, 0, 5}, 1.0f, 0.0f},      // ahead, at minDistance
        {{10, 0, 10}, 0.5f, 0.0f},     // twice as far: half
        {{10, 0, -20}, 0.25f, 0.0f},   // behind, four times as far
        {{30, 0, 0}, 0.25f, 0.8f},     // to the right
        {{-10, 0, 0}, 0.25f, -0.8f},   // to the left
        {{10, 0, 210}, 0.0f, 0.0f},    // out of earshot
    };
    for (const Case& c : cases) {
        Placement p = place(l, c.point, f);
        EXPECT_NEAR(p.gain, c.gain, 1e-5f) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(p.pan, c.pan, 1e-5f) << c.point.x << "," << c.point.z;
    }
}

TEST_F(AudioMixerTest, AClipAtAPointIsPlacedAgainstTheListener) {
    mixer.setListener(Listener{{0, 0, 0}, {1, 0, 0}});
    world.audio().playClipAtPoint(boom, {20, 0, 0}, 0.8f, 0.0);
    ASSERT_EQ(device.busy(), 1);
    // The clip's 0.8 times the fall-off at 20 units, which is 0.25.
    EXPECT_FLOAT_EQ(device.slots[0].gain, 0.8f * 0.25f);
    EXPECT_GT(device.slots[0].pan, 0.0f);
    world.audio().playClipAtPoint(boom, {0, 0, 500}, 1.0f, 0.0);  // too far to start
    EXPECT_EQ(device.busy(), 1);
    // Both clips are recorded, even the one too far away to take a channel.
    EXPECT_EQ(world.audio().countPlayed("explosion"), 2);
}

}  // namespace
}  // namespace mb
