#pragma once
// The world's lists of components by kind, behind World::findFirst and World::findAll. For each kind
// asked for (a class and everything derived from it) a list holds every component of that kind in
// the world, on active objects or not, in scene order: depth first through the objects, and an
// object's components in their order on it. A list is made the first time its kind is asked for and
// is kept up to date as components are added and destroyed; a query walks its list and leaves out
// what lies on an inactive object (or under one), so it neither walks the world nor allocates.
//
// Scene order is a number per object. A new object that lands at the end of the scene (a new
// top-level object, or a child added at the end of the last branch, as a scene or a copy is built)
// takes the next number; anything that moves objects elsewhere (a reparent, a child added to an
// earlier branch) numbers the whole scene afresh at the next query.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class World;

class ComponentLists {
public:
    // `world` gives the scene tree; `components` is its list of every component (null entries skipped).
    ComponentLists(World& world, const std::vector<Component*>& components) : world_(world), components_(components) {}

    template <class T>
    T* first();
    template <class T>
    void all(std::vector<T*>& out);

    // From the world: an object linked into the tree, an object moved in it, a component added to
    // its object, a component about to go (flagged as destroyed), and the moment before the memory
    // of the components that went is freed.
    void objectCreated(GameObject& object);
    void sceneOrderChanged() { orderDirty_ = true; }
    void componentAdded(Component& c);
    void componentDestroyed(const Component& c);
    void dropDestroyed();

private:
    friend class World;  // its checks of its own bookkeeping read the lists (WorldChecks.cpp)

    using Matcher = bool (*)(const Component&);
    struct List {
        Matcher matches = nullptr;
        std::type_index kind = typeid(void);
        std::vector<Component*> members;
        bool sorted = true;
        bool hasDestroyed = false;
    };

    template <class T>
    static bool isA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) return true;
        else return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = nextSlot();
        return slot;
    }
    static std::size_t nextSlot();
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }

    // The list of a kind, sorted, made on first use.
    List& sortedList(std::size_t slot, Matcher matches, std::type_index kind);
    // The lists a component of that concrete type is on.
    const std::vector<List*>& listsOf(const Component& c);
    // Whether the object and every object above it are active in the hierarchy.
    static bool visible(const GameObject& o);
    static bool before(const Component* a, const Component* b);
    void renumber();
    void renumber(GameObject& o, std::uint64_t& next);

    World& world_;
    const std::vector<Component*>& components_;
    std::vector<std::unique_ptr<List>> lists_;  // by slot
    std::unordered_map<std::type_index, std::vector<List*>> byType_;
    std::uint64_t nextOrder_ = 1;
    bool orderDirty_ = false;
};

template <class T>
T* ComponentLists::first() {
    for (Component* c : sortedList(slotOf<T>(), &isA<T>, typeid(T)).members)
        if (visible(c->gameObject())) return as<T>(c);
    return nullptr;
}

template <class T>
void ComponentLists::all(std::vector<T*>& out) {
    out.clear();
    for (Component* c : sortedList(slotOf<T>(), &isA<T>, typeid(T)).members)
        if (visible(c->gameObject())) out.push_back(as<T>(c));
}

}  // namespace mb
