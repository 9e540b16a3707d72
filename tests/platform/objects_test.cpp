// Transforms, copies with remapped links, scenes and handles.
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/PlatformTypes.h"

namespace mb::test {
namespace {

// Compares axis by axis with an absolute tolerance. The checks are non-fatal, so one failure still
// reports the other axes and lets the test go on.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Gives each test a new World with the platform and test types registered. The journal is emptied
// first because it is shared between tests.
class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerTestTypes();
        journal().clear();
    }
    World world;
};

TEST_F(Objects, EulerAnglesFollowTheWorldConventions) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});  // pitch down
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
    // The round trip compares rotations, not angles, because different triples can describe the
    // same rotation: 350 degrees and -10 are one pitch. The 89 degree case lies near the pole,
    // where yaw and roll become hard to separate.
    struct Case { Vec3 in; } cases[] = {{{10, 20, 30}}, {{0, 270, 0}}, {{350, 45, 5}}, {{89, 10, 0}}};
    for (const Case& c : cases) {
        Quat q = Quat::euler(c.in);
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(angleBetween(q, back), 0.05f) << toString(c.in) << " -> " << toString(q.eulerAngles());
    }
    expectNear(Quat::euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST_F(Objects, WorldAndLocalPoseThroughParents) {
    GameObject& parent = world.createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = world.createObject("child", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale turns (0, 0, 1) into (0, 0, 2), its yaw of 90 turns that into (2, 0, 0),
    // and its position adds 10 on x.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 5, 0});
    // The inverse path: (10, 5, 0) less the parent's position is (0, 5, 0), the yaw leaves the y
    // axis alone, and dividing by the scale of 2 gives 2.5.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});
    expectNear(child.transform().forward(), Vec3::right());
    EXPECT_EQ(parent.transform().find("child"), &child.transform());
    EXPECT_EQ(&child.transform().root(), &parent.transform());
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    GameObject& truck = world.createObject("truck");
    truck.transform().setPosition({5, 1, 5});
    truck.transform().setEulerAngles({0, 180, 0});
    GameObject& car = world.createObject("car");
    car.transform().setPosition({6, 2, 5});
    car.transform().setEulerAngles({0, 90, 0});
    // Keeping the world pose means a new local one: the offset (1, 1, 0) seen from a truck turned
    // by 180 degrees becomes (-1, 1, 0). The car also leaves the list of roots.
    ASSERT_TRUE(car.transform().setParent(&truck.transform()));
    expectNear(car.transform().position(), {6, 2, 5});
    EXPECT_LT(angleBetween(car.transform().rotation(), Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(world.roots().size(), 1u);
    truck.transform().setPosition({0, 1, 5});  // the car travels with the truck
    expectNear(car.transform().position(), {1, 2, 5});
    EXPECT_FALSE(truck.transform().setParent(&car.transform()));  // no cycles
    // With false the local values are kept and the world pose changes instead, so without a parent
    // the two positions coincide.
    car.transform().setParent(nullptr, false);
    expectNear(car.transform().position(), car.transform().localPosition());
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(Objects, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& hidden = world.createObject("hidden");
    hidden.setActive(false);
    GameObject& o = world.createObject("o");
    addProbe(o, "o");
    journal().clear();
    o.transform().setParent(&hidden.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    // The parent change itself applies the new hierarchy state, so onDisable is journalled without
    // a frame having run.
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.onDisable"}));
}

TEST_F(Objects, LookAtAndRotate) {
    GameObject& o = world.createObject("o");
    o.transform().setPosition({1, 0, 1});
    o.transform().lookAt({1, 0, 5});
    expectNear(o.transform().forward(), Vec3::forward());
    o.transform().lookAt({-3, 0, 1});
    expectNear(o.transform().forward(), {-1, 0, 0});
    expectNear(o.transform().up(), Vec3::up());
    o.transform().setRotation(Quat::identity());
    o.transform().rotate({0, 90, 0});
    // After the yaw, forward is +x. A pitch about the world's x axis would leave it there; only
    // the object's own right axis brings it down.
    o.transform().rotate({90, 0, 0}, Space::Self);  // pitch about the turned right axis
    expectNear(o.transform().forward(), {0, -1, 0});
    o.transform().setRotation(Quat::identity());
    o.transform().rotate({0, 0, 90}, Space::Self);
    // The roll has tipped the object's own up axis to the side, so a yaw about that axis would
    // point forward up. Turning about the world's y axis takes it from +z to +x.
    o.transform().rotate({0, 90, 0}, Space::World);
    expectNear(o.transform().forward(), Vec3::right());
}

TEST_F(Objects, CopyRemapsLinksInsideAndKeepsLinksOutside) {
    GameObject* original;
    Probe* outside;
    {
        World::BuildScope scope(world);
        GameObject& other = world.createObject("other");
        outside = &addProbe(other, "outside");
        original = &world.createObject("truck");
        original->setTag("player");
        GameObject& cab = world.createObject("cab", original);
        Probe& inner = addProbe(cab, "inner");
        Probe& root = addProbe(*original, "root");
        // The links cover both directions inside the copied tree, parent to child and child to
        // parent, plus one that leaves it. Only those inside should point at new objects in the
        // copy.
        root.link = &cab;
        root.peer = &inner;
        inner.peer = outside;
        inner.link = original;
        Button& b = cab.addComponent<Button>();
        b.onClick.push_back(Binding{original, "Probe", "ping", {}});
        // The target lies outside the tree but the argument lies inside, so a binding's argument
        // has to be remapped independently of its target.
        b.onClick.push_back(Binding{&other, "Probe", "ping", Ref<GameObject>(&cab)});
    }
    GameObject& copy = world.instantiate(*original, {1, 2, 3}, Quat::euler(0, 90, 0));
    world.runPendingStarts();
    EXPECT_EQ(copy.tag(), "player");
    expectNear(copy.transform().position(), {1, 2, 3});
    Probe* root = copy.getComponent<Probe>();
    GameObject& cab = copy.transform().child(0)->gameObject();
    Probe* inner = cab.getComponent<Probe>();
    ASSERT_TRUE(root && inner);
    EXPECT_EQ(root->link.get(), &cab);
    EXPECT_EQ(root->peer.get(), inner);
    EXPECT_EQ(inner->peer.get(), outside);
    EXPECT_EQ(inner->link.get(), &copy);
    EXPECT_EQ(cab.getComponent<Button>()->onClick[0].target.get(), &copy);
    EXPECT_EQ(std::get<Ref<GameObject>>(cab.getComponent<Button>()->onClick[1].arg).get(), &cab);
    EXPECT_TRUE(root->started());
    cab.getComponent<Button>()->click();
    // The copy's click reaches the copy's own probe; a target left unmapped would have raised the
    // original's count instead.
    EXPECT_EQ(root->calls, 1);
    EXPECT_EQ(original->getComponent<Probe>()->calls, 0);
}

TEST_F(Objects, ButtonsCallBindingsOnlyWhenInteractable) {
    GameObject& target = world.createObject("target");
    Probe& p = addProbe(target, "p");
    GameObject& o = world.createObject("button");
    Button& b = o.addComponent<Button>();
    b.onClick.push_back(Binding{&target, "Probe", "pingWith", 3});
    b.onClick.push_back(Binding{&target, "Probe", "ping", {}});
    EXPECT_TRUE(b.click());
    // The argument 3 from pingWith and the single ping add up to 4, so both bindings ran.
    EXPECT_EQ(p.calls, 4);
    b.interactable = false;
    EXPECT_FALSE(b.click());
    b.interactable = true;
    // The button is interactable again here, so the refusal comes from the inactive object alone;
    // the count staying at 4 shows that neither refused click ran a binding.
    o.setActive(false);
    EXPECT_FALSE(b.click());
    EXPECT_EQ(p.calls, 4);
}

TEST_F(Objects, ImageFillIsClamped) {
    Image& i = world.createObject("bar").addComponent<Image>();
    i.setFillAmount(1.5f);
    EXPECT_EQ(i.fillAmount(), 1.0f);
    i.setFillAmount(-0.1f);
    EXPECT_EQ(i.fillAmount(), 0.0f);
}

// A scene source of hand-made scenes, for the load rules.
class FakeScenes : public SceneSource {
public:
    // Counts the builds per scene name; an entry starts at zero on first use, so a reload of the
    // same scene shows as 2.
    std::map<std::string, int> builds;
    // Refusing here comes before anything is built, which lets the world reject a load while the
    // current scene is still in place. The text put in error reaches the world's log.
    bool prepare(const std::string& name, std::string& error) override {
        if (name == "broken") {
            error = "broken on purpose";
            return false;
        }
        return true;
    }
    void build(World& w, const std::string& name) override {
        ++builds[name];
        // The root carries the scene's name, so finding it tells which scene is loaded.
        addProbe(w.createObject(name + "-root"), name);
    }
};

int gRunWideCounter = 0;  // stands for the game's run-wide statics

TEST_F(Objects, ScenesLoadAtTheEndOfTheFrameByNameOrIndex) {
    FakeScenes scenes;
    world.setSceneSource(&scenes);
    world.setBuildList({"mainmenu", "gameplay", "broken"});
    ASSERT_TRUE(world.loadSceneNow("mainmenu"));
    gRunWideCounter = 5;
    Ref<GameObject> menuRoot(world.find("mainmenu-root"));
    EXPECT_TRUE(world.loadScene("GamePlay"));  // exact name first, else case-insensitive
    EXPECT_TRUE(menuRoot.present());            // not before the frame ends
    world.frame(1.0f / 60);
    EXPECT_FALSE(menuRoot.present());
    EXPECT_EQ(world.activeSceneName(), "gameplay");
    // The frame that swaps the scenes also runs the new scene's starts, so no further frame is
    // needed.
    EXPECT_TRUE(world.find("gameplay-root")->getComponent<Probe>()->started());
    // Loading the active scene again is a real reload, not a no-op: the build count goes to 2.
    ASSERT_TRUE(world.loadScene(world.activeSceneIndex()));
    world.frame(1.0f / 60);
    EXPECT_EQ(scenes.builds["gameplay"], 2);
    // Replacing scenes rebuilds objects only; plain statics like this one keep their value across
    // both loads.
    EXPECT_EQ(gRunWideCounter, 5);
    EXPECT_FALSE(world.loadScene("nowhere"));
    // The build list has three entries, so index 7 is out of range and is refused with a false
    // return.
    EXPECT_FALSE(world.loadScene(7));
    EXPECT_FALSE(world.loadSceneNow("broken"));  // the scene in place stays
    EXPECT_NE(world.find("gameplay-root"), nullptr);
    EXPECT_TRUE(world.log().contains("broken on purpose"));
}

TEST_F(Objects, HandlesToReusedSlotsStayAbsent) {
    GameObject& a = world.createObject("a");
    Ref<GameObject> ra(&a);
    world.destroyImmediate(a);
    GameObject& b = world.createObject("b");  // may take the same slot
    // The check holds whether or not b took over a's slot: an old handle must not come to life for
    // a new occupant, while a handle made from b is present.
    EXPECT_FALSE(ra.present());
    EXPECT_TRUE(Ref<GameObject>(&b).present());
    Ref<GameObject> none;
    EXPECT_FALSE(none.present());
    EXPECT_FALSE(none.isSet());
}

}  // namespace
}  // namespace mb::test
