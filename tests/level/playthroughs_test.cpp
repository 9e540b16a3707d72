// The level playthroughs of tests/levels: each level won, and lost by the clock and at a failure
// zone, through the player's inputs only (the autopilot's verbs and button presses).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "ScenarioFiles.h"
#include "app/ReplayCommand.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> playthroughs() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "levels"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LevelPlaythroughs, EveryLevelHasItsFilesTheLosingOnesAndTheHumanOnes) {
    std::vector<std::string> names;
    for (const fs::path& f : playthroughs()) names.push_back(f.stem().string());
    for (const char* want : {"level01", "level02", "level03", "level04", "level05", "level06", "level09", "level10", "level01_timeout",
                             "level05_water", "level01_human", "level02_human", "level03_human", "level04_human",
                             "level05_human", "level06_human", "level07", "level08", "level07_sentry_death",
                             "level07_human", "level08_human"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

// One test per file, so that each runs (and is timed) on its own. Each run is recorded as it goes
// and the recording replayed: the world's hashes must match all the way. A recording that fails is
// kept for a look (morphbot --replay FILE). Under the sanitizers the files play and record but are
// not replayed: the replay would run the same code again at the sanitizers' pace, and the release
// run replays every one.
class LevelPlaythrough : public ::testing::TestWithParam<fs::path> {};

TEST_P(LevelPlaythrough, PassesAndItsRecordingReplaysExactly) {
    const fs::path folder = fs::temp_directory_path() / "morphbot-playthroughs";
    fs::create_directories(folder);
    const fs::path recording = folder / (GetParam().stem().string() + "-" + std::to_string(::getpid()) + ".mbreplay");
    ScenarioFileRun run = runShippedScenario(GetParam(), recording);
    ASSERT_EQ(run.status, 0) << run.output;
#ifdef MB_TESTS_UNDER_SANITIZERS
    fs::remove(recording);
    return;
#endif

    rerestoreRunWideSnapshot();
    ReplayRun replay;
    replay.assetDir = MB_ASSET_DIR;
    replay.file = recording.string();
    std::ostringstream out, err;
    EXPECT_EQ(runReplayHeadless(replay, out, err), 0) << err.str() << "the recording is kept in " << recording;
    EXPECT_NE(out.str().find("the replay matched the recording"), std::string::npos) << out.str();
    if (!HasFailure()) fs::remove(recording);
}

INSTANTIATE_TEST_SUITE_P(Files, LevelPlaythrough, ::testing::ValuesIn(playthroughs()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); });

// A playthrough proves a level only through what a player can do: after the scene has loaded it
// may not place objects, deliver triggers, call operations or change stored values.
TEST(LevelPlaythroughs, UsePlayerInputsOnly) {
    const std::vector<std::string> banned = {"move", "trigger", "set", "call", "activate", "deactivate",
                                             "timescale", "load", "pref"};
    for (const fs::path& file : playthroughs()) {
        std::ifstream in(file);
        std::string line;
        bool loaded = false;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::istringstream words(line);
            std::string verb;
            words >> verb;
            if (verb.empty() || verb[0] == '#') continue;
            if (loaded) {
                EXPECT_EQ(std::find(banned.begin(), banned.end(), verb), banned.end())
                    << file.filename().string() << ":" << number << ": " << line;
            }
            if (verb == "load") loaded = true;
        }
        EXPECT_TRUE(loaded) << file.filename().string();
    }
}

}  // namespace
}  // namespace mb::test
