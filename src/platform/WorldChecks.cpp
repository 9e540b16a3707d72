// The world's checks of its own bookkeeping (see World::bookkeepingFault), and the test-only hook
// that breaks it on purpose. Nothing here allocates while the world is sound: the message of a fault
// is put together only once one is found.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "platform/World.h"

namespace mb {
namespace {

// Verifies that the world's lists, links and handles agree, and stops the program when they don't.
// checkBookkeeping is the entry after a pass: it skips the work if the change counter hasn't
// moved, and otherwise asks bookkeepingFault, which runs the partial checks in turn and keeps the
// first message. An empty string means sound throughout. The checks only read the world; the
// planting function at the end writes to the same private fields directly, so that each kind of
// fault can be produced and undone.
std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

std::string typeOf(const Component& c) {
    return "component " + std::string(c.typeInfo().name);
}

bool resolvesToItself(const Entity& e) {
    // A handle is a slot number with a generation; looking the pair up must lead back to this very
    // address.
    return Entity::lookup(e.slotIndex(), e.slotGeneration()) == &e;
}

}  // namespace

std::string World::bookkeepingFault() const {
    // The checks run in a fixed order and the first message wins, so one broken state that upsets
    // several lists is reported by the earliest check that sees it.
    std::string fault = passListFault();
    if (fault.empty()) fault = componentListFault();
    if (fault.empty()) {
        // Every top-level object once in the top-level list and every child once among its
        // parent's children: the counts and the sums of creation numbers (and of their squares)
        // agree; only on a mismatch is the culprit looked for.
        struct Tally {
            std::size_t count = 0;
            std::uint64_t sum = 0, squares = 0;
            // Squares catch swaps that count and sum miss: numbers 1 and 4 against 2 and 3 both
            // count 2 and sum to 5, but the squares give 17 and 13. Wrapping on overflow does no
            // harm, since both sides wrap alike.
            void add(const GameObject& o) { ++count, sum += o.sequence_, squares += o.sequence_ * o.sequence_; }
            bool operator==(const Tally&) const = default;
        };
        Tally listedRoots, listedChildren, topLevel, children;
        for (const GameObject* r : roots_) {
            // The pointer is looked up by address before it is followed, so a stale entry is
            // reported without being read; that is why the message has no object path.
            if (!objects_.contains(r)) return "(world): the top-level list holds an object that is not in this world";
            if (r->transform_.parent_) return pathOf(*r) + ": it has a parent but is listed as a top-level object";
            listedRoots.add(*r);
        }
        for (const auto& [key, object] : objects_) {
            (object->transform_.parent_ ? children : topLevel).add(*object);
            for (const Transform* child : object->transform_.children_) {
                if (!objects_.contains(&child->gameObject()))
                    return pathOf(*object) + ": it lists a child that is not an object of this world";
                // The link is checked from the parent's side here; a child whose parent fails to
                // list it shows up only in the tallies below.
                if (child->parent_ != &object->transform_)
                    return pathOf(child->gameObject()) + ": it is listed among the children of \"" +
                           pathOf(*object) + "\" but names another parent";
                listedChildren.add(child->gameObject());
            }
        }
        if (!(listedRoots == topLevel) || !(listedChildren == children)) {
            for (const auto& [key, object] : objects_) {
                const Transform* parent = object->transform_.parent_;
                // For a child this makes a temporary copy of the list, kept alive by the
                // reference. The allocation is acceptable because a fault has already been
                // established.
                const auto& list = parent ? parent->children_ : std::vector<Transform*>();
                auto times = parent ? std::count(list.begin(), list.end(), &object->transform_)
                                    : std::count(roots_.begin(), roots_.end(), object.get());
                // Exactly one listing is right; 0 means missing and 2 or more means a duplicate.
                if (times == 1) continue;
                if (parent)
                    return pathOf(*object) + (times == 0 ? ": its parent does not list it among its children"
                                                         : ": its parent lists it more than once among its children");
                return pathOf(*object) + (times == 0 ? ": it is a top-level object missing from the top-level list"
                                                     : ": it is listed more than once among the top-level objects");
            }
        }
    }
    for (const auto& [key, object] : objects_) {
        if (!fault.empty()) break;
        fault = objectFault(*object);
    }
    if (fault.empty()) fault = queuedHandleFault();
    return fault;
}

// While the pass lists are marked for rebuilding they may lag behind; otherwise each holds, in the
// order of the component list, exactly the live, started, enabled components of active objects
// that take its pass.
std::string World::passListFault() const {
    if (passListsDirty_) return {};
    for (int p = 0; p < kPassCount; ++p) {
        const std::vector<PassEntry>& list = passLists_[p];
        auto pass = [p] { return std::string("the ") + kPassNames[p] + " pass list"; };  // for messages only
        // Indexes must be in range and strictly rising. The walk below depends on it, because it
        // moves through both lists once, side by side.
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k].index >= components_.size() || (k > 0 && list[k].index <= list[k - 1].index))
                return "(world): " + pass() + " is out of step with the component list";
        std::size_t k = 0;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            const Component* c = components_[i];
            // With list indexes 1 and 3, k steps forward at i = 1 and i = 3, while every other i
            // takes the branch for unlisted components.
            bool listed = k < list.size() && list[k].index == i;
            if (listed) {
                ++k;
                // The component list can have empty slots, but a pass list must never name one.
                if (list[k - 1].component != c || !c)
                    return "(world): " + pass() + " names another component than the component list";
                // The first condition that fails supplies the wording, so a component that is both
                // not live and disabled is reported as not live.
                const char* wrong = !c->live_                           ? "not live"
                                    : !c->started_                      ? "not started"
                                    : !c->enabled_                      ? "disabled"
                                    : c->destroyed_                     ? "destroyed"
                                    : !c->object_->activeInHierarchy_   ? "on an inactive object"
                                    : c->object_->dying_                ? "on an object being removed"
                                    : !(c->passes_ & (1u << p))         ? "not one that takes the pass"
                                                                        : nullptr;
                if (wrong)
                    return pathOf(*c->object_) + ": " + pass() + " holds its " + typeOf(*c) +
                           ", which is " + wrong;
            } else if (c && (c->passes_ & (1u << p)) && c->live_ && c->started_ && c->enabled_ &&
                       !c->destroyed_ && c->object_->activeInHierarchy_) {
                return pathOf(*c->object_) + ": its " + typeOf(*c) +
                       " is live and started but missing from " + pass();
            }
        }
    }
    return {};
}

// The list of every component holds each component of each object once, and nothing else.
std::string World::componentListFault() const {
    std::size_t listed = 0;
    const Component* previous = nullptr;
    for (const Component* c : components_) {
        // Empty slots are allowed and don't count towards the total.
        if (!c) continue;
        ++listed;
        // The owner is looked up by address before anything is read through it.
        if (c->world_ != this || !objects_.contains(c->object_))
            return "(world): the component list holds a " + typeOf(*c) +
                   " of an object that is not in this world";
        const auto& own = c->object_->components_;
        if (std::none_of(own.begin(), own.end(), [&](const auto& p) { return p.get() == c; }))
            return pathOf(*c->object_) + ": the component list holds a " + typeOf(*c) +
                   " its object does not have";
        // Order is checked only while the list isn't marked for sorting, and against the last
        // filled slot, so gaps don't matter.
        if (!orderDirty_ && previous && !runsBefore(previous, c))
            return pathOf(*c->object_) + ": its " + typeOf(*c) +
                   " is out of execution order in the component list";
        previous = c;
    }
    std::size_t owned = 0;
    for (const auto& [key, object] : objects_) owned += object->components_.size();
    // The totals are compared first so that the costly search runs only on a mismatch.
    if (owned == listed) return {};
    for (const auto& [key, object] : objects_)
        for (const auto& c : object->components_)
            if (std::find(components_.begin(), components_.end(), c.get()) == components_.end())
                return pathOf(*object) + ": its " + typeOf(*c) +
                       " is missing from the list of every component";
    // Every entry belongs to an object here and none is missing, so a surplus can only be a
    // repeat: 3 owned and 4 listed means one is there twice.
    return "(world): the component list holds a component twice";
}

// One object: its handle, its links up and down the tree, its activity, its components' links.
std::string World::objectFault(const GameObject& o) const {
    if (!resolvesToItself(o)) return pathOf(o) + ": its handle resolves to something else";
    const Transform* parent = o.transform_.parent_;
    if (parent && !objects_.contains(&parent->gameObject()))
        return pathOf(o) + ": its parent is not an object of this world";
    // Activity is compared only when it is settled. In an open build it hasn't been worked out
    // yet, and an object being removed, or one whose parent hasn't started, may be out of step for
    // a while.
    if (o.lifecycleStarted_ && !o.dying_ && !building() &&
        (!parent || parent->gameObject().lifecycleStarted_)) {
        // Looking one level up is enough, because the parent gets the same check when its own turn
        // comes. An object switched on under an inactive parent must be inactive.
        bool active = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        if (active != o.activeInHierarchy_)
            return pathOf(o) + (active ? ": it is inactive though it and every object above it are on"
                                       : ": it is active though it or an object above it is off");
    }
    for (const auto& owned : o.components_) {
        const Component& c = *owned;
        // These back links are stored in the component itself, so each must match the object that
        // owns it.
        if (c.object_ != &o || c.transform_ != &o.transform_ || c.world_ != this)
            return pathOf(o) + ": its " + typeOf(c) + " names another object, transform or world";
        if (!resolvesToItself(c))
            return pathOf(o) + ": the handle of its " + typeOf(c) + " resolves to something else";
        // Live implies enabled, not destroyed and on an active object. The reverse isn't required
        // here, so an enabled component that is not live passes.
        if (c.live_ && (!c.enabled_ || c.destroyed_ || !o.activeInHierarchy_))
            return pathOf(o) + ": its " + typeOf(c) + " is live though it is " +
                   (!c.enabled_ ? "disabled" : c.destroyed_ ? "destroyed" : "on an inactive object");
    }
    return {};
}

// The handles the world keeps waiting (starts, destructions, the open build) name nothing any more
// or a thing of this world.
std::string World::queuedHandleFault() const {
    auto ownComponent = [&](const Component& c) {
        // Comparing the world first settles a component of another world without searching this
        // one's objects.
        if (c.world_ != this || !objects_.contains(c.object_)) return false;
        const auto& own = c.object_->components_;
        return std::any_of(own.begin(), own.end(), [&](const auto& p) { return p.get() == &c; });
    };
    for (const Ref<Component>& r : startQueue_)
        if (const Component* c = r.get(); c && !ownComponent(*c))
            return pathOf(*c->object_) + ": its " + typeOf(*c) +
                   " waits to start in a world it is not in";
    for (const Ref<Component>& r : destroyComponents_)
        if (const Component* c = r.get(); c && !ownComponent(*c))
            return pathOf(*c->object_) + ": its " + typeOf(*c) +
                   " waits to be destroyed by a world it is not in";
    for (const Ref<GameObject>& r : destroyObjects_)
        if (const GameObject* o = r.get(); o && !objects_.contains(o))
            return pathOf(*o) + ": it waits to be destroyed by a world it is not in";
    for (const Ref<GameObject>& r : built_)
        if (const GameObject* o = r.get(); o && !objects_.contains(o))
            return pathOf(*o) + ": it waits in the build of a world it is not in";
    return {};
}

void World::checkBookkeeping(const char* after) const {
    // The stored value starts with all bits set while the counter starts at 0, so the first call
    // does check.
    if (changes_ == checkedChanges_) return;  // nothing changed since the last sound check
    std::string fault = bookkeepingFault();
    if (fault.empty()) {
        checkedChanges_ = changes_;
        return;
    }
    std::fprintf(stderr, "the world's bookkeeping is broken after %s: %s\n", after, fault.c_str());
    std::fflush(stderr);
    // Stops at the point where the damage was noticed, with the name of the preceding step already
    // printed and flushed.
    std::abort();
}

void World::plantFaultForTest(PlantedFault fault, GameObject& o, bool mend) {
    Component* first = o.components_.empty() ? nullptr : o.components_.front().get();
    // Called only by the cases that need a component, so faults in the tree can be planted on an
    // object that has none.
    auto needFirst = [&] {
        if (!first) std::abort();  // the test gave an object without components
        return first;
    };
    // Turns the single-bit pass mask into its list index by counting the zeros below the bit; a
    // mask of 4 would give 2.
    auto& updateList = passLists_[std::countr_zero(static_cast<unsigned>(kUpdatePass))];
    // The writes below bypass the functions that count changes, so without this the next check
    // would be skipped as unchanged. Mending counts as a change too.
    ++changes_;
    switch (fault) {
        // mend doubles as the value to write: false plants the fault, true restores the flag. The
        // destroyed flag below has the opposite sense, hence the negation there.
        case PlantedFault::DisabledInPassList: needFirst()->enabled_ = mend; break;
        case PlantedFault::DestroyedInPassList: needFirst()->destroyed_ = !mend; break;
        case PlantedFault::InactiveInPassList:
            // Both flags change together so that the object agrees with itself and only the pass
            // list is at odds with it.
            o.activeSelf_ = mend;
            o.activeInHierarchy_ = mend;
            break;
        case PlantedFault::MissingFromPassList:
            // Mending asks for a rebuild instead of inserting. Planting must leave the lists
            // unmarked, because the check passes over lists that await rebuilding.
            if (mend) passListsDirty_ = true;
            else std::erase_if(updateList, [&](const PassEntry& e) { return e.component == needFirst(); });
            break;
        case PlantedFault::MissingFromComponents:
            if (mend) components_.push_back(needFirst());
            else std::erase(components_, needFirst());
            // Removing an entry shifts the indexes the pass lists hold, and putting it back at the
            // end breaks the order, so both are marked stale. With the pass lists skipped, the
            // component list check gets to report the loss.
            orderDirty_ = true;
            passListsDirty_ = true;
            break;
        case PlantedFault::ChildNotListed:
            // The object must have a parent, which is used here without a test. Mending appends,
            // so the child may come back in a different place among its siblings.
            if (mend) o.transform_.parent_->children_.push_back(&o.transform_);
            else std::erase(o.transform_.parent_->children_, &o.transform_);
            break;
        case PlantedFault::ChildListedAsRoot:
            if (mend) std::erase(roots_, &o);
            else roots_.push_back(&o);
            break;
        case PlantedFault::RootNotListed:
            // Mending puts the object last, so the scene order may differ afterwards.
            if (mend) roots_.push_back(&o);
            else std::erase(roots_, &o);
            break;
        // Only the object's own switch changes; its activity in the hierarchy keeps the old value,
        // and that disagreement is what the object check looks for.
        case PlantedFault::ActivationOutOfStep: o.activeSelf_ = mend; break;
        case PlantedFault::ForeignHandleQueued:
            // Meant for an object of another world: its handle still resolves, but the component's
            // world differs from this one. Mending removes every equal handle from the queue.
            if (mend) std::erase(destroyComponents_, Ref<Component>(needFirst()));
            else destroyComponents_.emplace_back(needFirst());
            break;
    }
}

}  // namespace mb
