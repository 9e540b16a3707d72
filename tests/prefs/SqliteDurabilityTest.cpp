// A kill at any moment loses no write that returned. A child process writes in a loop and reports
// every write that returned on a pipe; the parent kills it with SIGKILL at a different moment each
// round, then checks the file: intact, and holding every reported write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxWritesPerRound = 100000;

std::string key(int round, int i) { return "r" + std::to_string(round) + "k" + std::to_string(i); }
std::string counterKey(int round) { return "r" + std::to_string(round) + "counter"; }
std::string mixedKey(int round) { return "r" + std::to_string(round) + "mixed"; }

// The child: three writes per step (a new key, a counter, a key that changes kind), then the step's
// number on the pipe. Never returns into the test framework.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int ackFd) {
    auto store = SqlitePreferences::open(file, nullptr);
    for (int i = 0; i < kMaxWritesPerRound; ++i) {
        store->setInt(key(round, i), i);
        store->setInt(counterKey(round), i);
        if (i % 2 == 0) {
            store->setInt(mixedKey(round), i);
        } else {
            store->setFloat(mixedKey(round), static_cast<float>(i));
        }
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

bool readAck(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // A child killed before it created the file leaves none: that is an empty store.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

struct KillMoment {
    int acks;          // wait for this many reported writes ...
    int extraMicros;   // ... then this long (plus some jitter) before the kill
};

TEST(SqliteDurability, KillAtAnyMomentLosesNoReportedWrite) {
    // The first rounds hit the child while it opens (and, in round 0, creates) the file.
    const KillMoment moments[] = {{0, 0},  {0, 300}, {0, 3000}, {1, 0},   {3, 150}, {10, 0},
                                  {20, 700}, {40, 0},  {2, 50},  {5, 1000}, {8, 400}, {15, 1500},
                                  {30, 250}, {60, 0},  {1, 2500}, {4, 80}};
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("jitter seed " + std::to_string(seed));
    std::mt19937 random(seed);

    test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    std::vector<int> lastAck;  // per round, -1 when nothing was reported

    for (int round = 0; round < static_cast<int>(std::size(moments)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, round, fds[1]);
        }
        close(fds[1]);

        int last = -1;
        for (int n = 0; n < moments[round].acks && readAck(fds[0], last); ++n) {
        }
        const int micros = moments[round].extraMicros + std::uniform_int_distribution<int>(0, 200)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
        // Writes reported after our last read but before the kill count too.
        for (int value = 0; readAck(fds[0], value);) last = value;
        close(fds[0]);
        lastAck.push_back(last);

        ASSERT_EQ(integrityCheck(file), "ok");
        std::vector<std::string> log;
        auto store = SqlitePreferences::open(file, [&log](const std::string& line) { log.push_back(line); });
        ASSERT_NE(dynamic_cast<SqlitePreferences*>(store.get()), nullptr) << testing::PrintToString(log);
        for (const auto& line : log) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;

        // Every round so far: each reported step is there, and the step after it at most.
        for (int r = 0; r <= round; ++r) {
            SCOPED_TRACE("checking round " + std::to_string(r) + ", last reported step " + std::to_string(lastAck[r]));
            for (int i = 0; i <= lastAck[r]; ++i) ASSERT_EQ(store->getInt(key(r, i)), i);
            EXPECT_FALSE(store->find(key(r, lastAck[r] + 2)));
            if (lastAck[r] < 0) continue;
            const int counter = store->getInt(counterKey(r));
            EXPECT_TRUE(counter == lastAck[r] || counter == lastAck[r] + 1) << counter;
            const auto mixed = store->find(mixedKey(r));
            ASSERT_TRUE(mixed);
            const int step = mixed->kind == Preferences::Kind::Int ? mixed->intValue : static_cast<int>(mixed->floatValue);
            EXPECT_EQ(mixed->kind == Preferences::Kind::Int, step % 2 == 0);
            EXPECT_TRUE(step == lastAck[r] || step == lastAck[r] + 1) << step;
        }
    }
}

}  // namespace
}  // namespace mb
