// The window's place between runs: what is taken from the file, what is refused, and the round trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/window/WindowPlacement.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, ReadsAGoodFileAndRefusesABadOneWithAReason) {
    struct Case {
        const char* text;
        const char* error;  // empty: good
    };
    const Case cases[] = {
        {R"({"x": 100, "y": -20, "width": 1280, "height": 720, "fullscreen": true})", ""},
        {R"({"x": 0, "y": 0, "width": 64, "height": 16384, "fullscreen": false, "extra": 1})", ""},
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"x": 100, "y": 0, "width": 1280, "height": 720})", "\"fullscreen\" must be true or false"},
        {R"({"x": 100, "y": 0, "width": 1280, "height": 720, "fullscreen": 1})", "\"fullscreen\" must be true"},
        {R"({"y": 0, "width": 1280, "height": 720, "fullscreen": false})", "\"x\" must be a whole number"},
        {R"({"x": 1.5, "y": 0, "width": 1280, "height": 720, "fullscreen": false})", "\"x\" must be a whole number"},
        {R"({"x": 99999999999, "y": 0, "width": 1280, "height": 720, "fullscreen": false})", "\"x\" must be"},
        {R"({"x": 0, "y": 0, "width": 10, "height": 720, "fullscreen": false})",
         "\"width\" must be a whole number from 64 to 16384"},
        {R"({"x": 0, "y": 0, "width": 1280, "height": -720, "fullscreen": false})", "\"height\" must be"},
        {R"({"x": 0, "y": 0, "width": "wide", "height": 720, "fullscreen": false})", "\"width\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::optional<WindowPlacement> p = parseWindowPlacement(c.text, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(p) << error;
        } else {
            EXPECT_FALSE(p);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(WindowPlacement, IsKeptInAFileAndReadBack) {
    const fs::path folder = fs::temp_directory_path() / ("morphbot_window_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "state" / "window.json";
    std::string error;
    EXPECT_FALSE(loadWindowPlacement(file, error));  // the first run: no file, no complaint
    EXPECT_EQ(error, "");

    const WindowPlacement placed{-300, 40, 900, 500, true};
    ASSERT_TRUE(saveWindowPlacement(file, placed, error)) << error;
    EXPECT_FALSE(fs::exists(folder / "state" / "window.json.new"));
    std::optional<WindowPlacement> back = loadWindowPlacement(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, placed);

    std::ofstream(file) << "{\"x\": ";  // cut short
    EXPECT_FALSE(loadWindowPlacement(file, error));
    EXPECT_NE(error.find(file.string() + "\": not a JSON object"), std::string::npos) << error;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace mb
