// Bad scene data is an error with its place and what was expected, never a crash or a skip.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/ScenePlanner.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/World.h"

namespace mb {
namespace {

// Feeds faulty scene and prefab texts to the loader and checks that each is refused with the right
// message, file, line and column, and that no object is built. Each row of the table holds a
// scene, the prefabs it uses and a marker for the faulty spot. The parameterized test writes them
// into a folder, loads the scene through a World and a SceneLibrary and looks for the row's
// message among the diagnostics. Two separate tests cover limits that take generated or multiplied
// prefabs: how deep they nest and how many objects they make.
struct Prefab {
    // Without folder or extension, since the test adds both. It is also what BadCase::file is
    // compared with.
    std::string name;
    std::string text;
};

// Rows are filled by position, so the order of the fields matters. The last three have defaults,
// which lets a row stop after the marker; a row that gives prefabs has to write its shift as well,
// even when it is 0.
struct BadCase {
    const char* scene;        // scenes/case.json
    // Matched as a substring, so a row can leave out the parts of a message it doesn't care about,
    // such as a long list of allowed names.
    const char* fragment;     // part of the expected message
    // As the first occurrence counts, the text must not appear earlier in the document. That is
    // why some rows use "3}" or "1}" where the number alone would be less distinct.
    const char* marker;       // the error points at the first occurrence of this text...
    // Needed when the faulty spot has no unique text of its own. In the row with the id "a" given
    // twice, the second id is written without a space, so the marker "id":"a" skips the first one;
    // 5 more bytes then step over the key and colon to the value.
    std::size_t shift = 0;    // ... plus this many bytes
    std::vector<Prefab> prefabs = {};
    // Must equal the name of one of the row's prefabs, because the marker is then searched in that
    // prefab's text and not in the scene's.
    const char* file = "";    // the prefab the error is in; empty: the scene
};

const BadCase kCases[] = {
    // document shape
    {R"({"objects": [{"name": "a",}]})", "syntax error", ",}", 1},
    {"", "syntax error", "", 0},
    {R"({"objets": []})", "unknown key \"objets\" in a scene document (did you mean \"objects\"?)", "\"objets\""},
    {R"([])", "expected a document object, found an empty list", "[]"},
    {R"({"objects": {}})", "expected a list of objects, found an object", "{}"},
    {R"({"objects": [3]})", "expected an object, found number 3", "3"},
    {R"({"objects": [{"name": "a", "name": "b"}]})", "the key \"name\" is given twice", "\"name\": \"b\""},
    // objects
    {R"({"objects": [{"name": "a", "postion": [0, 0, 0]}]})",
     "unknown key \"postion\" in an object (did you mean \"position\"?)", "\"postion\""},
    {R"({"objects": [{"position": [1, 2]}]})", "the object's position: expected [x, y, z], found [1, 2]", "[1"},
    {R"({"objects": [{"rotation": [0, "y", 0]}]})", "the object's rotation (Euler degrees): expected [x, y, z], found [0, \"y\", 0]", "[0"},
    {R"({"objects": [{"active": "yes"}]})", "the object's active flag: expected true or false, found string \"yes\"", "\"yes\""},
    {R"({"objects": [{"tag": 5}]})", "the object's tag: expected a string, found number 5", "5"},
    {R"({"objects": [{"id": "a/b"}]})", "the id \"a/b\" must be non-empty and without / : @ #", "\"a/b\""},
    {R"({"objects": [{"id": "a"}, {"children": [{"id":"a"}]}]})", "the id \"a\" is given twice (first at line 1, column 21)", "\"id\":\"a\"", 5},
    {R"({"objects": [{"children": 4}]})", "expected a list of objects, found number 4", "4"},
    {R"({"objects": [{"components": {"type": "Text"}}]})", "expected a list of components, found an object", "{\"type\""},
    // components
    {R"({"objects": [{"components": [{"type": "Txt"}]}]})", "unknown component type \"Txt\" (did you mean \"Text\"?)", "\"Txt\""},
    {R"({"objects": [{"components": [{"fields": {}}]}]})", "a component needs \"type\"", "{\"fields\""},
    {R"({"objects": [{"components": [{"type": "Text", "enabled": 1}]}]})", "Text's enabled flag: expected true or false", "1}"},
    {R"({"objects": [{"components": [{"type": "Text", "feilds": {}}]}]})", "unknown key \"feilds\" in a component", "\"feilds\""},
    {R"({"objects": [{"components": [{"type": "Text", "fields": []}]}]})", "Text fields: expected an object of fields", "[]"},
    // fields and value kinds
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"txt": "hi"}}]}]})",
     "Text has no field \"txt\" (did you mean \"text\"?)", "\"txt\""},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"fontSize": "big"}}]}]})",
     "Text.fontSize: expected an int, found string \"big\"", "\"big\""},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"fontSize": 2.5}}]}]})",
     "Text.fontSize: expected an int, found number 2.5", "2.5"},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"fontSize": 3000000000}}]}]})",
     "Text.fontSize: expected an int, found number 3000000000", "3000000000"},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"fontSize": null}}]}]})",
     "Text.fontSize: expected an int, found null", "null"},
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": true}}]}]})",
     "Probe.speed: expected a float, found true", "true"},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"text": ["a"]}}]}]})",
     "Text.text: expected a string, found [\"a\"]", "[\"a\"]"},
    {R"({"objects": [{"components": [{"type": "Button", "fields": {"interactable": 1}}]}]})",
     "Button.interactable: expected true or false, found number 1", "1}"},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"alignment": "center"}}]}]})",
     "Text.alignment: expected one of upperLeft, upperCenter", "\"center\""},
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"mode": "bussy"}}]}]})",
     "expected one of idle, busy, found string \"bussy\" (did you mean \"busy\"?)", "\"bussy\""},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"color": [1, 0]}}]}]})",
     "Text.color: expected a colour", "[1, 0]"},
    {R"({"objects": [{"components": [{"type": "Text", "fields": {"color": "#12345g"}}]}]})",
     "Text.color: expected a colour", "\"#12345g\""},
    {R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"size": "big"}}]}]})",
     "MeshRenderer.size: expected vector [x, y, z], found string \"big\"", "\"big\""},
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": 3}}]}]})",
     "Probe.numbers: expected list of int, found number 3", "3}"},
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, "x"]}}]}]})",
     "Probe.numbers: expected an int, found string \"x\"", "\"x\""},
    // links
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"target": "@nobody"}}]}]})",
     "Probe.target: no object has the id \"nobody\"", "\"@nobody\""},
    {R"({"objects": [{"id": "results"}, {"components": [{"type": "Probe", "fields": {"target": "@resluts"}}]}]})",
     "no object has the id \"resluts\" (did you mean \"results\"?)", "\"@resluts\""},
    {R"({"objects": [{"components": [{"type": "Probe", "fields": {"target": "player"}}]}]})",
     "Probe.target: expected link to a scene object (\"@id\") or null, found string \"player\"", "\"player\""},
    {R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"target": "@a:Probe"}}]}]})",
     "Probe.target: expected a link to a scene object (\"@a\"), found the component link \"@a:Probe\"", "\"@a:Probe\""},
    {R"({"objects": [{"id": "b", "components": [{"type": "Image"}]},
                     {"components": [{"type": "Probe", "fields": {"text": "@b"}}]}]})",
     "Probe.text: the object @b has no Text (it has Image)", "\"@b\""},
    {R"({"objects": [{"id": "b", "components": [{"type": "Image"}]},
                     {"components": [{"type": "Probe", "fields": {"text": "@b:Image"}}]}]})",
     "Probe.text: expected a link to Text, found a link to Image", "\"@b:Image\""},
    {R"({"objects": [{"id": "b", "components": [{"type": "Text"}]},
                     {"components": [{"type": "Probe", "fields": {"text": "@b:Txt"}}]}]})",
     "unknown component type \"Txt\" in the link \"@b:Txt\"", "\"@b:Txt\""},
    {R"({"objects": [{"id": "b", "components": [{"type": "Text"}]},
                     {"components": [{"type": "Probe", "fields": {"text": "@b:FancyText"}}]}]})",
     "the object @b has no FancyText (it has Text)", "\"@b:FancyText\""},
    {R"({"objects": [{"id": "b"}, {"components": [{"type": "Probe", "fields": {"items": ["@b", "@c"]}}]}]})",
     "Probe.items: no object has the id \"c\"", "\"@c\""},
    // assets
    {R"({"objects": [{"components": [{"type": "AudioSource", "fields": {"clip": "clik"}}]}]})",
     "AudioSource.clip: unknown audio clip \"clik\" (did you mean \"click\"?)", "\"clik\""},
    {R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"material": "blue"}}]}]})",
     "MeshRenderer.material: unknown material \"blue\" (the materials of assets.json: metal, red)", "\"blue\""},
    {R"({"objects": [{"components": [{"type": "Image", "fields": {"texture": 5}}]}]})",
     "Image.texture: expected the name of an asset (texture), or null, found number 5", "5"},
    // bindings
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": ["@r"]}}]}]})",
     "Button.onClick: expected a binding", "\"@r\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [{"target": "@r"}]}}]}]})",
     "Button.onClick: a binding needs \"call\"", "{\"target\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.ping", "args": 1}]}}]}]})",
     "unknown key \"args\" in a binding (did you mean \"arg\"?)", "\"args\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@x", "call": "Probe.ping"}]}}]}]})",
     "Button.onClick: no object has the id \"x\"", "\"@x\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@r:Probe", "call": "Probe.ping"}]}}]}]})",
     "expected the target object \"@id\" (the type goes in \"call\")", "\"@r:Probe\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "ping"}]}}]}]})",
     "Button.onClick: expected \"Type.operation\", found string \"ping\"", "\"ping\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Prob.ping"}]}}]}]})",
     "unknown component type \"Prob\" (did you mean \"Probe\"?)", "\"Prob.ping\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.ping"}]}}]}]})",
     "the target @r has no Probe (it has Button)", "\"Probe.ping\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.pong"}]}}]}]})",
     "Probe has no operation \"pong\" (did you mean \"ping\"?) (operations: ping, add, scale, say, aim)", "\"Probe.pong\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.ping", "arg": 3}]}}]}]})",
     "Probe.ping takes no argument, found number 3", "3}"},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.add", "arg": "x"}]}}]}]})",
     "Probe.add takes an int, found string \"x\"", "\"x\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.add", "arg": 1.5}]}}]}]})",
     "Probe.add takes an int, found number 1.5", "1.5"},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.say", "arg": 2}]}}]}]})",
     "Probe.say takes a string, found number 2", "2}"},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.aim", "arg": 2}]}}]}]})",
     "Probe.aim takes a scene object \"@id\", found number 2", "2}"},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.aim", "arg": "@nobody"}]}}]}]})",
     "nobody", "\"@nobody\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
        {"target": "@r", "call": "Probe.add"}]}}]}]})",
     "Button.onClick: Probe.add takes an int; give it as \"arg\"", "{\"target\""},
    {R"({"objects": [{"id": "r", "components": [{"type": "Probe"}, {"type": "Slider", "fields": {"onValueChanged": [
        {"target": "@r", "call": "Probe.say"}]}}]}]})",
     "Slider.onValueChanged: Probe.say takes a string; give it as \"arg\"", "{\"target\""},
    // prefabs
    {R"({"objects": [{"prefab": "truk"}]})", "unknown prefab \"truk\" (no prefabs/truk.json)", "\"truk\""},
    {R"({"objects": [{"prefab": "../scenes/case"}]})", "is not a plain file name", "\"../"},
    {R"({"objects": [{"prefab": 3}]})", "the prefab name: expected a string, found number 3", "3}"},
    {R"({"objects": [{"prefab": "a"}]})", "prefab cycle: a -> b -> a", "\"a\"", 0,
     {{"a", R"({"root": {"children": [{"prefab": "b"}]}})"}, {"b", R"({"root": {"children": [{"prefab": "a"}]}})"}},
     "b"},
    {R"({"objects": [{"prefab": "self"}]})", "prefab cycle: self -> self", "\"self\"", 0,
     {{"self", R"({"root": {"children": [{"prefab": "self"}]}})"}}, "self"},
    {R"({"objects": [{"prefab": "p", "children": []}]})", "unknown key \"children\" in a prefab instance", "\"children\"",
     0, {{"p", R"({"root": {}})"}}},
    {R"({"objects": [{"prefab": "p"}]})", "a prefab document needs \"root\"", "{", 0, {{"p", R"({"objects": []})"}}, "p"},
    {R"({"objects": [{"prefab": "p"}]})", "syntax error", "]", 0, {{"p", R"({"root": ]})"}}, "p"},
    {R"({"objects": [{"prefab": "p"}]})", "Text has no field \"colour\"", "\"colour\"", 0,
     {{"p", R"({"root": {"components": [{"type": "Text", "fields": {"colour": [1, 1, 1]}}]}})"}}, "p"},
    {R"({"objects": [{"id": "player"}, {"prefab": "p"}]})", "Probe.target: no object has the id \"player\" in this prefab",
     "\"@player\"", 0, {{"p", R"({"root": {"components": [{"type": "Probe", "fields": {"target": "@player"}}]}})"}}, "p"},
    {R"({"objects": [{"prefab": "p", "overrides": {"cabb:Text": {}}}]})",
     "the prefab \"p\" has no object with the id \"cabb\" (did you mean \"cab\"?)", "\"cabb:Text\"", 0,
     {{"p", R"({"root": {"children": [{"id": "cab", "components": [{"type": "Text"}]}]}})"}}},
    {R"({"objects": [{"prefab": "p", "overrides": {"cab:Rigidbody": {}}}]})",
     "the object @cab of the prefab \"p\" has no Rigidbody (it has Text)", "\"cab:Rigidbody\"", 0,
     {{"p", R"({"root": {"children": [{"id": "cab", "components": [{"type": "Text"}]}]}})"}}},
    {R"({"objects": [{"prefab": "p", "overrides": {"Txt": {}}}]})", "unknown component type \"Txt\"", "\"Txt\"", 0,
     {{"p", R"({"root": {"components": [{"type": "Text"}]}})"}}},
    {R"({"objects": [{"prefab": "p", "overrides": {"Text": {"fontSize": "x"}}}]})",
     "Text.fontSize: expected an int, found string \"x\"", "\"x\"", 0,
     {{"p", R"({"root": {"components": [{"type": "Text"}]}})"}}},
    {R"({"objects": [{"prefab": "p", "overrides": {"Text": {"size": 3}}}]})", "Text has no field \"size\"", "\"size\"", 0,
     {{"p", R"({"root": {"components": [{"type": "Text"}]}})"}}},
    {R"({"objects": [{"prefab": "p", "id": "a"}, {"prefab": "p", "id": "a"}]})", "the id \"a\" is given twice",
     "\"a\"}]", 0, {{"p", R"({"root": {}})"}}},
};

// Has no state of its own. Each row gets a new instance, and the test body makes its own folder,
// library and world, so rows don't share files or diagnostics.
class MalformedDocument : public ::testing::TestWithParam<BadCase> {};

// Goes the whole way from files on disk to a refused load, then searches the diagnostics for the
// row's fragment. Only the first match is checked for its place, and other diagnostics may stand
// beside it.
TEST_P(MalformedDocument, IsReportedWhereItIsAndBuildsNothing) {
    const BadCase& c = GetParam();
    // Rows name component types such as Probe and FancyText. They have to be registered before the
    // load, or the type itself would be reported as unknown in place of the fault the row is
    // about.
    test::registerTestTypes();
    test::DataFolder folder;
    folder.writeSettings({"case"});
    folder.write("scenes/case.json", c.scene);
    // The text in which the marker will be searched: the scene, unless the loop below finds the
    // prefab that the row names as faulty.
    std::string errorText = c.scene;
    for (const Prefab& p : c.prefabs) {
        folder.write("prefabs/" + p.name + ".json", p.text);
        // In the cycle a -> b -> a the file is "b", so the marker "a" is looked for in b's text,
        // where the link that closes the cycle stands. An empty file matches none of the prefabs,
        // and the scene's text stays.
        if (p.name == c.file) errorText = p.text;
    }
    // Locals are destroyed in reverse order, so the world goes before the library whose address it
    // was given, and the library before the assets and the folder it was made with. Keep this
    // order when adding to the set-up.
    Assets assets;
    SceneLibrary library(folder.path(), assets);
    World world;
    // The world needs both the list of scenes and the source that supplies them before it is asked
    // for "case" by name.
    world.setBuildList(library.buildList());
    world.setSceneSource(&library);

    EXPECT_FALSE(world.loadSceneNow("case"));
    // Holds also for rows where one object is sound and another is not, as with "results" and the
    // misspelt link to it: a document is built whole or not at all.
    EXPECT_EQ(world.objectCount(), 0u);

    std::string all;
    // Keeps an address from the library's own list, so nothing may load or prepare through the
    // library until the last check below has read it.
    const Diagnostic* found = nullptr;
    for (const Diagnostic& d : library.lastDiagnostics()) {
        // Gathers all the diagnostics for the failure output, so a changed wording can be seen
        // beside the expected fragment.
        all += d.toString() + "\n";
        if (!found && d.message.find(c.fragment) != std::string::npos) found = &d;
    }
    // Stops here when there is no match, because the checks below read through the pointer.
    ASSERT_TRUE(found) << "expected \"" << c.fragment << "\" in:\n" << all;
    // A non-empty file is a prefab: "b" gives prefabs/b.json, and an empty one gives
    // scenes/case.json. The std::string around the first part is needed because two character
    // pointers can't be joined with a plus.
    std::string file = std::string(*c.file ? "prefabs/" : "scenes/") + (*c.file ? c.file : "case") + ".json";
    // The diagnostic carries the path under the test's folder, not just the name within it.
    EXPECT_EQ(found->file, (folder.path() / file).string());
    // Searches the same text that was written to disk, so rewrapping or reindenting a row moves
    // the expected place along with the reported one.
    auto [line, column] = test::locate(errorText, c.marker, c.shift);
    EXPECT_EQ(found->line, line) << found->toString();
    EXPECT_EQ(found->column, column) << found->toString();
    // The message has to reach the world's log too. With more than five diagnostics its absence
    // there is accepted, so a row with many errors is judged by the library's list alone.
    EXPECT_TRUE(world.log().contains(c.fragment) || library.lastDiagnostics().size() > 5) << all;
}

// Makes one test per row, numbered from 0 in table order. A row inserted in the middle renumbers
// those after it, which matters when a single case is picked by its number.
INSTANTIATE_TEST_SUITE_P(Table, MalformedDocument, ::testing::ValuesIn(kCases));

// Builds a chain in which each prefab holds the next. All the names differ and each file exists,
// so neither the cycle error nor the unknown prefab error can answer first.
TEST(MalformedDocumentLimits, PrefabsNestedTooDeepAreRefused) {
    test::registerTestTypes();
    test::DataFolder folder;
    folder.writeSettings({"case"});
    // Writes p0 to p39, where p0 has p1 as a child and p39 has p40.
    for (int i = 0; i < 40; ++i)
        folder.write("prefabs/p" + std::to_string(i) + ".json",
                     "{\"root\": {\"children\": [{\"prefab\": \"p" + std::to_string(i + 1) + "\"}]}}");
    // Ends the chain. With it there are 41 prefabs inside one another, well over the limit of 32.
    folder.write("prefabs/p40.json", R"({"root": {}})");
    folder.write("scenes/case.json", R"({"objects": [{"prefab": "p0"}]})");
    Assets assets;
    SceneLibrary library(folder.path(), assets);
    std::string error;
    // Calls the library directly, without a world: prepare returns its errors in one string, which
    // is enough to see the reason.
    EXPECT_FALSE(library.prepare("case", error));
    EXPECT_NE(error.find("prefabs are nested more than 32 deep"), std::string::npos) << error;
}

// Small documents can make many objects when prefabs are used repeatedly. Here "ten" is a root
// with 10 leaves, so 11 objects, and the scene uses it twice, which makes 22.
TEST(MalformedDocumentLimits, PrefabsThatMultiplyBeyondTheObjectLimitAreRefused) {
    test::registerTestTypes();
    std::map<std::string, std::shared_ptr<const JsonDocument>> prefabs;
    std::vector<Diagnostic> diags;
    // The documents are parsed from memory and handed straight to the planner, so this test needs
    // no folder or library.
    prefabs["ten"] = JsonDocument::parse("ten.json", R"({"root": {"children": [
        {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"},
        {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"}, {"prefab": "leaf"}]}})", diags);
    prefabs["leaf"] = JsonDocument::parse("leaf.json", R"({"root": {}})", diags);
    auto scene = JsonDocument::parse("case.json", R"({"objects": [{"prefab": "ten"}, {"prefab": "ten"}]})", diags);
    // A failed parse would leave an empty pointer for the planner to use. The list is also passed
    // on below, where the count of one must belong to the planning alone.
    ASSERT_TRUE(diags.empty());
    PlanSettings settings;
    // Stands in for the lookup of prefab files. It captures the map by reference, so the map has
    // to outlive the settings' use, and an unlisted name would yield an empty pointer.
    settings.prefab = [&](const std::string& name, std::vector<Diagnostic>&) { return prefabs[name]; };
    // Lies between one use of "ten", 11 objects, and two, 22. The limit is therefore crossed by
    // the sum over the document and not by a single prefab.
    settings.maxObjects = 15;
    ScenePlan plan;
    EXPECT_FALSE(planDocument(*scene, DocumentKind::Scene, settings, plan, diags));
    // One diagnostic, although seven objects are over the limit: they are not reported one by one.
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("the document makes more than 15 objects"), std::string::npos);
    // A refused document leaves no partial plan behind, not even the first 11 objects that would
    // have fitted.
    EXPECT_TRUE(plan.objects.empty());
    // Exactly the number of objects the scene makes, which shows that the limit itself is still
    // allowed.
    settings.maxObjects = 22;
    diags.clear();
    EXPECT_TRUE(planDocument(*scene, DocumentKind::Scene, settings, plan, diags));
    // The same plan is filled again after the refusal, so the count also shows that nothing was
    // left over from the first attempt.
    EXPECT_EQ(plan.objects.size(), 22u);
}

}  // namespace
}  // namespace mb
