// Runs the morphbot program itself: exit statuses and what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the built program as a child process and checks its exit status and the text it prints.
// The tests hand an argument list to morphbot(), which forks, collects both output streams through
// one pipe and returns them with the status in a Result. Input comes from the test folder, from
// the shipped assets or from files a test writes into a TempDir. The children share one state
// folder named after this process, which is removed once after the last test.
const std::string kFiles = std::string(MB_TEST_DIR) + "/app/files";
// Must stay below kFiles: globals of one file are initialised in the order they are defined.
const std::string kAssets = kFiles + "/assets";

struct Result {
    // Stays -1 if no pipe could be made, which no expected exit status equals.
    int status = -1;
    std::string output;  // standard output and error together
};

// The state folder of the runs below (where a failed scenario keeps its last minute).
fs::path stateFolder() { return fs::temp_directory_path() / ("morphbot_app_state_" + std::to_string(getpid())); }

// An environment's TearDown runs once after all tests, so replays kept by one run stay on disk
// until then. The error code form of remove_all doesn't throw if a file can't be deleted.
class StateFolderGoes : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(stateFolder(), ec);
    }
};
// Initialising this global registers the environment before main runs. GoogleTest takes ownership
// of the object, so nothing here deletes it, and the pointer itself is never read.
[[maybe_unused]] const ::testing::Environment* const kStateFolderGoes =
    ::testing::AddGlobalTestEnvironment(new StateFolderGoes);

// Runs MB_BINARY with `args` (no shell), with MORPHBOT_PREFS set to `prefs` (unset when empty) and a
// state folder of its own.
Result morphbot(const std::vector<std::string>& args, const std::string& prefs = "") {
    const std::string state = stateFolder().string();
    int fds[2];
    // Returns the default Result, so the caller fails on its status check.
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Standard output and error share the write end, so the messages arrive in the order they
        // were written. The copies at 1 and 2 stay open when the two original descriptors are
        // closed below.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // The child inherits this process's environment, so a value set in the developer's shell
        // has to be removed, not just left alone.
        if (prefs.empty()) unsetenv("MORPHBOT_PREFS");
        else setenv("MORPHBOT_PREFS", prefs.c_str(), 1);
        // A failed scenario keeps its last minute in the state folder: not the developer's.
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        std::vector<char*> argv;
        std::string binary = MB_BINARY;
        argv.push_back(binary.data());
        // execv wants pointers to writable characters, and `args` is const. The pointers lead into
        // the strings of `copy`, so it must not change or go away before the call; the list ends
        // with a null pointer.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process, which would print its output twice. 127 is
        // what a shell gives for a command it can't run.
        _exit(127);
    }
    // The parent must give up its own write end, or read() below would never see the end of the
    // output and the test would hang.
    close(fds[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after the output is drained. The other way round, a child that prints more than
    // the pipe holds would block on writing while the parent blocks on waiting.
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus its number, as in a shell: a segmentation fault
    // (11) shows as 139 and can't pass for an ordinary exit status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// A scratch folder that goes away with the object, also when an ASSERT leaves the test early. The
// name holds only the process id, so test processes running side by side don't collide, but two
// objects alive at once in one process would share a folder.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("morphbot_app_" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(Morphbot, APassingScenarioExitsWithZero) {
    std::string file = kFiles + "/pass.txt";
    Result r = morphbot({"--headless", "--assets", kAssets, "--scenario", file});
    EXPECT_EQ(r.status, 0) << r.output;
    // The counts are those of pass.txt: a step or expectation added there must be counted here
    // too.
    EXPECT_NE(r.output.find("PASS " + file + ": 14 steps, 8 expectations"), std::string::npos) << r.output;
}

TEST(Morphbot, AFailingScenarioNamesTheFileAndLineAndExitsWithOne) {
    std::string file = kFiles + "/fail.txt";
    // The same path that morphbot() passes as XDG_STATE_HOME, so the replay must be named below
    // it.
    const fs::path state = stateFolder();
    Result r = morphbot({"scenario", file, "--assets", kAssets});
    EXPECT_EQ(r.status, 1) << r.output;
    // The failed check keeps its last minute, named by the time.
    EXPECT_NE(r.output.find("replay: the last minute of " + file + " is in " + (state / "morphbot" / "replays").string() +
                            "/morphbot-"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(file + ":6: expected plays of sound \"click\" == 2, actual 1"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(file + ":8: expected text of Canvas/Title == \"Robot\", actual \"Morphbot\""),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("FAIL " + file + ": 2 of 4 expectations failed"), std::string::npos) << r.output;
}

TEST(Morphbot, AStepThatCannotBeDoneStopsItsFile) {
    std::string file = kFiles + "/stops.txt";
    Result r = morphbot({"scenario", "--assets", kAssets, file});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(file + ":2: error: the button Canvas/Locked is not interactable"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("FAIL " + file + ": stopped at line 2"), std::string::npos) << r.output;
}

// Three ways a scenario can't even start: a line that doesn't parse, a missing file and a missing
// asset folder. They give 2, which keeps them apart from a scenario that ran and failed with 1.
TEST(Morphbot, AScenarioThatIsNotReadableExitsWithTwo) {
    std::string bad = kFiles + "/bad.txt";
    Result r = morphbot({"scenario", "--assets", kAssets, bad});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(bad + ":3: unknown command \"hop\""), std::string::npos) << r.output;

    r = morphbot({"scenario", "--assets", kAssets, kFiles + "/no-such-file.txt"});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("can't read the scenario file \"" + kFiles + "/no-such-file.txt\""), std::string::npos)
        << r.output;

    r = morphbot({"scenario", "--assets", kFiles + "/nowhere", kFiles + "/pass.txt"});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no game assets in --assets: " + kFiles + "/nowhere (no such folder)"), std::string::npos)
        << r.output;
}

// A folder passed as a scenario ran no step and passed; a FIFO would wait for a writer for ever.
TEST(Morphbot, AFolderOrAFifoAsAScenarioIsNamedAsWhatItIsAndExitsWithTwo) {
    TempDir dir;
    fs::path fifo = dir.path() / "pipe.txt";
    // The FIFO has no writer, so opening it for reading in the usual way would block; the type has
    // to be found out first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string said;
    };
    const Case cases[] = {
        {dir.path().string(), "it is a folder, not a file"},
        {fifo.string(), "it is a FIFO (named pipe), not a file"},
        {"/dev/null", "it is a device, not a file"},
        {(dir.path() / "none.txt").string(), "it does not exist"},
    };
    for (const Case& c : cases) {
        Result r = morphbot({"scenario", "--assets", kAssets, c.file});
        EXPECT_EQ(r.status, 2) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find("can't read the scenario file \"" + c.file + "\": " + c.said), std::string::npos)
            << r.output;
        // A refused file must not be reported as passed as well.
        EXPECT_EQ(r.output.find("PASS"), std::string::npos) << r.output;
    }
}

// A FIFO as a settings file or input.json hung the game before its window opened.
TEST(Morphbot, FifosAndDevicesPlantedAsTheGamesFilesAreNamedAndTheGamePlaysOn) {
    TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // Works on a copy, so the files planted below never land in the shared test assets.
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    ASSERT_EQ(mkfifo((assets / "input.json").c_str(), 0600), 0);
    // A link to a device that never ends: the program has to look at what the link leads to, and
    // reading it to the end would not finish.
    fs::create_symlink("/dev/zero", assets / "settings.json");
    const fs::path config = dir.path() / "config";
    fs::create_directories(config / "morphbot");
    ASSERT_EQ(mkfifo((config / "morphbot" / "settings.json").c_str(), 0600), 0);
    // Set in the test process because morphbot() has no parameter for it; the child inherits it.
    // It is unset right after the run, before any expectation, so later runs don't see this
    // folder.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Result r = morphbot({"--headless", "--assets", assets.string(), "--scene", "smoke_test", "--frames", "5",
                         "--memory-prefs"});
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("input.json: cannot be read: it is a FIFO (named pipe), not a file"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((assets / "settings.json").string() + " is a device, not a file; it is skipped"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((config / "morphbot" / "settings.json").string() + " is a FIFO (named pipe), not a file"),
              std::string::npos)
        << r.output;
}

TEST(Morphbot, SeveralFilesRunEachAndGiveTheWorstStatus) {
    Result r = morphbot({"scenario", "--assets", kAssets, kFiles + "/pass.txt", kFiles + "/fail.txt",
                         kFiles + "/pass.txt"});
    // The failing file stands between two passing ones: the third still runs, and its success
    // doesn't hide the 1.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("scenarios: 2 of 3 passed"), std::string::npos) << r.output;
}

std::vector<std::string> gameScenarios() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(std::string(MB_TEST_DIR) + "/scenarios"))
        if (e.path().extension() == ".txt") files.push_back(e.path().string());
    // A directory iterator gives its entries in no fixed order. Sorting keeps the order of the
    // tests, and the three files picked below, the same on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Several files in one run of the command: each is run and reported, and the status is theirs.
TEST(Morphbot, RunsSeveralScenarioFilesInOneRun) {
    std::vector<std::string> files = gameScenarios();
    // Has to be an ASSERT, since the next line reads files[2].
    ASSERT_GE(files.size(), 3u);
    // One --scenario takes all the file names that follow it. Without --assets, the program finds
    // its asset folder by itself.
    std::vector<std::string> args{"--headless", "--scenario", files[0], files[1], files[2]};
    Result r = morphbot(args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("scenarios: 3 of 3 passed"), std::string::npos) << r.output;
}

// Every scenario of the game passes through the command line, one test per file, so that each runs
// (and is timed) on its own.
class GameScenario : public ::testing::TestWithParam<std::string> {};

// A new process for each file, so no scenario can lean on what an earlier one left in memory.
TEST_P(GameScenario, PassesThroughTheCommandLine) {
    Result r = morphbot({"--headless", "--scenario", GetParam()});
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Files, GameScenario, ::testing::ValuesIn(gameScenarios()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The file name without its extension becomes the test name.
                             // GoogleTest accepts only letters, digits and underscores there and
                             // wants each name once, so scenario files must be named accordingly.
                             return fs::path(info.param).stem().string();
                         });

TEST(Morphbot, RunsHeadlessForSomeFrames) {
    Result r = morphbot({"--headless", "--assets", kAssets, "--scene", "smoke_test", "--frames", "30",
                         "--memory-prefs"});
    EXPECT_EQ(r.status, 0) << r.output;
    // Headless frames are 1/60 s long: 30 frames make 0.5 s here, and the 0.25 s asked for below
    // make 15 frames.
    EXPECT_NE(r.output.find("headless: 30 frames, 0.5 s, scene \"smoke_test\", 0 log errors"), std::string::npos)
        << r.output;

    r = morphbot({"--headless", "--assets", kAssets, "--seconds", "0.25", "--memory-prefs"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("headless: 15 frames"), std::string::npos) << r.output;

    // The scene isn't in the test assets' build list, and the message names the scenes that are.
    r = morphbot({"--headless", "--assets", kAssets, "--scene", "credits", "--frames", "1", "--memory-prefs"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no scene \"credits\" in the build list (scenes: smoke_test, empty)"), std::string::npos)
        << r.output;
}

TEST(Morphbot, PrintsTheVersionOfTheBuild) {
    Result r = morphbot({"--version"});
    EXPECT_EQ(r.status, 0) << r.output;
    // Compares the whole output, so an extra line on either stream fails the test.
    EXPECT_EQ(r.output, std::string("morphbot ") + MB_VERSION + "\n");
}

// The folder exists but is empty, so the message speaks of the missing build.json and not of a
// missing folder. A headless run gives 1 here, where the scenario command above gives 2 for its
// missing folder.
TEST(Morphbot, AnAssetFolderThatHoldsNoAssetsIsAnErrorNamingIt) {
    TempDir dir;
    Result r = morphbot({"--headless", "--assets", dir.path().string(), "--frames", "1", "--memory-prefs"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no game assets in --assets: " + dir.path().string() + " (no build.json there)"),
              std::string::npos)
        << r.output;
}

TEST(Morphbot, ABadCommandLineSaysWhyAndShowsTheUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // In order: a value that isn't a number, options that exclude each other, an unknown option,
    // and an option without its value.
    const Case cases[] = {
        {{"--frames", "x"}, "morphbot: --frames needs a whole number of 0 or more, not \"x\""},
        {{"--headless", "--screenshot", "a.png", "--frames", "1"}, "--screenshot needs the window"},
        {{"--bogus"}, "morphbot: unknown option \"--bogus\""},
        {{"--headless", "--scene"}, "morphbot: --scene needs a value"},
    };
    for (const Case& c : cases) {
        Result r = morphbot(c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    }
    // Help that was asked for is a success, so it gives 0 where the same usage after a mistake
    // gives 2.
    Result help = morphbot({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("morphbot --headless --scenario FILE..."), std::string::npos) << help.output;
}

TEST(Morphbot, ChecksSceneDocuments) {
    Result r = morphbot({"check", kAssets + "/scenes/smoke_test.json"});
    EXPECT_EQ(r.status, 0) << r.output;

    TempDir dir;
    fs::path bad = dir.path() / "scenes" / "broken.json";
    fs::create_directories(bad.parent_path());
    {
        std::FILE* f = std::fopen(bad.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The name is a number instead of a text and stands on the third line of the file, which
        // is the ":3:" looked for below.
        std::fputs("{\n  \"objects\": [\n    {\"name\": 3}\n  ]\n}\n", f);
        std::fclose(f);
    }
    r = morphbot({"check", bad.string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(bad.string() + ":3:"), std::string::npos) << r.output;

    // A door on an axis that moves nothing: a warning with its place, and the file passes. null
    // component links, alone and as a gap in a list, pass too.
    fs::path door = dir.path() / "scenes" / "door.json";
    {
        std::FILE* f = std::fopen(door.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The faulty axis "w" is on the second line of this text, hence ":2:" below. Moving the
        // line breaks would change the expected place.
        std::fputs("{\"objects\": [\n"
                   "  {\"components\": [{\"type\": \"dooropener\", \"fields\": {\"a\": \"w\"}}, {\"type\": \"Animator\"},\n"
                   "                  {\"type\": \"AnimationState\", \"fields\": {\"state\": \"door1\"}}]},\n"
                   "  {\"id\": \"cam\", \"components\": [{\"type\": \"Camera\"}]},\n"
                   "  {\"components\": [{\"type\": \"FlightIndicator\", \"fields\": {\"CockpitCameras\": [\"@cam\", null, \"@cam\"]}},\n"
                   "                  {\"type\": \"DamageManager\", \"fields\": {\"HitSound\": [], \"healthbar\": null}}]}\n"
                   "]}\n",
                   f);
        std::fclose(f);
    }
    r = morphbot({"check", door.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(door.string() + ":2:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("warning: dooropener.a: the axis is one letter x, y or z"), std::string::npos) << r.output;
    // The null links must be handled as ordinary values, not end up as a failure inside the
    // checker.
    EXPECT_EQ(r.output.find("internal error"), std::string::npos) << r.output;
}

// `prefs list` moved a damaged store aside: reading commands only report it.
TEST(Morphbot, PrefsListAndGetReportADamagedStoreAndLeaveIt) {
    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a database, though it is long enough to look like one to a reader", f);
        std::fclose(f);
    }
    // Both reading commands run on the same damaged file, named through the environment; only
    // `get` needs a key.
    for (const char* verb : {"list", "get"}) {
        std::vector<std::string> args = {"prefs", verb};
        if (std::string(verb) == "get") args.push_back("Cash");
        Result r = morphbot(args, file.string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("can't be read: it is damaged"), std::string::npos) << r.output;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
        // One entry left means that the store was neither moved aside under another name nor given
        // a companion file.
        EXPECT_EQ(files, 1u) << r.output;
    }
}

TEST(Morphbot, PrefsEditTheFileNamedOnTheCommandLineOrInTheEnvironment) {
    TempDir dir;
    std::string file = (dir.path() / "prefs.sqlite3").string();
    Result r = morphbot({"prefs", "set", "Cash", "int", "1500", "--prefs", file});
    EXPECT_EQ(r.status, 0) << r.output;
    // Written through --prefs and read back through MORPHBOT_PREFS, so both ways must lead to the
    // same file.
    r = morphbot({"prefs", "get", "Cash"}, file);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("1500"), std::string::npos) << r.output;

    // A scenario given that file sees the stored value.
    fs::path scenario = dir.path() / "cash.txt";
    {
        std::FILE* f = std::fopen(scenario.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("expect pref Cash == 1500\n", f);
        std::fclose(f);
    }
    r = morphbot({"scenario", "--assets", kAssets, "--prefs", file, scenario.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    // Without it the scenario runs on an empty store in memory, whatever the environment says.
    r = morphbot({"scenario", "--assets", kAssets, scenario.string()}, file);
    // The expectation of 1500 fails on the empty store, so a status of 1 shows that the
    // environment's file wasn't used.
    EXPECT_EQ(r.status, 1) << r.output;
}

// The demo plays on a store of its own: the player's file is the same after it, value for value,
// though the demo won a level and was paid for it.
TEST(Morphbot, TheHeadlessDemoPlaysLevelsAndNeverTouchesThePlayersStore) {
    TempDir dir;
    const std::string file = (dir.path() / "prefs.sqlite3").string();
    // The first element spells out its type because a range-for can't deduce one from bare nested
    // braces. Each entry is a key, a type and a value, stored by its own run of the program.
    for (const std::vector<std::string>& kv : {std::vector<std::string>{"Cash", "int", "777"},
                                              {"unlockedlevels", "int", "4"}, {"PP", "int", "1"},
                                              {"music", "float", "0.5"}})
        ASSERT_EQ(morphbot({"prefs", "set", kv[0], kv[1], kv[2], "--prefs", file}).status, 0);
    const Result before = morphbot({"prefs", "list", "--prefs", file});
    ASSERT_EQ(before.status, 0) << before.output;

    // 2400 frames of 1/60 s are 40 seconds of play, enough to win one level. A change to the first
    // level's length or its demo script can change the counts expected below.
    Result r = morphbot({"--headless", "--demo", "--frames", "2400", "--prefs", file, "--verbose"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("demo: 1 levels played, 0 skipped, 0 stopped; 2400 frames (the frames ran out); the "
                            "player's store is back, scene \"mainmenu\""),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Unlocked level!!!"), std::string::npos) << r.output;  // the win, in the demo's store
    const Result after = morphbot({"prefs", "list", "--prefs", file});
    // Compares the complete listings, so a key added by the demo would show as well as a changed
    // value.
    EXPECT_EQ(after.output, before.output);
}

TEST(Morphbot, ChecksTheShippedScenesAndLevelsClean) {
    std::vector<std::string> args{"check"};
    // Gathers the .json files of both folders into one command, so a single bad document fails the
    // test and the output names it. Warnings alone leave the status at 0, as with door.json above.
    for (const char* dir : {"scenes", "levels"})
        for (const auto& e : fs::directory_iterator(std::string(MB_ASSET_DIR) + "/" + dir))
            if (e.path().extension() == ".json") args.push_back(e.path().string());
    Result r = morphbot(args);
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
