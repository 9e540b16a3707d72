#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/system/PrivateFiles.h"
#include "platform/FileText.h"

// Durability: the database runs in WAL mode with synchronous=FULL. Every write is one statement in
// its own transaction; its commit appends the changed page to the -wal file and fsyncs that file
// before sqlite3_step() returns, so a write that has returned survives a kill of the process and a
// power cut. A kill halfway through a commit leaves a WAL frame without its commit mark (or with a
// bad checksum), which the next open ignores: the file holds every write that returned, plus at
// most the one that was under way, and is never half-written.
// The rollback journal with synchronous=FULL is just as safe, but costs at least two fsyncs and a
// journal file created and deleted per write; WAL needs one fsync, and lets `morphbot prefs` read
// the file while the game runs. Should SQLite refuse to switch to WAL it keeps its rollback
// journal, still with synchronous=FULL: as safe, only slower.
//
// Schema, version 1 (PRAGMA user_version = 1):
//   prefs(key TEXT PRIMARY KEY, kind 0 int | 1 float, value)
// An int is an INTEGER within 32 bits. A float is a REAL; SQLite stores a NaN as NULL, so NULL
// in a float row reads back as NaN. A later version adds a step to kMigrations and raises
// kSchemaVersion; a file from a later version than this build knows is left alone.

namespace mb {

namespace fs = std::filesystem;

namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kBusyTimeoutMs = 2000;

// One step per schema version: steps[v] turns version v into version v + 1.
constexpr const char* kMigrations[] = {
    // 0 -> 1: the first schema, in an empty database.
    "CREATE TABLE prefs ("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  kind  INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    "  value CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    "            OR (kind = 1 AND typeof(value) IN ('real', 'null')))"
    ");",
};
static_assert(std::size(kMigrations) == SqlitePreferences::kSchemaVersion);

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// What trying to open a file as our store came to.
enum class Verdict {
    Ok,
    Damaged,   // the file is not a store of ours or is corrupt: move it aside, start afresh
    Newer,     // a later version of the game wrote it: leave it alone
    Unusable,  // it cannot be opened or written (permissions, I/O, locked): leave it alone
};

struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr deleteAll;
    MemoryPreferences values;
};

Verdict verdictFor(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Verdict::Damaged;
        default:
            return code == SQLITE_IOERR_SHORT_READ ? Verdict::Damaged : Verdict::Unusable;
    }
}

Attempt failed(Verdict verdict, std::string reason) {
    Attempt attempt;
    attempt.verdict = verdict;
    attempt.reason = std::move(reason);
    return attempt;
}

Attempt failedWith(sqlite3* db, int code) { return failed(verdictFor(code), sqlite3_errmsg(db)); }

StmtPtr prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StmtPtr(stmt);
}

// Runs a statement that needs no parameters and returns at most one interesting row: its first
// column as text (empty when there is none).
int queryText(sqlite3* db, const char* sql, std::string& result) {
    int code = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, code);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(stmt.get());
    result.clear();
    if (code == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt.get(), 0);
        if (text != nullptr) result = reinterpret_cast<const char*>(text);
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Reads every row into `values`. A row this store would never write gives SQLITE_CORRUPT with
// `reason` saying what is wrong with it.
int loadRows(sqlite3* db, MemoryPreferences& values, std::string& reason) {
    int code = SQLITE_OK;
    StmtPtr stmt = prepare(db, "SELECT key, kind, value FROM prefs", code);
    if (code != SQLITE_OK) {
        reason = std::string("the prefs table is missing or has other columns (") + sqlite3_errmsg(db) + ")";
        return SQLITE_CORRUPT;
    }
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = stmt.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            reason = "a row has a key that is not text";
            return SQLITE_CORRUPT;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const bool kindIsInteger = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        const int valueType = sqlite3_column_type(row, 2);
        if (kindIsInteger && kind == kKindInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                reason = "the int stored at \"" + key + "\" does not fit in 32 bits";
                return SQLITE_CORRUPT;
            }
            values.setInt(key, static_cast<std::int32_t>(v));
        } else if (kindIsInteger && kind == kKindFloat && valueType == SQLITE_FLOAT) {
            values.setFloat(key, static_cast<float>(sqlite3_column_double(row, 2)));
        } else if (kindIsInteger && kind == kKindFloat && valueType == SQLITE_NULL) {
            values.setFloat(key, std::numeric_limits<float>::quiet_NaN());
        } else {
            reason = "the row \"" + key + "\" has an unknown kind or a value of the wrong type";
            return SQLITE_CORRUPT;
        }
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// A new store is the player's own whatever the umask: SQLite gives its -wal and -shm files the
// mode of the store. Made with O_EXCL, so nothing there (a link put in place meanwhile) is opened.
void createPrivateFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;  // made meanwhile, or not possible: SQLite's own open says which
    ::fchmod(fd, 0600);
    ::close(fd);
}

// Makes the creation of a new file durable: its name lives in the folder's own data.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Attempt tryOpen(const fs::path& file, bool& created) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (code != SQLITE_OK) {
        return failed(Verdict::Unusable, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file proves to be ours, closing must not fold its WAL into it: a damaged file and
    // its WAL move aside as they were found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(raw, "main") == 1) return failed(Verdict::Unusable, "the file is read-only");

    // The first look happens in one read transaction, so that a second process creating the
    // store meanwhile is seen either not at all or completely.
    std::string text;
    if ((code = sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK) return failedWith(raw, code);
    struct ReadTransaction {
        sqlite3* db;
        bool open = true;
        void end() {
            if (open) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            open = false;
        }
        ~ReadTransaction() { end(); }
    } reading{raw};
    if ((code = queryText(raw, "PRAGMA integrity_check(1)", text)) != SQLITE_OK) return failedWith(raw, code);
    if (text != "ok") return failed(Verdict::Damaged, "integrity check: " + text);

    if ((code = queryText(raw, "PRAGMA user_version", text)) != SQLITE_OK) return failedWith(raw, code);
    const int version = std::atoi(text.c_str());
    if (version > SqlitePreferences::kSchemaVersion) {
        return failed(Verdict::Newer, "schema version " + text + ", this build knows " +
                                          std::to_string(SqlitePreferences::kSchemaVersion));
    }
    if (version < 0) return failed(Verdict::Damaged, "schema version " + text);
    if (version == 0) {
        if ((code = queryText(raw, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK) {
            return failedWith(raw, code);
        }
        if (text != "0") return failed(Verdict::Damaged, "a database of another program (no schema version)");
        created = true;
    }

    // A file of the current version is checked row by row before anything is written to it, so a
    // damaged one moves aside exactly as it was found.
    Attempt attempt;
    std::string reason;
    const auto load = [&]() {
        code = loadRows(raw, attempt.values, reason);
        return code == SQLITE_OK;
    };
    const auto loadFailure = [&]() {
        return reason.empty() ? failedWith(raw, code) : failed(Verdict::Damaged, reason);
    };
    if (version == SqlitePreferences::kSchemaVersion && !load()) return loadFailure();
    reading.end();

    // Two processes switching a new file to WAL at once: one of them is told "busy" at once (the
    // busy handler is not called, as both hold a read lock); it tries again.
    for (int waited = 0; (code = queryText(raw, "PRAGMA journal_mode = WAL", text)) == SQLITE_BUSY && waited < kBusyTimeoutMs;
         waited += 10)
        ::usleep(10 * 1000);
    if (code != SQLITE_OK) return failedWith(raw, code);
    if ((code = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failedWith(raw, code);
    }

    if (version < SqlitePreferences::kSchemaVersion) {
        // Creation and migration run inside one write transaction, and look at the version again
        // once they hold it: a second process that opened the new file at the same moment waits
        // here (busy timeout) and then finds the work done.
        const auto rollback = [&](int failedCode) {
            Attempt failure = failedWith(raw, failedCode);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        };
        if ((code = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return failedWith(raw, code);
        if ((code = queryText(raw, "PRAGMA user_version", text)) != SQLITE_OK) return rollback(code);
        const int current = std::atoi(text.c_str());
        if (current > SqlitePreferences::kSchemaVersion || current < 0) {
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed(current < 0 ? Verdict::Damaged : Verdict::Newer, "schema version " + text);
        }
        if (current == 0) {
            if ((code = queryText(raw, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK) return rollback(code);
            if (text != "0") {
                sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
                return failed(Verdict::Damaged, "a database of another program (no schema version)");
            }
        }
        created = created && current == 0;
        std::string script;
        for (int v = current; v < SqlitePreferences::kSchemaVersion; ++v) script += kMigrations[v];
        if (current < SqlitePreferences::kSchemaVersion)
            script += "PRAGMA user_version = " + std::to_string(SqlitePreferences::kSchemaVersion) + ";";
        script += "COMMIT;";
        if ((code = sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return rollback(code);
        if (created) syncFolder(file);
        if (!load()) return loadFailure();
    }

    attempt.upsert = prepare(raw, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", code);
    if (code != SQLITE_OK) return failedWith(raw, code);
    attempt.deleteAll = prepare(raw, "DELETE FROM prefs", code);
    if (code != SQLITE_OK) return failedWith(raw, code);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.verdict = Verdict::Ok;
    attempt.db = std::move(db);
    return attempt;
}

// The values of the store that `db` has open, read without writing anything.
std::optional<MemoryPreferences> readValues(sqlite3* raw, std::string& error) {
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    const auto problem = [&](int failedCode, const std::string& reason) -> std::optional<MemoryPreferences> {
        bool damaged = verdictFor(failedCode) == Verdict::Damaged;
        error = (damaged ? "it is damaged (" : "cannot read it (") + (reason.empty() ? sqlite3_errmsg(raw) : reason) + ")";
        return std::nullopt;
    };
    std::string text;
    int code = SQLITE_OK;
    if ((code = queryText(raw, "PRAGMA integrity_check(1)", text)) != SQLITE_OK) return problem(code, "");
    if (text != "ok") return problem(SQLITE_CORRUPT, "integrity check: " + text);
    if ((code = queryText(raw, "PRAGMA user_version", text)) != SQLITE_OK) return problem(code, "");
    const int version = std::atoi(text.c_str());
    if (version > SqlitePreferences::kSchemaVersion) {
        error = "it was written by a newer version of the game (schema version " + text + ")";
        return std::nullopt;
    }
    MemoryPreferences values;
    if (version == 0) {
        if ((code = queryText(raw, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK) return problem(code, "");
        if (text != "0") return problem(SQLITE_CORRUPT, "a database of another program (no schema version)");
        return values;  // an empty file: a store not written yet
    }
    if (version < 0) return problem(SQLITE_CORRUPT, "schema version " + text);
    std::string reason;
    if ((code = loadRows(raw, values, reason)) != SQLITE_OK) return problem(code, reason);
    return values;
}

std::optional<MemoryPreferences> readAt(const std::string& name, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (code != SQLITE_OK) {
        error = std::string("cannot open it (") + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) + ")";
        return std::nullopt;
    }
    return readValues(raw, error);
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The file as a URI that SQLite takes: "file:" and the path with its special characters escaped.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool hasContent(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

// A store where nothing can be written beside it (a read-only disk, a folder of mode 0555) can't
// be read the usual way: SQLite reads a WAL store through a -shm index it must be able to make.
// Without a journal that holds writes the file is read as it stands (immutable); with one, the
// file and its journals are copied to a private folder and read there, so no write is lost.
std::optional<MemoryPreferences> readUnwritable(const fs::path& file, std::string& error) {
    const fs::path wal = withSuffix(file, "-wal"), journal = withSuffix(file, "-journal");
    if (!hasContent(wal) && !hasContent(journal))
        return readAt(fileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);

    constexpr std::uintmax_t kMaxCopyBytes = 64u << 20;
    std::error_code ec;
    std::uintmax_t total = 0;
    for (const fs::path& f : {file, wal, journal}) total += hasContent(f) ? fs::file_size(f, ec) : 0;
    if (total > kMaxCopyBytes) {
        error = "cannot read it where it is, and it is too large to read from a copy";
        return std::nullopt;
    }
    std::string folder = (fs::temp_directory_path(ec) / "morphbot-prefs-XXXXXX").string();
    if (ec || ::mkdtemp(folder.data()) == nullptr) {
        error = "cannot read it where it is, nor make a folder to read a copy in";
        return std::nullopt;
    }
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove{folder};
    const fs::path copy = fs::path(folder) / "prefs.sqlite3";
    fs::copy_file(file, copy, ec);
    if (!ec && hasContent(wal)) fs::copy_file(wal, withSuffix(copy, "-wal"), ec);
    if (!ec && hasContent(journal)) fs::copy_file(journal, withSuffix(copy, "-journal"), ec);
    if (ec) {
        error = "cannot read it where it is, nor copy it (" + ec.message() + ")";
        return std::nullopt;
    }
    // Read-write, so that SQLite may play the journals into the copy.
    return readAt(copy.string(), SQLITE_OPEN_READWRITE, error);
}

// The values of a store opened read-only; the file is neither written nor moved.
std::optional<MemoryPreferences> readOnly(const fs::path& file, std::string& error) {
    std::optional<MemoryPreferences> values = readAt(file.string(), SQLITE_OPEN_READONLY, error);
    if (values) return values;
    std::string otherError;
    values = readUnwritable(file, otherError);
    return values;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

// Renames the damaged file, and the journal files SQLite keeps beside it, to
// "<file>.corrupt-<timestamp>"; the moved pair still opens with the sqlite3 tool. The shared-memory
// index is rebuilt from the WAL and is simply removed.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = ".corrupt-" + timestamp();
    fs::path aside = withSuffix(file, base);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        if (n > 1000) {
            error = "too many damaged copies named " + withSuffix(file, base).string();
            return std::nullopt;
        }
        aside = withSuffix(file, base + "-" + std::to_string(n));
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-journal"}) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(aside, companion), ec);
        // A journal left beside the fresh file would be played into it: it must go.
        if (ec && !fs::remove(from, ec)) {
            error = "cannot move " + from.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    fs::remove(withSuffix(file, "-shm"), ec);
    return aside;
}

}  // namespace

std::unique_ptr<Preferences> SqlitePreferences::open(const fs::path& file, LogSink log) {
    const auto say = [&log](const std::string& line) {
        if (log) log(line);
    };
    const auto inMemory = [&](const std::string& why) -> std::unique_ptr<Preferences> {
        say("preferences: " + why + "; progress and settings are kept in memory only for this run");
        return std::make_unique<MemoryPreferences>();
    };
    const auto accept = [&](Attempt& attempt) -> std::unique_ptr<Preferences> {
        return std::unique_ptr<Preferences>(new SqlitePreferences(
            file, attempt.db.release(), attempt.upsert.release(), attempt.deleteAll.release(),
            std::move(attempt.values), log));
    };

    try {
        const std::string name = file.string();
        if (file.empty()) return inMemory("no file was given for the store");
        // Only a regular file (or a place for a new one) is opened: a device, a FIFO or a folder
        // named by mistake is never written, nor are -wal and -shm files made beside it.
        std::error_code ec;
        const fs::file_status status = fs::status(file, ec);
        if (status.type() == fs::file_type::not_found && fs::is_symlink(fs::symlink_status(file, ec)))
            return inMemory(name + " is a link to nothing, not a preferences file");
        if (status.type() != fs::file_type::not_found && !fs::is_regular_file(status))
            return inMemory(name + " is " + notAFileKind(status) + ", not a preferences file");
        std::string why;
        if (file.has_parent_path() && !makePrivateFolders(file.parent_path(), why))
            return inMemory("cannot create the folder " + file.parent_path().string() + " (" + why + ")");
        if (status.type() == fs::file_type::not_found) createPrivateFile(file);

        bool created = false;
        Attempt attempt = tryOpen(file, created);
        switch (attempt.verdict) {
            case Verdict::Ok:
                if (created) say("preferences: created a new store at " + name);
                return accept(attempt);
            case Verdict::Newer:
                return inMemory(name + " was written by a newer version of the game (" + attempt.reason +
                                "); the file is left untouched");
            case Verdict::Unusable: {
                // A store that can be read but not written (a read-only disk or folder, a file of
                // mode 0444) still holds the player's progress: play with it.
                std::string readError;
                if (std::optional<MemoryPreferences> values = readOnly(file, readError)) {
                    say("preferences: " + name + " can't be written (" + attempt.reason + "); the game plays with its " +
                        std::to_string(values->entries().size()) +
                        " stored values, but changes to progress and settings are not kept after this run");
                    return std::make_unique<MemoryPreferences>(std::move(*values));
                }
                return inMemory("cannot open " + name + " (" + attempt.reason + ")");
            }
            case Verdict::Damaged:
                break;
        }

        attempt.db.reset();  // the file must be closed before it moves
        std::string error;
        const std::optional<fs::path> aside = moveAside(file, error);
        if (!aside) {
            return inMemory(name + " is damaged (" + attempt.reason + ") and cannot be moved aside (" + error + ")");
        }
        say("preferences: " + name + " is damaged (" + attempt.reason + "); moved it aside to " + aside->string() +
            " and started a fresh store");
        createPrivateFile(file);
        Attempt fresh = tryOpen(file, created);
        if (fresh.verdict != Verdict::Ok) return inMemory("cannot create a fresh store at " + name + " (" + fresh.reason + ")");
        return accept(fresh);
    } catch (const std::exception& e) {
        return inMemory(std::string("cannot open the store (") + e.what() + ")");
    }
}

std::optional<MemoryPreferences> SqlitePreferences::read(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return MemoryPreferences();
    if (status.type() != fs::file_type::regular) {
        error = "it is " + notAFileKind(status) + ", not a file";
        return std::nullopt;
    }
    return readOnly(file, error);
}

SqlitePreferences::SqlitePreferences(fs::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* deleteAll,
                                     MemoryPreferences cache, LogSink log)
    : file_(std::move(file)),
      db_(db),
      upsert_(upsert),
      deleteAll_(deleteAll),
      cache_(std::move(cache)),
      log_(std::move(log)) {}

SqlitePreferences::~SqlitePreferences() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
}

std::int32_t SqlitePreferences::getInt(const std::string& key) const { return cache_.getInt(key); }

float SqlitePreferences::getFloat(const std::string& key, float defaultValue) const {
    return cache_.getFloat(key, defaultValue);
}

std::optional<Preferences::Entry> SqlitePreferences::find(const std::string& key) const { return cache_.find(key); }

std::vector<Preferences::Entry> SqlitePreferences::entries() const { return cache_.entries(); }

void SqlitePreferences::setInt(const std::string& key, std::int32_t value) {
    cache_.setInt(key, value);
    Entry entry{key, Kind::Int, value, 0.0f};
    write(&entry);
}

void SqlitePreferences::setFloat(const std::string& key, float value) {
    cache_.setFloat(key, value);
    Entry entry{key, Kind::Float, 0, value};
    write(&entry);
}

void SqlitePreferences::clear() {
    cache_.clear();
    unsaved_.clear();
    clearUnsaved_ = true;
    write(nullptr);
}

bool SqlitePreferences::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqlitePreferences::upsert(const Entry& entry) {
    sqlite3_bind_text(upsert_, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    if (entry.kind == Kind::Int) {
        sqlite3_bind_int(upsert_, 2, kKindInt);
        sqlite3_bind_int(upsert_, 3, entry.intValue);
    } else {
        sqlite3_bind_int(upsert_, 2, kKindFloat);
        if (std::isnan(entry.floatValue)) {
            sqlite3_bind_null(upsert_, 3);
        } else {
            sqlite3_bind_double(upsert_, 3, static_cast<double>(entry.floatValue));
        }
    }
    bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return done;
}

// The common case is one statement in its own transaction. After a failure, the changes that did
// not reach the disk go with the next write, all in one transaction, so that they land together.
// The game cannot act on a failure: the value stays in memory for this run, and the log says so
// once, and again when the file has caught up.
void SqlitePreferences::write(const Entry* entry) {
    const bool alone = unsaved_.empty() && !clearUnsaved_;
    bool ok;
    if (alone && entry) {
        ok = upsert(*entry);
    } else {
        ok = exec("BEGIN IMMEDIATE");
        if (ok && clearUnsaved_) {
            ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
            sqlite3_reset(deleteAll_);
        }
        for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = upsert(it->second);
        if (ok && entry) ok = upsert(*entry);
        if (ok) ok = exec("COMMIT");
        if (!ok) exec("ROLLBACK");
    }
    if (ok) {
        if (!unsavedReason_.empty() && log_)
            log_("preferences: every change is in " + file_.string() + " again");
        unsaved_.clear();
        clearUnsaved_ = false;
        unsavedReason_.clear();
        return;
    }
    if (entry) unsaved_[entry->key] = *entry;
    const bool first = unsavedReason_.empty();
    unsavedReason_ = sqlite3_errmsg(db_);
    if (first && log_) {
        log_("preferences: could not write to " + file_.string() + " (" + unsavedReason_ +
             "); changes are kept in memory and saved with the next write that succeeds");
    }
}

}  // namespace mb
