#include "data/CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "data/LevelContentCheck.h"
#include "data/SceneLibrary.h"
#include "data/TrafficRouteCheck.h"
#include "platform/Assets.h"
#include "platform/FileText.h"
#include "platform/Printable.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

// The scene the game plays its levels in (the one the level selection loads).
constexpr const char* kPlayScene = "gameplay";

// The nearest folder above the file with an assets.json, written the way the file was given so
// that problems in prefabs name them as the user would; else the folder above the file's own.
fs::path assetDirOf(const fs::path& file) {
    std::error_code ec;
    for (const fs::path& start : {file.lexically_normal(), fs::absolute(file, ec).lexically_normal()}) {
        fs::path dir = start.parent_path();
        while (true) {
            if (fs::exists(dir / "assets.json", ec)) return dir;
            if (dir.empty() || dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return file.lexically_normal().parent_path().parent_path();
}

// The scene of `file` (a document in a scenes/ folder), built in a world of its own and checked
// by checkLevelContent and checkTrafficRoutes (the game's play scene must have traffic).
std::vector<Diagnostic> checkBuiltLevels(SceneLibrary& library, const fs::path& file) {
    if (file.parent_path().filename() != "scenes") return {};
    World world;
    std::vector<Diagnostic> built;
    if (!library.buildFile(world, file, built)) return built;
    std::vector<Diagnostic> out = checkLevelContent(world, file.string());
    const std::vector<std::string>& shipped = library.buildList();
    bool playScene = file.stem() == kPlayScene &&
                     std::find(shipped.begin(), shipped.end(), kPlayScene) != shipped.end();
    for (Diagnostic& d : checkTrafficRoutes(world, file.string(), playScene)) out.push_back(std::move(d));
    return out;
}

struct Folder {
    Assets assets;
    std::unique_ptr<SceneLibrary> library;
};

}  // namespace

int runCheckCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: morphbot check FILE...   (scene or prefab documents)\n";
    if (files.empty()) {
        err << usage;
        return 2;
    }
    for (const std::string& f : files)
        if (!f.empty() && f[0] == '-') {
            err << "morphbot check: unknown option " << f << "\n" << usage;
            return 2;
        }
    registerPlatformTypes(TypeRegistry::global());

    std::map<fs::path, Folder> folders;
    std::set<std::string> printed;  // a prefab shared by several files is reported once
    std::size_t problems = 0;  // warnings are printed too, but the documents load
    auto report = [&](const Diagnostic& d) {
        if (!printed.insert(d.toString()).second) return;
        out << d.toString() << "\n";
        problems += d.warning ? 0 : 1;
    };
    bool missing = false;
    for (const std::string& f : files) {
        std::error_code ec;
        fs::file_status status = fs::status(f, ec);
        if (status.type() != fs::file_type::regular) {
            std::string kind = notAFileKind(status);
            bool absent = status.type() == fs::file_type::not_found || status.type() == fs::file_type::none;
            err << printable(f) << (absent ? ": no such file" : ": is " + kind + ", not a file") << "\n";
            missing = true;
            continue;
        }
        fs::path dir = assetDirOf(f);
        auto [it, added] = folders.try_emplace(dir);
        Folder& folder = it->second;
        if (added) {
            folder.library = std::make_unique<SceneLibrary>(dir, folder.assets);
            for (const Diagnostic& d : folder.library->problems()) report(d);
        }
        std::size_t before = problems;
        for (const Diagnostic& d : folder.library->checkFile(f)) report(d);
        // A sound play scene is built once more to check its levels' content.
        if (problems == before)
            for (const Diagnostic& d : checkBuiltLevels(*folder.library, f)) report(d);
    }
    if (problems > 0) err << "morphbot check: " << problems << (problems == 1 ? " problem\n" : " problems\n");
    if (missing) return 2;
    return problems > 0 ? 1 : 0;
}

}  // namespace mb
