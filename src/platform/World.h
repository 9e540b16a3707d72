#pragma once
// The running game: scene objects, the frame loop, time, delayed calls, routines, scenes and the
// services components call (stored preferences, ads, audio, GUI, physics, random numbers, log).
//
// Frame order:
//   1. input (systems of the Input phase) and the starts that are due;
//   2. physics steps of 0.02 s of scaled time by accumulator, each: fixedUpdate of every
//      component, the physics world step, then trigger and contact callbacks;
//   3. update;
//   4. delayed calls and routine resumptions that fell due;
//   5. lateUpdate;
//   6. tweens (systems of the Tween phase);
//   7. rendering (systems of the Render phase), then the GUI pass (onGUI), then Present systems;
//   8. destruction of what was destroyed this frame;
//   9. a pending scene load.
// A time scale of 0 stops physics steps, delayed calls, routines and tweens.

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AdService.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/DelayedCalls.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Gui.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Reflection.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace mb {

// Builds a scene by name into the world; the scene data loader implements it.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Checks that the scene can be built; on failure says why. Nothing in the world changes.
    virtual bool prepare(const std::string& name, std::string& error) = 0;
    // Builds the prepared scene's objects (inside the world's build scope).
    virtual void build(World& world, const std::string& name) = 0;
};

enum class SystemPhase { Input, Tween, Render, Present };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Preferences& prefs() { return *prefs_; }
    void setPreferences(Preferences& p) { prefs_ = &p; }
    AdService& ads() { return ads_; }
    Application& application() { return application_; }
    Graphics& graphics() { return graphics_; }
    Audio& audio() { return audio_; }
    Gui& gui() { return *gui_; }
    void setGui(Gui& g) { gui_ = &g; }
    Physics& physics() { return physics_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    RoutineScheduler& routines() { return routines_; }

    // Run-wide services that later parts of the game add (tweens, the minimap, ...): one per type,
    // owned by the world, surviving scene loads.
    template <class S>
    S& service() {
        auto& slot = services_[&typeid(S)];
        if (!slot) slot = std::make_shared<S>(*this);
        return *static_cast<S*>(slot.get());
    }

    // The service of that type if it has been made, else null (nothing is made).
    template <class S>
    S* findService() {
        auto it = services_.find(&typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Per-frame work of the engine (input, tweens, rendering), run in its phase.
    void addSystem(SystemPhase phase, std::function<void(World&)> fn);

    // ---- objects ----
    // A new top-level (or child) object, active, with no components.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` with its children and components, as a new top-level object (or under
    // `parent`) at the given world pose. Links that point inside the copy point to the copy's own
    // objects and components; links to outside stay.
    GameObject& instantiate(GameObject& original, Vec3 position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& instantiate(GameObject& original, GameObject* parent = nullptr);
    // Removed at the end of the frame (children too).
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Removed at once: onDisable and onDestroy run now. For tools and scene unloading.
    void destroyImmediate(GameObject& object);

    // Active objects only, in scene order.
    GameObject* find(const std::string& name);
    GameObject* findWithTag(const std::string& tag);
    std::vector<GameObject*> findAllWithTag(const std::string& tag);
    template <class T>
    T* findFirst();
    template <class T>
    std::vector<T*> findAll();
    // The same into `out` (cleared first): a caller that keeps its list allocates nothing once it
    // has grown.
    template <class T>
    void findAll(std::vector<T*>& out);

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Every object, depth first in scene order (active or not).
    void forEachObject(const std::function<void(GameObject&)>& f);

    // While a build scope is open, new objects and components wait; when the outermost scope
    // closes, every active one is awakened and enabled (in execution order); their starts run
    // before their first update. Outside a scope, a component added to an active object awakes
    // at once (before the caller can set its fields): build inside a scope to fill fields first.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };
    bool building() const { return buildDepth_ > 0; }

    // ---- frame ----
    // One whole frame of `unscaledStep` seconds (cut to Time::kMaxFrameStep).
    void frame(float unscaledStep);
    // Runs the starts that are due (also done inside frame()).
    void runPendingStarts();

    // ---- scenes ----
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Index in the build list: exact name first, else case-insensitive; -1 when none.
    int sceneIndex(const std::string& name) const;
    // Asks for a load at the end of this frame. False (and a log line) for an unknown scene.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Loads at once (start-up, tests). False (the current scene kept) when the scene can't be built.
    bool loadSceneNow(const std::string& name);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    int sceneLoadCount() const { return sceneLoads_; }
    // Destroys every object of the scene at once.
    void unloadAll();

    // ---- bookkeeping checks (WorldChecks.cpp) ----
    // The first fault in the world's own bookkeeping, as "<object path>: <what is wrong>", or empty
    // when it is sound: the pass lists hold only live, started, enabled components of active objects
    // (and all of them), every object and component resolves through its handle to itself, the
    // handles the world keeps queued name things of this world or nothing, parent and child links
    // agree, and the list of every component matches the objects' own. Debug and sanitizer builds
    // (MB_WORLD_CHECKS) run it after every pass and at the end of the frame that changed the
    // bookkeeping (as a solver validates its sets after each change) and stop on a fault; other
    // builds never call it. It allocates nothing while the world is sound.
    std::string bookkeepingFault() const;

    // For the checks' own tests only: breaks the bookkeeping around `object` in the named way; with
    // `mend`, puts back what the same call broke.
    enum class PlantedFault {
        DisabledInPassList,     // its first component disabled behind the world's back
        DestroyedInPassList,    // its first component flagged destroyed, still listed
        InactiveInPassList,     // the object made inactive behind the world's back
        MissingFromPassList,    // its first component dropped from the update pass list
        MissingFromComponents,  // its first component dropped from the list of every component
        ChildNotListed,         // dropped from its parent's children
        ChildListedAsRoot,      // a child listed among the top-level objects too
        RootNotListed,          // a top-level object dropped from the top-level list
        ActivationOutOfStep,    // switched off without the world hearing of it
        ForeignHandleQueued,    // its first component (of another world) queued for destruction
    };
    void plantFaultForTest(PlantedFault fault, GameObject& object, bool mend = false);

    // ---- used by GameObject and Component ----
    void objectActivationChanged(GameObject& object);
    void objectReparented(GameObject& object, bool wasTopLevel);
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c);

private:
    friend class GameObject;
    void propagateActivation(GameObject& o, bool parentActive);
    void activate(Component& c);
    void deactivate(Component& c);
    void queueStart(Component& c);
    void finishBuild();
    void destroyNow(GameObject& o);
    void destroyTrees(const std::vector<GameObject*>& roots);
    void destroyComponentNow(Component& c);
    void runDestroyQueue();
    void fixedStep();
    void ensureOrder();
    void ensurePassLists();
    void passMembershipChanged(const Component& c);
    template <class F>
    void runPass(Pass pass, F&& call);
    GameObject& cloneTree(GameObject& original, GameObject* parent,
                          std::unordered_map<const Entity*, Entity*>& map);
    void runSystems(SystemPhase phase);
    static bool runsBefore(const Component* a, const Component* b);
    // The bookkeeping checks (WorldChecks.cpp).
    std::string passListFault() const;
    std::string objectFault(const GameObject& o) const;
    std::string componentListFault() const;
    std::string queuedHandleFault() const;
    void checkBookkeeping(const char* after) const;

    Time time_;
    Log log_;
    Random random_;
    MemoryPreferences memoryPrefs_;
    Preferences* prefs_ = &memoryPrefs_;
    AdService ads_;
    Application application_{log_};
    Graphics graphics_;
    Audio audio_;
    Gui headlessGui_;
    Gui* gui_ = &headlessGui_;
    Physics physics_{*this};
    DelayedCalls delayedCalls_;
    RoutineScheduler routines_{log_};
    std::unordered_map<const std::type_info*, std::shared_ptr<void>> services_;
    std::vector<std::pair<SystemPhase, std::function<void(World&)>>> systems_;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // every component, in (execution order, creation)
    bool orderDirty_ = false;
    // Per pass, the live, started components that override its step, in the order of components_
    // (with their index there); rebuilt between passes after any change.
    struct PassEntry {
        Component* component;
        std::size_t index;
    };
    std::vector<PassEntry> passLists_[kPassCount];
    bool passListsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> built_;  // objects made inside the open build scope
    int buildDepth_ = 0;
    std::uint64_t nextSequence_ = 1;
    int passDepth_ = 0;  // >0 while iterating components_
    // Bumped by every change to the bookkeeping (objects, components, activation, parents, the
    // queues); the checks run again only after a change, so steady frames cost them nothing.
    std::uint64_t changes_ = 0;
    mutable std::uint64_t checkedChanges_ = ~std::uint64_t{0};

    SceneSource* sceneSource_ = nullptr;
    std::vector<std::string> buildList_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;
};

// ---- templates ----

template <class T>
T* World::findFirst() {
    T* found = nullptr;
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (T* c = o.getComponent<T>()) { found = c; return true; }
        for (Transform* child : o.transform().children())
            if (visit(child->gameObject())) return true;
        return false;
    };
    for (GameObject* r : roots_)
        if (visit(*r)) break;
    return found;
}

namespace detail {
template <class T>
void collectActive(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : o.transform().children()) collectActive(child->gameObject(), out);
}
}  // namespace detail

template <class T>
std::vector<T*> World::findAll() {
    std::vector<T*> out;
    findAll(out);
    return out;
}

template <class T>
void World::findAll(std::vector<T*>& out) {
    out.clear();
    for (GameObject* r : roots_) detail::collectActive(*r, out);
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    ref.bindType(typeInfoOf<T>());
    addComponent(std::move(c));
    return ref;
}

}  // namespace mb
