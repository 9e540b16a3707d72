// `morphbot check` on generated documents of the shapes that once made it slow or large: one very
// long id with a link to a slightly different one, many broken links, one object with many keys,
// and a long list of empty objects; 1 MB of each, and 50 MB of the last. Each benchmark reports
// the time of a check and, measured in a child process, the memory it adds at its peak (peak_MB).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>

#include "data/CheckCommand.h"

namespace {

namespace fs = std::filesystem;

std::string longId(std::size_t bytes) {
    std::string id(bytes / 2 - 100, 'a');
    std::string other = id;
    other[other.size() / 2] = 'b';
    return "{\"objects\": [{\"id\": \"" + id + "\"}, {\"components\": [{\"type\": \"Minimap\", \"fields\": {\"target\": \"@" +
           other + "\"}}]}]}";
}

std::string brokenLinks(std::size_t bytes) {
    std::string s = "{\"objects\": [";
    for (int i = 0; s.size() < bytes; ++i) {
        std::string n = std::to_string(i);
        s += std::string(i ? ",\n" : "") + "{\"id\": \"obj" + n +
             "\", \"components\": [{\"type\": \"Minimap\", \"fields\": {\"target\": \"@obx" + n + "\"}}]}";
    }
    return s + "]}";
}

std::string manyKeys(std::size_t bytes) {
    std::string s = "{\"objects\": [{";
    for (int i = 0; s.size() < bytes; ++i) s += std::string(i ? ", " : "") + "\"k" + std::to_string(i) + "\": 0";
    return s + "}]}";
}

std::string emptyObjects(std::size_t bytes) {
    std::string s = "{\"objects\": [{}";
    s.reserve(bytes + 16);
    while (s.size() < bytes) s += ", {}";
    return s + "]}";
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A scene folder holding the document, removed at the end.
class Folder {
public:
    Folder(const std::string& text) : dir_(fs::temp_directory_path() / ("mb_check_size_" + std::to_string(getpid()))) {
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "assets.json") << "{}";
        std::ofstream(dir_ / "build.json") << "{\"scenes\": [\"case\"]}";
        std::ofstream(file(), std::ios::binary) << text;
    }
    ~Folder() { fs::remove_all(dir_); }
    std::string file() const { return (dir_ / "scenes" / "case.json").string(); }

private:
    fs::path dir_;
};

int check(const std::string& file) {
    NullBuffer null;
    std::ostream out(&null), err(&null);
    return mb::runCheckCommand({file}, out, err);
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The memory one check adds at its peak, in a child process of its own: the child's peak less
// what it shares with this process when it starts.
double peakMegabytes(const std::string& file) {
    malloc_trim(0);
    double before = residentMegabytes();
    pid_t pid = fork();
    if (pid == 0) _exit(check(file));
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0 - before;
}

void runShape(benchmark::State& state, const std::function<std::string(std::size_t)>& make) {
    auto bytes = static_cast<std::size_t>(state.range(0));
    Folder folder(make(bytes));
    for (auto _ : state) benchmark::DoNotOptimize(check(folder.file()));
    state.counters["peak_MB"] = peakMegabytes(folder.file());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

constexpr std::int64_t kMB = 1 << 20;

void BM_CheckLongId(benchmark::State& s) { runShape(s, longId); }
void BM_CheckBrokenLinks(benchmark::State& s) { runShape(s, brokenLinks); }
void BM_CheckManyKeys(benchmark::State& s) { runShape(s, manyKeys); }
void BM_CheckEmptyObjects(benchmark::State& s) { runShape(s, emptyObjects); }

BENCHMARK(BM_CheckLongId)->Arg(kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBrokenLinks)->Arg(kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckManyKeys)->Arg(kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckEmptyObjects)->Arg(kMB)->Arg(50 * kMB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
