// The log file of a run: what a line looks like, and how many runs are kept.
#include "engine/system/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace mb {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a missing log shows up as text that isn't
// found.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. The log folder sits one
        // level down, so a test can put other files beside it and removing the parent clears them
        // all. Nothing is created here: open() has to make the missing folders.
        folder = fs::temp_directory_path() / ("morphbot_logs_" + std::to_string(getpid())) / "logs";
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    // One run that writes `text`.
    void run(const std::string& text, int keep = 3) {
        // The log is local, so it is closed on return and each call counts as one run of the game.
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.open(folder, error, keep)) << error;
        log.write(Log::Level::Warning, text);
    }
    fs::path folder;
};

TEST_F(LogFileTest, WritesEachLineWithTheTimeAndLevelAtOnce) {
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.open(folder, error)) << error;
    EXPECT_EQ(log.path(), folder / "morphbot.log");
    log.write(Log::Level::Error, "the renderer stopped");
    // Read while the file is still open: nothing waits in a buffer.
    const std::string line = contents(folder / "morphbot.log");
    // Only the length is compared, since the time differs on each run. ASSERT keeps the substr
    // calls below from throwing on a line that is too short.
    ASSERT_EQ(line.size(), std::string("2026-12-23 17:53:11 error: the renderer stopped\n").size()) << line;
    // The separators of the date, and the space between date and time.
    EXPECT_EQ(line.substr(4, 1) + line.substr(7, 1) + line.substr(10, 1), "-- ");
    // The stamp takes 19 characters: 10 for the date, a space, and 8 for the time.
    EXPECT_EQ(line.substr(19), " error: the renderer stopped\n");
}

TEST_F(LogFileTest, KeepsTheLastRunsOnly) {
    // Three files are kept, so the fourth run pushes out the first: the newest has the plain name,
    // and a higher number means an older run.
    for (const char* text : {"run 1", "run 2", "run 3", "run 4"}) run(text);
    EXPECT_NE(contents(folder / "morphbot.log").find("run 4"), std::string::npos);
    EXPECT_NE(contents(folder / "morphbot.1.log").find("run 3"), std::string::npos);
    EXPECT_NE(contents(folder / "morphbot.2.log").find("run 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "morphbot.3.log"));  // run 1 is gone
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
    fs::create_directories(folder.parent_path());
    // The temporary stream closes at the end of this statement, so a regular file already holds
    // the folder's name when open() tries to make it.
    std::ofstream(folder) << "a file where the folder should be";
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.open(folder, error));
    EXPECT_NE(error.find("can't make the log folder"), std::string::npos) << error;
    log.write(Log::Level::Info, "goes nowhere");  // and does no harm
    EXPECT_FALSE(log.isOpen());
}

// A settings file of unknown keys wrote a 0.9 GB log.
TEST_F(LogFileTest, ARunWritesUpToItsLimitThenOneLineSaysTheLogWasCut) {
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.open(folder, error, 3, 1000)) << error;
    // A line here is 50 or 51 bytes with its time and level, so the limit of 1000 is reached after
    // about 20 of the 100 lines.
    for (int i = 0; i < 100; ++i) log.write(Log::Level::Warning, "unknown setting \"k" + std::to_string(i) + "\"");
    const std::string text = contents(folder / "morphbot.log");
    // The extra 200 bytes leave room for the closing notice, which may go beyond the limit.
    EXPECT_LE(text.size(), 1000u + 200u);
    EXPECT_NE(text.find("k0\""), std::string::npos);
    EXPECT_EQ(text.find("k99"), std::string::npos);
    const std::size_t cut = text.find("warning: log truncated: this run wrote more than 1000 bytes");
    ASSERT_NE(cut, std::string::npos) << text;
    EXPECT_EQ(text.find('\n', cut), text.size() - 1);  // the last line
    EXPECT_EQ(LogFile::kMaxBytes, 10u * 1024 * 1024);
}

TEST_F(LogFileTest, TheFileIsThePlayersOwnAndALinkInItsPlaceIsNotWrittenThrough) {
    const fs::path elsewhere = folder.parent_path() / "precious";
    fs::create_directories(folder.parent_path());
    std::ofstream(elsewhere) << "keep me";
    // With an empty mask the system takes no permission bits away, so the modes checked below are
    // the ones the log asked for itself.
    const mode_t old = ::umask(0);
    std::string error;
    {
        LogFile first;
        // The result is kept until the mask is restored: a failing ASSERT returns at once and
        // would leave the whole process with an empty mask.
        bool opened = first.open(folder, error);
        ::umask(old);
        ASSERT_TRUE(opened) << error;
    }
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "morphbot.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::remove(folder / "morphbot.log");
    fs::create_symlink(elsewhere, folder / "morphbot.log");
    LogFile second;
    ASSERT_TRUE(second.open(folder, error)) << error;
    // The line break must come out as a backslash and an n, or one message could pass for two log
    // lines.
    second.write(Log::Level::Info, "line\nforged: yes");
    EXPECT_EQ(contents(elsewhere), "keep me");
    EXPECT_FALSE(fs::is_symlink(folder / "morphbot.log"));
    EXPECT_NE(contents(folder / "morphbot.log").find(" info: line\\nforged: yes\n"), std::string::npos)
        << contents(folder / "morphbot.log");
}

}  // namespace
}  // namespace mb
