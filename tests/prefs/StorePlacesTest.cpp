// The store's path naming something that is not a store file (a device, a FIFO, a link to
// nothing), and stores that can be read but not written: nothing outside the store is written,
// and a read-only store plays with its values.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include "SmallFilesystem.h"
#include "TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using test::namesIn;

struct Opened {
    std::unique_ptr<Preferences> store;
    std::string log;
    bool onDisk() const { return dynamic_cast<SqlitePreferences*>(store.get()) != nullptr; }
};

Opened openStore(const fs::path& file) {
    Opened opened;
    opened.store = SqlitePreferences::open(file, [&opened](const std::string& line) { opened.log += line + "\n"; });
    return opened;
}

// --prefs /dev/sdX made a new database on the device, and -wal and -shm files in /dev.
TEST(StorePlaces, APathThatIsNoStoreFileIsNeverOpenedAndTheGamePlaysInMemory) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> plant;  // makes it at the path; "" or why it can't
        const char* said;
    };
    const Case cases[] = {
        {"a block device",
         [](const fs::path& p) -> std::string {
             // Major 240 is kept for local use: no driver stands behind the node.
             if (::mknod(p.c_str(), S_IFBLK | 0600, makedev(240, 0)) == 0) return "";
             return std::string("no block device node can be made here: ") + std::strerror(errno);
         },
         "is a device, not a preferences file"},
        {"a link to a character device",
         [](const fs::path& p) { fs::create_symlink("/dev/null", p); return std::string(); },
         "is a device, not a preferences file"},
        {"a FIFO",
         [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0 ? std::string() : std::strerror(errno); },
         "is a FIFO (named pipe), not a preferences file"},
        {"a link to nothing",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elsewhere" / "gone.sqlite3", p); return std::string(); },
         "is a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const fs::path file = folder / "prefs.sqlite3";
        if (std::string whyNot = c.plant(file); !whyNot.empty()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << whyNot << "\n";
            continue;
        }
        const std::vector<std::string> before = namesIn(folder.path());
        Opened opened = openStore(file);
        EXPECT_FALSE(opened.onDisk());
        EXPECT_NE(opened.log.find(c.said), std::string::npos) << opened.log;
        EXPECT_NE(opened.log.find("kept in memory only"), std::string::npos) << opened.log;
        opened.store->setInt("Cash", 10);
        EXPECT_EQ(opened.store->getInt("Cash"), 10);
        opened.store.reset();
        // `prefs get` does not open it either: it is no file, or (a link to nothing) no store yet.
        std::string error;
        if (!SqlitePreferences::read(file, error)) {
            EXPECT_NE(error.find(", not a file"), std::string::npos) << error;
        }
        EXPECT_EQ(namesIn(folder.path()), before);  // no -wal, no -shm, no file made through the link
        EXPECT_FALSE(fs::exists(folder / "elsewhere"));
    }
}

TEST(StorePlaces, ANewStoreAndItsFoldersAreThePlayersOwnWhateverTheUmask) {
    test::TempFolder folder;
    const fs::path file = folder / "share" / "morphbot" / "prefs.sqlite3";
    const mode_t old = ::umask(0);
    Opened opened = openStore(file);
    ::umask(old);
    ASSERT_TRUE(opened.onDisk()) << opened.log;
    opened.store->setInt("Cash", 1);
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(file.string() + "-wal"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(file.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(mode(file.parent_path().parent_path()), fs::perms::owner_all);
}

// A store with progress in it, left as a run leaves it: the values in the file, and (with
// `afterAKill`) the last write still in the WAL beside it, as a kill of the game leaves it.
void makeStore(const fs::path& file, bool afterAKill) {
    {
        auto store = SqlitePreferences::open(file, nullptr);
        store->setInt("Cash", 4200);
        store->setInt("unlockedlevels", 7);
        store->setFloat("music", 0.25f);
    }
    if (!afterAKill) return;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; INSERT OR REPLACE INTO prefs VALUES ('Cash', 0, 5300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::remove(file.string() + "-shm");  // the index is rebuilt from the WAL: a kill may leave none
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

void expectProgress(const Preferences& store, std::int32_t cash) {
    EXPECT_EQ(store.getInt("Cash"), cash);
    EXPECT_EQ(store.getInt("unlockedlevels"), 7);
    EXPECT_EQ(store.getFloat("music", 1.0f), 0.25f);
}

// The game started as a fresh install (Cash 0, level 1) on a store it could read but not write.
TEST(StorePlaces, AReadOnlyStorePlaysWithItsValuesAndSaysProgressIsNotKept) {
    struct Case {
        const char* what;
        bool afterAKill;
        // Makes the store unwritable; "" or why that can't be done here.
        std::function<std::string(const fs::path& folder, const fs::path& file, test::SmallFilesystem&)> lock;
    };
    const auto byMode = [](bool folder) {
        return [folder](const fs::path& dir, const fs::path& file, test::SmallFilesystem&) -> std::string {
            if (geteuid() == 0) return "root writes whatever the modes say (the read-only mount stands in)";
            fs::permissions(folder ? dir : file, folder ? fs::perms(0555) : fs::perms(0444));
            return "";
        };
    };
    const auto readOnlyMount = [](const fs::path&, const fs::path&, test::SmallFilesystem& disk) -> std::string {
        if (!disk.whyNot().empty()) return disk.whyNot();
        return disk.makeReadOnly() ? "" : disk.whyNot();
    };
    const Case cases[] = {
        {"a file of mode 0444", false, byMode(false)},
        {"in a folder of mode 0555", false, byMode(true)},
        {"in a folder of mode 0555, after a kill", true, byMode(true)},
        {"on a read-only mount", false, readOnlyMount},
        {"on a read-only mount, after a kill", true, readOnlyMount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SmallFilesystem disk("4m");
        test::TempFolder plain;
        const fs::path folder = disk.whyNot().empty() ? disk.path() / "data" : plain / "data";
        const fs::path file = folder / "prefs.sqlite3";
        fs::create_directories(folder);
        makeStore(file, c.afterAKill);
        if (std::string whyNot = c.lock(folder, file, disk); !whyNot.empty()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << whyNot << "\n";
            continue;
        }
        // `prefs get` and `prefs list` read it.
        std::string error;
        std::optional<MemoryPreferences> read = SqlitePreferences::read(file, error);
        ASSERT_TRUE(read) << error;
        expectProgress(*read, c.afterAKill ? 5300 : 4200);

        // The game plays with it, and says what is not kept.
        Opened opened = openStore(file);
        EXPECT_FALSE(opened.onDisk());
        EXPECT_NE(opened.log.find("can't be written"), std::string::npos) << opened.log;
        EXPECT_NE(opened.log.find("are not kept after this run"), std::string::npos) << opened.log;
        expectProgress(*opened.store, c.afterAKill ? 5300 : 4200);
        opened.store->setInt("Cash", 9999);  // played on in memory
        EXPECT_EQ(opened.store->getInt("Cash"), 9999);
        opened.store.reset();
        // The file still holds what it held.
        read = SqlitePreferences::read(file, error);
        ASSERT_TRUE(read) << error;
        expectProgress(*read, c.afterAKill ? 5300 : 4200);
        std::error_code ec;
        fs::permissions(folder, fs::perms(0755), ec);
        fs::permissions(file, fs::perms(0644), ec);
    }
}

}  // namespace
}  // namespace mb
