#pragma once
// The stored preferences in a SQLite database file: the game's saved progress and settings.
//
// All values are loaded into memory when the store opens, so reads never touch the disk. Each
// write goes to the database at once and returns only when it is durable: a crash or a kill at
// any moment loses no write that has returned, and never leaves a damaged file.
//
// A write that fails (a full disk) keeps the value in memory for the rest of the run and is logged
// once; the next write that succeeds carries every such value to the file with it, in one
// transaction.
//
// open() never throws and never gives up: a file that is not a readable store of ours is moved
// aside and a fresh store starts; when no file can be used at all the game runs on a memory store.
// Anything at the path that is not a regular file (a folder, a device, a FIFO, a link to nothing)
// is left alone. A store that can be read but not written (a read-only disk, a folder or file
// without write permission) is played with its values in memory, nothing of the run kept.
// Every such decision is reported as one line to the log sink. A new store and its folders are
// made private to the user (0600, 0700) whatever the umask.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mb {

class SqlitePreferences final : public Preferences {
public:
    using LogSink = std::function<void(const std::string&)>;

    // The schema version this build writes into the file (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;

    // Opens the store at `file`, creating its folders and the database as needed. Returns a
    // SqlitePreferences, or a MemoryPreferences when the file cannot be used (the log says why).
    static std::unique_ptr<Preferences> open(const std::filesystem::path& file, LogSink log);

    // Reads the store at `file` without changing or moving anything: its values, or nullopt with
    // the reason in `error` (damaged, of a newer version, unreadable). A missing file reads as an
    // empty store. A store where nothing can be written beside it is read too (see the .cpp).
    static std::optional<MemoryPreferences> read(const std::filesystem::path& file, std::string& error);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    float getFloat(const std::string& key, float defaultValue) const override;
    void setFloat(const std::string& key, float value) override;
    std::optional<Entry> find(const std::string& key) const override;
    std::vector<Entry> entries() const override;
    void clear() override;
    std::string unsavedReason() const override { return unsavedReason_; }

    const std::filesystem::path& file() const { return file_; }

private:
    SqlitePreferences(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* deleteAll,
                      MemoryPreferences cache, LogSink log);
    // Writes the changes not yet on disk, then `entry` (when given), in one transaction.
    void write(const Entry* entry);
    bool upsert(const Entry& entry);
    bool exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    MemoryPreferences cache_;
    LogSink log_;
    std::map<std::string, Entry> unsaved_;  // written in memory, not yet on disk
    bool clearUnsaved_ = false;             // a clear() that has not reached the disk
    std::string unsavedReason_;
};

}  // namespace mb
