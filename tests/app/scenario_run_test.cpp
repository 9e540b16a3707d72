/*
 * Runs short scenario scripts against a world built in memory, then checks the returned report,
 * the printed text and the world itself. Each script passes through parseScenario and runScenario,
 * and its load command makes TestScenes build new objects. Later commands reach the Counter
 * component through its reflected names, so script text, reflected name and C++ member have to
 * agree. A test keeps one world and one output stream, so a second script carries on from the
 * first and looped cases must clear the text. A failed expectation lets the run go on, while a
 * command that can't be carried out ends it.
 */
#include "scenario/ScenarioRun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "scenario/Scenario.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/PlatformTypes.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {
namespace {

// A component with something for every verb to reach.
class Counter : public Component {
public:
    int count = 0;
    float volume = 0.0f;
    std::string said;
    // Descending on purpose of the checks: entry [0] is 3, and with three entries [5] is out of
    // range, which a case below reports.
    std::vector<int> targets{3, 2, 1};
    Vec3 spot{0, 0, 0};
    // This links to a whole object, while label below links to a component. Setting label
    // therefore needs a Text on the named object: Canvas/Panel/Cash works and Truck is refused.
    Ref<GameObject> partner;
    Ref<Text> label;
    int enters = 0, stays = 0, exits = 0;

    // The preference is read once, at start, so a script has to store Cash before it loads the
    // scene. With Cash at 500 the count begins at 500; with nothing stored it begins at 0, which
    // the other tests count on. The Counter on Zone reads the same preference.
    void start() override { count = world().prefs().getInt("Cash"); }
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }

    void bump() { ++count; }
    void add(int n) { count += n; }
    void setVolume(float v) { volume = v; }
    void say(const std::string& s) { said = s; }
    // The call is named by text, so renaming bump means changing this string as well. The two
    // seconds are game time, which the frames and seconds commands advance.
    void later() { invoke("bump", 2.0f); }
    // A new clip object is made on each call, yet two calls are expected to give two plays of
    // "click", so plays have to be counted by clip name and not by clip object.
    void click() { world().audio().playClipAtPoint(std::make_shared<AudioClip>("click"), {}, 1.0f, 0.0); }
    void advert() { world().ads().showInterstitial(); }
    // Nothing here sets the scale back, so it stays at 0 for the following lines of the script.
    void freeze() { world().time().setTimeScale(0.0f); }
    void complain() { world().log().error("the counter is cross"); }
    void store() { world().prefs().setInt("unlockedlevels", count); }

    // These strings are what scripts and bindings write after "Counter.", so renaming one breaks
    // script lines that still compile. The order counts too: the report for an unknown field is
    // expected to list "count, volume, said," first.
    static void reflect(TypeBuilder<Counter>& t) {
        t.field("count", &Counter::count)
            .field("volume", &Counter::volume)
            .field("said", &Counter::said)
            .field("targets", &Counter::targets)
            .field("spot", &Counter::spot)
            .field("partner", &Counter::partner)
            .field("label", &Counter::label)
            .field("enters", &Counter::enters)
            .field("stays", &Counter::stays)
            .field("exits", &Counter::exits)
            .op("bump", &Counter::bump)
            .op("add", &Counter::add)
            .op("setVolume", &Counter::setVolume)
            .op("say", &Counter::say)
            .op("later", &Counter::later)
            .op("click", &Counter::click)
            .op("advert", &Counter::advert)
            .op("freeze", &Counter::freeze)
            .op("complain", &Counter::complain)
            .op("store", &Counter::store);
    }
};

// Two small scenes made in code: "ui" with a menu, a zone and a truck, and "other".
class TestScenes : public SceneSource {
public:
    // Holds plain pointers into the scene built last. They are valid only while that scene's
    // objects live.
    std::map<std::string, GameObject*> ids;

    // Accepts the same two names that SetUp puts in the build list; a scene added to one has to be
    // added to the other.
    bool prepare(const std::string& name, std::string& error) override {
        if (name == "ui" || name == "other") return true;
        error = "no such test scene";
        return false;
    }

    void build(World& w, const std::string& name) override {
        // Drops the pointers to the previous scene's objects before new ones are made. After
        // "other" is built the map stays empty, so no id resolves there.
        ids.clear();
        if (name == "other") {
            w.createObject("Other");
            return;
        }
        // Game is created first and Canvas second; the lookup test expects Canvas at roots()[1],
        // so a new top-level object must not go before them.
        GameObject& game = w.createObject("Game");
        game.addComponent<Counter>();
        ids["game"] = &game;

        GameObject& canvas = w.createObject("Canvas");
        GameObject& panel = w.createObject("Panel", &canvas);
        GameObject& play = w.createObject("Play", &panel);
        // Pressing Play adds 1 to the count of Game. Several tests use that count as proof that a
        // press did or didn't happen.
        play.addComponent<Button>().onClick.push_back(Binding{&game, "Counter", "bump", {}});
        ids["play"] = &play;
        // Play and then Locked are the first children of Panel, and the report for a missing child
        // names them in this order.
        GameObject& locked = w.createObject("Locked", &panel);
        locked.addComponent<Button>().interactable = false;
        GameObject& cash = w.createObject("Cash", &panel);
        cash.addComponent<Text>().setText("500");
        GameObject& bar = w.createObject("Bar", &panel);
        bar.addComponent<Image>().setFillAmount(0.25f);
        GameObject& volume = w.createObject("Volume", &panel);
        // The binding carries no argument of its own, yet moving the slider to 0.75 is expected to
        // leave 0.75 in Counter.volume, so the slider's value has to reach setVolume.
        volume.addComponent<Slider>().onValueChanged.push_back(Binding{&game, "Counter", "setVolume", {}});
        // Has both a Text and a Button, so its text can still be read while inactive, and pressing
        // it fails for being inactive and not for lacking a button.
        GameObject& hidden = w.createObject("Hidden", &panel);
        hidden.addComponent<Text>().setText("secret");
        hidden.addComponent<Button>();
        hidden.setActive(false);

        GameObject& zone = w.createObject("Zone");
        // Zone is the trigger and Truck only a plain collider, so "trigger enter Zone Truck" works
        // and the reverse order is refused.
        zone.addComponent<BoxCollider>().isTrigger = true;
        zone.addComponent<Counter>();
        GameObject& truck = w.createObject("Truck");
        truck.addComponent<BoxCollider>();
        truck.transform().setPosition({5, 0, 0});

        // Two objects share the name Crate under different parents: the bare name is ambiguous,
        // while Yard/Crate and Dock/Crate each find one.
        w.createObject("Crate", &w.createObject("Yard"));
        w.createObject("Crate", &w.createObject("Dock"));
    }
};

class ScenarioRunTest : public ::testing::Test {
protected:
    // Runs before each test. The registry is global and outlives the fixture, so the same types
    // are added again for every test in the process, while world and scenes are new.
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        r.add<Counter>("Counter");
        world.setSceneSource(&scenes);
        world.setBuildList({"ui", "other"});
    }

    // The returned function looks in scenes.ids at the time of the call, so it follows each scene
    // load. It captures this and must not outlive the fixture; an unknown id gives null.
    ObjectIds ids() {
        return [this](const std::string& id) -> GameObject* {
            auto it = scenes.ids.find(id);
            return it == scenes.ids.end() ? nullptr : it->second;
        };
    }

    // Parse problems are test failures here, so this helper suits only scripts that are meant to
    // parse. It neither resets the world nor clears out: both build up over several calls in one
    // test.
    ScenarioReport run(const std::string& text) {
        Scenario s = parseScenario(text, "t.txt");
        for (const ScenarioProblem& p : s.problems) ADD_FAILURE() << "line " << p.line << ": " << p.message;
        return runScenario(s, world, ids(), out);
    }

    // Both lookups are dereferenced without a check, so the object must exist in the current scene
    // and carry a Counter.
    Counter& counter(const std::string& name) { return *world.find(name)->getComponent<Counter>(); }

    // Declared before world so that it is destroyed after it: the world is given a pointer to this
    // source in SetUp.
    TestScenes scenes;
    World world;
    std::ostringstream out;
};

TEST_F(ScenarioRunTest, ADesignersScenarioPasses) {
    // Line order matters in this script. Cash is stored before load so that start sees 500; two
    // presses make 502, add 10 makes 512, and store writes that 512 to unlockedlevels. A
    // preference that was never stored equals both 0 and unset. The tolerance line passes because
    // 0.5 and 0.45 differ by 0.05, within 0.1. The load of "other" comes last because it removes
    // the objects the earlier lines use.
    ScenarioReport r = run(R"(# the menu, the zone and the stored values
pref set Cash int 500
load ui
expect scene == ui
expect field @game Counter.count == 500      # read from the preferences at start
press Canvas/Panel/Play
press @play
expect field Game Counter.count == 502
call Game Counter.add 10
call Game Counter.say "hello there"
expect field Game Counter.said == "hello there"
expect field Game Counter.said contains there
call Game Counter.store
expect pref unlockedlevels == 512
expect pref unlockedlevels >= 500
expect pref Gun == 0
expect pref Gun == unset
pref set musicvolume float 0.25
expect pref musicvolume == 0.25
expect pref musicvolume != unset
slider Canvas/Panel/Volume 0.75
expect field Game Counter.volume == 0.75
expect text Canvas/Panel/Cash == "500"
expect text Cash != "600"
expect fill Canvas/Panel/Bar == 0.25
expect fill Bar < 0.3
expect active Canvas/Panel/Hidden == false
expect activeself Canvas/Panel == true
expect text Hidden == secret
activate Hidden
expect active Hidden == true
expect exists Canvas/Panel/Nothing == false
expect exists Yard/Crate == true
expect field Game Counter.targets == "[3, 2, 1]"
expect field Game Counter.targets[0] == 3
set Game Counter.spot 1 2 3
expect field Game Counter.spot == 1 2 3
set Game Counter.count 7
set Game Counter.partner Truck
expect field Game Counter.partner == "@Truck"
set Game Counter.label Canvas/Panel/Cash
expect field Game Counter.label == "@Cash:Text"
set Game Counter.partner none
expect field Game Counter.partner == none
expect field Game Counter.count == 7
move Truck 1 0 0.5
expect position Truck == 1 0 0.5
expect position Truck != 1 0 0
expect position Truck == 1 0 0.45 within 0.1
trigger enter Zone Truck
trigger stay Zone Truck
trigger exit Zone Truck
expect field Zone Counter.enters == 1
expect field Zone Counter.stays == 1
expect field Zone Counter.exits == 1
call Game Counter.click
call Game Counter.click
expect sound click == 2
expect sound * >= 2
expect sound horn == 0
call Game Counter.advert
expect ads interstitial == 1
expect ads banner == 0
expect ads bannervisible == false
seed 9
frames 3
seconds 0.5
expect timescale == 1
timescale 0.5
expect timescale == 0.5
call Game Counter.freeze
expect timescale == 0
log !contains "cross"
load other
expect scene == other
expect exists Game == false
)");
    EXPECT_TRUE(r.passed()) << out.str();
    EXPECT_EQ(r.failures, 0);
    // Zero means that the run reached its end; script lines are counted from 1.
    EXPECT_EQ(r.stoppedAtLine, 0);
    EXPECT_NE(out.str().find("PASS t.txt: "), std::string::npos) << out.str();
    // The seed is set before "load other", so this also shows that a scene load keeps it.
    EXPECT_EQ(world.random().seed(), 9u);
}

// Each case: a line after "load ui", and the report it gives. The run goes on after it.
TEST_F(ScenarioRunTest, AFailedExpectationNamesTheLineTheExpectedAndTheActualValue) {
    struct Case {
        const char* line;
        const char* report;
    };
    // A missing component, field, object or list entry in an expectation counts as a failed
    // expectation and not as a stop. The 0.2502 case keeps the default tolerance tight: a
    // difference of 0.0002 from 0.25 must already fail. A preference that isn't stored is shown as
    // 0 when compared with a whole number, but only as "not stored" when compared with 0.5.
    const Case cases[] = {
        {"expect text Canvas/Panel/Cash == \"1500\"", "t.txt:2: expected text of Canvas/Panel/Cash == \"1500\", actual \"500\""},
        {"expect fill Bar == 0.5 within 0.01", "t.txt:2: expected fill of Bar == 0.5 within 0.01, actual 0.25"},
        {"expect fill Bar == 0.2502", "t.txt:2: expected fill of Bar == 0.2502, actual 0.25"},
        {"expect active Hidden == true", "t.txt:2: expected active of Hidden == true, actual false"},
        {"expect field @game Counter.count > 0", "t.txt:2: expected Counter.count of @game > 0, actual 0"},
        {"expect field Game Counter.targets[5] == 1", "t.txt:2: Counter.targets[5] of Game: the list has 3 entries, so no entry [5]"},
        {"expect field Game Counter.speed == 1", "t.txt:2: Counter has no field \"speed\" (fields: count, volume, said,"},
        {"expect field Game Button.interactable == true", "t.txt:2: Game has no Button"},
        {"expect field Game Rocket.fuel == 1", "t.txt:2: no component type \"Rocket\" is registered"},
        {"expect pref unlockedlevels == 4", "t.txt:2: expected pref \"unlockedlevels\" == 4, actual 0 (not stored)"},
        {"expect pref musicvolume == 0.5", "t.txt:2: expected pref \"musicvolume\" == 0.5, actual not stored"},
        {"expect pref Gun != unset", "t.txt:2: expected pref \"Gun\" != unset, actual not stored"},
        {"expect ads interstitial == 1", "t.txt:2: expected interstitial ads == 1, actual 0"},
        {"expect sound click >= 1", "t.txt:2: expected plays of sound \"click\" >= 1, actual 0"},
        {"expect timescale == 0", "t.txt:2: expected time scale == 0, actual 1"},
        {"expect scene == gameplay", "t.txt:2: expected scene == \"gameplay\", actual \"ui\""},
        {"expect position Truck == 0 0 0", "t.txt:2: expected position of Truck == (0, 0, 0), actual (5, 0, 0)"},
        {"expect exists Truck == false", "t.txt:2: expected that Truck exists == false, actual true"},
        {"expect text Canvas/Panel/Nothing == \"x\"", "t.txt:2: no object \"Canvas/Panel/Nothing\": \"Canvas/Panel\" has children: Play, Locked"},
        {"expect text Crate == \"x\"", "t.txt:2: 2 objects are named \"Crate\" (Yard/Crate, Dock/Crate); write its path"},
        {"expect text Bar == \"x\"", "t.txt:2: Bar has no Text"},
        {"log contains \"level 3\"", "t.txt:2: expected the log to contain \"level 3\", actual no such line"},
    };
    for (const Case& c : cases) {
        // The stream is shared by all cases; without this a report from an earlier case could
        // satisfy a later search.
        out.str("");
        ScenarioReport r = run(std::string("load ui\n") + c.line + "\nexpect scene == ui\n");
        EXPECT_EQ(r.failures, 1) << c.line << "\n" << out.str();
        EXPECT_EQ(r.stoppedAtLine, 0) << c.line << "\n" << out.str();
        EXPECT_EQ(r.steps, 3) << c.line;
        EXPECT_NE(out.str().find(c.report), std::string::npos) << c.line << "\n" << out.str();
        EXPECT_NE(out.str().find("FAIL t.txt: 1 of 2 expectations failed"), std::string::npos) << out.str();
    }
}

// Each case: a line after "load ui" that can't be carried out; the run stops there.
TEST_F(ScenarioRunTest, AnActionThatCannotBeCarriedOutStopsTheRun) {
    struct Case {
        const char* line;
        const char* report;
    };
    // Expectations stop the run too when they make no sense for the field: ordering a text,
    // comparing a number with "yes", or indexing something that isn't a list. Arguments are
    // refused and not rounded or wrapped: 2.5 is no whole number, and 3000000000 is above the
    // 32-bit limit of 2147483647.
    const Case cases[] = {
        {"load gameplay", "t.txt:2: error: the scene \"gameplay\" could not be loaded: load scene \"gameplay\": no scene of that name"},
        {"press Canvas/Panel/Locked", "t.txt:2: error: the button Canvas/Panel/Locked is not interactable"},
        {"press Hidden", "t.txt:2: error: the button Hidden is not active"},
        {"press Canvas/Panel/Cash", "t.txt:2: error: Canvas/Panel/Cash has no Button"},
        {"press Canvas/Menu/Play", "t.txt:2: error: no object \"Canvas/Menu/Play\": \"Canvas\" has children: Panel"},
        {"press Menu/Play", "t.txt:2: error: no top-level object named \"Menu\" (for \"Menu/Play\")"},
        {"press @quit", "t.txt:2: error: no object with the id \"quit\" in the scene \"ui\""},
        {"press Canvas//Play", "t.txt:2: error: \"Canvas//Play\" is not an object path"},
        {"call Game Counter.fly", "t.txt:2: error: Counter has no operation \"fly\""},
        {"call Game Counter.bump 3", "t.txt:2: error: Counter.bump takes no argument"},
        {"call Game Counter.add", "t.txt:2: error: Counter.add takes a whole number"},
        {"call Game Counter.add 2.5", "t.txt:2: error: Counter.add takes a whole number"},
        {"call Game Counter.setVolume loud", "t.txt:2: error: Counter.setVolume takes a number"},
        {"call Game Counter.say", "t.txt:2: error: Counter.say takes a text"},
        {"call Truck Counter.bump", "t.txt:2: error: Truck has no Counter"},
        {"slider Bar 0.5", "t.txt:2: error: Bar has no Slider"},
        {"trigger enter Truck Zone", "t.txt:2: error: Truck has no trigger collider"},
        {"trigger enter Zone Game", "t.txt:2: error: Game has no collider"},
        {"set Game Counter.count many", "t.txt:2: error: Counter.count: an int field takes a 32-bit whole number, not \"many\""},
        {"set Game Counter.count 3000000000", "an int field takes a 32-bit whole number"},
        {"set Game Counter.partner Nowhere", "t.txt:2: error: no object named \"Nowhere\""},
        {"set Game Counter.label Truck", "t.txt:2: error: Truck has no Text"},
        {"set Game Counter.spot 1 2", "t.txt:2: error: Counter.spot: a vector field takes three numbers x y z"},
        {"set Game Counter.targets 1", "t.txt:2: error: Counter.targets: set writes bool, int, float, text, vector and link fields"},
        {"expect field Game Counter.said > 3", "t.txt:2: error: Counter.said of Game: > compares numbers only; use == or !="},
        {"expect field Game Counter.count == yes", "t.txt:2: error: Counter.count of Game: the expected value must be a whole number, not \"yes\""},
        {"expect field Game Counter.count[1] == 1", "t.txt:2: error: Counter.count is not a list"},
    };
    for (const Case& c : cases) {
        out.str("");
        ScenarioReport r = run(std::string("load ui\n") + c.line + "\npress Play\n");
        EXPECT_EQ(r.stoppedAtLine, 2) << c.line << "\n" << out.str();
        // The line that fails is counted as a step: load and the case make 2, and the press after
        // them adds none.
        EXPECT_EQ(r.steps, 2) << c.line;
        EXPECT_NE(out.str().find(c.report), std::string::npos) << c.line << "\n" << out.str();
        EXPECT_NE(out.str().find("FAIL t.txt: stopped at line 2"), std::string::npos) << out.str();
        EXPECT_EQ(counter("Game").count, 0) << c.line << ": the line after the error ran";
    }
}

TEST_F(ScenarioRunTest, EveryFailureIsReportedAndTheRunGoesOn) {
    ScenarioReport r = run("load ui\nexpect text Cash == \"1\"\npress Play\nexpect text Cash == \"2\"\n"
                           "expect field Game Counter.count == 1\n");
    EXPECT_EQ(r.failures, 2);
    EXPECT_EQ(r.expectations, 3);
    EXPECT_EQ(counter("Game").count, 1);
    EXPECT_NE(out.str().find("t.txt:2: expected text of Cash"), std::string::npos);
    EXPECT_NE(out.str().find("t.txt:4: expected text of Cash"), std::string::npos);
    EXPECT_NE(out.str().find("FAIL t.txt: 2 of 3 expectations failed\n"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunTest, StepsCountPhysicsStepsExactly) {
    ScenarioReport r = run("load ui\nsteps 201\ntrigger stay Zone Truck 201\nsteps 0\n");
    ASSERT_TRUE(r.passed()) << out.str();
    // 201 plain steps and 201 trigger steps make 402; "steps 0" adds none.
    EXPECT_EQ(world.time().fixedStepCount(), 402u);
    // Only the trigger command adds stays: Truck stands at x = 5, and the plain steps before it
    // leave the count alone.
    EXPECT_EQ(counter("Zone").stays, 201);

    // A slower clock takes more frames for the same steps.
    r = run("timescale 0.25\nsteps 10\n");
    ASSERT_TRUE(r.passed()) << out.str();
    // The second script loads no scene, so the clock goes on from 402 and gains exactly 10 steps.
    EXPECT_EQ(world.time().fixedStepCount(), 412u);
}

TEST_F(ScenarioRunTest, StepsRefuseAStoppedClock) {
    // The five steps before the freeze show that the refusal comes from the time scale; the count
    // below stays at 5.
    ScenarioReport r = run("load ui\nsteps 5\ncall Game Counter.freeze\nsteps 3\n");
    EXPECT_EQ(r.stoppedAtLine, 4);
    EXPECT_NE(out.str().find("t.txt:4: error: the time scale is 0, so no physics steps run (0 of 3 steps ran)"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(world.time().fixedStepCount(), 5u);
}

TEST_F(ScenarioRunTest, SecondsAndFramesAdvanceGameTime) {
    // A delayed call of 2 s has not run after 1.9 s, and has after 2.1 s.
    ScenarioReport r = run("load ui\ncall Game Counter.later\nseconds 1.9\nexpect field Game Counter.count == 0\n"
                           "frames 12\nexpect field Game Counter.count == 1\n");
    EXPECT_TRUE(r.passed()) << out.str();
    // At 60 frames a second 1.9 s is 114 frames, and 12 more reach 2.1 s. The delayed call falls
    // due between the two, at 2.0 s.
    EXPECT_EQ(world.time().frameCount(), 114u + 12u);
}

TEST_F(ScenarioRunTest, LogErrorsAreShownWithTheLineThatCausedThem) {
    ScenarioReport r = run("load ui\ncall Game Counter.complain\nlog contains \"cross\"\n");
    // A logged error is printed with its script line but doesn't fail the run by itself.
    EXPECT_TRUE(r.passed()) << out.str();
    EXPECT_NE(out.str().find("t.txt:2: log error: the counter is cross"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunTest, ShowPrintsAnObjectsComponentsAndFields) {
    ScenarioReport r = run("load ui\nshow Game\n");
    // A script without any expectation passes as long as each line can be carried out.
    EXPECT_TRUE(r.passed()) << out.str();
    EXPECT_NE(out.str().find("    Counter\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("      targets = [3, 2, 1]\n"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunTest, FindsObjectsByPathIdOrUniqueName) {
    // Loads the scene directly, since the runner's find is called here without a script.
    ASSERT_TRUE(world.loadSceneNow("ui"));
    ScenarioRun runner(world, ids(), out);
    std::string why;
    GameObject* play = runner.find("Canvas/Panel/Play", why);
    ASSERT_NE(play, nullptr) << why;
    EXPECT_EQ(runner.find("@play", why), play);
    EXPECT_EQ(runner.find("Play", why), play);
    EXPECT_EQ(runner.find("Canvas", why), world.roots()[1]);
    GameObject* hidden = runner.find("Canvas/Panel/Hidden", why);
    ASSERT_NE(hidden, nullptr) << "inactive objects are found";
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_EQ(runner.find("Dock/Crate", why)->transform().parent()->gameObject().name(), "Dock");

    // An empty id lookup must give a reason that points to paths, and must leave lookup by path
    // working.
    ScenarioRun withoutIds(world, {}, out);
    EXPECT_EQ(withoutIds.find("@play", why), nullptr);
    EXPECT_NE(why.find("keeps no ids; name the object by its path instead"), std::string::npos) << why;
    EXPECT_NE(withoutIds.find("Canvas/Panel/Play", why), nullptr);
}

TEST_F(ScenarioRunTest, ABadScenarioRunsNothing) {
    // Parsed here and not through run(), which would turn the two expected problems into test
    // failures.
    Scenario s = parseScenario("load ui\npress\nframes x\n", "bad.txt");
    ScenarioReport r = runScenario(s, world, ids(), out);
    EXPECT_FALSE(r.passed());
    EXPECT_EQ(r.steps, 0);
    EXPECT_EQ(world.sceneLoadCount(), 0);
    EXPECT_NE(out.str().find("bad.txt:2: press: usage: press OBJECT\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("bad.txt:3: frames: "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL bad.txt: 2 lines are not a command; nothing ran"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace mb
