#pragma once
// The base of every component: lifecycle steps, enabled flag, delayed calls and routines.
//
// Lifecycle, in the order the world calls it:
//   awake        once, when the object is first active in the hierarchy (even if disabled);
//   onEnable     each time the component becomes enabled on an object active in the hierarchy;
//   start        once, before its first fixedUpdate or update, while enabled;
//   fixedUpdate  every physics step (0.02 s of scaled time);
//   update, lateUpdate   every frame;
//   onGUI        every GUI pass;
//   onTrigger*, onCollisionEnter   from physics, to every component of the object, enabled or not
//                                  (while the object is active);
//   onDisable    each time it stops being enabled and active;
//   onDestroy    once, when destroyed (only if awake ran).

#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace mb {

class ComponentLists;
class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct TypeInfo;
template <class T>
class TypeBuilder;

class Component : public Entity {
public:
    Component() = default;
    Component(const Component& other);  // a copy (instantiate): fields copied, lifecycle fresh
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    const TypeInfo& typeInfo() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Delayed calls: run the operation registered under `name` on this component after `seconds`
    // of scaled game time. They run even when the object is inactive or the component disabled,
    // and are dropped when the component is destroyed.
    void invoke(const std::string& name, float seconds);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Waiting routines: runs at once up to its first wait; stopped when the object is deactivated
    // or the component destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Lifecycle steps (see above).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

    // Internal: set by the registry and the world when the component is made.
    void bindType(const TypeInfo& t) { type_ = &t; }

    // Lifecycle state, for the world and for tests.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool live() const { return live_; }  // onEnable ran and onDisable has not since

private:
    friend class World;
    friend class GameObject;
    friend class ComponentLists;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;  // the object's world and transform, kept here for the per-frame steps
    Transform* transform_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t passes_ = 0;  // the per-frame passes it overrides, set when added to its object
    std::uint64_t sequence_ = 0;
};

}  // namespace mb
