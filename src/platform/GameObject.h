#pragma once
// A scene object: name, tag, active and static flags, a transform and components.

#include <memory>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Transform.h"

namespace mb {

class Component;
class ComponentLists;
class World;
struct TypeInfo;

class GameObject final : public Entity {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    // The object's own flag, and whether it and every parent have it on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Marked by destroy(); removed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> c);

    // The first component of the kind on this object (enabled or not).
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Depth first, the object itself first; inactive children are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false);
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false);
    template <class T>
    T* getComponentInParent();
    Component* getComponent(const TypeInfo& type) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every component on the object (not its children) with f(Component&).
    template <class F>
    void forEachComponent(F&& f) const {
        for (std::size_t i = 0; i < components_.size(); ++i) f(*components_[i]);
    }

    // Internal: called by Transform when the parent changed.
    void hierarchyChanged(bool wasTopLevel);

private:
    friend class World;
    friend class ComponentLists;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept up to date by World
    bool static_ = false;
    bool destroyPending_ = false;
    bool dying_ = false;              // being removed right now
    bool lifecycleStarted_ = false;   // false while the object is still being built (scene load, copy)
    std::uint64_t sequence_ = 0;      // creation order, for scene order
    std::uint64_t sceneOrder_ = 0;    // place in the scene, kept by the world's component lists
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace mb

#include "platform/GameObject.inl"
