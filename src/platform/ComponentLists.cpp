/*
 * Keeps component lists current while putting off the costly work: adding appends, destroying sets
 * a flag, and sorting or renumbering waits for the next sortedList call. Order rests on the
 * object's sceneOrder_, then the component's sequence_. The lists hold plain pointers, so
 * dropDestroyed must run before destroyed components are freed.
 */
#include "platform/ComponentLists.h"

#include <algorithm>
#include <atomic>

#include "platform/World.h"

namespace mb {

std::size_t ComponentLists::nextSlot() {
    // Slots are numbered across the whole program, not per world, so lists_ can hold null entries
    // for kinds this world was not asked for.
    static std::atomic<std::size_t> next{0};
    return next++;
}

bool ComponentLists::visible(const GameObject& o) {
    for (const GameObject* g = &o;;) {
        if (!g->activeInHierarchy()) return false;
        const Transform* p = g->transform().parent();
        if (!p) return true;
        g = &p->gameObject();
    }
}

bool ComponentLists::before(const Component* a, const Component* b) {
    if (a->object_->sceneOrder_ != b->object_->sceneOrder_) return a->object_->sceneOrder_ < b->object_->sceneOrder_;
    return a->sequence_ < b->sequence_;
}

void ComponentLists::objectCreated(GameObject& o) {
    o.sceneOrder_ = nextOrder_++;
    // The next number keeps the order only where the object is the last of the whole scene: the
    // last child of a parent that is itself last, up to the last top-level object.
    for (const GameObject* g = &o;;) {
        const Transform* p = g->transform().parent();
        if (!p) {
            if (world_.roots().empty() || world_.roots().back() != g) orderDirty_ = true;
            return;
        }
        if (p->children().back() != &g->transform()) {
            orderDirty_ = true;
            return;
        }
        g = &p->gameObject();
    }
}

void ComponentLists::componentAdded(Component& c) {
    for (List* l : listsOf(c)) {
        // Appending behind order 7 keeps the list sorted for a component of order 9, but not for
        // one of order 5.
        if (!l->members.empty() && !before(l->members.back(), &c)) l->sorted = false;
        l->members.push_back(&c);
    }
}

void ComponentLists::componentDestroyed(const Component& c) {
    for (List* l : listsOf(c)) l->hasDestroyed = true;
}

void ComponentLists::dropDestroyed() {
    for (const auto& l : lists_) {
        if (!l || !l->hasDestroyed) continue;
        // Removal keeps the others in sequence, so the sorted flag can stay as it is.
        std::erase_if(l->members, [](const Component* c) { return c->destroyed_; });
        l->hasDestroyed = false;
    }
}

const std::vector<ComponentLists::List*>& ComponentLists::listsOf(const Component& c) {
    // Keyed by the dynamic type, so matchers run once per concrete type; a type on no list is
    // remembered with an empty entry.
    auto [it, added] = byType_.try_emplace(std::type_index(typeid(c)));
    if (added)
        for (const auto& l : lists_)
            if (l && l->matches(c)) it->second.push_back(l.get());
    return it->second;
}

ComponentLists::List& ComponentLists::sortedList(std::size_t slot, Matcher matches, std::type_index kind) {
    // Growing moves the owning pointers, not the lists, so the List pointers in byType_ stay
    // valid.
    if (slot >= lists_.size()) lists_.resize(slot + 1);
    std::unique_ptr<List>& l = lists_[slot];
    if (!l) {
        l = std::make_unique<List>();
        l->matches = matches;
        l->kind = kind;
        for (Component* c : components_)
            if (c && !c->destroyed_ && matches(*c)) l->members.push_back(c);
        l->sorted = false;
        byType_.clear();  // the concrete types learn of the new list when next seen
    }
    // Must come before the sorted test, because renumbering marks the lists as unsorted.
    if (orderDirty_) renumber();
    if (!l->sorted) {
        std::sort(l->members.begin(), l->members.end(), before);
        l->sorted = true;
    }
    return *l;
}

void ComponentLists::renumber() {
    std::uint64_t next = 1;
    for (GameObject* root : world_.roots()) renumber(*root, next);
    // Three objects get 1, 2 and 3, and the next one created takes 4.
    nextOrder_ = next;
    orderDirty_ = false;
    for (const auto& l : lists_)
        if (l) l->sorted = false;
}

void ComponentLists::renumber(GameObject& o, std::uint64_t& next) {
    o.sceneOrder_ = next++;
    for (Transform* child : o.transform().children()) renumber(child->gameObject(), next);
}

}  // namespace mb
