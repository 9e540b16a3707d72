// The play scene as the game ships it (assets/scenes/gameplay.json): it passes its checks, sets up
// every level, and its buttons reach the level manager and the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "combat/CombatTypes.h"
#include "combat/DamageManager.h"
#include "data/SceneLibrary.h"
#include "level/LevelTypes.h"
#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "level/mygamemanager.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/Minimap.h"
#include "platform/PlatformTypes.h"
#include "platform/World.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

class GameplayScene : public ::testing::Test {
protected:
    // The type registry and the two statics outlive a single test. Types must be registered before
    // a library reads scenes that name them, and the statics are cleared so that no timer flag or
    // manager carries over from an earlier test.
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerLevelTypes(TypeRegistry::global());
        registerCombatTypes(TypeRegistry::global());
        TimeController::starttimer = false;
        levelmanager::instance.reset();
    }

    // The world keeps a plain pointer to the library, so the library has to stay alive for as long
    // as scenes are loaded from it.
    void open(const fs::path& assetDir) {
        library = std::make_unique<SceneLibrary>(assetDir, assets);
        world.setBuildList(library->buildList());
        world.setSceneSource(library.get());
    }

    // The first object of that name, active or not.
    GameObject* named(const std::string& name) {
        // The walk visits the whole scene without an early end, so the test on found is what keeps
        // the first match from being overwritten by a later one.
        GameObject* found = nullptr;
        world.forEachObject([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    // The button of that name under `parent`.
    Button& button(const std::string& parent, const std::string& name) {
        // Names repeat between panels: both Car Controls and Beast Controls have a To Robot
        // button, so the parent is needed to tell them apart.
        GameObject* p = named(parent);
        EXPECT_NE(p, nullptr) << parent;
        Transform* t = p ? p->transform().find(name) : nullptr;
        EXPECT_NE(t, nullptr) << parent << "/" << name;
        return *t->gameObject().getComponent<Button>();
    }

    // Members are destroyed in reverse order, so the world goes first, then the library it points
    // to, then the assets the library was built on. Reordering them would leave dangling pointers
    // during teardown.
    Assets assets;
    std::unique_ptr<SceneLibrary> library;
    World world;
};

TEST_F(GameplayScene, PassesItsChecks) {
    open(MB_ASSET_DIR);
    // Problems met while opening the library are separate from those checkFile finds in the scene,
    // so both have to be empty.
    EXPECT_TRUE(library->problems().empty());
    for (const Diagnostic& d : library->checkFile(fs::path(MB_ASSET_DIR) / "scenes" / "gameplay.json"))
        ADD_FAILURE() << d.toString();
}

// One world plays the levels one after another, so each pass also covers replacing a scene that
// was already running.
TEST_F(GameplayScene, SetsUpEveryLevel) {
    open(MB_ASSET_DIR);
    for (int level = 1; level <= library->levelCount(); ++level) {
        SCOPED_TRACE(level);
        // The choices are stored before the load because the level manager reads them during its
        // set-up.
        keys::selectedlevel.write(world.prefs(), level);
        // Cycles through the three variants along with the levels: level 1 uses 1, level 2 uses 2,
        // level 3 uses 0.
        keys::Gun.write(world.prefs(), level % 3);
        ASSERT_TRUE(world.loadSceneNow("gameplay"));
        // Fetched anew in each pass, since loading the scene again destroys the previous manager
        // and a kept reference would dangle.
        levelmanager& lm = *levelmanager::instance;
        // Levels count from 1 and the lists from 0, so level 1 reads entry 0.
        EXPECT_EQ(lm.remaintargets, lm.targets[static_cast<std::size_t>(level - 1)]);
        EXPECT_GT(lm.remaintargets, 0);
        for (std::size_t k = 0; k < lm.levels.size(); ++k)
            EXPECT_EQ(lm.levels[k]->activeSelf(), k == static_cast<std::size_t>(level - 1)) << k;
        EXPECT_EQ(lm.players[0]->transform().position(), lm.playerpos[static_cast<std::size_t>(level - 1)]->transform().position());
        EXPECT_TRUE(lm.players[0]->activeInHierarchy());
        EXPECT_TRUE(lm.cameras[0]->activeInHierarchy());
        EXPECT_FALSE(lm.players[1]->activeSelf());
        EXPECT_FALSE(lm.players[2]->activeSelf());
        EXPECT_EQ(lm.minimap->getComponent<Minimap>()->target(), &lm.players[0]->transform());
        EXPECT_EQ(DamageManager::playerHP, 3000);
        // One frame runs the updates too, so an error they log is caught as well as one from the
        // set-up.
        world.frame(1.0f / 60);
        EXPECT_EQ(world.log().errorCount(), 0u);
    }
}

TEST_F(GameplayScene, TheButtonsReachTheLevelManagerAndTheResults) {
    open(MB_ASSET_DIR);
    keys::selectedlevel.write(world.prefs(), 3);
    ASSERT_TRUE(world.loadSceneNow("gameplay"));
    levelmanager& lm = *levelmanager::instance;

    EXPECT_TRUE(button("Mission Panel", "Start").click());
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_FALSE(named("Mission Panel")->activeSelf());

    EXPECT_TRUE(button("Robot Controls", "To Car").click());
    // 200 frames of 1/60 s are about 3.3 s, enough for the three-second transition; until it
    // completes, the next form's buttons are not in play.
    for (int i = 0; i < 200; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(lm.players[2]->activeInHierarchy());
    EXPECT_TRUE(button("Car Controls", "To Robot").click());
    for (int i = 0; i < 200; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(lm.players[0]->activeInHierarchy());
    EXPECT_TRUE(button("Robot Controls", "To Beast").click());
    for (int i = 0; i < 200; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(button("Beast Controls", "To Robot").click());
    for (int i = 0; i < 200; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(lm.players[0]->activeInHierarchy());

    EXPECT_TRUE(button("Play Controls", "Pause").click());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_TRUE(button("Pause Panel", "Resume").click());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(button("Play Controls", "Mission").click());
    EXPECT_TRUE(named("Mission Panel")->activeSelf());
    // Opening the briefing stopped the clock again. Without this second Start the scaled time
    // would stand still, and the success below would not come due.
    EXPECT_TRUE(button("Mission Panel", "Start").click());

    // Level 3 is won after two reports; the success follows seven seconds later.
    lm.countfunt();
    lm.countfunt();
    // 480 frames make 8 s: past the success at 7 s, but short of the freeze that comes 4 s after
    // it.
    for (int i = 0; i < 60 * 8; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(named("Success Panel")->activeSelf());
    EXPECT_FALSE(named("Play Controls")->activeSelf());
    EXPECT_TRUE(button("Success Panel", "Next").click());
    // The button that opens the briefing makes no click either, so the five are Start, Pause,
    // Resume, Start and Next.
    EXPECT_EQ(world.audio().countPlayed("click"), 5);  // the panel buttons click, the form changes do not
    EXPECT_EQ(world.log().errorCount(), 0u);
}

// A copy of the asset folder whose play scene the test may change.
class AssetCopy {
public:
    // The folder carries the test's name, so different tests do not share a copy. Leftovers are
    // removed first because a recursive copy without an overwrite option fails on files that
    // already exist.
    AssetCopy()
        : dir_(fs::temp_directory_path() /
               ("mb-level-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir_);
        fs::copy(MB_ASSET_DIR, dir_, fs::copy_options::recursive);
        std::ifstream in(scene());
        doc_ = nlohmann::json::parse(in);
    }
    ~AssetCopy() {
        // With an error code the removal reports failure there instead of throwing a filesystem
        // error out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The fields of the first component of the type.
    nlohmann::json& fields(const std::string& type) {
        // Searches depth first: an object's own components, then its children. The result refers
        // into doc_, so edits made through it reach the file at the next save. The type must occur
        // in the scene, since the pointer is dereferenced at the end.
        nlohmann::json* found = nullptr;
        // A std::function because the visitor calls itself for the children.
        std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& o) {
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (!found && c["type"] == type) found = &c["fields"];
            if (o.contains("children"))
                for (auto& child : o["children"]) visit(child);
        };
        for (auto& o : doc_["objects"]) visit(o);
        return *found;
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything reads it back.
    void save() { std::ofstream(scene()) << doc_.dump(1); }
    fs::path dir() const { return dir_; }
    fs::path scene() const { return dir_ / "scenes" / "gameplay.json"; }

private:
    fs::path dir_;
    nlohmann::json doc_;
};

TEST_F(GameplayScene, TheChecksFindWhatTheLevelComponentsWouldTripOver) {
    AssetCopy copy;
    // Each edit breaks one rule: here the last of four transitions goes, and below it the last of
    // twelve target counts, while dinomat gets a fourth entry where three are expected.
    copy.fields("levelmanager")["Trans"].erase(3);
    copy.fields("levelmanager")["targets"].erase(11);
    copy.fields("levelmanager")["dinomat"].push_back("metal");
    copy.fields("levelmanager")["env"] = nlohmann::json::array();
    // The reference itself resolves, but the object has no Minimap component, which is a different
    // failure from a missing object.
    copy.fields("levelmanager")["minimap"] = "@ground";
    copy.fields("TimeController")["timeToCompleteLevels"].erase(0);
    copy.fields("missions")["bottomstatements"] = nlohmann::json::array({"Only one"});
    copy.save();
    open(copy.dir());

    // All diagnostics are joined into one text, so the test depends neither on their order nor on
    // further ones appearing.
    std::string all;
    for (const Diagnostic& d : library->checkFile(copy.scene())) all += d.toString() + "\n";
    for (const char* expected : {"levelmanager.Trans: expected 4 entries, found 3",
                                 "levelmanager.targets: expected an entry for each of the 12 levels, found 11",
                                 "levelmanager.dinomat: expected 3 entries, found 4",
                                 "levelmanager.env: expected at least 1 entry",
                                 "levelmanager.minimap: @ground has no Minimap",
                                 "TimeController.timeToCompleteLevels: expected an entry for each of the 12 levels, found 11",
                                 "missions.bottomstatements: expected an entry for each of the 12 levels, found 1"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;

    EXPECT_FALSE(world.loadSceneNow("gameplay"));  // a broken rule stops the load
    EXPECT_FALSE(levelmanager::instance.present());
}

}  // namespace
}  // namespace mb::test
