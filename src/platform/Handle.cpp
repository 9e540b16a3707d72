/*
 * Gives each entity a slot in a shared table and resolves handles against it. Freed slots are
 * reused, and the generation tells the old occupant from the new.
 */
#include "platform/Handle.h"

#include <vector>

namespace mb {
namespace {

struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: it is the null handle
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Entity::Entity() {
    SlotTable& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[slot_].entity = this;
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

// Takes a new slot, so handles to the source never resolve to the copy.
Entity::Entity(const Entity&) : Entity() {}

Entity& Entity::operator=(const Entity&) { return *this; }

Entity::~Entity() {
    SlotTable& t = table();
    Slot& s = t.slots[slot_];
    s.entity = nullptr;
    // A handle holding slot 5, generation 1 no longer matches once the slot moves to generation 2,
    // even after reuse. On wrap-around, 0 is skipped.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
    --t.live;
}

Entity* Entity::lookup(std::uint32_t slot, std::uint32_t generation) {
    SlotTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.entity : nullptr;
}

std::size_t Entity::liveCount() { return table().live; }

}  // namespace mb
