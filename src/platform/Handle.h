#pragma once
// Generation-counted handles to scene objects and components.
//
// Every scene object and component owns a slot in one process-wide table. A handle keeps the
// slot's index and the generation it saw; when the thing is destroyed the slot's generation moves
// on, so every handle to it reads as absent from then on instead of dangling. "Present" means set
// and not destroyed.

#include <cstdint>
#include <type_traits>

namespace mb {

class Entity {
public:
    Entity();
    Entity(const Entity&);             // a copy gets a slot of its own
    Entity& operator=(const Entity&);  // keeps this entity's own slot
    virtual ~Entity();

    std::uint32_t slotIndex() const { return slot_; }
    std::uint32_t slotGeneration() const { return generation_; }

    // Looks a slot up; nullptr when the generation no longer matches.
    static Entity* lookup(std::uint32_t slot, std::uint32_t generation);
    static std::size_t liveCount();

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like a pointer
        if (p) {
            slot_ = p->slotIndex();
            generation_ = p->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        return static_cast<T*>(Entity::lookup(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool present() const { return get() != nullptr; }
    explicit operator bool() const { return present(); }
    // Set at some point, whether or not the target still exists.
    bool isSet() const { return slot_ != 0; }
    void reset() { slot_ = generation_ = 0; }

    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A handle of a more derived type, when the target really is one; absent otherwise.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace mb
