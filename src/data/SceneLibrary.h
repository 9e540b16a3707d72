#pragma once
// The scene data on disk: assets/scenes/<name>.json, prefabs in assets/prefabs/, the named
// assets (clips, materials, textures) in assets/assets.json and the build list in
// assets/build.json. Implements the world's scene source. The format is described in
// docs/scene-data.md.
//
// Documents are parsed and checked once (prepare) and kept; building a prepared scene only makes
// its objects. A document with any problem builds nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Diagnostic.h"
#include "platform/World.h"

namespace mb {

class Assets;
class CheckRules;

class SceneLibrary final : public SceneSource {
public:
    // `assetDir` holds scenes/, prefabs/, assets.json and build.json. Reads assets.json into
    // `assets` and the build list; problems go to `problems()`.
    SceneLibrary(std::filesystem::path assetDir, Assets& assets);
    ~SceneLibrary() override;

    const std::vector<std::string>& buildList() const;
    // The number of levels ("levelCount" of build.json); 0 when not given.
    int levelCount() const;
    // Problems of assets.json and build.json.
    const std::vector<Diagnostic>& problems() const;
    // The rules the components' data is checked with; CheckRules::global() unless set.
    void setRules(const CheckRules& rules);

    bool prepare(const std::string& name, std::string& error) override;
    void build(World& world, const std::string& name) override;

    // Builds a scene document file directly (tests, tools), outside the build list.
    // Returns false with the diagnostics when the document has errors; nothing is built then.
    bool buildFile(World& world, const std::filesystem::path& file, std::vector<Diagnostic>& out);
    // An object of the scene built last by its scene data id ("truck_a/cab"); null when there is
    // none or it has been destroyed since.
    GameObject* findById(const std::string& id) const;
    // Checks a scene or prefab document file without building anything: its diagnostics, none
    // when it is clean.
    std::vector<Diagnostic> checkFile(const std::filesystem::path& file);
    // Every diagnostic of the last prepare() that failed.
    const std::vector<Diagnostic>& lastDiagnostics() const;
    // Forgets the parsed documents and prepared scenes, so that the files are read again.
    void clearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mb
