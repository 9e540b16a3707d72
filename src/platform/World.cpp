// The world: its services and systems, and the object tree with its lookups. Its lifecycle is in
// WorldLifecycle.cpp, the frame and its passes in WorldFrame.cpp, scenes in WorldScenes.cpp, the
// checks of its bookkeeping in WorldChecks.cpp.
#include "platform/World.h"

#include <algorithm>

namespace mb {

// Owns the objects and keeps the tree that links them, and answers lookups by walking that tree
// from the top-level list. Creation enters an object in the owning map and in either its parent's
// children or the top-level list. Copying builds a whole tree first, recording which original
// became which copy, and then redirects the links inside it, all in one build scope so that
// nothing awakes half linked. Deferred destruction only queues here. Changes to the bookkeeping
// bump a counter that tells the checks to run again.
World::World() { time_.log_ = &log_; }

// Objects go first, while the routines, delayed calls and services that their onDisable and
// onDestroy may use still exist.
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
    // Systems of one phase run in the order they were added.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].first == phase) systems_[i].second(*this);
}

// ---- objects ------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    // The object lives on the heap, so this reference stays valid after ownership moves into the
    // map and when the map grows.
    GameObject& o = *owned;
    o.sequence_ = nextSequence_++;
    ++changes_;
    objects_.emplace(&o, std::move(owned));
    if (parent) {
        // Both directions of the link are set together; the bookkeeping checks report a parent and
        // child that disagree.
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    } else {
        roots_.push_back(&o);
    }
    if (building()) {
        // Inside a build scope the object is only queued, and its activity in the hierarchy is
        // left unset here until the scope closes.
        built_.emplace_back(&o);
    } else {
        o.lifecycleStarted_ = true;
        // An object made under an inactive parent starts inactive in the hierarchy though its own
        // switch is on.
        o.activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && o.activeSelf_;
    }
    return o;
}

// Copies one object, then its children depth first, and fills the map from each original to its
// copy. Links in the copied components still point at the originals afterwards; instantiate
// redirects them once the map is complete. The flags are written directly, which relies on the
// caller's open build scope.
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
            // The skipped component gets no map entry, so links to it from inside the copy keep
            // pointing at the original.
            continue;
        }
        std::unique_ptr<Component> cc = t.copy(*c);
        // Recorded before the move below, which leaves cc null.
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
            // A list counts if its elements do, at any depth, so a list of numbers is passed over
            // and a list of bindings is not.
            return t.element && typeHoldsLinks(*t.element);
        default:
            return false;
    }
}

void remapValue(FieldValue& v, const std::unordered_map<const Entity*, Entity*>& map) {
    auto lookup = [&](Entity* e) -> Entity* {
        if (!e) return nullptr;
        auto it = map.find(e);
        // Null stays null, and a target that was not copied lies outside the tree and is kept.
        return it == map.end() ? e : it->second;
    };
    if (auto* o = std::get_if<Ref<GameObject>>(&v.value)) {
        *o = Ref<GameObject>(static_cast<GameObject*>(lookup(o->get())));
    } else if (auto* c = std::get_if<Ref<Component>>(&v.value)) {
        *c = Ref<Component>(static_cast<Component*>(lookup(c->get())));
    } else if (auto* b = std::get_if<Binding>(&v.value)) {
        // A binding can hold two links, its target and an object passed as its argument; both are
        // redirected.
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
        // The inner block closes this scope before the return, so components awake with pose and
        // links in place. If the caller has a scope open, they wait for that one.
        BuildScope scope(*this);
        std::unordered_map<const Entity*, Entity*> map;
        root = &cloneTree(original, parent, map);
        // Set after the copy has its parent, because these are world values.
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
        for (const auto& [from, to] : map) {
            auto* c = dynamic_cast<Component*>(to);
            if (!c) continue;
            for (const FieldInfo* f : c->typeInfo().allFields()) {
                if (!typeHoldsLinks(f->type)) continue;
                // Fields are read out, changed and written back through reflection.
                FieldValue v = f->get(*c);
                remapValue(v, map);
                f->set(*c, v);
            }
        }
    }
    return *root;
}

GameObject& World::instantiate(GameObject& original, GameObject* parent) {
    // The identity pose passed here is a placeholder: the original's local position and rotation
    // replace it, and the scale already came with the copy. An original at local (2, 0, 0) gives a
    // copy at local (2, 0, 0) under the new parent.
    GameObject& copy = instantiate(original, Vec3{}, Quat{}, parent);
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localDirty_ = true;
    return copy;
}

void World::destroy(GameObject& object) {
    // A second request in the same frame is ignored, so an object is queued once.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
    ++changes_;
}

void World::destroy(Component& component) {
    destroyComponents_.push_back(&component);
    ++changes_;
}

void World::destroyImmediate(GameObject& object) { destroyNow(object); }

GameObject* World::find(const std::string& name) {
    GameObject* found = nullptr;
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        // An inactive object hides its whole subtree from the search.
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
    // Walks the whole active tree even though only the first match is used.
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
    // The top-level list is copied so that f may create top-level objects during the walk; they
    // are not visited. Child lists are walked in place, so f must not change one that is being
    // walked.
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) visit(*r);
}

}  // namespace mb
