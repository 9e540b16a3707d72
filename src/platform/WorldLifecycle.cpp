// The lifecycle of components in the world: the build scope, awake, enable, start, activation down
// the tree, and destruction at the end of the frame or at once.
#include "platform/World.h"

#include <algorithm>
#include <functional>

namespace mb {

// ---- lifecycle ----------------------------------------------------------------------------

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
    // Only the outermost scope finishes the build; a nested one just lowers the count, so its
    // objects wake together with the rest.
    if (--world_.buildDepth_ == 0) world_.finishBuild();
}

// Brings the objects of the closed scope to life in one go. Until lifecycleStarted_ is set here,
// componentAdded, componentEnabledChanged and objectActivationChanged return early for them, so a
// build can set things up in any order without a callback running.
void World::finishBuild() {
    // Objects destroyed at once while the scope was open are gone from the list.
    std::vector<GameObject*> built;
    for (const Ref<GameObject>& r : built_)
        if (GameObject* o = r.get()) built.push_back(o);
    // Emptied before any callback: a scope opened and closed inside an awake() runs finishBuild
    // again and must not find these objects a second time.
    built_.clear();
    for (GameObject* o : built) o->lifecycleStarted_ = true;
    // Each object reads its parent's flag, so a parent built in the same scope has to come before
    // its children in this list.
    for (GameObject* o : built) {
        Transform* p = o->transform_.parent_;
        o->activeInHierarchy_ = (p ? p->gameObject().activeInHierarchy_ : true) && o->activeSelf_;
    }
    std::vector<Ref<Component>> order;
    for (GameObject* o : built)
        if (o->activeInHierarchy_)
            for (const auto& c : o->components_) order.emplace_back(c.get());
    // Stable, so equal orders keep the build order: 0, -5, 0 becomes -5 and then the two zeros as
    // they were.
    std::stable_sort(order.begin(), order.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->typeInfo().executionOrder < b->typeInfo().executionOrder;
    });
    for (const Ref<Component>& r : order) {
        Component* c = r.get();
        // Looked at again for each component, because the awake() or onEnable() of an earlier one
        // may have destroyed it or switched its object off.
        if (c && c->object_->activeInHierarchy_ && !c->destroyed_) activate(*c);
    }
}

void World::componentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    ++changes_;
    const TypeInfo& t = c.typeInfo();
    // The type's pass mask counts only when it describes exactly this class. A subclass without
    // type info of its own may override more, so it joins all passes rather than miss a call.
    c.passes_ = (t.cppType && *t.cppType == typeid(c)) ? t.passes : kAllPasses;
    components_.push_back(&c);
    orderDirty_ = true;
    passListsDirty_ = true;
    if (!c.object_->lifecycleStarted_) return;
    if (c.object_->activeInHierarchy_) activate(c);
}

void World::componentEnabledChanged(Component& c) {
    ++changes_;
    if (!c.object_->lifecycleStarted_ || c.destroyed_) return;
    if (c.enabled_) {
        if (c.object_->activeInHierarchy_) activate(c);
    } else {
        deactivate(c);
    }
}

// Wakes a component once, even a disabled one, then enables it. The second test comes after
// awake() because awake() itself may disable or destroy the component. live_ is set before
// onEnable(), so a nested call does not enable it twice.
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

// Acts only on a live component, which pairs each onDisable() with an earlier activation. started_
// stays set, so enabling again does not bring a second start().
void World::deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    passMembershipChanged(c);
    c.onDisable();
}

// A component switched on, off and on again before its start still has one entry in the queue.
void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    ++changes_;
    startQueue_.emplace_back(&c);
}

// Runs start() batch by batch until none is waiting. Order holds within a batch only: what a
// start() queues comes after the whole current batch, even with a lower execution order.
void World::runPendingStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch = std::move(startQueue_);
        startQueue_.clear();
        std::vector<Component*> due;
        for (const Ref<Component>& r : batch)
            if (Component* c = r.get()) due.push_back(c);
        std::sort(due.begin(), due.end(), runsBefore);
        // Weak references again, since one start() may destroy a component further down the batch.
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
    ++changes_;
    if (!o.lifecycleStarted_) return;
    Transform* p = o.transform_.parent_;
    propagateActivation(o, p ? p->gameObject().activeInHierarchy_ : true);
}

// Expects parent_ to hold the new parent already, with wasTopLevel telling the state before the
// move. A move between two parents leaves roots_ alone but can still change the activation.
void World::objectReparented(GameObject& o, bool wasTopLevel) {
    ++changes_;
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
    // Nothing below can change either, so the walk stops. A child switched off by itself stays
    // untouched when its parent goes inactive.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (now) {
        // Goes by index and rereads the flag, because a callback may add components or flip the
        // object back; the nested call has then dealt with the components.
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
            activate(*o.components_[i]);
    } else {
        // Routines end when their object goes inactive; disabling just the component leaves them
        // running.
        routines_.stopOwnedByObject(o);
        for (std::size_t i = 0; i < o.components_.size() && !o.activeInHierarchy_; ++i)
            deactivate(*o.components_[i]);
    }
    // A copy, because callbacks may reparent children; one that has moved elsewhere is skipped
    // below.
    std::vector<Transform*> children = o.transform_.children_;
    for (Transform* child : children)
        if (child->parent_ == &o.transform_)
            propagateActivation(child->gameObject(), o.activeInHierarchy_);
}

// ---- destruction --------------------------------------------------------------------------

void World::destroyNow(GameObject& root) { destroyTrees({&root}); }

// Works in stages over all the trees: every onDisable() comes before the first onDestroy(), and
// memory goes last, so callbacks can still reach the other dying objects.
void World::destroyTrees(const std::vector<GameObject*>& roots) {
    ++changes_;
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
            // Set before onDestroy(), so destroying the component again from inside the callback
            // returns at once.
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
    // Only the roots can hang under a surviving parent, which would otherwise keep a pointer to a
    // freed transform.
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
    // Entries were nulled, not erased, so a running pass keeps its indices; ensureOrder removes
    // them once no pass runs.
    orderDirty_ = true;
    passListsDirty_ = true;
    // Backwards, so children go before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) objects_.erase(*it);
}

// The component is freed at the end, so the caller must not touch c afterwards.
void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++changes_;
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

// Repeats until both queues are empty, as callbacks may ask for more. Something queued twice, or
// gone with its parent, yields null and is skipped.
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
    // A copy, since destroyTrees edits roots_ while it works.
    std::vector<GameObject*> roots = roots_;
    destroyTrees(roots);
    // Cleared after the destruction, so requests its callbacks made do not carry over into the
    // next scene.
    destroyObjects_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
    delayedCalls_.clear();
    routines_.clear();
    ensureOrder();
}

}  // namespace mb
