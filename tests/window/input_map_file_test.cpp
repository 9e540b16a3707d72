// The input map document: the game's own map loads and binds what the controls promise; bad
// entries are each reported with the file, the JSON path and what was wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "../prefs/TempFolder.h"
#include "engine/input/InputMapFile.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Runs the input map reader over the game's own document and over small broken ones. loadInputMap
// starts from a path, while parseInputMap takes the text itself and the name to put before each
// message; both return false on failure and add what went wrong to a list. The good map is also
// handed to Input, to see that its bindings really drive the axes. The broken documents sit in a
// table with one mistake each, so that a single message can be expected from each.
const std::string kGameMap = std::string(MB_ASSET_DIR) + "/input.json";

// Reads the text as a binding and looks for an equal one in the action's list. The answer is false
// both when the text cannot be read and when it is not bound, and the parser's message is dropped,
// so a misspelt text here looks like a missing binding.
bool binds(const InputMap& map, Action a, const std::string& text) {
    std::string error;
    auto s = parseButtonSource(text, map, error);
    const auto& list = map.buttons[static_cast<int>(a)];
    return s && std::find(list.begin(), list.end(), *s) != list.end();
}

TEST(InputMapFile, TheGamesMapLoadsAndCoversEveryControlScheme) {
    InputMap map;
    std::vector<std::string> errors;
    // The checks below would mean nothing on a map that failed to load, so the test ends here. The
    // message is guarded because front() on an empty vector is undefined.
    ASSERT_TRUE(loadInputMap(kGameMap, map, errors)) << (errors.empty() ? "" : errors.front());
    // Every action has a key or mouse button, and a gamepad button; the game's actions a touch
    // control too (the overlay is for developers at a keyboard, the menus' focus keys for players
    // without a touch screen).
    for (int a = 0; a < kActionCount; ++a) {
        auto action = static_cast<Action>(a);
        const auto& list = map.buttons[static_cast<std::size_t>(a)];
        auto has = [&](ButtonSource::Device d) {
            return std::any_of(list.begin(), list.end(), [&](const ButtonSource& s) { return s.device == d; });
        };
        EXPECT_TRUE(has(ButtonSource::Device::Key) || has(ButtonSource::Device::Mouse)) << actionName(action);
        // The overlay leaves the loop after the keyboard check, so it needs neither a pad button
        // nor a touch control.
        if (action == Action::Overlay) continue;
        EXPECT_TRUE(has(ButtonSource::Device::Pad)) << actionName(action);
        // The menus' focus keys need no touch control: a finger taps the buttons themselves.
        if (a >= static_cast<int>(Action::UiUp)) continue;
        // Only actions numbered below UiUp get this far. A new game action placed after UiUp in
        // the enum would go without the touch check.
        EXPECT_TRUE(has(ButtonSource::Device::Touch)) << actionName(action);
    }
    EXPECT_TRUE(binds(map, Action::Overlay, "key:f3"));
    EXPECT_TRUE(binds(map, Action::Jump, "key:space"));
    EXPECT_TRUE(map[Axis::Move].clampToUnit);

    // Driving it: W and the touch stick move, the mouse looks.
    Input input;
    input.setMap(map);
    // Key and mouse motion go in before update, and the axes are read after it.
    input.setKey(Key::W, true);
    input.addMouseMotion(10.0f, 0.0f);
    input.update(0.02f);
    EXPECT_FLOAT_EQ(input.throttle(), 1.0f);
    EXPECT_GT(input.look().x, 0.0f);
}

// One broken document and what must be said about it. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits. The pointers refer to string literals, which
// live as long as the program, so copying a case is harmless.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;  // a part of the one message expected
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BadCase.
// Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const BadCase& c, std::ostream* o) { *o << c.name; }

class InputMapErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(InputMapErrors, AreReportedWithFileAndPath) {
    const BadCase& c = GetParam();
    InputMap map;
    // One empty binding marks the map, so that a failed parse can be seen to have left it alone.
    map[Action::Jump].push_back({});  // must stay as it was
    std::vector<std::string> errors;
    EXPECT_FALSE(parseInputMap(c.json, "input.json", map, errors));
    // Exactly one message: a mistake must not set off further complaints. This also guards the
    // indexing below.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the file name.
    EXPECT_EQ(errors[0].rfind("input.json: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    // In the UnknownKey case "key:space" is good and comes before the misspelt entry. Had it been
    // appended to the map as soon as it was read, the size here would be 2.
    EXPECT_EQ(map[Action::Jump].size(), 1u);
}

// Paths join object keys with dots and count list entries from 0, so the misspelt second binding
// of jump is actions.jump[1]. Touch rectangles are x, y, width and height in fractions of the
// screen: in TouchOffScreen 0.9 + 0.2 = 1.1 runs past the right edge, while 0.9 + 0.1 downwards
// only reaches the border. A case added here needs a document with one mistake only, or the count
// of messages fails. The function at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMapErrors,
    ::testing::Values(
        BadCase{"NotJson", "{\"actions\": {\n  \"jump\": [\"key:space\",]\n}}", "line 2"},
        BadCase{"NotAnObject", "[1, 2]", "expected an object, found array"},
        BadCase{"UnknownTopLevel", R"({"action": {}})", "action: unknown entry"},
        BadCase{"UnknownAction", R"({"actions": {"dance": ["key:d"]}})", "actions.dance: unknown action"},
        BadCase{"UnknownKey", R"({"actions": {"jump": ["key:space", "key:spcae"]}})",
                "actions.jump[1]: unknown key \"spcae\""},
        BadCase{"BindingNotText", R"({"actions": {"jump": [32]}})", "actions.jump[0]: expected a text like"},
        BadCase{"BindingsNotAList", R"({"actions": {"jump": "key:space"}})",
                "actions.jump: expected a list of bindings, found string"},
        BadCase{"TouchButtonMissing", R"({"actions": {"fire": ["touch:fire"]}})",
                "actions.fire[0]: no touch control named \"fire\""},
        BadCase{"TouchOffScreen",
                R"({"touch": [{"name": "fire", "rect": [0.9, 0.9, 0.2, 0.1]}]})",
                "touch[0].rect: the rectangle must have a size and lie on the screen"},
        BadCase{"TouchRectShape", R"({"touch": [{"name": "fire", "rect": [0.1, 0.1]}]})",
                "touch[0].rect: expected [x, y, width, height]"},
        BadCase{"TouchKind", R"({"touch": [{"name": "s", "kind": "wheel", "rect": [0, 0, 0.1, 0.1]}]})",
                "touch[0].kind: expected button, stick or drag, found \"wheel\""},
        BadCase{"TouchNameTwice",
                R"({"touch": [{"name": "a", "rect": [0, 0, 0.1, 0.1]}, {"name": "a", "rect": [0.5, 0, 0.1, 0.1]}]})",
                "touch[1].name: \"a\" is used twice"},
        BadCase{"StickRadius",
                R"({"touch": [{"name": "m", "kind": "stick", "rect": [0, 0, 0.5, 0.5], "radius": 0}]})",
                "touch[0].radius: expected a radius above 0"},
        BadCase{"UnknownAxis", R"({"axes": {"turn": {"sources": []}}})", "axes.turn: unknown axis"},
        BadCase{"UnknownStick", R"({"axes": {"look": {"sources": [{"stick": "pad:middle"}]}}})",
                "axes.look.sources[0].stick: expected pad:leftstick"},
        BadCase{"MissingDirection",
                R"({"axes": {"move": {"sources": [{"left": "key:a", "right": "key:d", "up": "key:w"}]}}})",
                "axes.move.sources[0].down: missing"},
        BadCase{"ScaleNotANumber",
                R"({"axes": {"look": {"sources": [{"stick": "mouse:motion", "scale": "fast"}]}}})",
                "axes.look.sources[0].scale: expected a number, found string \"fast\""},
        BadCase{"StickAndButtons",
                R"({"axes": {"move": {"sources": [{"stick": "pad:leftstick", "left": "key:a"}]}}})",
                "a source is either a stick or four buttons"},
        BadCase{"DeadZone", R"({"deadZone": 1.5})", "deadZone: expected a number from 0"},
        // Found by fuzzing: a number too large for a double ended the game.
        BadCase{"NumberTooLarge", R"({"deadZone": 101.5e+1011})", "number overflow"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(InputMapFile, EveryBadEntryIsReportedNotJustTheFirst) {
    InputMap map;
    std::vector<std::string> errors;
    EXPECT_FALSE(parseInputMap(R"({"actions": {"jump": ["key:nope"], "fire": ["mouse:nope"]}, "extra": 1})",
                               "input.json", map, errors));
    // The unknown key, the unknown mouse button and the unknown top-level entry give one message
    // each, so reading has to go on after a failure and across sections.
    EXPECT_EQ(errors.size(), 3u);
}

TEST(InputMapFile, AMissingFileSaysSo) {
    InputMap map;
    std::vector<std::string> errors;
    EXPECT_FALSE(loadInputMap("/nonexistent/input.json", map, errors));
    ASSERT_EQ(errors.size(), 1u);
    // Compared whole, since nothing was parsed and there is no JSON path to add.
    EXPECT_EQ(errors[0], "/nonexistent/input.json: cannot be read: it does not exist");
}

// An asset folder's input.json as a FIFO hung the game before its window opened.
TEST(InputMapFile, AFifoOrADeviceIsNamedAndNotWaitedFor) {
    test::TempFolder dir;
    // The owner may read the FIFO, so a refusal comes from its kind and not from its permissions.
    // With no writer at the other end, a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo((dir / "input.json").c_str(), 0600), 0);
    // /dev/zero never reaches an end, so reading the whole file would not finish. The link also
    // shows that the target's kind is what counts.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    for (const auto& [name, said] : {std::pair{"input.json", "it is a FIFO (named pipe), not a file"},
                                     std::pair{"zero.json", "it is a device, not a file"}}) {
        InputMap map;
        std::vector<std::string> errors;
        EXPECT_FALSE(loadInputMap((dir / name).string(), map, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("cannot be read: ") + said), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace mb
