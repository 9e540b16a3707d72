// The window's place between runs: what is taken from the file, what is refused, and the round trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "../prefs/SmallFilesystem.h"
#include "../prefs/TempFolder.h"

#include "engine/window/WindowPlacement.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, ReadsAGoodFileAndRefusesABadOneWithAReason) {
    struct Case {
        const char* text;
        const char* error;  // empty: good
    };
    // The second row pins both ends of the size range, 64 and 16384, as accepted, and shows that
    // an unknown key is ignored. The refused rows give one fault each, so the message must name
    // the right key: 99999999999 is whole but does not fit in 32 bits, and a negative number is
    // fine for y but not for height.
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
        // Good rows need their own branch, since searching for an empty text succeeds in any
        // message and would prove nothing.
        if (*c.error == '\0') {
            EXPECT_TRUE(p) << error;
        } else {
            EXPECT_FALSE(p);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(WindowPlacement, IsKeptInAFileAndReadBack) {
    // The process id keeps runs at the same time apart. The folder is cleared first because a
    // failed ASSERT leaves the test before the cleanup at its end.
    const fs::path folder = fs::temp_directory_path() / ("morphbot_window_" + std::to_string(getpid()));
    fs::remove_all(folder);
    // The state folder does not exist yet, so the first save has to create it as well.
    const fs::path file = folder / "state" / "window.json";
    std::string error;
    EXPECT_FALSE(loadWindowPlacement(file, error));  // the first run: no file, no complaint
    EXPECT_EQ(error, "");

    // The values all differ and x is negative, so a swapped field or a lost sign breaks the
    // comparison after reading back.
    const WindowPlacement placed{-300, 40, 900, 500, true};
    ASSERT_TRUE(saveWindowPlacement(file, placed, error)) << error;
    EXPECT_FALSE(fs::exists(folder / "state" / "window.json.new"));
    std::optional<WindowPlacement> back = loadWindowPlacement(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, placed);

    // The unnamed stream closes at the end of this statement, so the cut text is in the file
    // before the load reads it.
    std::ofstream(file) << "{\"x\": ";  // cut short
    EXPECT_FALSE(loadWindowPlacement(file, error));
    EXPECT_NE(error.find(file.string() + "\": not a JSON object"), std::string::npos) << error;
    fs::remove_all(folder);
}

// A FIFO hung the game before its window opened; a link to /dev/zero grew it past 2.5 GB.
TEST(WindowPlacement, WhatIsNotAPlacementFileIsNamedAtOnceAndNotUsed) {
    test::TempFolder dir;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a load
    // that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // The load has to judge what the link leads to: the expected message speaks of a device, not
    // of a link. Reading /dev/zero would never reach an end.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directory(dir / "folder.json");
    // One byte over the limit, so size alone is enough for refusal. The table spells out 65537 and
    // 65536, so a change to kMaxPlacementBytes must be made there too.
    std::ofstream(dir / "big.json") << std::string(kMaxPlacementBytes + 1, ' ');
    struct Case {
        const char* name;
        const char* said;
    };
    const Case cases[] = {
        {"fifo.json", "fifo.json\" is a FIFO (named pipe), not a file"},
        {"zero.json", "zero.json\" is a device, not a file"},
        {"folder.json", "folder.json\" is a folder, not a file"},
        {"big.json", "big.json\" is 65537 bytes, more than the limit of 65536"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(loadWindowPlacement(dir / c.name, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

// window.json.new was opened with O_TRUNC through a planted link, and left empty on a full disk.
TEST(WindowPlacement, SavingNeverWritesThroughALinkAndLeavesNothingBehindOnAFullDisk) {
    test::TempFolder dir, elsewhere;
    std::ofstream(elsewhere / "precious") << "keep me";
    const fs::path file = dir / "state" / "window.json";
    fs::create_directories(file.parent_path());
    // The link sits at the very name the save uses for its in-between file. Writing through it
    // would replace the text in the other folder.
    fs::create_symlink(elsewhere / "precious", dir / "state" / "window.json.new");
    std::string error;
    // The link must not make the save fail either: the placement still has to arrive in
    // window.json, as the load below confirms.
    ASSERT_TRUE(saveWindowPlacement(file, WindowPlacement{1, 2, 800, 600, false}, error)) << error;
    std::ifstream kept(elsewhere / "precious");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    ASSERT_TRUE(loadWindowPlacement(file, error));

    test::SmallFilesystem disk;
    // Where no small disk can be had, only the rest of this test is skipped; the link checks above
    // have already run.
    if (!disk.whyNot().empty()) GTEST_SKIP() << "the full disk: " << disk.whyNot();
    const fs::path onDisk = disk / "state" / "window.json";
    // Saved while there is still room, so that the failing save below has a good file it could
    // damage. The two placements differ, 800 against 900 wide, which tells at the end whose file
    // survived.
    ASSERT_TRUE(saveWindowPlacement(onDisk, WindowPlacement{1, 2, 800, 600, false}, error)) << error;
    disk.fill();
    EXPECT_FALSE(saveWindowPlacement(onDisk, WindowPlacement{5, 5, 900, 700, true}, error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(onDisk.parent_path())) names.push_back(item.path().filename().string());
    // The whole listing is compared, so a leftover window.json.new would show up as a second name.
    // With a single entry expected, the order of the listing does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"window.json"});
    std::optional<WindowPlacement> back = loadWindowPlacement(onDisk, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 800);  // the last good one
}

// A window.json of 16384 by 16384 made a 2.2 GB process.
TEST(WindowPlacement, AKeptSizeIsCutToTheDisplay) {
    struct Case {
        int width, height, areaWidth, areaHeight, fitWidth, fitHeight;
    };
    // Each side is cut on its own and the proportions are not kept: 3000 by 500 on a 1280 by 720
    // area becomes 1280 by 500. A size that fits is never enlarged.
    const Case cases[] = {
        {16384, 16384, 1920, 1080, 1920, 1080},
        {1280, 720, 1920, 1080, 1280, 720},
        {3000, 500, 1280, 720, 1280, 500},
        {64, 64, 1280, 720, 64, 64},
        {800, 600, 0, 0, 800, 600},  // the display can't be told: as kept
        {800, 600, 40, 30, 40, 30},  // a display smaller than the smallest window
    };
    for (const Case& c : cases) {
        WindowPlacement p = fitToArea(WindowPlacement{10, 20, c.width, c.height, true}, c.areaWidth, c.areaHeight);
        // Position and the fullscreen flag must come through unchanged, even when the size is cut.
        EXPECT_EQ(p, (WindowPlacement{10, 20, c.fitWidth, c.fitHeight, true})) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace mb
