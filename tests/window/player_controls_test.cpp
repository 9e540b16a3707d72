// The player's own controls over the shipped map: what a file overrides and what it can't, what
// is written back, and the hints that name the player's keys.
#include <gtest/gtest.h>

#include <fstream>

#include "../prefs/TempFolder.h"
#include "engine/input/InputMapFile.h"
#include "engine/input/PlayerControlsFile.h"
#include "platform/InputControls.h"
#include "platform/World.h"

namespace mb {
namespace {

// Player controls are an overlay on the shipped input map: parsed from JSON text or read from a
// file, then merged into a copy of the map that the tests look into. Bad input leaves problem
// lines behind while the good entries still count. Writing goes the other way and is checked by
// reading the file back. The last test uses the live services of a world, where a change shows up
// in the labels of the hints.
ButtonSource key(Key k) { return {ButtonSource::Device::Key, static_cast<int>(k)}; }
ButtonSource pad(PadButton b) { return {ButtonSource::Device::Pad, static_cast<int>(b)}; }

InputMap shippedMap() {
    InputMap map;
    std::vector<std::string> errors;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a map. After a failure the caller still gets the map as it is.
    EXPECT_TRUE(loadInputMap(std::string(MB_ASSET_DIR) + "/input.json", map, errors));
    return map;
}

// The reference points into the map passed in, so that map must outlive it: keep the map in a
// variable, don't pass a temporary and hold the result.
const std::vector<ButtonSource>& bindings(const InputMap& m, Action a) { return m.buttons[static_cast<int>(a)]; }

bool has(const std::vector<ButtonSource>& list, ButtonSource s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST(PlayerControls, AnActionNamedInTheFileTakesItsKeysAndKeepsItsTouchControl) {
    const InputMap shipped = shippedMap();
    std::vector<std::string> problems;
    PlayerControls c = parsePlayerControls(
        R"({"actions": {"fire": ["key:g", "pad:guide"], "jump": ["key:leftctrl", "pad:a"]},
            "invertY": true, "lookSensitivity": 2})",
        "input.json", shipped, problems);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list. No clash is reported for leftctrl although the shipped fire has it: fire gives
    // it up in the same file.
    EXPECT_TRUE(problems.empty()) << problems.front();
    InputMap m = withPlayerControls(shipped, c);
    const std::vector<ButtonSource>& fire = bindings(m, Action::Fire);
    EXPECT_TRUE(has(fire, key(Key::G)));
    EXPECT_FALSE(has(fire, key(Key::LeftCtrl)));  // the shipped key is gone, and jump has it now
    EXPECT_TRUE(has(bindings(m, Action::Jump), key(Key::LeftCtrl)));
    // The touch source comes from the shipped map and must stand after the bindings from the file,
    // as this looks at the last one.
    EXPECT_EQ(fire.back().device, ButtonSource::Device::Touch);  // the on-screen Fire still fires
    EXPECT_TRUE(has(fire, pad(PadButton::Guide)));
    EXPECT_EQ(bindings(m, Action::Reset), bindings(shipped, Action::Reset));  // not named: as shipped
    // This relies on Axis::Look being index 1 of the axes. Sensitivity multiplies the shipped
    // scale, so 0.1 would become 0.2, and invertY flips each source's own setting instead of
    // forcing it on.
    for (std::size_t i = 0; i < m[Axis::Look].sources.size(); ++i) {
        EXPECT_FLOAT_EQ(m[Axis::Look].sources[i].scale, shipped.axes[1].sources[i].scale * 2.0f);
        EXPECT_NE(m[Axis::Look].sources[i].invertY, shipped.axes[1].sources[i].invertY);
    }
}

// Every bad entry is one log line naming the file and the entry; the rest applies.
TEST(PlayerControls, BadEntriesAreLoggedAndIgnoredAndTheRestApplies) {
    const InputMap shipped = shippedMap();
    struct Case {
        std::string json;
        std::string problem;  // in the one problem
    };
    // Each text holds one mistake and one good key:g. Where the whole fire entry is wrong, the
    // good key sits on reset, so there is still something that must apply.
    const Case cases[] = {
        {R"({"actions": {"fly": ["key:g"], "reset": ["key:g"]}})", "actions.fly: unknown action"},
        {R"({"actions": {"fire": ["key:nosuchkey", "key:g"]}})", "actions.fire[0]: unknown key \"nosuchkey\""},
        {R"({"actions": {"fire": ["joystick:1", "key:g"]}})", "actions.fire[0]: unknown device \"joystick\""},
        {R"({"actions": {"fire": [7, "key:g"]}})", "actions.fire[0]: expected a text like \"key:space\""},
        {R"({"actions": {"fire": ["key:g", "key:g"]}})", "actions.fire[1]: key:g is given twice"},
        {R"({"actions": {"fire": ["touch:jump", "key:g"]}})", "touch controls are not rebound"},
        {R"({"actions": {"fire": ["key:w", "key:g"]}})", "actions.fire[0]: key:w moves the player"},
        {R"({"actions": {"fire": ["key:space", "key:g"]}})", "actions.fire: key:space is bound to jump as well"},
        {R"({"actions": {"fire": "key:g", "reset": ["key:g"]}})", "actions.fire: expected a list of bindings"},
        {R"({"actions": {"reset": ["key:g"]}, "colour": "red"})", "colour: unknown entry"},
        {R"({"actions": {"reset": ["key:g"]}, "invertY": "yes"})", "invertY: expected true or false"},
        {R"({"actions": {"reset": ["key:g"]}, "lookSensitivity": 40})", "lookSensitivity: expected a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // The path is only the name to put in the problems; the text itself is handed over
        // directly.
        PlayerControls controls = parsePlayerControls(c.json, "/home/p/.config/morphbot/input.json", shipped, problems);
        // ASSERT, since the lines below index problems[0]. It also catches one mistake being
        // reported twice.
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_NE(problems[0].find("/home/p/.config/morphbot/input.json: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.json << "\n  " << problems[0];
        EXPECT_NE(problems[0].find("ignored"), std::string::npos) << problems[0];
        // What was good applies: G fires, or resets.
        InputMap m = withPlayerControls(shipped, controls);
        EXPECT_TRUE(has(bindings(m, Action::Fire), key(Key::G)) || has(bindings(m, Action::Reset), key(Key::G)))
            << c.json;
        // W belongs to walking, so it must not reach fire even in the case that asks for it.
        EXPECT_FALSE(has(bindings(m, Action::Fire), key(Key::W))) << c.json;
    }
}

TEST(PlayerControls, ADamagedFileIsNamedAndIgnoredWhole) {
    const InputMap shipped = shippedMap();
    test::TempFolder temp;
    // Text cut off in the middle and well-formed JSON that is a list get the same message: the top
    // level has to be a complete object.
    for (const char* text : {"{\"actions\": {\"fire\": [\"key:g\"", "[1, 2]", "", "\xff\xfe"}) {
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before it is read. Truncating removes the text of the previous round.
        std::ofstream(temp / "input.json", std::ios::binary | std::ios::trunc) << text;
        std::vector<std::string> problems;
        PlayerControls c = readPlayerControls(temp / "input.json", shipped, problems);
        // Nothing is salvaged: the first text has a usable fire binding before the break, and
        // still the result equals the defaults.
        EXPECT_EQ(c, PlayerControls{}) << text;
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].find((temp / "input.json").string() + ": not a JSON object"), std::string::npos)
            << problems[0];
    }
    std::vector<std::string> problems;
    // A missing file is the normal case of a player who changed nothing, so it gives the defaults
    // without a problem.
    EXPECT_EQ(readPlayerControls(temp / "missing.json", shipped, problems), PlayerControls{});
    EXPECT_TRUE(problems.empty());
    std::filesystem::create_directories(temp / "folder.json");
    // The list is still empty from the missing file, so the one problem below comes from the
    // folder.
    readPlayerControls(temp / "folder.json", shipped, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is a folder"), std::string::npos) << problems[0];
}

// Only what differs from the shipped map is written, so that a later game's new defaults reach
// the actions the player left alone; reading it back gives the same controls.
TEST(PlayerControls, WhatIsWrittenIsOnlyWhatDiffersAndReadsBackTheSame) {
    const InputMap shipped = shippedMap();
    PlayerControls c;
    c.actions[static_cast<int>(Action::Fire)] = std::vector<ButtonSource>{key(Key::G), pad(PadButton::RightTrigger)};
    std::vector<ButtonSource> jump;
    // Only sources that can be rebound go into the list, the same kind a player's file may name.
    for (const ButtonSource& s : bindings(shipped, Action::Jump))
        if (rebindable(s)) jump.push_back(s);
    // Jump is set but equal to the shipped bindings, so the writer has to compare the values;
    // checking whether an override exists would not be enough.
    c.actions[static_cast<int>(Action::Jump)] = jump;  // as shipped
    c.invertY = true;
    c.lookSensitivity = 0.5f;
    test::TempFolder temp;
    const std::filesystem::path file = temp / "config" / "morphbot" / "input.json";
    std::string error;
    // Nothing here creates the two folders above the file, so the writer has to make them.
    ASSERT_TRUE(writePlayerControls(file, c, shipped, error)) << error;
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"fire\""), std::string::npos) << text;
    // The quotes are part of the search, so only jump as a complete JSON string would match.
    EXPECT_EQ(text.find("\"jump\""), std::string::npos) << text;
    std::vector<std::string> problems;
    PlayerControls back = readPlayerControls(file, shipped, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.actions[static_cast<int>(Action::Fire)], c.actions[static_cast<int>(Action::Fire)]);
    // Jump comes back unset, not as the list put in: it follows the shipped map again, with the
    // same effect for now.
    EXPECT_FALSE(back.actions[static_cast<int>(Action::Jump)]);
    EXPECT_TRUE(back.invertY);
    EXPECT_FLOAT_EQ(back.lookSensitivity, 0.5f);
    // Counts the folder's entries from the iterator to its default-built end; the one left is the
    // input file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "the temporary file is gone";
}

TEST(PlayerControls, ThePromptsAndHintsNameThePlayersOwnKeys) {
    World world;
    InputControls& controls = world.service<InputControls>();
    controls.setup(shippedMap(), {});
    // The same world's Input, never passed to the controls: what they set up or change has to
    // reach it through the world.
    Input& input = world.service<Input>();
    // A name that matches no control stays in the text, braces included.
    EXPECT_EQ(withControlLabels("{vehicle} get in \u00b7 {pause} pause \u00b7 {nothing}", input),
              "E get in \u00b7 Esc pause \u00b7 {nothing}");
    PlayerControls mine;
    mine.actions[static_cast<int>(Action::Vehicle)] = std::vector<ButtonSource>{key(Key::T), pad(PadButton::Y)};
    std::string error;
    // The change takes effect at once, with no second setup.
    ASSERT_TRUE(controls.change(mine, error)) << error;
    EXPECT_EQ(controlLabel(input, Action::Vehicle), "T");
    EXPECT_EQ(withControlLabels("{vehicle} get in", input), "T get in");
    // X isn't among the vehicle bindings set above. Pressing it only shows that a pad is in use,
    // and the label turns from the bound key T to the bound pad button Y.
    input.setPadButton(PadButton::X, true);  // a pad in use
    EXPECT_EQ(withControlLabels("{vehicle} get in", input), "Y get in");
}

}  // namespace
}  // namespace mb
