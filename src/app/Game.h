#pragma once
// The game's start-up, shared by the windowed and the headless runs: the world with its
// services and the Bullet physics, the registered types, the preference store and the scene
// library, and the first scene. A run makes one Game and then calls world().frame() in its own loop.

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "scenario/ScenarioFile.h"
#include "platform/World.h"

namespace mb {

class SceneLibrary;

struct GameOptions {
    std::filesystem::path assetDir;          // holds scenes/, prefabs/, assets.json, build.json
    std::optional<std::string> scene;        // the first scene; else build index 0
    std::optional<std::uint64_t> seed;       // else the world's fixed default
    std::optional<std::string> prefsPath;    // --prefs; else $MORPHBOT_PREFS, else the user's data folder
    bool memoryPrefs = false;                // keep preferences in memory only
    bool userSettings = true;                // read the player's own settings file over the shipped one
    bool userControls = false;               // the player's own controls (its config folder) over the map
};

class Game {
public:
    // Makes the world, registers the types and opens the preference store. Log lines (the store's
    // too) go to `logSink`.
    Game(GameOptions options, Log::Sink logSink);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Reads the asset folder: the named assets, the build list and the settings (the shipped ones,
    // then the player's own). False, with every problem in `error`, when the folder or its
    // documents are unusable.
    bool openAssets(std::string& error);
    // Loads the first scene (the option's, else build index 0). False with the reason.
    bool loadFirstScene(std::string& error);

    World& world() { return *world_; }
    Preferences& prefs() { return *prefs_; }
    SceneLibrary* scenes() { return scenes_.get(); }
    const GameOptions& options() const { return options_; }
    // Objects of the loaded scene by scene data id.
    ObjectIds objectIds();

    // Called at every scene load, once the scene before is gone and before the new one is built:
    // where a recording can start a replay.
    void setSceneStartHook(std::function<void(const std::string& scene)> hook) { startHook_ = std::move(hook); }

private:
    class SceneStarts;

    void loadInput();  // the input map of the asset folder, when it has one
    void readSettings();

    GameOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::unique_ptr<SceneStarts> starts_;  // the library, with what every scene starts with
    std::function<void(const std::string& scene)> startHook_;
};

}  // namespace mb
