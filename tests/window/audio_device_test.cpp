// The sound device through SDL_mixer: with SDL's silent driver the game's sounds really play on
// its channels; with no device at all the game goes on, says so once, and still records.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/World.h"

namespace mb {
namespace {

// SDL reads the driver's name from the environment when audio is opened, so useDriver() has to
// come before open(). TearDown removes the variable again, so that it doesn't leak into the next
// test.
class AudioDeviceTest : public ::testing::Test {
protected:
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDeviceTest, SoundsPlayOnTheDevice) {
    useDriver("dummy");
    World world;
    AudioSystem& audio = world.service<AudioSystem>();
    ASSERT_TRUE(audio.open()) << (world.log().lines().empty() ? "" : world.log().lines().back().text);
    EXPECT_EQ(world.audio().output(), audio.mixer());

    AudioSource& music = world.createObject("music").addComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>("music");
    music.loop = true;
    music.music = true;
    music.play();
    AudioSource& button = world.createObject("button").addComponent<AudioSource>();
    button.playOneShot(std::make_shared<AudioClip>("buttonClick"), 0.5f);
    world.frame(0.02f);

    int musicChannel = audio.mixer()->channelOf(music);
    // ASSERT, because -1 has a meaning of its own in SDL_mixer: the calls below would then ask
    // about all channels instead of the music's.
    ASSERT_GE(musicChannel, 0);
    EXPECT_TRUE(Mix_Playing(musicChannel));
    // A volume of -1 asks for the current value without changing it.
    EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME);
    // Channel -1 counts all the channels that are playing: the music and the click.
    EXPECT_EQ(Mix_Playing(-1), 2);

    music.setVolume(0.5f);
    world.frame(0.02f);  // the audio system follows the source every frame
    EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 2);

    audio.close();
    // Closing also takes the mixer out of the world's audio, so later sounds aren't sent to it.
    EXPECT_EQ(world.audio().output(), nullptr);
}

TEST_F(AudioDeviceTest, TheListenerIsTheActiveCamera) {
    useDriver("dummy");
    World world;
    AudioSystem& audio = world.service<AudioSystem>();
    ASSERT_TRUE(audio.open());
    GameObject& far = world.createObject("far camera");
    far.transform().setPosition({100, 0, 0});
    far.addComponent<Camera>().depth = 1.0f;
    GameObject& near = world.createObject("low camera");
    near.addComponent<Camera>().depth = 0.0f;
    // Both cameras are active; the one with the greater depth is the listener, although the other
    // was created last.
    world.frame(0.02f);
    EXPECT_EQ(audio.mixer()->listener().position, (Vec3{100, 0, 0}));
    // A listener set by hand wins over the cameras and must survive the next frame.
    audio.setListener(Listener{{0, 5, 0}, {1, 0, 0}});
    world.frame(0.02f);
    EXPECT_EQ(audio.mixer()->listener().position, (Vec3{0, 5, 0}));
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameGoesOnAndRecords) {
    useDriver("no-such-driver");
    World world;
    AudioSystem& audio = world.service<AudioSystem>();
    EXPECT_FALSE(audio.open());
    EXPECT_TRUE(world.log().contains("audio: no sound device"));
    EXPECT_EQ(world.audio().output(), nullptr);
    AudioSource& s = world.createObject("horn").addComponent<AudioSource>();
    s.playOneShot(std::make_shared<AudioClip>("horn"));
    world.frame(0.02f);
    // The world records the sound whether or not an output is attached.
    EXPECT_EQ(world.audio().countPlayed("horn"), 1);
}

}  // namespace
}  // namespace mb
