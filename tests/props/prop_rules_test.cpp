// What `morphbot check` says about props and paths in scene data: one table of broken documents,
// and the game's own scenes and prefabs pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PropFixture.h"
#include "app/RegisterTypes.h"
#include "data/CheckRules.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

// Joins the diagnostics one to a line, so a failed expectation prints everything the check
// reported.
std::string all(const std::vector<Diagnostic>& d) {
    std::string s;
    for (const Diagnostic& x : d) s += x.toString() + "\n";
    return s;
}

// Builds a small asset folder on disk for each test and runs the game's rules on scene text put
// into it. check() reports what the rules say about one document, and the folder goes away with
// the fixture.
class PropRules : public PropTest {
protected:
    PropRules() {
        addGameRules(rules);
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, one after another.
        folder = fs::temp_directory_path() / ("morphbot_prop_rules_" + std::to_string(::getpid()));
        fs::create_directories(folder / "scenes");
        // The only scene listed is "case", the name under which check() writes its document and
        // prepare() later loads it.
        write("build.json", R"({"scenes": ["case"], "levelCount": 1})");
        // Declares the clip that the playhorn in kHorn names in its `impact` field.
        write("assets.json", R"({"clips": [{"name": "horn"}]})");
    }
    ~PropRules() override { fs::remove_all(folder); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a library reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Takes the scene's objects as JSON joined by commas, without the surrounding brackets. Each
    // call overwrites the document of the call before.
    std::vector<Diagnostic> check(const std::string& objects) {
        write("scenes/case.json", "{\"objects\": [" + objects + "]}");
        // A new library for each call, so nothing loaded for an earlier case can answer for this
        // one.
        SceneLibrary library(folder, assets);
        library.setRules(rules);
        return library.checkFile(folder / "scenes" / "case.json");
    }

    fs::path folder;
    Assets assets;
    CheckRules rules;
};

// A traffic car as a scene would write it: the mover on a path, the zone, a tyre, the horn.
const std::string kHorn =
    R"({"id": "horn", "name": "horn", "components": [{"type": "AudioSource"},
        {"type": "playhorn", "fields": {"impact": "horn", "audio": "@horn:AudioSource"}}]})";
// Two points, the fewest a path may have. Its id is what the mover in kCar links to, so a document
// with kCar needs this object too.
const std::string kRoad = R"({"id": "road", "components": [{"type": "WaypointPath", "fields": {"points": [[0,0,0],[0,0,9]]}}]})";
// The links form a chain: the mover points to the road, the zone to the car that carries the
// mover, and the tyre to the zone rather than to the car. The broken cases below cut one link or
// leave out one object.
const std::string kCar =
    R"({"id": "car", "components": [{"type": "WaypointMover", "fields": {"path": "@road"}}], "children": [
        {"id": "zone", "components": [{"type": "avoidtrafic", "fields": {"car": "@car"}}]},
        {"id": "tyre", "components": [{"type": "rotatetyre", "fields": {"mycar": "@zone"}}]}]})";

// The baseline for the table of broken cases: the same pieces put together whole give no
// diagnostics, so a report there comes from what that case changed.
TEST_F(PropRules, ASoundTrafficCarPasses) {
    auto d = check(kHorn + "," + kRoad + "," + kCar);
    EXPECT_TRUE(d.empty()) << all(d);
}

// A door or drawer on another axis letter moves nothing: check says so, and the scene loads.
TEST_F(PropRules, AnAxisLetterOtherThanXYZIsAWarningAndTheSceneStillLoads) {
    struct Case {
        const char* objects;
        const char* message;
    };
    // The door also gets an Animator and its "door1" state, which the door rules ask for, so the
    // axis letter is the only thing left to report. "xy" shows that two valid letters are still
    // not one.
    for (const Case& c : {Case{R"({"components": [{"type": "dooropener", "fields": {"a": "w"}}, {"type": "Animator"},
                                    {"type": "AnimationState", "fields": {"state": "door1"}}]})",
                               "warning: dooropener.a: the axis is one letter x, y or z (either case), found \"w\""},
                          Case{R"({"components": [{"type": "draweropener", "fields": {"a": "xy"}}]})",
                               "warning: draweropener.a: the axis is one letter"}}) {
        SCOPED_TRACE(c.message);
        auto d = check(c.objects);
        // Exactly one diagnostic: a second would mean the document has another problem besides its
        // axis.
        ASSERT_EQ(d.size(), 1u) << all(d);
        EXPECT_TRUE(d[0].warning);
        EXPECT_NE(d[0].toString().find(c.message), std::string::npos) << all(d);
        // check() keeps its library to itself, so another one loads the file that check() just
        // wrote. It has the same rules, which shows that a warning does not stop prepare().
        SceneLibrary library(folder, assets);
        library.setRules(rules);
        std::string error;
        EXPECT_TRUE(library.prepare("case", error)) << error;
    }
}

TEST_F(PropRules, BrokenPropsAndPathsAreReportedAtTheirField) {
    // `objects` goes to check() as it stands, and `message` is a part of the expected text, not
    // the whole of it.
    struct Case {
        const char* what;
        std::string objects;
        std::string message;
    };
    // The comma is built in so that the road can be put in front of another object.
    const std::string road = kRoad + ",";
    // The messages name an object by @id when it has one and by its quoted name otherwise, as the
    // first two rows show. Entries and points are counted from 0, so the second of two equal
    // points is "point 1". Speed limits belong to the stretches between points: two points make
    // one segment, and two limits are one too many.
    const Case cases[] = {
        {"door without an animator", R"({"id": "d", "components": [{"type": "dooropener"}]})",
         "dooropener on @d: its object needs an Animator"},
        {"door without its rattle", R"({"name": "Door", "components": [{"type": "dooropener"}, {"type": "Animator"},
            {"type": "AnimationState", "fields": {"state": "door2"}}]})",
         "dooropener on \"Door\": its object needs an AnimationState \"door1\""},
        {"tyre without a zone", kHorn + "," + road + R"({"id": "car", "components": [{"type": "rotatetyre", "fields": {"mycar": "@car"}}]})",
         "rotatetyre.mycar: @car has no avoidtrafic"},
        {"zone without a mover", kHorn + R"(,{"id": "car", "components": [{"type": "avoidtrafic", "fields": {"car": "@car"}}]})",
         "avoidtrafic.car: @car has no PathMover"},
        {"zone without a car", kHorn + R"(,{"components": [{"type": "avoidtrafic"}]})", "avoidtrafic.car: must link"},
        {"no horn", road + kCar, "needs an active object named \"horn\" with a playhorn"},
        {"horn inactive", road + kCar + R"(,{"name": "horn", "active": false, "components": [{"type": "playhorn"}]})",
         "needs an active object named \"horn\""},
        {"wing without animator", R"({"id": "w", "components": [{"type": "wings", "fields": {"wing": ["@w"]}}]})",
         "wings.wing: entry 0, @w, has no Animator"},
        {"path of one point", R"({"components": [{"type": "WaypointPath", "fields": {"points": [[1,2,3]]}}]})",
         "a path needs at least two points, found 1"},
        {"repeated point", R"({"components": [{"type": "WaypointPath", "fields": {"points": [[0,0,0],[0,0,0],[4,0,0]]}}]})",
         "point 1 repeats point 0"},
        {"zero limit", R"({"components": [{"type": "WaypointPath", "fields": {"points": [[0,0,0],[4,0,0]], "speedLimits": [0]}}]})",
         "speedLimits: entry 0 must be above 0"},
        {"too many limits", R"({"components": [{"type": "WaypointPath", "fields": {"points": [[0,0,0],[4,0,0]], "speedLimits": [3, 4]}}]})",
         "2 limits for 1 segments"},
        {"mover without path", R"({"components": [{"type": "WaypointMover"}]})", "WaypointMover.path: must link"},
        {"mover speed", road + R"({"components": [{"type": "WaypointMover", "fields": {"path": "@road", "speed": -1}}]})",
         "WaypointMover.speed: must be above 0"},
        {"mover gap", road + R"({"components": [{"type": "WaypointMover", "fields": {"path": "@road", "lookAhead": 2, "stopDistance": 3}}]})",
         "stopDistance: must be shorter than lookAhead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = check(c.objects);
        // An assertion that fails here ends the whole test, so the rows after it are not tried; a
        // wrong message further down lets the loop go on.
        ASSERT_FALSE(d.empty());
        bool found = false;
        // One match among the diagnostics is enough, because a broken document may break several
        // rules. The first door, for example, has neither an Animator nor an AnimationState.
        for (const Diagnostic& x : d) found = found || x.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << all(d);
    }
}

// Runs the same rules on the real asset folder, with the game's types registered before its files
// are read.
TEST_F(PropRules, TheGamesScenesAndPrefabsPass) {
    registerAllTypes();
    SceneLibrary library(MB_ASSET_DIR, assets);
    library.setRules(rules);
    // The list is kept by hand, so a new prefab is covered only once it is added here.
    for (const char* file : {"scenes/playground.json", "prefabs/playground_streets.json", "prefabs/traffic_sedan.json",
                             "prefabs/traffic_van.json", "prefabs/person.json", "prefabs/door.json", "prefabs/shop.json",
                             "prefabs/turbine.json", "prefabs/tyre_stand.json", "prefabs/bird.json",
                             "prefabs/city_traffic.json", "prefabs/city_people.json", "prefabs/city_props.json",
                             "prefabs/city_shop.json", "prefabs/roof_fan.json"}) {
        SCOPED_TRACE(file);
        auto d = library.checkFile(fs::path(MB_ASSET_DIR) / file);
        // Warnings count too: a shipped file with a wrong axis letter would fail here although it
        // still loads.
        EXPECT_TRUE(d.empty()) << all(d);
    }
}

}  // namespace
}  // namespace mb::test
