// Good documents: objects and their pose, links, prefab instances with scoped ids, bindings,
// assets, and loading through the world.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Slider.h"
#include "platform/World.h"

namespace mb {
namespace {

using test::FancyText;
using test::Probe;

// Writes scene, prefab and level documents into a test folder, loads or checks them through
// SceneLibrary, and inspects the objects or diagnostics that come out. Most tests call load(),
// which makes a library over the folder, hands it to the world as its scene source and loads
// "main". Others make a library of their own to check, prepare or build a file directly. Files
// have to be written before the library reads them, since prepared scenes are kept until the cache
// is cleared.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        folder.writeSettings({"main", "second"});
    }

    // Writes scenes/main.json and loads it through the world.
    void load(const std::string& text) {
        // Build list and scene source must both be in place before the load by name. The world
        // gets a bare pointer, and the fixture keeps ownership of the library. ASSERT_TRUE needs a
        // void function and on failure leaves just this helper, not the calling test.
        folder.write("scenes/main.json", text);
        library = std::make_unique<SceneLibrary>(folder.path(), assets);
        world.setBuildList(library->buildList());
        world.setSceneSource(library.get());
        ASSERT_TRUE(world.loadSceneNow("main")) << dump();
    }

    // Gathers what the library and the world's log have to say, for failure messages. The library
    // is null until load() has run, hence the test.
    std::string dump() {
        std::string s;
        if (library)
            for (const Diagnostic& d : library->lastDiagnostics()) s += d.toString() + "\n";
        for (const auto& line : world.log().lines()) s += line.text + "\n";
        return s;
    }

    // Goes by name, not id: in the link test the object with id "knob" is found as "Knob". An
    // object without a name can be found by its id, which then serves as its name. Inactive
    // objects are visited too, and the first match wins.
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        world.forEachObject([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        EXPECT_TRUE(found) << "no object " << name;
        return *found;
    }

    test::DataFolder folder;
    Assets assets;
    World world;
    // Held by pointer because it is made after a test has written its files, and made anew by each
    // load().
    std::unique_ptr<SceneLibrary> library;
};

TEST_F(SceneLoad, ObjectsGetTheirPropertiesPoseAndChildren) {
    load(R"({"objects": [
      {"id": "base", "name": "Base", "tag": "player", "static": true,
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [
         {"id": "hidden", "active": false, "children": [{"name": "deep"}]},
         {"name": "second", "components": [{"type": "Text", "enabled": false}]}
       ]},
      {"name": "plain"}
    ]})");
    ASSERT_EQ(world.roots().size(), 2u);
    GameObject& base = *world.roots()[0];
    EXPECT_EQ(base.name(), "Base");
    EXPECT_EQ(base.tag(), "player");
    EXPECT_TRUE(base.isStatic());
    EXPECT_EQ(base.transform().localPosition(), (Vec3{1, 2, 3}));
    Vec3 forward = base.transform().localRotation() * Vec3::forward();  // yaw 90: forward turns right
    // Compared by distance with a small tolerance, because turning a vector by a quaternion leaves
    // rounding errors.
    EXPECT_NEAR(distance(forward, Vec3::right()), 0.0f, 1e-5f);
    EXPECT_EQ(base.transform().localScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(base.transform().childCount(), 2u);
    GameObject& hidden = base.transform().child(0)->gameObject();
    EXPECT_EQ(hidden.name(), "hidden");  // the id names an object without a name
    EXPECT_FALSE(hidden.activeSelf());
    // "deep" is active by its own flag but sits under the inactive "hidden", so the two queries
    // must differ.
    EXPECT_FALSE(object("deep").activeInHierarchy());
    EXPECT_TRUE(object("deep").activeSelf());
    Text* text = object("second").getComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->enabled());
    // A disabled component on an active object is still awoken; the document's "enabled" flag
    // doesn't hold that step back.
    EXPECT_TRUE(text->awoken());
    EXPECT_EQ(world.roots()[1]->tag(), "Untagged");
}

TEST_F(SceneLoad, LinksResolveToObjectsAndToComponentsOfTheRightType) {
    load(R"({"objects": [
      {"id": "hub", "components": [{"type": "Probe", "fields": {
         "target": "@knob",
         "text": "@fancy",
         "renderer": "@shape:MeshRenderer",
         "items": ["@fancy", null, "@hub"]}}]},
      {"id": "door", "children": [{"id": "knob", "name": "Knob"}]},
      {"id": "fancy", "components": [{"type": "Image"}, {"type": "FancyText", "fields": {"text": "hi"}}]},
      {"id": "shape", "components": [{"type": "Renderer"}, {"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]}
    ]})");
    Probe* probe = object("hub").getComponent<Probe>();
    ASSERT_TRUE(probe);
    // "hub" comes first in the document and links to objects listed after it, one of them a child
    // of "door". Links can therefore be resolved only once the objects they name exist.
    EXPECT_EQ(probe->target.get(), &object("Knob"));
    // A link to a Text accepts a derived label, and skips components of other types.
    ASSERT_TRUE(probe->text.present());
    EXPECT_EQ(probe->text.get(), object("fancy").getComponent<FancyText>());
    EXPECT_EQ(probe->text->text(), "hi");
    // "@id:Type" picks the first component of that type, not the first renderer.
    EXPECT_EQ(probe->renderer.get(), object("shape").getComponent<MeshRenderer>());
    // The null keeps its place: three entries in the document give three in the list, with the
    // middle one unset.
    ASSERT_EQ(probe->items.size(), 3u);
    EXPECT_EQ(probe->items[0].get(), &object("fancy"));
    EXPECT_FALSE(probe->items[1].isSet());
    EXPECT_EQ(probe->items[2].get(), &object("hub"));
    // Links are in place before the first lifecycle step runs.
    EXPECT_TRUE(probe->targetPresentAtAwake);
}

// null stands for no component as it does for no object: alone, and as a gap in a list.
TEST_F(SceneLoad, NullComponentLinksAloneAndInAListLoadAsUnset) {
    const std::string text = R"({"objects": [
      {"id": "hub", "components": [{"type": "Probe", "fields": {
         "text": null,
         "renderer": null,
         "labels": ["@fancy", null, "@fancy"]}}]},
      {"id": "fancy", "components": [{"type": "FancyText", "fields": {"text": "hi"}}]}
    ]})";
    const auto file = folder.write("scenes/main.json", text);
    {
        // Checks the file without building it, using a library of its own. Checking and loading
        // must agree that null is allowed, so the same text then goes through load().
        SceneLibrary checker(folder.path(), assets);
        const std::vector<Diagnostic> d = checker.checkFile(file);
        EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d[0].toString());
    }
    load(text);
    Probe* probe = object("hub").getComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->text.isSet());
    EXPECT_FALSE(probe->renderer.isSet());
    ASSERT_EQ(probe->labels.size(), 3u);
    // Entries 0 and 2 name the same object and must both resolve to its one FancyText; the
    // duplicate is neither dropped nor moved into the gap.
    EXPECT_EQ(probe->labels[0].get(), object("fancy").getComponent<FancyText>());
    EXPECT_FALSE(probe->labels[1].isSet());
    EXPECT_EQ(probe->labels[2].get(), object("fancy").getComponent<FancyText>());
}

TEST_F(SceneLoad, PrefabInstancesScopeTheirIdsAndTakeOverrides) {
    // The truck nests a trailer instance and reaches into it as "trailer/hitch". It can be written
    // before the trailer's file exists, because nothing is read until load().
    folder.write("prefabs/truck.json", R"({"root":
      {"id": "body", "name": "Truck", "tag": "player", "position": [9, 9, 9],
       "components": [{"type": "Probe", "fields": {"target": "@cab", "items": ["@body", "@trailer/hitch"]}}],
       "children": [
         {"id": "cab", "components": [{"type": "MeshRenderer", "fields": {"material": "metal"}}]},
         {"prefab": "trailer", "id": "trailer", "position": [0, 0, -4]}
       ]}})");
    folder.write("prefabs/trailer.json", R"({"root":
      {"name": "Trailer", "children": [{"id": "hitch", "name": "Hitch"}]}})");
    // An override key is an id and a component type, as in "cab:MeshRenderer"; a type alone, as in
    // "Probe", means the prefab's root. truck_a gets overrides and a position, while truck_b
    // changes just its name and active flag, so the pair shows what is shared and what isn't.
    load(R"({"objects": [
      {"prefab": "truck", "id": "truck_a", "position": [10, 0, 0],
       "overrides": {"cab:MeshRenderer": {"material": "red"}, "Probe": {"count": 2}}},
      {"prefab": "truck", "id": "truck_b", "name": "Other truck", "active": false},
      {"id": "driver", "components": [{"type": "Probe", "fields": {"target": "@truck_a/cab",
         "items": ["@truck_b", "@truck_b/trailer/hitch"]}}]}
    ]})");
    ASSERT_EQ(world.roots().size(), 3u);
    GameObject& a = *world.roots()[0];
    GameObject& b = *world.roots()[1];
    EXPECT_EQ(a.name(), "Truck");
    EXPECT_EQ(a.tag(), "player");
    // The instance's position replaces the one in the prefab's root and isn't added to it: x is
    // 10, not 19. Truck b gives none and keeps 9, 9, 9.
    EXPECT_EQ(a.transform().localPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(b.name(), "Other truck");
    EXPECT_EQ(b.transform().localPosition(), (Vec3{9, 9, 9}));
    EXPECT_FALSE(b.activeSelf());

    GameObject& cabA = a.transform().child(0)->gameObject();
    GameObject& cabB = b.transform().child(0)->gameObject();
    // Transform::find walks object names, so the path is "Trailer/Hitch", whereas links and
    // findById use the ids "trailer/hitch".
    GameObject& hitchA = a.transform().find("Trailer/Hitch")->gameObject();
    GameObject& hitchB = b.transform().find("Trailer/Hitch")->gameObject();
    EXPECT_EQ(a.transform().find("Trailer")->localPosition(), (Vec3{0, 0, -4}));

    // Links inside a prefab stay inside their own instance.
    Probe* pa = a.getComponent<Probe>();
    Probe* pb = b.getComponent<Probe>();
    EXPECT_EQ(pa->target.get(), &cabA);
    EXPECT_EQ(pb->target.get(), &cabB);
    ASSERT_EQ(pa->items.size(), 2u);
    EXPECT_EQ(pa->items[0].get(), &a);
    EXPECT_EQ(pa->items[1].get(), &hitchA);

    // Overrides change one instance only.
    EXPECT_EQ(pa->count, 2);
    EXPECT_EQ(pb->count, 0);
    EXPECT_EQ(cabA.getComponent<MeshRenderer>()->material, assets.material("red"));
    EXPECT_EQ(cabB.getComponent<MeshRenderer>()->material, assets.material("metal"));

    // The scene reaches into an instance by its scoped ids.
    Probe* driver = object("driver").getComponent<Probe>();
    EXPECT_EQ(driver->target.get(), &cabA);
    EXPECT_EQ(driver->items[0].get(), &b);
    EXPECT_EQ(driver->items[1].get(), &hitchB);

    // Tools find the built objects by the same ids.
    EXPECT_EQ(library->findById("truck_a/cab"), &cabA);
    EXPECT_EQ(library->findById("truck_b/trailer/hitch"), &hitchB);
    // A prefab's inner id has no meaning in the scene's scope without the instance's id before it.
    // Two trucks each have a cab, so a bare "cab" finds nothing.
    EXPECT_EQ(library->findById("cab"), nullptr);
    // Once an object is destroyed, its id must give null, not a pointer to what was there.
    world.destroyImmediate(b);
    EXPECT_EQ(library->findById("truck_b"), nullptr);
}

TEST_F(SceneLoad, ButtonAndSliderBindingsCallTheirOperations) {
    load(R"({"objects": [
      {"id": "results", "components": [{"type": "Probe"}]},
      {"name": "next", "components": [{"type": "Button", "fields": {"onClick": [
         {"target": "@results", "call": "Probe.ping"},
         {"target": "@results", "call": "Probe.add", "arg": 3},
         {"target": "@results", "call": "Probe.say", "arg": "go"},
         {"target": "@results", "call": "Probe.scale", "arg": 2},
         {"target": "@results", "call": "Probe.aim", "arg": "@volume"}]}}]},
      {"id": "volume", "name": "volume", "components": [{"type": "Slider", "fields": {"onValueChanged": [
         {"target": "@results", "call": "Probe.scale"}]}}]}
    ]})");
    Probe* results = object("results").getComponent<Probe>();
    // One click runs the five bindings of the list, each with an argument of another kind: none,
    // an int, a string, a number for a float, and an object link.
    ASSERT_TRUE(object("next").getComponent<Button>()->click());
    EXPECT_EQ(results->pings, 1);
    EXPECT_EQ(results->total, 3);
    EXPECT_EQ(results->said, "go");
    EXPECT_FLOAT_EQ(results->lastFloat, 2.0f);  // an int argument for a float operation
    EXPECT_EQ(results->target.get(), &object("volume"));  // an object argument
    // The click has left lastFloat at 2, so reading 0.75 afterwards proves that the slider's own
    // binding ran.
    object("volume").getComponent<Slider>()->setValue(0.75f);
    EXPECT_FLOAT_EQ(results->lastFloat, 0.75f);  // without an argument the slider passes its value
    EXPECT_EQ(world.log().errorCount(), 0u) << dump();
}

TEST_F(SceneLoad, AssetFieldsNameTheSharedAssets) {
    load(R"({"objects": [
      {"name": "speaker", "components": [{"type": "AudioSource", "fields": {"clip": "click", "volume": 0.5}}]},
      {"name": "silent", "components": [{"type": "AudioSource", "fields": {"clip": null}}]},
      {"name": "box", "components": [{"type": "MeshRenderer", "fields": {"material": "red"}}]},
      {"name": "icon", "components": [{"type": "Image", "fields": {"texture": "crosshair"}}]}
    ]})");
    auto* speaker = object("speaker").getComponent<AudioSource>();
    // Compares pointers: a field must hold the very asset that `assets` returns for the name, not
    // a copy with equal contents.
    EXPECT_EQ(speaker->clip, assets.clip("click"));
    EXPECT_FLOAT_EQ(speaker->clip->length(), 0.1f);
    EXPECT_FALSE(object("silent").getComponent<AudioSource>()->clip);
    auto* box = object("box").getComponent<MeshRenderer>();
    ASSERT_TRUE(box->material);
    EXPECT_EQ(box->material, assets.material("red"));
    EXPECT_EQ(box->material->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(object("icon").getComponent<Image>()->texture, assets.texture("crosshair"));
}

TEST_F(SceneLoad, ABrokenSceneBuildsNothingAndKeepsTheCurrentOne) {
    load(R"({"objects": [{"name": "kept"}]})");
    // The fault is in the second object, after a sound one. If objects were built as they were
    // read, "new" would already be in the world when the bad key turned up.
    folder.write("scenes/second.json", R"({"objects": [{"name": "new"}, {"name": "bad", "tga": "x"}]})");
    EXPECT_FALSE(world.loadSceneNow("second"));
    EXPECT_EQ(world.activeSceneName(), "main");
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0]->name(), "kept");
    EXPECT_TRUE(world.log().contains("second.json:1:")) << dump();
    EXPECT_TRUE(world.log().contains("unknown key \"tga\"")) << dump();
}

TEST_F(SceneLoad, PreparedScenesAreKeptUntilTheCacheIsCleared) {
    load(R"({"objects": [{"name": "first"}]})");
    folder.write("scenes/main.json", R"({"objects": [{"name": "changed"}]})");
    // Asks the world directly, since load() would make a new library and so lose the cache under
    // test. The changed file has no effect until clearCache().
    ASSERT_TRUE(world.loadSceneNow("main"));
    EXPECT_EQ(world.roots()[0]->name(), "first");
    library->clearCache();
    ASSERT_TRUE(world.loadSceneNow("main"));
    EXPECT_EQ(world.roots()[0]->name(), "changed");
}

TEST_F(SceneLoad, BuildFileBuildsSceneAndPrefabDocumentsInItsOwnScope) {
    folder.write("prefabs/lamp.json", R"({"root": {"name": "Lamp", "components": [{"type": "Probe"}]}})");
    SceneLibrary lib(folder.path(), assets);
    std::vector<Diagnostic> diags;
    // Goes past the world's scene loading: buildFile puts the document's objects into the given
    // world, and load() isn't needed.
    ASSERT_TRUE(lib.buildFile(world, folder.path() / "prefabs/lamp.json", diags));
    ASSERT_EQ(world.roots().size(), 1u);
    Probe* p = world.roots()[0]->getComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->awoken());  // its build scope closed, so the lifecycle began
    auto scene = folder.write("loose.json", R"({"objects": [{"prefab": "lamp"}, {"prefab": "lamp"}]})");
    ASSERT_TRUE(lib.buildFile(world, scene, diags));
    // Building adds to the world and doesn't replace what is there: one lamp from the first call
    // and two from the second make three roots.
    EXPECT_EQ(world.roots().size(), 3u);
    EXPECT_TRUE(diags.empty());
}

TEST_F(SceneLoad, LevelFilesArePrefabsThatCarryTheirStatements) {
    // Three levels (the test settings' level count); each file is a prefab with a statement.
    for (int level = 1; level <= 3; ++level)
        folder.write("levels/level0" + std::to_string(level) + ".json",
                     R"({"statement": "Mission )" + std::to_string(level) + R"(", "root": {"name": "Set-up", "children": [{"id": "zone"}]}})");
    // Just level 2 is placed in the scene, yet "fromLevels" gathers the statements of all three
    // level files, in level order.
    load(R"({"objects": [
        {"prefab": "levels/level02", "id": "l2", "name": "Level 2"},
        {"components": [{"type": "Probe", "fields": {"words": {"fromLevels": "statement"}, "target": "@l2/zone"}}]}]})");
    Probe* probe = nullptr;
    // The Probe's object has neither id nor name for object() to look up, so the first Probe in
    // the world is taken.
    world.forEachObject([&](GameObject& o) {
        if (!probe) probe = o.getComponent<Probe>();
    });
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->words, (std::vector<std::string>{"Mission 1", "Mission 2", "Mission 3"}));
    ASSERT_TRUE(probe->target.present());
    // The zone's parent is the level's root, whose own name "Set-up" gives way to the name set on
    // the instance.
    EXPECT_EQ(probe->target->transform().parent()->gameObject().name(), "Level 2");
}

TEST_F(SceneLoad, LevelStatementProblemsAreNamed) {
    // One sound statement, one left out and one of the wrong type. Seen from the scene, levels 2
    // and 3 both count as having none; checking level03.json itself tells that a string was
    // expected.
    folder.write("levels/level01.json", R"({"statement": "One", "root": {}})");
    folder.write("levels/level02.json", R"({"root": {}})");
    folder.write("levels/level03.json", R"({"statement": 3, "root": {}})");
    SceneLibrary lib(folder.path(), assets);
    auto scene = folder.write("scenes/main.json",
                              R"({"objects": [{"components": [{"type": "Probe", "fields": {"words": {"fromLevels": "statement"}}}]}]})");
    std::string all;
    for (const Diagnostic& d : lib.checkFile(scene)) all += d.toString() + "\n";
    EXPECT_NE(all.find("level 2 has no statement (levels/level02.json needs \"statement\""), std::string::npos) << all;
    EXPECT_NE(all.find("level 3 has no statement"), std::string::npos) << all;
    all.clear();
    for (const Diagnostic& d : lib.checkFile(folder.path() / "levels/level03.json")) all += d.toString() + "\n";
    EXPECT_NE(all.find("the level's statement: expected a string"), std::string::npos) << all;

    // Four separate faults in one document: a source other than "statement", statements for a list
    // of numbers, a prefab name that climbs out of its folder, and a well-formed level name
    // without a file. One check must report them all, so it can't stop at the first.
    auto wrong = folder.write("scenes/wrong.json", R"({"objects": [
        {"components": [{"type": "Probe", "fields": {"words": {"fromLevels": "title"}, "numbers": {"fromLevels": "statement"}}}]},
        {"prefab": "levels/../scenes/main"}, {"prefab": "levels/level09"}]})");
    all.clear();
    for (const Diagnostic& d : lib.checkFile(wrong)) all += d.toString() + "\n";
    EXPECT_NE(all.find("expected \"statement\""), std::string::npos) << all;
    EXPECT_NE(all.find("only a list of strings"), std::string::npos) << all;
    EXPECT_NE(all.find("is not a plain file name"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown prefab \"levels/level09\" (no levels/level09.json)"), std::string::npos) << all;
}

// A level count of a million printed a line for each level without a file (243 MB).
TEST_F(SceneLoad, ManyLevelsWithoutStatementsAreToldInAFewLines) {
    // Replaces the settings from SetUp with a count of 1000 levels, of which level 1 alone has a
    // file.
    folder.writeSettings({"main"}, 1000);
    folder.write("levels/level01.json", R"({"statement": "One", "root": {}})");
    SceneLibrary lib(folder.path(), assets);
    auto scene = folder.write("scenes/main.json",
                              R"({"objects": [{"components": [{"type": "Probe", "fields": {"words": {"fromLevels": "statement"}}}]}]})");
    std::vector<std::string> told;
    for (const Diagnostic& d : lib.checkFile(scene))
        if (d.message.find("no statement") != std::string::npos) told.push_back(d.message);
    // Of the 999 levels without a statement, the first five (2 to 6) get a line each and one more
    // line sums up the other 999 - 5 = 994. The filter above matches "has no statement" and "have
    // no statement" alike.
    ASSERT_EQ(told.size(), 6u);
    EXPECT_NE(told[0].find("level 2 has no statement (levels/level02.json is missing"), std::string::npos) << told[0];
    EXPECT_NE(told[4].find("level 6 has no statement"), std::string::npos) << told[4];
    EXPECT_NE(told[5].find("994 more levels have no statement (levels 7 to 1000)"), std::string::npos) << told[5];
}

TEST_F(SceneLoad, UnknownScenesAndBadNamesAreErrors) {
    SceneLibrary lib(folder.path(), assets);
    std::string error;
    EXPECT_FALSE(lib.prepare("second", error));  // listed, but there is no file
    EXPECT_NE(error.find("no scene file"), std::string::npos) << error;
    // A scene name containing a path is refused for its form, with an error other than the one for
    // a missing file, so a name can't lead out of the scenes folder.
    EXPECT_FALSE(lib.prepare("../assets", error));
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
}

}  // namespace
}  // namespace mb
