// Game controllers plugged in and out while the game runs (SDL's virtual joystick stands in for the
// pad), and mappings from the player's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/input/ControllerMappings.h"
#include "engine/input/InputSystem.h"
#include "platform/World.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

class ControllerHotplugTest : public ::testing::Test {
protected:
    void SetUp() override {
        system = &world.service<InputSystem>();
        system->open(std::string(MB_ASSET_DIR) + "/input.json", 1280, 720);
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        mappings = fs::temp_directory_path() / ("morphbot_pads_" + std::to_string(getpid()) + ".txt");
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (system) system->close();
        fs::remove(mappings);
    }
    // Hands every waiting SDL event to the input, then runs a frame.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) system->handleEvent(e);
        world.frame(0.02f);
    }

    World world;
    InputSystem* system = nullptr;
    Input& input = world.service<Input>();
    fs::path mappings;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(ControllerHotplugTest, APadPluggedInWhilePlayingPlaysAndLetsGoWhenPulledOut) {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    EXPECT_TRUE(world.log().contains("input: game controller")) << world.log().lines().back().text;

    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);  // jump
    pump();
    EXPECT_TRUE(input.pressed(Action::Jump));

    // Pulled out with the button still down: nothing stays held.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    pump();
    EXPECT_TRUE(input.released(Action::Jump));
}

TEST_F(ControllerHotplugTest, ThePlayersMappingFileAddsToSdlsDatabase) {
    const char* guid = "03000000d0d0000011ab000000000000";
    std::ofstream(mappings) << "# my pad\n"
                            << guid << ",Morphbot Test Pad,a:b0,b:b1,x:b2,y:b3,start:b6,leftx:a0,lefty:a1,platform:Linux,\n"
                            << "03000000d0d0000022ab000000000000,Other System Pad,a:b0,platform:Windows,\n";
    EXPECT_EQ(addControllerMappings(mappings, world.log()), 1);  // this system's line only
    EXPECT_TRUE(world.log().contains("input: 1 controller mappings from"));
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Morphbot Test Pad"), std::string::npos) << mapping;
    SDL_free(mapping);
}

TEST_F(ControllerHotplugTest, NoFileAddsNothingAndABadFileIsLogged) {
    EXPECT_EQ(addControllerMappings(mappings, world.log()), 0);  // not there: nothing to say
    EXPECT_FALSE(world.log().contains("controller mappings"));
    fs::create_directories(mappings);  // a folder where the file should be
    EXPECT_EQ(addControllerMappings(mappings, world.log()), 0);
    EXPECT_TRUE(world.log().contains("can't be read")) << world.log().lines().back().text;
    fs::remove(mappings);
}

// A FIFO where the file should be hung the game; a link to /dev/zero had no size limit.
TEST_F(ControllerHotplugTest, AFifoOrADeviceAsTheMappingFileIsNamedAndNotWaitedFor) {
    for (const auto& [plant, said] :
         {std::pair<std::function<void()>, const char*>{[&] { ASSERT_EQ(::mkfifo(mappings.c_str(), 0600), 0); },
                                                         "it is a FIFO (named pipe), not a file"},
          std::pair<std::function<void()>, const char*>{[&] { fs::create_symlink("/dev/zero", mappings); },
                                                         "it is a device, not a file"}}) {
        plant();
        EXPECT_EQ(addControllerMappings(mappings, world.log()), 0);
        EXPECT_TRUE(world.log().contains(said)) << world.log().lines().back().text;
        fs::remove(mappings);
    }
}

}  // namespace
}  // namespace mb
