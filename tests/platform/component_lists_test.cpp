// findFirst and findAll answer from the world's lists by kind. Their answers must be those of a walk
// through the scene (active objects only, depth first, an object's components in order), whatever
// was done to the scene before: objects made anywhere, moved, switched off and on, components added
// and destroyed, lists asked for before or after their components exist.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/World.h"

namespace mb {
namespace {

class Marker : public Component {};
class SubMarker : public Marker {};
class Other : public Component {};
struct Tagged {
    virtual ~Tagged() = default;
};
class TaggedMarker : public Marker, public Tagged {};

// The walk findAll used to make.
template <class T>
std::vector<T*> walk(World& w) {
    std::vector<T*> out;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : o.transform().children()) visit(child->gameObject());
    };
    for (GameObject* r : w.roots()) visit(*r);
    return out;
}

template <class T>
void expectSameAsWalk(World& w, const std::string& when) {
    std::vector<T*> expected = walk<T>(w);
    EXPECT_EQ(w.findAll<T>(), expected) << when;
    EXPECT_EQ(w.findFirst<T>(), expected.empty() ? nullptr : expected.front()) << when;
}

void expectAllSameAsWalk(World& w, const std::string& when) {
    expectSameAsWalk<Marker>(w, when);
    expectSameAsWalk<SubMarker>(w, when);
    expectSameAsWalk<Other>(w, when);
    expectSameAsWalk<Tagged>(w, when);
    expectSameAsWalk<Component>(w, when);
}

// Random changes to a scene, each followed by the comparison. Some kinds are asked for from the
// start, one only from the middle on (its list is made from what the scene holds by then).
class RandomScene : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomScene, AnswersMatchAWalkAfterEveryChange) {
    World w;
    std::mt19937 rng(GetParam());
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<Ref<GameObject>> objects;
    auto live = [&] {
        std::vector<GameObject*> out;
        for (const Ref<GameObject>& r : objects)
            if (GameObject* o = r.get(); o && !o->destroyPending()) out.push_back(o);
        return out;
    };
    auto addSome = [&](GameObject& o) {
        switch (pick(4)) {
            case 0: o.addComponent<Marker>(); break;
            case 1: o.addComponent<SubMarker>(); break;
            case 2: o.addComponent<Other>(); break;
            default: o.addComponent<TaggedMarker>(); break;
        }
    };
    {
        World::BuildScope scope(w);  // a scene built as a loader builds it
        for (int i = 0; i < 30; ++i) {
            std::vector<GameObject*> all = live();
            GameObject* parent = all.empty() || pick(3) == 0 ? nullptr : all[pick(all.size())];
            GameObject& o = w.createObject("o" + std::to_string(i), parent);
            objects.emplace_back(&o);
            addSome(o);
            if (pick(3) == 0) addSome(o);
        }
    }
    for (int step = 0; step < 300; ++step) {
        std::vector<GameObject*> all = live();
        std::string when = "step " + std::to_string(step);
        if (all.empty()) break;
        GameObject& o = *all[pick(all.size())];
        switch (pick(9)) {
            case 0: {  // a new object somewhere, with a component or two
                GameObject* parent = pick(2) ? &o : nullptr;
                GameObject& n = w.createObject("n" + std::to_string(step), parent);
                objects.emplace_back(&n);
                addSome(n);
                break;
            }
            case 1: addSome(o); break;
            case 2: o.setActive(!o.activeSelf()); break;
            case 3: {  // moved under another object, or to the top
                GameObject& to = *all[pick(all.size())];
                o.transform().setParent(pick(4) == 0 ? nullptr : &to.transform());
                break;
            }
            case 4: w.destroy(o); break;  // goes at the end of the frame
            case 5: w.destroyImmediate(o); break;
            case 6:
                if (!o.components().empty()) w.destroy(*o.components()[pick(o.components().size())]);
                break;
            case 7: w.frame(1.0f / 60.0f); break;
            default: {  // a copy of a whole branch
                Transform* parent = o.transform().parent();
                GameObject& copy = w.instantiate(o, parent && pick(2) ? &parent->gameObject() : nullptr);
                objects.emplace_back(&copy);
                break;
            }
        }
        expectAllSameAsWalk(w, when);
        if (step >= 150) expectSameAsWalk<TaggedMarker>(w, when);
        if (HasFailure()) break;
    }
    w.frame(1.0f / 60.0f);
    expectAllSameAsWalk(w, "after the last frame");
    expectSameAsWalk<TaggedMarker>(w, "after the last frame");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScene, ::testing::Values(1u, 2u, 3u, 17u, 2024u));

// While a parent is being switched off, its children are already out of every answer, as they were
// out of the walk (which stopped at the parent), although their own flag has not changed yet.
class SeesOthers : public Component {
public:
    Other* seenOnDisable = nullptr;
    bool looked = false;
    void onDisable() override {
        looked = true;
        seenOnDisable = world().findFirst<Other>();
    }
};

TEST(ComponentLists, ChildrenOfAnObjectBeingSwitchedOffAreNotFound) {
    World w;
    GameObject& parent = w.createObject("parent");
    SeesOthers& watcher = parent.addComponent<SeesOthers>();
    GameObject& child = w.createObject("child", &parent);
    Other& other = child.addComponent<Other>();
    EXPECT_EQ(w.findFirst<Other>(), &other);
    parent.setActive(false);
    EXPECT_TRUE(watcher.looked);
    EXPECT_EQ(watcher.seenOnDisable, nullptr);
    parent.setActive(true);
    EXPECT_EQ(w.findFirst<Other>(), &other);
}

// A component on an object that is being destroyed is not found, and the lists never hold on to
// what has gone.
TEST(ComponentLists, DestroyedComponentsLeaveTheLists) {
    World w;
    GameObject& a = w.createObject("a");
    Marker& first = a.addComponent<Marker>();
    GameObject& b = w.createObject("b");
    Marker& second = b.addComponent<Marker>();
    EXPECT_EQ(w.findAll<Marker>(), (std::vector<Marker*>{&first, &second}));
    w.destroy(first);
    EXPECT_EQ(w.findFirst<Marker>(), &first);  // still there until the end of the frame
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(w.findAll<Marker>(), (std::vector<Marker*>{&second}));
    w.destroyImmediate(b);
    EXPECT_EQ(w.findFirst<Marker>(), nullptr);
    GameObject& c = w.createObject("c");
    Marker& third = c.addComponent<Marker>();
    EXPECT_EQ(w.findAll<Marker>(), (std::vector<Marker*>{&third}));
}

}  // namespace
}  // namespace mb
