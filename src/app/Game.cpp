#include "app/Game.h"

#include <system_error>

#include "app/RegisterTypes.h"
#include "data/SceneLibrary.h"
#include "engine/ads/HouseAds.h"
#include "engine/input/InputMapFile.h"
#include "engine/input/PlayerControlsFile.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/prefs/PreferencePath.h"
#include "engine/prefs/SettingsFile.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/ui/UiNavigation.h"
#include "menus/settingscript.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/InputControls.h"
#include "platform/GameSettings.h"

namespace mb {

namespace fs = std::filesystem;

// The scene library, and before every scene is built what holds in every scene: the game's start
// hook (where a recording can start a replay), then the stored music and sound volumes (the
// settings panel applies them again as it starts).
class Game::SceneStarts final : public SceneSource {
public:
    explicit SceneStarts(Game& game) : game_(game) {}
    bool prepare(const std::string& name, std::string& error) override { return game_.scenes_->prepare(name, error); }
    void build(World& world, const std::string& name) override {
        if (game_.startHook_) game_.startHook_(name);
        settingscript::applyStoredVolumes(world);
        game_.scenes_->build(world, name);
    }

private:
    Game& game_;
};

Game::Game(GameOptions options, Log::Sink logSink) : options_(std::move(options)) {
    registerAllTypes();
    world_ = std::make_unique<World>();
    world_->log().setSink(std::move(logSink));
    if (options_.seed) world_->random().setSeed(*options_.seed);
    world_->physics().setBackend(makeBulletPhysics(*world_));

    Log& log = world_->log();
    std::optional<fs::path> file;
    if (!options_.memoryPrefs) file = resolvePreferencePath(options_.prefsPath, processEnv);
    if (file) {
        prefs_ = SqlitePreferences::open(*file, [&log](const std::string& line) { log.warning(line); });
    } else {
        if (!options_.memoryPrefs)
            log.warning("preferences: no place for the file (no HOME, no MORPHBOT_PREFS); progress is kept in "
                        "memory only");
        prefs_ = std::make_unique<MemoryPreferences>();
    }
    world_->setPreferences(*prefs_);
}

Game::~Game() {
    // The scene's components may still write preferences as they go, so the world goes first.
    world_->setSceneSource(nullptr);
    world_.reset();
    starts_.reset();
    scenes_.reset();
    prefs_.reset();
}

bool Game::openAssets(std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(options_.assetDir, ec)) {
        error = "no asset folder at \"" + options_.assetDir.string() + "\" (give one with --assets PATH)";
        return false;
    }
    scenes_ = std::make_unique<SceneLibrary>(options_.assetDir, world_->service<Assets>());
    if (!scenes_->problems().empty()) {
        error = "the asset folder \"" + options_.assetDir.string() + "\" has problems:";
        for (const Diagnostic& d : scenes_->problems()) error += "\n  " + d.toString();
        scenes_.reset();
        return false;
    }
    starts_ = std::make_unique<SceneStarts>(*this);
    world_->setSceneSource(starts_.get());
    world_->setBuildList(scenes_->buildList());
    loadInput();
    // The keys on menus and panels, after the input map has read the frame's keys.
    world_->service<UiNavigation>();
    readSettings();
    // The game's own ads, in every run: what a player sees, scenarios count.
    world_->ads().setNetwork(&world_->service<HouseAds>());
    return true;
}

void Game::loadInput() {
    // Every run plays through the input map, so that scenarios drive the same keys a player does;
    // a run for play puts the player's own controls over it.
    world_->service<Input>();
    std::error_code ec;
    const fs::path file = options_.assetDir / "input.json";
    if (!fs::exists(file, ec)) return;
    InputMap map;
    std::vector<std::string> errors;
    bool loaded = loadInputMap(file.string(), map, errors);
    for (const std::string& e : errors) world_->log().warning("input: " + e);
    if (!loaded) return;
    InputControls& controls = world_->service<InputControls>();
    std::optional<fs::path> mine = options_.userControls ? playerControlsFile(processEnv) : std::nullopt;
    if (!mine) {
        controls.setup(std::move(map), {});
        return;
    }
    std::vector<std::string> problems;
    PlayerControls player = readPlayerControls(*mine, map, problems);
    for (const std::string& p : problems) world_->log().warning("input: " + p);
    controls.setup(map, player);
    controls.setStore([file = *mine, shipped = std::move(map)](const PlayerControls& c, std::string& error) {
        return writePlayerControls(file, c, shipped, error);
    });
}

void Game::readSettings() {
    GameSettings& settings = world_->service<GameSettings>();
    std::vector<fs::path> files = settingsFiles(options_.assetDir, processEnv);
    if (!options_.userSettings) files.resize(1);
    for (const fs::path& f : files) readSettingsFile(f, settings, world_->log());
    if (options_.userSettings && files.size() > 1)
        settings.setStore([file = files.back()](const std::string& key, const std::string& value, std::string& error) {
            return writeUserSetting(file, key, value, error);
        });
    world_->ads().setEnabled(adsAllowed(settings));
}

bool Game::loadFirstScene(std::string& error) {
    const std::vector<std::string>& list = world_->buildList();
    std::string name;
    if (options_.scene) {
        name = *options_.scene;
        if (world_->sceneIndex(name) < 0) {
            std::string names;
            for (const std::string& n : list) names += (names.empty() ? "" : ", ") + n;
            error = "no scene \"" + name + "\" in the build list (scenes: " + (names.empty() ? "none" : names) + ")";
            return false;
        }
    } else {
        if (list.empty()) {
            error = "the build list (build.json) names no scene";
            return false;
        }
        name = list.front();
        // Until the menu scene has its file, a run without --scene opens the playground.
        std::error_code ec;
        const fs::path scenes = options_.assetDir / "scenes";
        if (!fs::exists(scenes / (name + ".json"), ec) && world_->sceneIndex("playground") >= 0 &&
            fs::exists(scenes / "playground.json", ec)) {
            world_->log().info("no scene file for \"" + name + "\" yet: opening the playground");
            name = "playground";
        }
    }
    if (world_->loadSceneNow(name)) return true;
    error = "the scene \"" + name + "\" could not be loaded";
    if (scenes_)
        for (const Diagnostic& d : scenes_->lastDiagnostics()) error += "\n  " + d.toString();
    return false;
}

ObjectIds Game::objectIds() {
    SceneLibrary* scenes = scenes_.get();
    if (!scenes) return {};
    return [scenes](const std::string& id) { return scenes->findById(id); };
}

}  // namespace mb
