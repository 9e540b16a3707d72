// The SQLite preference store: how long a durable write takes (one WAL append and fsync per write)
// and what a cached read costs. The store lives in a fresh folder under $TMPDIR (or /tmp), so the
// write figure is that file system's fsync time.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePreferences.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morphbot-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "prefs.sqlite3"; }

private:
    std::filesystem::path path_;
};

std::unique_ptr<mb::Preferences> openOrSkip(benchmark::State& state, const BenchFolder& folder) {
    std::string problem;
    auto store = mb::SqlitePreferences::open(folder.file(), [&problem](const std::string& line) { problem = line; });
    if (dynamic_cast<mb::SqlitePreferences*>(store.get()) == nullptr) state.SkipWithError(problem.c_str());
    return store;
}

void BM_SqliteSetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = openOrSkip(state, folder);
    std::int32_t cash = 0;
    for (auto _ : state) store->setInt("Cash", cash += 1000);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetFloat(benchmark::State& state) {
    BenchFolder folder;
    auto store = openOrSkip(state, folder);
    float volume = 0.0f;
    for (auto _ : state) store->setFloat("music", volume = volume > 1.0f ? 0.0f : volume + 0.01f);
}
BENCHMARK(BM_SqliteSetFloat)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = openOrSkip(state, folder);
    for (int k = 0; k < 3; ++k) store->setInt("costgun" + std::to_string(k), 500 * k);
    for (const char* key : {"selectedlevel", "unlockedlevels", "Gun", "Cash", "firsttime", "PP"}) store->setInt(key, 1);
    const std::string key = "unlockedlevels";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_SqliteGetInt);

// Opening a store with every key of the game set: integrity check, schema check and load.
void BM_SqliteOpen(benchmark::State& state) {
    BenchFolder folder;
    {
        auto store = openOrSkip(state, folder);
        for (int k = 0; k < 3; ++k) store->setInt("costgun" + std::to_string(k), 500 * k);
        for (const char* key : {"selectedlevel", "unlockedlevels", "Gun", "Cash", "firsttime", "PP"}) store->setInt(key, 1);
        for (const char* key : {"music", "sound", "quality"}) store->setFloat(key, 1.0f);
    }
    for (auto _ : state) benchmark::DoNotOptimize(mb::SqlitePreferences::open(folder.file(), nullptr));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
