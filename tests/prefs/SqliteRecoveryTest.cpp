// Opening the SQLite store on files that are not a healthy store of ours: damaged files move aside
// and a fresh store starts; files that may still be good (a folder, a newer game's file, a place
// that cannot be written) are left alone and the game runs on a memory store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the before-and-after comparisons. A file that can't be
// opened reads as an empty string, not as an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the caller's next step.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL through plain SQLite, past the store's own code, to plant files the store would not
// write itself; sqlite3_open creates a file that is not there yet. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of the first row as text, so a count of three comes back as "3". SQL that
// can't be prepared or yields no row gives "(no row)", which then fails the caller's comparison.
// Opening read-only means that asking about a missing file does not create one.
std::string rawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string result = "(no row)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// What one open produced. The log keeps its lines apart so that a test can count them, and
// onDisk() goes by the store's dynamic type, because the fallback memory store is reached through
// the same base pointer.
struct Opened {
    std::unique_ptr<Preferences> store;
    std::vector<std::string> log;
    bool onDisk() const { return dynamic_cast<SqlitePreferences*>(store.get()) != nullptr; }
    std::string allLog() const {
        std::string text;
        for (const auto& line : log) text += line + "\n";
        return text;
    }
};

Opened openStore(const fs::path& file) {
    Opened opened;
    opened.store = SqlitePreferences::open(file, [&opened](const std::string& line) { opened.log.push_back(line); });
    return opened;
}

// A healthy store with enough keys to fill several database pages.
void makeStore(const fs::path& file) {
    auto store = SqlitePreferences::open(file, nullptr);
    // Each key is 33 to 35 bytes long, so the keys alone take 10390 bytes, more than two pages of
    // 4096. The damage cases rely on that when they cut at byte 6000 or overwrite the second page.
    // The store closes on return, before the caller touches the file.
    for (int i = 0; i < 300; ++i) store->setInt("a fairly long key to fill pages " + std::to_string(i), i);
}

// Finds the databases that were moved aside, not their companions: a name with ".corrupt-" in it
// counts, but the same name with "-wal" after it does not, so one moved pair counts as one. The
// order is whatever the directory gives.
std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
            found.push_back(item.path());
        }
    }
    return found;
}

std::string pseudoRandomBytes(std::size_t count) {
    std::string bytes;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes the top byte because the low bits of such a generator, modulo 2^32, repeat after
        // short periods. The first step gives x = 3554416254 and so the byte 0xD3, which already
        // differs from the "S" that starts an SQLite file.
        bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
}

// One way to spoil the file, and what the store must say about it. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // a fragment of the log line
};

// The rows run from files that are not SQLite at all, through broken stores, to sound databases
// with the wrong content. A new row is picked up by the suite below without further code.
const Damage kDamages[] = {
    {"Garbage", [](const fs::path& f) { writeBytes(f, pseudoRandomBytes(5000)); }, "not a database"},
    {"ShortTextFile", [](const fs::path& f) { writeBytes(f, "Cash=1000\n"); }, "not a database"},
    {"TruncatedStore",
     [](const fs::path& f) {
         makeStore(f);
         // Cuts 1904 bytes into the second page (4096 + 1904 = 6000). The first page stays whole,
         // so the file still passes for SQLite and the loss shows only further in.
         fs::resize_file(f, 6000);
     },
     "malformed"},
    {"HeaderOnly",
     [](const fs::path& f) {
         makeStore(f);
         // 100 bytes is just the SQLite file header: the signature is there, but the rest of the
         // first page is gone.
         fs::resize_file(f, 100);
     },
     "malformed"},
    {"OverwrittenPage",
     [](const fs::path& f) {
         makeStore(f);
         std::string bytes = readBytes(f);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4104 to 6103, inside the second page, and keeps that page's first 8
         // bytes, the first page and the file's length. The size check above keeps the range
         // within the file.
         bytes.replace(4096 + 8, 2000, pseudoRandomBytes(2000));
         writeBytes(f, bytes);
     },
     "is damaged"},
    {"OtherProgramsDatabase",
     [](const fs::path& f) { rawExec(f, "CREATE TABLE highscores (name TEXT, score INTEGER);"); },
     "another program"},
    {"VersionWithoutTable",
     [](const fs::path& f) { rawExec(f, "PRAGMA user_version = 1; CREATE TABLE other (x);"); },
     "prefs table is missing"},
    {"WrongColumns",
     [](const fs::path& f) { rawExec(f, "PRAGMA user_version = 1; CREATE TABLE prefs (name, number);"); },
     "other columns"},
    {"UnknownKind",
     [](const fs::path& f) {
         rawExec(f, "PRAGMA user_version = 1; CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value);"
                    "INSERT INTO prefs VALUES ('Cash', 7, 1);");
     },
     "unknown kind"},
    {"IntWiderThan32Bits",
     [](const fs::path& f) {
         // 5000000000 is above 2147483647, the largest 32-bit int. SQLite stores integers of up to
         // 64 bits, so the row goes in and the store has to notice when it reads it.
         rawExec(f, "PRAGMA user_version = 1; CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value);"
                    "INSERT INTO prefs VALUES ('Cash', 0, 5000000000);");
     },
     "does not fit in 32 bits"},
    {"TextWhereAnIntBelongs",
     [](const fs::path& f) {
         // The value column has no declared type, so SQLite keeps 'lots' as text beside a kind of
         // 0, the kind the row above uses for an integer.
         rawExec(f, "PRAGMA user_version = 1; CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value);"
                    "INSERT INTO prefs VALUES ('Cash', 0, 'lots');");
     },
     "wrong type"},
    {"NegativeVersion", [](const fs::path& f) { rawExec(f, "PRAGMA user_version = -3;"); }, "schema version -3"},
};

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreWorks) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    GetParam().make(file);
    // Must be read before the store opens, since opening moves this file away and puts a fresh one
    // at its path.
    const std::string original = readBytes(file);

    Opened opened = openStore(file);
    ASSERT_TRUE(opened.onDisk()) << opened.allLog();
    EXPECT_TRUE(opened.store->entries().empty());
    // One line has to carry the file, the reason and the new place; a second line about the fresh
    // store would fail here.
    ASSERT_EQ(opened.log.size(), 1u) << opened.allLog();
    EXPECT_NE(opened.log[0].find(file.string() + " is damaged"), std::string::npos) << opened.log[0];
    EXPECT_NE(opened.log[0].find(GetParam().reason), std::string::npos) << opened.log[0];
    EXPECT_NE(opened.log[0].find("moved it aside to " + file.string() + ".corrupt-"), std::string::npos)
        << opened.log[0];

    const auto aside = movedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not kilobytes of
    // binary.
    EXPECT_TRUE(readBytes(aside[0]) == original) << "the moved file differs from the damaged one";

    opened.store->setInt("Cash", 42);
    // Closes the store first, so the second open has to get Cash from the file. Its empty log
    // shows that the replacement counts as healthy.
    opened.store.reset();
    Opened again = openStore(file);
    ASSERT_TRUE(again.onDisk());
    EXPECT_TRUE(again.log.empty()) << again.allLog();
    EXPECT_EQ(again.store->getInt("Cash"), 42);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(SqliteRecovery, NewStoreIsCreatedWithItsFoldersAndSchemaVersion) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "a" / "b" / "prefs.sqlite3";
    Opened opened = openStore(file);
    ASSERT_TRUE(opened.onDisk()) << opened.allLog();
    EXPECT_EQ(opened.allLog(), "preferences: created a new store at " + file.string() + "\n");
    opened.store->setInt("PP", 1);
    opened.store.reset();
    EXPECT_EQ(rawQuery(file, "PRAGMA user_version"), std::to_string(SqlitePreferences::kSchemaVersion));
    // SQLite records WAL mode in the database file, so this separate connection sees it after the
    // store has closed.
    EXPECT_EQ(rawQuery(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(rawQuery(file, "SELECT value FROM prefs WHERE key = 'PP'"), "1");
}

TEST(SqliteRecovery, EmptyFileBecomesAStoreInPlace) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    // SQLite takes a zero-length file for an empty database, so there is nothing to save and
    // nothing may be moved aside.
    writeBytes(file, "");
    Opened opened = openStore(file);
    ASSERT_TRUE(opened.onDisk()) << opened.allLog();
    EXPECT_TRUE(movedAside(folder.path()).empty());
}

// A file of another program caught with its WAL not yet folded in (as after a crash): the pair
// moves aside together and still opens with everything in it.
TEST(SqliteRecovery, WalOfADamagedFileMovesWithIt) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    {
        const fs::path live = folder / "live.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
        // With automatic checkpoints off, the table and its rows stay in the WAL and are not
        // folded into the main file.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                               "CREATE TABLE other (x); INSERT INTO other VALUES (1), (2), (3);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Both copies are made while the connection is open, because closing the last one would
        // fold the WAL in and delete it. The -shm index is not needed: SQLite rebuilds it from the
        // WAL.
        fs::copy_file(live, file);
        fs::path liveWal = live, wal = file;
        liveWal += "-wal";
        wal += "-wal";
        fs::copy_file(liveWal, wal);
        sqlite3_close(db);
    }

    Opened opened = openStore(file);
    ASSERT_TRUE(opened.onDisk()) << opened.allLog();
    EXPECT_NE(opened.allLog().find("another program"), std::string::npos) << opened.allLog();
    std::vector<fs::path> aside = movedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    fs::path asideWal = aside[0];
    // SQLite looks for a WAL under the database's own name plus "-wal", so the pair stays usable
    // only if both get the same new name.
    asideWal += "-wal";
    EXPECT_TRUE(fs::exists(asideWal));
    // The three rows were only in the WAL, so this count shows that it moved along and still
    // matches its database.
    EXPECT_EQ(rawQuery(aside[0], "SELECT count(*) FROM other"), "3");

    opened.store->setFloat("music", 0.5f);
    opened.store.reset();
    // The default of 1.0 differs from the stored 0.5, so a lost value can't pass. 0.5 is exact in
    // binary, which makes plain equality fit.
    EXPECT_EQ(openStore(file).store->getFloat("music", 1.0f), 0.5f);
}

TEST(SqliteRecovery, DamageTwiceKeepsBothCopies) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    writeBytes(file, "first");
    // The returned store is dropped at the end of this statement, so the file is closed before the
    // next line overwrites it.
    openStore(file);
    writeBytes(file, "second");
    Opened opened = openStore(file);
    ASSERT_TRUE(opened.onDisk()) << opened.allLog();
    std::vector<std::string> contents;
    for (const auto& path : movedAside(folder.path())) contents.push_back(readBytes(path));
    // Sorted because a directory listing has no set order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// A folder at the path may be anything of the player's: it is never moved.
TEST(SqliteRecovery, FolderAtThePathIsLeftAloneAndTheStoreLivesInMemory) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    fs::create_directory(file);
    writeBytes(file / "keep.txt", "mine");

    Opened opened = openStore(file);
    EXPECT_FALSE(opened.onDisk());
    EXPECT_NE(opened.allLog().find("is a folder"), std::string::npos) << opened.allLog();
    EXPECT_NE(opened.allLog().find("kept in memory only"), std::string::npos) << opened.allLog();
    EXPECT_EQ(readBytes(file / "keep.txt"), "mine");
    opened.store->setInt("Cash", 5);
    EXPECT_EQ(opened.store->getInt("Cash"), 5);
}

TEST(SqliteRecovery, PlaceThatCannotBeCreatedFallsBackToMemory) {
    test::TempFolder folder;
    // A plain file where a folder is needed makes creation fail for root too, which a folder
    // without write permission would not.
    writeBytes(folder / "not-a-folder", "x");
    const fs::path file = folder.path() / "not-a-folder" / "prefs.sqlite3";

    Opened opened = openStore(file);
    EXPECT_FALSE(opened.onDisk());
    EXPECT_NE(opened.allLog().find("cannot create the folder"), std::string::npos) << opened.allLog();
    EXPECT_NE(opened.allLog().find("kept in memory only"), std::string::npos) << opened.allLog();
    opened.store->setFloat("sound", 0.25f);
    EXPECT_EQ(opened.store->getFloat("sound", 1.0f), 0.25f);
}

TEST(SqliteRecovery, NewerGamesFileIsLeftUntouched) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    // The file has no prefs table, which counts as damage under version 1, so the version has to
    // be judged before the tables.
    rawExec(file, "PRAGMA user_version = 2; CREATE TABLE prefs2 (anything);");
    const std::string original = readBytes(file);

    Opened opened = openStore(file);
    EXPECT_FALSE(opened.onDisk());
    EXPECT_NE(opened.allLog().find("newer version of the game (schema version 2"), std::string::npos)
        << opened.allLog();
    opened.store->setInt("Cash", 1);
    // Closing comes before the comparison, so a write made only on close would be caught as well.
    opened.store.reset();
    EXPECT_TRUE(readBytes(file) == original) << "the newer file was changed";
    EXPECT_TRUE(movedAside(folder.path()).empty());
}

TEST(SqliteRecovery, NoFileGivenRunsInMemory) {
    Opened opened = openStore("");
    EXPECT_FALSE(opened.onDisk());
    EXPECT_NE(opened.allLog().find("no file was given"), std::string::npos) << opened.allLog();
}

}  // namespace
}  // namespace mb
