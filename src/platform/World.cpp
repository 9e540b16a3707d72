#include "platform/World.h"

#include <algorithm>
#include <bit>
#include <cctype>

namespace mb {
namespace {

bool runsBefore(const Component* a, const Component* b, int orderA, int orderB,
                std::uint64_t seqA, std::uint64_t seqB) {
    (void)a;
    (void)b;
    if (orderA != orderB) return orderA < orderB;
    return seqA < seqB;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

World::World() { time_.log_ = &log_; }

World::~World() {
    unloadAll();
    routines_.clear();
    delayedCalls_.clear();
    services_.clear();
}

void World::addSystem(SystemPhase phase, std::function<void(World&)> fn) {
    systems_.emplace_back(phase, std::move(fn));
}

void World::runSystems(SystemPhase phase) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].first == phase) systems_[i].second(*this);
}

// ---- objects ------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    o.sequence_ = nextSequence_++;
    objects_.emplace(&o, std::move(owned));
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    } else {
        roots_.push_back(&o);
    }
    if (building()) {
        built_.emplace_back(&o);
    } else {
        o.lifecycleStarted_ = true;
        o.activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && o.activeSelf_;
    }
    return o;
}

GameObject& World::cloneTree(GameObject& original, GameObject* parent,
                             std::unordered_map<const Entity*, Entity*>& map) {
    GameObject& copy = createObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.static_ = original.static_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.copyLocalPose(original.transform_);
    map[&original] = &copy;
    for (const auto& c : original.components_) {
        const TypeInfo& t = c->typeInfo();
        if (!t.copy) {
            log_.error("copy of \"" + original.name_ + "\": the component type " + t.name +
                       " can't be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> cc = t.copy(*c);
        map[c.get()] = cc.get();
        copy.addComponent(std::move(cc));
    }
    std::vector<Transform*> children = original.transform_.children_;
    for (Transform* child : children) cloneTree(child->gameObject(), &copy, map);
    return copy;
}

namespace {

bool typeHoldsLinks(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Binding:
            return true;
        case FieldKind::List:
            return t.element && typeHoldsLinks(*t.element);
        default:
            return false;
    }
}

void remapValue(FieldValue& v, const std::unordered_map<const Entity*, Entity*>& map) {
    auto lookup = [&](Entity* e) -> Entity* {
        if (!e) return nullptr;
        auto it = map.find(e);
        return it == map.end() ? e : it->second;
    };
    if (auto* o = std::get_if<Ref<GameObject>>(&v.value)) {
        *o = Ref<GameObject>(static_cast<GameObject*>(lookup(o->get())));
    } else if (auto* c = std::get_if<Ref<Component>>(&v.value)) {
        *c = Ref<Component>(static_cast<Component*>(lookup(c->get())));
    } else if (auto* b = std::get_if<Binding>(&v.value)) {
        b->target = Ref<GameObject>(static_cast<GameObject*>(lookup(b->target.get())));
        if (auto* a = std::get_if<Ref<GameObject>>(&b->arg))
            *a = Ref<GameObject>(static_cast<GameObject*>(lookup(a->get())));
    } else if (auto* l = std::get_if<FieldValue::List>(&v.value)) {
        for (FieldValue& e : *l) remapValue(e, map);
    }
}

}  // namespace

GameObject& World::instantiate(GameObject& original, Vec3 position, const Quat& rotation,
                               GameObject* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        std::unordered_map<const Entity*, Entity*> map;
        root = &cloneTree(original, parent, map);
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
        for (const auto& [from, to] : map) {
            auto* c = dynamic_cast<Component*>(to);
            if (!c) continue;
            for (const FieldInfo* f : c->typeInfo().allFields()) {
                if (!typeHoldsLinks(f->type)) continue;
                FieldValue v = f->get(*c);
                remapValue(v, map);
                f->set(*c, v);
            }
        }
    }
    return *root;
}

GameObject& World::instantiate(GameObject& original, GameObject* parent) {
    GameObject& copy = instantiate(original, Vec3{}, Quat{}, parent);
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localDirty_ = true;
    return copy;
}

void World::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
}

void World::destroy(Component& component) { destroyComponents_.push_back(&component); }

void World::destroyImmediate(GameObject& object) { destroyNow(object); }

GameObject* World::find(const std::string& name) {
    GameObject* found = nullptr;
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return false;
        if (o.name_ == name) { found = &o; return true; }
        for (Transform* c : o.transform_.children_)
            if (visit(c->gameObject())) return true;
        return false;
    };
    for (GameObject* r : roots_)
        if (visit(*r)) break;
    return found;
}

GameObject* World::findWithTag(const std::string& tag) {
    std::vector<GameObject*> all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return;
        if (o.tag_ == tag) out.push_back(&o);
        for (Transform* c : o.transform_.children_) visit(c->gameObject());
    };
    for (GameObject* r : roots_) visit(*r);
    return out;
}

void World::forEachObject(const std::function<void(GameObject&)>& f) {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        f(o);
        for (Transform* c : o.transform_.children_) visit(c->gameObject());
    };
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) visit(*r);
}

// ---- lifecycle ----------------------------------------------------------------------------

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.finishBuild();
}

void World::finishBuild() {
    // Objects destroyed at once while the scope was open are gone from the list.
    std::vector<GameObject*> built;
    for (const Ref<GameObject>& r : built_)
        if (GameObject* o = r.get()) built.push_back(o);
    built_.clear();
    for (GameObject* o : built) o->lifecycleStarted_ = true;
    for (GameObject* o : built) {
        Transform* p = o->transform_.parent_;
        o->activeInHierarchy_ = (p ? p->gameObject().activeInHierarchy_ : true) && o->activeSelf_;
    }
    std::vector<Ref<Component>> order;
    for (GameObject* o : built)
        if (o->activeInHierarchy_)
            for (const auto& c : o->components_) order.emplace_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->typeInfo().executionOrder < b->typeInfo().executionOrder;
    });
    for (const Ref<Component>& r : order) {
        Component* c = r.get();
        if (c && c->object_->activeInHierarchy_ && !c->destroyed_) activate(*c);
    }
}

void World::componentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    const TypeInfo& t = c.typeInfo();
    c.passes_ = (t.cppType && *t.cppType == typeid(c)) ? t.passes : kAllPasses;
    components_.push_back(&c);
    orderDirty_ = true;
    passListsDirty_ = true;
    if (!c.object_->lifecycleStarted_) return;
    if (c.object_->activeInHierarchy_) activate(c);
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_->lifecycleStarted_ || c.destroyed_) return;
    if (c.enabled_) {
        if (c.object_->activeInHierarchy_) activate(c);
    } else {
        deactivate(c);
    }
}

void World::activate(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        c.live_ = true;
        passMembershipChanged(c);
        c.onEnable();
        queueStart(c);
    }
}

void World::deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    passMembershipChanged(c);
    c.onDisable();
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void World::runPendingStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch = std::move(startQueue_);
        startQueue_.clear();
        std::vector<Component*> due;
        for (const Ref<Component>& r : batch)
            if (Component* c = r.get()) due.push_back(c);
        std::sort(due.begin(), due.end(), [](const Component* a, const Component* b) {
            return runsBefore(a, b, a->typeInfo().executionOrder, b->typeInfo().executionOrder,
                              a->sequence_, b->sequence_);
        });
        std::vector<Ref<Component>> refs(due.begin(), due.end());
        for (const Ref<Component>& r : refs) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyed_) continue;  // queued again when enabled
            c->started_ = true;
            passMembershipChanged(*c);
            c->start();
        }
    }
}

void World::objectActivationChanged(GameObject& o) {
    if (!o.lifecycleStarted_) return;
    Transform* p = o.transform_.parent_;
    propagateActivation(o, p ? p->gameObject().activeInHierarchy_ : true);
}

void World::objectReparented(GameObject& o, bool wasTopLevel) {
    bool topLevel = o.transform_.parent_ == nullptr;
    if (wasTopLevel && !topLevel) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    } else if (!wasTopLevel && topLevel) {
        roots_.push_back(&o);
    }
    objectActivationChanged(o);
}

void World::propagateActivation(GameObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (now) {
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
            activate(*o.components_[i]);
    } else {
        routines_.stopOwnedByObject(o);
        for (std::size_t i = 0; i < o.components_.size() && !o.activeInHierarchy_; ++i)
            deactivate(*o.components_[i]);
    }
    std::vector<Transform*> children = o.transform_.children_;
    for (Transform* child : children)
        if (child->parent_ == &o.transform_)
            propagateActivation(child->gameObject(), o.activeInHierarchy_);
}

// ---- destruction --------------------------------------------------------------------------

void World::destroyNow(GameObject& root) { destroyTrees({&root}); }

void World::destroyTrees(const std::vector<GameObject*>& roots) {
    // Everything below the roots, parents before children.
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.push_back(&o);
        for (Transform* c : o.transform_.children_) collect(c->gameObject());
    };
    std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
    for (GameObject* r : roots) collect(*r);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());

    // The trees go inactive first, then every component that woke hears of its end.
    for (const Ref<GameObject>& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        o->destroyPending_ = true;
        if (o->activeInHierarchy_) {
            o->activeInHierarchy_ = false;
            routines_.stopOwnedByObject(*o);
            for (std::size_t i = 0; i < o->components_.size(); ++i) deactivate(*o->components_[i]);
        }
    }
    for (const Ref<GameObject>& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            routines_.stopOwnedBy(c);
            if (c.awoken_) c.onDestroy();
        }
    }
    // Objects that the callbacks made under the dying trees die with them.
    tree.clear();
    std::vector<GameObject*> live;
    for (const Ref<GameObject>& r : rootRefs)
        if (GameObject* o = r.get()) live.push_back(o);
    for (GameObject* r : live) collect(*r);
    for (GameObject* o : tree) {
        o->destroyPending_ = true;
        o->dying_ = true;
        for (const auto& c : o->components_) c->destroyed_ = true;
    }
    for (GameObject* r : live) {
        if (!r->transform_.parent_) continue;
        auto& siblings = r->transform_.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &r->transform_), siblings.end());
        r->transform_.parent_ = nullptr;
        r->transform_.localDirty_ = true;
    }
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [](const GameObject* o) { return o->dying_; }),
                 roots_.end());
    // Drop the components from the pass list before their memory goes.
    for (Component*& c : components_)
        if (c && c->object_->dying_) c = nullptr;
    orderDirty_ = true;
    passListsDirty_ = true;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) objects_.erase(*it);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    deactivate(c);
    c.destroyed_ = true;
    routines_.stopOwnedBy(c);
    if (c.awoken_) c.onDestroy();
    for (Component*& p : components_)
        if (p == &c) p = nullptr;
    orderDirty_ = true;
    passListsDirty_ = true;
    auto& list = c.object_->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
               list.end());
}

void World::runDestroyQueue() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        std::vector<Ref<GameObject>> objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Ref<GameObject>& r : objs)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
}

void World::unloadAll() {
    std::vector<GameObject*> roots = roots_;
    destroyTrees(roots);
    destroyObjects_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
    delayedCalls_.clear();
    routines_.clear();
    ensureOrder();
}

// ---- frame --------------------------------------------------------------------------------

void World::ensureOrder() {
    if (!orderDirty_ || passDepth_ > 0) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    std::sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
        return runsBefore(a, b, a->typeInfo().executionOrder, b->typeInfo().executionOrder,
                          a->sequence_, b->sequence_);
    });
    orderDirty_ = false;
    passListsDirty_ = true;  // the indices moved
}

void World::passMembershipChanged(const Component& c) {
    if (c.passes_) passListsDirty_ = true;
}

void World::ensurePassLists() {
    if (!passListsDirty_ || passDepth_ > 0) return;
    for (auto& list : passLists_) list.clear();  // keeps the capacity: no allocation when steady
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->passes_ || !c->live_ || !c->started_ || c->destroyed_) continue;
        for (int p = 0; p < kPassCount; ++p)
            if (c->passes_ & (1u << p)) passLists_[p].push_back({c, i});
    }
    passListsDirty_ = false;
}

// Calls `call` on every live, started component that overrides the pass, in execution order.
// While nothing changes, that is the pass's list. Once a call changes anything (a component added,
// enabled, disabled, started or destroyed), the rest of the pass walks every component from there
// and looks at each as it comes, so that what a call changes counts at once, as it always has.
template <class F>
void World::runPass(Pass pass, F&& call) {
    ensureOrder();
    ensurePassLists();
    ++passDepth_;
    std::size_t from = 0;
    if (!passListsDirty_) {
        const std::vector<PassEntry>& list = passLists_[std::countr_zero(static_cast<unsigned>(pass))];
        from = components_.size();
        for (std::size_t k = 0; k < list.size(); ++k) {
            call(*list[k].component);
            if (passListsDirty_) {
                from = list[k].index + 1;
                break;
            }
        }
    }
    for (std::size_t i = from; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && (c->passes_ & pass) && c->live_ && c->started_ && !c->destroyed_) call(*c);
    }
    --passDepth_;
#ifdef MB_WORLD_CHECKS
    if (passDepth_ == 0) checkBookkeeping(kPassNames[std::countr_zero(static_cast<unsigned>(pass))]);
#endif
}

void World::fixedStep() {
    time_.inFixedStep_ = true;
    runPendingStarts();
    runPass(kFixedUpdatePass, [](Component& c) { c.fixedUpdate(); });
    physics_.step(Time::kFixedStep);
    ++time_.fixedStepCount_;
    time_.inFixedStep_ = false;
}

void World::frame(float unscaledStep) {
    float step = std::clamp(unscaledStep, 0.0f, Time::kMaxFrameStep);
    float scaled = time_.held_ ? 0.0f : step * time_.timeScale_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = step;
    time_.unscaledTime_ += step;
    time_.deltaTime_ = scaled;
    time_.time_ += scaled;

    runSystems(SystemPhase::Input);
    runPendingStarts();

    time_.accumulator_ += scaled;
    int stepsThisFrame = 0;
    while (time_.accumulator_ + 1e-9 >= Time::kFixedStep) {
        if (stepsThisFrame == Time::kMaxStepsPerFrame) {
            if (!time_.droppedSteps_)
                log_.warning("a frame needed more than " + std::to_string(Time::kMaxStepsPerFrame) +
                             " physics steps; the game time beyond them is dropped (logged once)");
            time_.droppedSteps_ = true;
            time_.accumulator_ = 0.0;
            break;
        }
        time_.accumulator_ -= Time::kFixedStep;
        fixedStep();
        ++stepsThisFrame;
    }

    runPendingStarts();
    runPass(kUpdatePass, [](Component& c) { c.update(); });
    delayedCalls_.runDue(time_.time_);
    routines_.resumeDue(time_.time_);
    runPass(kLateUpdatePass, [](Component& c) { c.lateUpdate(); });
    runSystems(SystemPhase::Tween);
    runSystems(SystemPhase::Render);
    gui_->beginPass();
    runPass(kGuiPass, [](Component& c) { c.onGUI(); });
    gui_->endPass();
    runSystems(SystemPhase::Present);
    runDestroyQueue();
    ensureOrder();
#ifdef MB_WORLD_CHECKS
    checkBookkeeping("the frame's destructions");
#endif

    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(buildList_[static_cast<std::size_t>(index)]);
    }
}

// ---- scenes -------------------------------------------------------------------------------

int World::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (equalsIgnoreCase(buildList_[i], name)) return static_cast<int>(i);
    return -1;
}

bool World::loadScene(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene \"" + name + "\": no scene of that name in the build list");
        return false;
    }
    pendingScene_ = index;
    return true;
}

bool World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_.error("load scene " + std::to_string(buildIndex) + ": no scene at that build index");
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

bool World::loadSceneNow(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene \"" + name + "\": no scene of that name in the build list");
        return false;
    }
    const std::string& actual = buildList_[static_cast<std::size_t>(index)];
    if (!sceneSource_) {
        log_.error("load scene \"" + actual + "\": no scene source");
        return false;
    }
    std::string error;
    if (!sceneSource_->prepare(actual, error)) {
        log_.error("load scene \"" + actual + "\": " + error);
        return false;
    }
    unloadAll();
    activeScene_ = index;
    ++sceneLoads_;
    {
        BuildScope scope(*this);
        sceneSource_->build(*this, actual);
    }
    runPendingStarts();
    return true;
}

std::string World::activeSceneName() const {
    if (activeScene_ < 0) return {};
    return buildList_[static_cast<std::size_t>(activeScene_)];
}

}  // namespace mb
