// Recordings and replays: the file keeps every frame as the game read it; a replay of a changed
// recording names the first frame whose world differs; a file that can't be played is a one-line
// error with exit status 2 that writes nothing of the player's.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../prefs/TempFolder.h"
#include "app/App.h"
#include "app/Game.h"
#include "app/RunRecording.h"
#include "app/RunWideSnapshot.h"
#include "app/CrashReplay.h"
#include "app/ReplayCommand.h"
#include "app/ReplayFormat.h"
#include "app/ScenarioCommand.h"
#include "app/Version.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the bytes arrive as they lie on disk. A file that can't be opened gives
// an empty string and no error, so the tests below check a recording's size before they work on
// it.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is closed on return, so the whole text is on disk
// before a caller replays the file. A folder that doesn't exist is not made: the caller makes it
// first.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The run-wide values as at program start.
void freshRun() { restoreRunWideSnapshot({}); }

// Records a shipped scenario file; the recording's bytes.
std::string record(const fs::path& scenario, const fs::path& file) {
    // The tests share one process. Without the reset, run-wide values left by an earlier test
    // would go into this recording.
    freshRun();
    ScenarioOptions options;
    options.assetDir = MB_ASSET_DIR;
    options.record = file.string();
    std::ostringstream out, err;
    // An ASSERT can't be used in a function that returns a value. After a failure the test goes on
    // with whatever the file holds, possibly nothing.
    EXPECT_EQ(runScenarioFile(scenario.string(), options, out, err), 0) << out.str() << err.str();
    return readAll(file);
}

// What one headless replay gave: status 0 when it matched the recording, 1 when a frame's world
// differed from it.
struct Replayed {
    int status = 0;
    std::string out, err;
};

// Plays a file straight through runReplayHeadless, past the command line. The run-wide values are
// reset first, because the recording was often made a moment ago in this same process and would
// leave its own behind.
Replayed replay(const fs::path& file) {
    freshRun();
    ReplayRun run;
    run.assetDir = MB_ASSET_DIR;
    run.file = file.string();
    std::ostringstream out, err;
    int status = runReplayHeadless(run, out, err);
    return {status, out.str(), err.str()};
}

// Writes the recording again, frame by frame, through `change` (frame numbers from 1), as
// `gameVersion`; the checksum fits the new bytes.
std::string rewrite(const std::string& bytes, const std::function<void(std::uint64_t, ReplayFrame&)>& change,
                    const std::string& gameVersion = version()) {
    // The bytes must come from this game's own version, or the reader refuses them; the version
    // asked for goes into the new head alone.
    ReplayReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(bytes, version(), error)) << error;
    std::vector<unsigned char> out = replayHead(gameVersion, reader.start(), reader.watchFrom());
    ReplayStream stream;
    ReplayFrame f;
    while (reader.next(f)) {
        change(reader.frameNumber(), f);
        // The reader hands over a frame's events in one list, but in the stream those of phase
        // BeforeFrame stand ahead of their frame and the others behind it. Writing them on the
        // wrong side would tie them to a neighbouring frame.
        for (const ReplayEvent& e : f.events)
            if (e.phase == ReplayEvent::Phase::BeforeFrame) stream.event(e);
        stream.frame(f.step, f.input);
        for (const ReplayEvent& e : f.events)
            if (e.phase != ReplayEvent::Phase::BeforeFrame) stream.event(e);
        // The hash is the one of the recorded run, not of the changed frames. That is what makes a
        // replay of the rewritten file differ: it computes another world and meets the old hash.
        if (reader.hash()) stream.hash(*reader.hash());
        if (reader.sceneStart()) stream.sceneStart(*reader.sceneStart());
    }
    out.insert(out.end(), stream.bytes().begin(), stream.bytes().end());
    std::vector<unsigned char> end = replayEndRecord(reader.end());
    out.insert(out.end(), end.begin(), end.end());
    // The sum covers the head, the frames and the end record, so it comes last. Its low byte goes
    // first: 0x11223344 is appended as 44 33 22 11.
    std::uint32_t crc = crc32(0, out.data(), out.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    return std::string(out.begin(), out.end());
}

// Writes a recording by hand, without running a game, and reads it back: head, five frames with
// their events, one hash, one scene start, end record and checksum. The writing order here is the
// one rewrite() follows.
TEST(ReplayFormat, EveryFrameComesBackAsItWasWritten) {
    ReplayStart start;
    start.scene = "gameplay";
    start.random = {7, 0x1234, 0xfedcba9876543210ull};
    start.time = {12.5, 13.25, 0.0125, 0.5f, 777, 600, true};
    start.run = {2750, true, true};
    start.qualityLevel = 2;
    start.adsEnabled = false;
    start.bannerWanted = true;
    start.interstitialLeft = 1.5f;
    start.playSinceAd = 95.25f;
    // An entry has room for a whole number and for a float, and its kind tells which one counts:
    // 1000 for Cash, 0.25 for music.
    start.stored = {{"Cash", Preferences::Kind::Int, 1000, 0.0f}, {"music", Preferences::Kind::Float, 0, 0.25f}};
    start.settings = {{"ads", "off"}, {"keepLastMinute", "on"}};
    start.controls.invertY = true;
    start.controls.lookSensitivity = 2.5f;
    start.controls.actions[static_cast<int>(Action::Fire)] =
        std::vector<ButtonSource>{{ButtonSource::Device::Key, static_cast<int>(Key::G)}};
    // An empty list is still a value: this action has no buttons at all. It must come back
    // different from the actions left unset here.
    start.controls.actions[static_cast<int>(Action::UiBack)] = std::vector<ButtonSource>{};

    auto frame = [](float step, std::uint32_t held, std::uint32_t pressed, Axis2 move, Axis2 look) {
        ReplayFrame f;
        f.step = step;
        f.input.held = held;
        f.input.pressed = pressed;
        f.input.axes = {move, look};
        return f;
    };
    // One button, bit 1, goes down in the second frame, stays held in the third and is released in
    // the fourth, so held, pressed and released each differ from one another at some frame.
    std::vector<ReplayFrame> frames = {
        frame(1.0f / 60.0f, 0, 0, {}, {}),
        frame(0.0171f, 1u << 1, 1u << 1, {0.0f, 1.0f}, {3.5f, -2.0f}),
        frame(0.0171f, 1u << 1, 0, {0.0f, 1.0f}, {}),  // the same move: written as no change
        frame(0.0171f, 0, 0, {-0.0f, 0.0f}, {}),       // -0 is not 0
        frame(0.02f, 0, 0, {}, {}),
    };
    frames[3].input.released = 1u << 1;
    frames[3].input.padInUse = true;
    frames[3].input.controlsPressed = {{ButtonSource::Device::Key, static_cast<int>(Key::G)},
                                       {ButtonSource::Device::Pad, static_cast<int>(PadButton::RightTrigger)}};
    // Between them the four events use the phases BeforeFrame, Input and Gui. The GUI button has
    // an empty path and is told by its name and its last number.
    ReplayEvent click{ReplayEvent::Kind::Click, ReplayEvent::Phase::BeforeFrame, {3, 0, 2}, "Play", 0, 0, 0};
    ReplayEvent slide{ReplayEvent::Kind::Slide, ReplayEvent::Phase::Input, {3, 1}, "Slider", 0.75f, 0, 0};
    ReplayEvent scroll{ReplayEvent::Kind::Scroll, ReplayEvent::Phase::BeforeFrame, {3, 4, 0}, "Content", -12.5f,
                       40.0f, 0};
    ReplayEvent gui{ReplayEvent::Kind::GuiButton, ReplayEvent::Phase::Gui, {}, "Resume", 0, 0, 1};
    // The order matters, since frames are compared with their lists: the reader returns the click,
    // written ahead of the frame, before the slide and the GUI button written behind it.
    frames[1].events = {click, slide, gui};
    frames[4].events = {scroll};

    ReplayStream stream;
    std::vector<unsigned char> bytes = replayHead(version(), start, 3);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const ReplayEvent& e : frames[i].events)
            if (e.phase == ReplayEvent::Phase::BeforeFrame) stream.event(e);
        stream.frame(frames[i].step, frames[i].input);
        for (const ReplayEvent& e : frames[i].events)
            if (e.phase != ReplayEvent::Phase::BeforeFrame) stream.event(e);
        // The index counts from 0 and the reader's frame numbers from 1: the hash belongs to frame
        // 3 and the scene start to frame 4.
        if (i == 2) stream.hash(0xabcdef);
        if (i == 3) stream.sceneStart("mainmenu");
    }
    stream.event(click);  // after the last frame: the run ended before another
    bytes.insert(bytes.end(), stream.bytes().begin(), stream.bytes().end());
    ReplayEnd end;
    end.frames = frames.size();
    end.finalHash = 99;
    end.exactUpTo = 0;  // nothing after the first frame is exact
    std::vector<unsigned char> e = replayEndRecord(end);
    bytes.insert(bytes.end(), e.begin(), e.end());
    std::uint32_t crc = crc32(0, bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(crc >> (8 * i)));

    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(std::string(bytes.begin(), bytes.end()), version(), error)) << error;
    EXPECT_EQ(reader.start(), start);
    EXPECT_EQ(reader.watchFrom(), 3u);
    EXPECT_EQ(reader.end().finalHash, 99u);
    // Compared as an optional, because 0 is a real limit here and must not come back as none.
    EXPECT_EQ(reader.end().exactUpTo, std::optional<std::uint64_t>(0));
    EXPECT_EQ(reader.checkpoints(), 1u);
    ReplayFrame f;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(reader.next(f)) << i;
        EXPECT_EQ(reader.frameNumber(), i + 1);
        EXPECT_EQ(f, frames[i]) << "frame " << i;
        // -0 and 0 compare equal, so the comparison of whole frames above would pass even if the
        // sign were lost. The fourth frame's move of -0 is where this check counts.
        EXPECT_EQ(std::signbit(f.input.axes[0].x), std::signbit(frames[i].input.axes[0].x)) << i;
        EXPECT_EQ(reader.hash().has_value(), i == 2) << i;
        // No scene start reads as an empty text, so a name turning up at any index but 3 fails.
        EXPECT_EQ(reader.sceneStart().value_or(""), i == 3 ? "mainmenu" : "") << i;
    }
    EXPECT_FALSE(reader.next(f));
    // The click written after the fifth frame belongs to no frame, so it is found here once next()
    // has run out and not in a sixth frame.
    EXPECT_EQ(reader.trailing(), std::vector<ReplayEvent>{click});
}

// Each test gets a fixture of its own, and with it a folder of its own. The folder must stay
// declared first: the path of the recording is built from it.
class Replays : public ::testing::Test {
protected:
    test::TempFolder temp;
    fs::path recording = temp / "level01.mbreplay";
};

TEST_F(Replays, AChangedFrameIsNamedAtTheFirstHashAfterIt) {
    const std::string bytes = record(fs::path(MB_TEST_DIR) / "levels" / "level01.txt", recording);
    ASSERT_FALSE(bytes.empty());
    // The untouched recording has to match first, or a difference found later would prove nothing
    // about the changed frame.
    ASSERT_EQ(replay(recording).status, 0);

    // A frame well into the walk to the truck: the robot moves, so a changed move moves it elsewhere.
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(bytes, version(), error)) << error;
    std::uint64_t changed = 0, named = 0;
    ReplayFrame f;
    while (reader.next(f)) {
        // Takes the first frame after 600 with a move in it and keeps it; 0 can stand for not
        // found, since frames count from 1. The search then goes on to the next hash. Should the
        // chosen frame carry one itself, both numbers are equal and the check below stops the
        // test.
        if (!changed && reader.frameNumber() > 600 && f.input.axes[0] != Axis2{}) changed = reader.frameNumber();
        if (changed && reader.hash()) {
            named = reader.frameNumber();
            break;
        }
    }
    ASSERT_GT(changed, 0u);
    ASSERT_GT(named, changed);
    writeAll(recording, rewrite(bytes, [&](std::uint64_t n, ReplayFrame& fr) {
                 // Turns the move round at the same strength: a push of (0, 1) becomes (0, -1).
                 // The frames before and after stay as recorded.
                 if (n == changed) fr.input.axes[0] = {-fr.input.axes[0].x, -fr.input.axes[0].y};
             }));
    Replayed r = replay(recording);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The bracket after the number ends it: without it, a report of frame 6600 would pass for
    // frame 660.
    EXPECT_NE(r.err.find("differs from the recording at frame " + std::to_string(named) + " ("), std::string::npos)
        << r.err << "changed frame " << changed << ", first hash after it at frame " << named;

    // Written again unchanged, it replays; a changed frame time is found the same way.
    writeAll(recording, rewrite(bytes, [](std::uint64_t, ReplayFrame&) {}));
    EXPECT_EQ(replay(recording).status, 0);
    writeAll(recording, rewrite(bytes, [&](std::uint64_t n, ReplayFrame& fr) {
                 // A frame of 1/60 s becomes one of 1/40 s with the same input, so the world moves
                 // further in it than it did in the recording.
                 if (n == changed) fr.step *= 1.5f;
             }));
    r = replay(recording);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("at frame " + std::to_string(named) + " ("), std::string::npos) << r.err;
}

// What a player may hand the game: each a one-line error and status 2, and the player's data
// folder stays as it was (not even made).
TEST_F(Replays, AFileThatCantBePlayedIsAOneLineErrorThatTouchesNothing) {
    const std::string good = record(fs::path(MB_TEST_DIR) / "levels" / "level01.txt", recording);
    // The cases below cut at 30 bytes and change byte 8, so a recording that failed or came out
    // tiny stops the test here.
    ASSERT_GT(good.size(), 100u);
    std::string flipped = good;
    // Flips one bit in the middle and keeps the length. The expected text says damaged and no
    // more, as it doesn't pin which check notices it.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string badSum = good;
    // The last byte is part of the checksum, so the contents are intact and the sum alone is
    // wrong.
    badSum.back() = static_cast<char>(badSum.back() ^ 1);
    std::string format = good;
    // Byte 8 holds the format number. The checksum is left as it was and no longer fits, yet the
    // error must name the format: that is looked at before the sum.
    format[8] = 9;
    fs::create_directories(temp / "folder.mbreplay");
    {
        // Seeking to 2^30 - 1 and writing one byte gives a file of exactly 1073741824 bytes
        // without writing the rest. The block closes the stream, so the size is final before the
        // cases run.
        std::ofstream big(temp / "big.mbreplay", std::ios::binary);
        big.seekp((1ll << 30) - 1);
        big.put('\0');
    }
    struct Case {
        std::string name;
        std::optional<std::string> bytes;  // none: the path is made above (or not at all)
        std::string says;
    };
    // The file of version 0.1.0 goes through rewrite() and has a fitting checksum, so its version
    // is the one thing to refuse. The 30 bytes of the head case are enough to be known as a replay
    // but not to hold one, hence cut short and not the message for a text file.
    const Case cases[] = {
        {"missing.mbreplay", std::nullopt, "does not exist"},
        {"folder.mbreplay", std::nullopt, "is a folder, not a file"},
        {"big.mbreplay", std::nullopt, "is 1073741824 bytes, more than the limit"},
        {"empty.mbreplay", "", "it is not a Morphbot replay"},
        {"text.mbreplay", "load mainmenu\n", "it is not a Morphbot replay"},
        {"format.mbreplay", format, "it is in replay format 9; this game reads format 1"},
        {"version.mbreplay", rewrite(good, [](std::uint64_t, ReplayFrame&) {}, "0.1.0"),
         "it was recorded by Morphbot 0.1.0; this is " + std::string(version())},
        {"cut.mbreplay", good.substr(0, good.size() / 2), "the replay is cut short"},
        {"head.mbreplay", good.substr(0, 30), "the replay is cut short"},
        {"damaged.mbreplay", flipped, "the replay is damaged"},
        {"checksum.mbreplay", badSum, "the replay is damaged: its checksum does not match"},
        {"longer.mbreplay", good + "more", "the replay is damaged"},
    };
    for (const Case& c : cases) {
        const fs::path file = temp / c.name;
        if (c.bytes) writeAll(file, *c.bytes);
        // A home for each case, so that a folder made by one can't be blamed on another.
        const fs::path home = temp / ("home-" + c.name);
        AppEnvironment env;
        env.compiledAssetDir = MB_ASSET_DIR;
        // Every variable but HOME reads as unset, so folders worked out from this environment
        // would land under the home that is checked below.
        env.env = [&home](const std::string& name) -> std::optional<std::string> {
            if (name == "HOME") return home.string();
            return std::nullopt;
        };
        std::ostringstream out, err;
        freshRun();
        int status = runMorphbot({"--replay", file.string(), "--headless"}, env, out, err);
        EXPECT_EQ(status, 2) << c.name << ": " << out.str() << err.str();
        const std::string e = err.str();
        // Found at position 0: nothing may be printed ahead of the message. With the count of line
        // breaks below, that makes it the one line of the error.
        EXPECT_EQ(e.find("morphbot: can't play the replay \"" + file.string() + "\": "), 0u) << c.name << ": " << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << c.name << ": " << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << c.name << ": " << e;
        EXPECT_FALSE(fs::exists(home)) << c.name << ": the replay made the player's folders";
    }
}

// A replay of someone rebinding Fire and turning the last minute off plays those presses again,
// on a store and controls of its own: nothing of the player's is made or changed.
TEST_F(Replays, ARecordingOfTheControlsPanelWritesNothingOfThePlayers) {
    const fs::path file = temp / "controls.mbreplay";
    record(fs::path(MB_TEST_DIR) / "scenarios" / "menu_controls.txt", file);
    const fs::path home = temp / "home";
    AppEnvironment env;
    env.compiledAssetDir = MB_ASSET_DIR;
    env.env = [&home](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return home.string();
        return std::nullopt;
    };
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // A copy, because a later setenv may overwrite the text getenv points to. After that the
    // pointer is used just to tell whether the variable was set at all.
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);  // where the game itself looks
    std::ostringstream out, err;
    freshRun();
    // Not an ASSERT: leaving the test here would keep the changed XDG_CONFIG_HOME for the tests
    // that follow.
    EXPECT_EQ(runMorphbot({"--replay", file.string(), "--headless"}, env, out, err), 0) << err.str();
    if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    EXPECT_NE(out.str().find("the replay matched the recording"), std::string::npos) << out.str();
    EXPECT_FALSE(fs::exists(home)) << "the replay wrote into the player's folders";
}

// The player's own controls show in the hints: a run recorded with them replays on a machine
// without them, with the hints as they were.
TEST_F(Replays, ARunWithThePlayersOwnControlsReplaysWithoutThem) {
    fs::create_directories(temp / "config" / "morphbot");
    // Binds the action vehicle to the key t and the pad's b. The folder is made first because
    // writeAll makes none.
    writeAll(temp / "config" / "morphbot" / "input.json", R"({"actions": {"vehicle": ["key:t", "pad:b"]}})");
    const fs::path file = temp / "controls.mbreplay";
    AppEnvironment env;
    env.compiledAssetDir = MB_ASSET_DIR;
    env.env = [this](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return (temp / "home").string();
        return std::nullopt;
    };
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    std::ostringstream out, err;
    setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    freshRun();
    ASSERT_EQ(runMorphbot({"--headless", "--memory-prefs", "--scene", "playground", "--seconds", "2", "--record",
                           file.string()},
                          env, out, err),
              0)
        << err.str();
    // Nothing has been written to this folder, so the replay finds no input.json there and has to
    // take the controls from the recording.
    setenv("XDG_CONFIG_HOME", (temp / "elsewhere").c_str(), 1);
    Replayed r = replay(file);
    if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.status, 0) << r.err;
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(openReplayFile(file.string(), reader, error)) << error;
    // Shows that the recording did carry the player's binding. Without this, a run that had
    // ignored input.json would replay just as well and the test would pass.
    EXPECT_TRUE(reader.start().controls.actions[static_cast<int>(Action::Vehicle)].has_value());
}

// A missing folder gives an empty list instead of an exception, so a test that expected a file
// fails on the count. The order of the list is not defined; the callers expect a single file.
std::vector<fs::path> replaysIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) files.push_back(e.path());
    return files;
}

// The name tells the time the replay was kept (UTC): morphbot-YYYY-MM-DD-HH-MM-SS.mbreplay.
TEST(ReplayNames, TellTheTime) {
    char name[72];
    replayFileName(name, 0);
    EXPECT_STREQ(name, "morphbot-1970-01-01-00-00-00.mbreplay");
    replayFileName(name, 1798048391);  // 2026-12-23 17:53:11
    EXPECT_STREQ(name, "morphbot-2026-12-23-17-53-11.mbreplay");
    // A leap day in a century year: 2000 has a 29 February because it divides by 400. The third
    // argument adds -2 ahead of the extension, so a second replay in the same second gets its own
    // name.
    replayFileName(name, 951827696, 2);  // 2000-02-29 12:34:56, the second one that second
    EXPECT_STREQ(name, "morphbot-2000-02-29-12-34-56-2.mbreplay");
}

TEST_F(Replays, AFailedCheckKeepsItsLastMinute) {
    const fs::path scenario = temp / "fails.txt";
    // The shipped level with one more line that asks for a Cash the run doesn't end with. The
    // level must end in a line break, or the added line would join its last one.
    writeAll(scenario,
             readAll(fs::path(MB_TEST_DIR) / "levels" / "level01_timeout.txt") + "expect pref Cash == 12345\n");
    AppEnvironment env;
    env.compiledAssetDir = MB_ASSET_DIR;
    env.isolateScenarios = false;
    const fs::path state = temp / "state";
    env.env = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_STATE_HOME") return state.string();
        if (name == "HOME") return (temp / "home").string();
        return std::nullopt;
    };
    std::ostringstream out, err;
    freshRun();
    EXPECT_EQ(runMorphbot({"scenario", scenario.string()}, env, out, err), 1) << out.str() << err.str();
    const std::vector<fs::path> kept = replaysIn(state / "morphbot" / "replays");
    ASSERT_EQ(kept.size(), 1u) << out.str();
    // Looking backwards from position 0 can match at the start alone, so this means the name
    // begins with morphbot-.
    EXPECT_EQ(kept[0].filename().string().rfind("morphbot-", 0), 0u) << kept[0];
    EXPECT_NE(out.str().find("the last minute of " + scenario.string() + " is in " + kept[0].string()),
              std::string::npos)
        << out.str();
    // It starts at the play scene's load (the menu was more than a minute before the end), and it
    // replays exactly.
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(openReplayFile(kept[0].string(), reader, error)) << error;
    EXPECT_EQ(reader.start().scene, "gameplay");
    Replayed r = replay(kept[0]);
    EXPECT_EQ(r.status, 0) << r.err;
}

// A crash: the handler writes the last minute before the signal ends the process.
TEST_F(Replays, ACrashKeepsTheLastMinute) {
    const fs::path folder = temp / "replays";
    // The crash happens in a child process, as the signal would end the test program too. The
    // child has to leave through _exit or the signal: returning would run the remaining tests a
    // second time. Codes 3, 4 and 5 tell the parent how far it came.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freshRun();
        GameOptions options;
        options.assetDir = MB_ASSET_DIR;
        options.memoryPrefs = true;
        options.userSettings = false;
        Game game(options, [](Log::Level, const std::string&) {});
        std::string error;
        if (!game.openAssets(error)) _exit(3);
        RecordingOptions recording;
        recording.replaysFolder = folder;
        // Set up before the first scene loads, so the recording begins with the run. A signal runs
        // no destructors, so the kept file can't come from this object's cleanup.
        RunRecording run(game, recording);
        if (!game.loadFirstScene(error)) _exit(4);
        // 200 frames of 1/60 s are 3.33 s, the time the replay's message names below. That is less
        // than a minute, so the whole run is kept.
        for (int i = 0; i < 200; ++i) game.world().frame(1.0f / 60.0f);
        ::raise(SIGSEGV);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The process must have been ended by a signal; its number below is defined in that case
    // alone. A handler that wrote the file and then exited normally would fail here, with the exit
    // code shown.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::vector<fs::path> kept = replaysIn(folder);
    ASSERT_EQ(kept.size(), 1u);
    Replayed r = replay(kept[0]);
    // A recording that ends in a crash still counts as matched, because its frames agree up to the
    // last one.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("matched the recording up to its end at frame 200 (3.33 s), where the recorded run crashed"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace mb
