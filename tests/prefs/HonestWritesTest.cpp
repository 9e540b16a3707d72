// Writes that fail are reported and carried to disk later; two processes can create one store
// together; reading commands never change a file.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SmallFilesystem.h"
#include "TempFolder.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Preferences> openStore(const fs::path& file, std::vector<std::string>* log = nullptr) {
    return SqlitePreferences::open(file, [log](const std::string& line) {
        if (log) log->push_back(line);
    });
}

using test::SmallFilesystem;

// On a full filesystem, `prefs set` printed success and exited 0 while nothing was stored.
TEST(HonestWrites, AFailedWriteOnAFullDiskIsReportedAndCarriedToDiskByTheNextGoodOne) {
    SmallFilesystem disk;
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    const fs::path file = disk / "prefs.db";
    std::vector<std::string> log;
    {
        auto store = openStore(file, &log);
        ASSERT_TRUE(dynamic_cast<SqlitePreferences*>(store.get()));
        store->setInt("Cash", 100);
        ASSERT_EQ(store->unsavedReason(), "");
        disk.fill();

        // The command: a non-zero exit with the reason, and no success line.
        std::ostringstream out, err;
        EXPECT_EQ(runPrefsCommand({"set", "newkey", "int", "42"}, *store, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("\"newkey\" could not be written to the store ("), std::string::npos) << err.str();

        // The game: the value holds in memory, the log says so once.
        store->setInt("Cash", 200);
        store->setFloat("music", 0.5f);
        EXPECT_EQ(store->getInt("Cash"), 200);
        EXPECT_NE(store->unsavedReason(), "");
        std::size_t failures = 0;
        for (const std::string& line : log)
            if (line.find("could not write to") != std::string::npos) ++failures;
        EXPECT_EQ(failures, 1u);

        disk.free();
        store->setInt("Gun", 2);  // carries the others with it
        EXPECT_EQ(store->unsavedReason(), "");
    }
    auto reopened = openStore(file);
    EXPECT_EQ(reopened->getInt("Cash"), 200);
    EXPECT_EQ(reopened->getInt("newkey"), 42);
    EXPECT_FLOAT_EQ(reopened->getFloat("music", 1.0f), 0.5f);
    EXPECT_EQ(reopened->getInt("Gun"), 2);
}

TEST(HonestWrites, AResetThatFailsIsReportedAndDoneByTheNextGoodWrite) {
    SmallFilesystem disk;
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    const fs::path file = disk / "prefs.db";
    {
        auto store = openStore(file);
        store->setInt("Cash", 100);
        store->setInt("Gun", 1);
        disk.fill();
        std::ostringstream out, err;
        int status = runPrefsCommand({"reset"}, *store, out, err);
        if (status == 0) GTEST_SKIP() << "a delete needed no new space on this filesystem";
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.str(), "");
        disk.free();
        store->setInt("PP", 1);
        EXPECT_EQ(store->unsavedReason(), "");
    }
    auto reopened = openStore(file);
    EXPECT_EQ(reopened->entries().size(), 1u);
    EXPECT_EQ(reopened->getInt("PP"), 1);
}

// Two `prefs set` started together on a store that did not exist yet: one of them failed in
// more than half the trials ("table prefs already exists", "database is locked").
TEST(HonestWrites, TwoProcessesCreatingOneStoreBothSucceed) {
    const int trials = 20;
    for (int t = 0; t < trials; ++t) {
        test::TempFolder folder;
        const fs::path file = folder / "prefs.db";
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = fork();
            if (children[k] == 0) {
                close(start[1]);
                char go;
                if (read(start[0], &go, 1) != 1) _exit(3);
                std::vector<std::string> log;
                auto store = openStore(file, &log);
                for (const std::string& line : log) std::fprintf(stderr, "child %d: %s\n", k, line.c_str());
                if (!dynamic_cast<SqlitePreferences*>(store.get())) _exit(4);
                store->setInt(k == 0 ? "first" : "second", k + 1);
                _exit(store->unsavedReason().empty() ? 0 : 5);
            }
        }
        close(start[0]);
        EXPECT_EQ(write(start[1], "gg", 2), 2);
        close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << t << ": status " << status;
        }
        auto store = openStore(file);
        EXPECT_EQ(store->getInt("first"), 1) << "trial " << t;
        EXPECT_EQ(store->getInt("second"), 2) << "trial " << t;
    }
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `prefs list` moved a damaged store aside; reading must only report it.
TEST(HonestWrites, ReadingADamagedStoreReportsItAndChangesNoFile) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const std::string damaged = "SQLite format 3" + std::string(1, '\0') + std::string(3000, '\x7f');
    { std::ofstream(file, std::ios::binary) << damaged; }
    std::string error;
    EXPECT_FALSE(SqlitePreferences::read(file, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(bytesOf(file), damaged);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u);

    // A store that does not exist reads as empty and is not created.
    const fs::path none = folder / "none.db";
    auto values = SqlitePreferences::read(none, error);
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->entries().empty());
    EXPECT_FALSE(fs::exists(none));

    // A healthy one reads its values.
    const fs::path good = folder / "good.db";
    openStore(good)->setInt("Cash", 7);
    values = SqlitePreferences::read(good, error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(values->getInt("Cash"), 7);
}

// Keys holding a tab or a newline made `prefs list` ambiguous.
TEST(HonestWrites, ListEscapesKeysThatHoldControlCharacters) {
    MemoryPreferences store;
    store.setInt("a\tint\t5\nb", 1);
    store.setInt("back\\slash", 2);
    std::ostringstream out, err;
    EXPECT_EQ(runPrefsCommand({"list"}, store, out, err), 0);
    EXPECT_EQ(out.str(), "a\\tint\\t5\\nb\tint\t1\nback\\\\slash\tint\t2\n");
}

}  // namespace
}  // namespace mb
