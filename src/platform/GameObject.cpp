/*
 * Connects an object with its world: changes to its active flag, components or parent are stored
 * here and then passed to the World.
 */
#include "platform/GameObject.h"

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Defined here because destroying the owned components needs the complete Component type.
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.objectActivationChanged(*this);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    ref.world_ = &world_;
    ref.transform_ = &transform_;
    if (!ref.type_) ref.type_ = &typeInfoOf<Component>();
    components_.push_back(std::move(c));
    // Comes last, so the world receives a component that is already linked, typed and owned by the
    // object.
    world_.componentAdded(ref);
    return ref;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

void GameObject::hierarchyChanged(bool wasTopLevel) { world_.objectReparented(*this, wasTopLevel); }

}  // namespace mb
