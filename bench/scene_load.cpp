// Loading a scene document of 10,000 objects: parsing and checking it (prepare), building a
// prepared scene into a world, and both together as a scene load does the first time.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace {

namespace fs = std::filesystem;

// A block is one parent, eight boxes and one door, which makes the ten objects. The "objects"
// counters are computed as kBlocks * 10, not read from a world, so they must change with the
// block's layout.
constexpr int kBlocks = 1000;  // of 10 objects each

// A city of blocks: a parent with an animator, eight boxes with renderers and colliders, and a
// button bound to the parent's animator.
std::string cityScene() {
    const char* materials[] = {"concrete", "brick", "glass", "roof"};
    std::string s = "{\"objects\": [\n";
    for (int b = 0; b < kBlocks; ++b) {
        // The id must be unique to its block, because the door's button below names its target as
        // "@" plus this id.
        std::string id = "block" + std::to_string(b);
        // Blocks stand in rows of 40, 12 units apart: block 85 is in column 5 of row 2, so its
        // position is [60, 0, 24]. The comma goes before every block except the first, which
        // leaves no trailing comma in the JSON.
        s += std::string(b ? ",\n" : "") + "{\"id\": \"" + id + "\", \"name\": \"Block " + std::to_string(b) +
             "\", \"static\": true, \"position\": [" + std::to_string((b % 40) * 12) + ", 0, " +
             std::to_string((b / 40) * 12) + "], \"components\": [{\"type\": \"Animator\", \"fields\": {\"defaultState\": \"idle\"}}],\n"
             " \"children\": [";
        // Boxes fill a 3 by 3 grid with the last place empty: k = 5 gives x = 6 and z = 3. The
        // material index shifts with the block, so box 2 of block 1 takes (1 + 2) % 4 = 3, "roof".
        for (int k = 0; k < 8; ++k) {
            s += std::string(k ? ", " : "") + "{\"name\": \"Box " + std::to_string(k) + "\", \"position\": [" +
                 std::to_string(k % 3 * 3) + ", 1.5, " + std::to_string(k / 3 * 3) + "], \"rotation\": [0, " +
                 std::to_string(k * 15) + ", 0], \"components\": [{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": \"box\", "
                 "\"size\": [2.5, 3, 2.5], \"material\": \"" + materials[(b + k) % 4] + "\"}}, "
                 "{\"type\": \"BoxCollider\", \"fields\": {\"size\": [2.5, 3, 2.5]}}]}";
        }
        s += ", {\"name\": \"Door\", \"components\": [{\"type\": \"Button\", \"fields\": {\"onClick\": "
             "[{\"target\": \"@" + id + "\", \"call\": \"Animator.Play\", \"arg\": \"open\"}]}}]}]}";
    }
    return s + "\n]}\n";
}

// Owns a temporary asset folder for as long as it lives: the constructor writes the three JSON
// files and registers the component types, and the destructor deletes the folder.
class CityFolder {
public:
    CityFolder() {
        std::random_device rd;
        // The random suffix keeps runs at the same time from writing into one folder.
        dir_ = fs::temp_directory_path() / ("mb_bench_scene_" + std::to_string(rd()));
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "assets.json") << R"({"materials": [{"name": "concrete"}, {"name": "brick"},
            {"name": "glass"}, {"name": "roof"}]})";
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["city"], "levelCount": 1})";
        std::string text = cityScene();
        bytes_ = text.size();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a library can read it.
        std::ofstream(dir_ / "scenes" / "city.json") << text;
        mb::registerPlatformTypes(mb::TypeRegistry::global());
    }
    ~CityFolder() {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    std::size_t bytes() const { return bytes_; }

private:
    fs::path dir_;
    std::size_t bytes_ = 0;
};

// The folder is made on the first call, shared by the benchmarks, and deleted when the program
// exits. Calling city() for the path also ensures that the types are registered before a library
// is constructed.
CityFolder& city() {
    static CityFolder folder;
    return folder;
}

void prepareOrFail(mb::SceneLibrary& library, benchmark::State& state) {
    std::string error;
    if (!library.prepare("city", error)) state.SkipWithError(error.c_str());
}

// Parse and check from the file, as the first load of a scene does.
void BM_PrepareScene(benchmark::State& state) {
    for (auto _ : state) {
        // New assets and a new library in each pass keep an earlier pass's prepared scene from
        // being reused. Their destruction at the end of the body is timed too.
        mb::Assets assets;
        mb::SceneLibrary library(city().dir(), assets);
        prepareOrFail(library, state);
    }
    // Throughput counts the text of city.json only, not the two small files beside it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * city().bytes()));
    state.counters["objects"] = kBlocks * 10;
}
BENCHMARK(BM_PrepareScene)->Unit(benchmark::kMillisecond);

// Building a prepared scene: objects, components, fields, bindings, lifecycle.
void BM_BuildPreparedScene(benchmark::State& state) {
    mb::Assets assets;
    mb::SceneLibrary library(city().dir(), assets);
    // Prepared once, outside the loop, so the passes below share the result. An error reported
    // here, before the loop starts, keeps the loop from running.
    prepareOrFail(library, state);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<mb::World>();
        world->setBuildList(library.buildList());
        world->setSceneSource(&library);
        state.ResumeTiming();
        if (!world->loadSceneNow("city")) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(world->objectCount());
        state.PauseTiming();
        // The world is destroyed while the clock is stopped, so the figure covers building without
        // teardown.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kBlocks * 10;
}
BENCHMARK(BM_BuildPreparedScene)->Unit(benchmark::kMillisecond);

// The whole first load: read, check and build.
void BM_LoadSceneCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        mb::Assets assets;
        // No prepare call is made on this library, so the parsing and checking fall inside the
        // timed loadSceneNow. A unique_ptr lets it be destroyed during the pause below.
        auto library = std::make_unique<mb::SceneLibrary>(city().dir(), assets);
        auto world = std::make_unique<mb::World>();
        world->setBuildList(library->buildList());
        world->setSceneSource(library.get());
        state.ResumeTiming();
        if (!world->loadSceneNow("city")) state.SkipWithError("load failed");
        state.PauseTiming();
        // The world holds a plain pointer to the library as its scene source, so the world goes
        // first.
        world.reset();
        library.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kBlocks * 10;
}
BENCHMARK(BM_LoadSceneCold)->Unit(benchmark::kMillisecond);

}  // namespace
