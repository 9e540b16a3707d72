/*
 * Passes a component's requests on to its world: enabled changes, delayed calls and routines. The
 * component holds only its own flags, while the world's schedulers hold what is pending, keyed by
 * this component.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

// The object, world and transform pointers stay null in the copy, so world() and gameObject() must
// not be used until it is attached.
Component::Component(const Component& other)
    : Entity(other), type_(other.type_), enabled_(other.enabled_) {}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before the component is attached, only the flag changes and no world is told.
    if (object_) object_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::invoke(const std::string& name, float seconds) {
    World& w = world();
    const Operation* op = type_ ? type_->operation(name) : nullptr;
    if (!op) {
        w.log().error("delayed call \"" + name + "\": " + (type_ ? type_->name : "component") +
                      " has no operation of that name");
        return;
    }
    if (destroyed_) return;
    // A negative or NaN delay counts as 0. With 2 seconds asked at time 10, the call is due at 12.
    double delay = seconds > 0.0f ? seconds : 0.0;
    w.delayedCalls().schedule(*this, *op, w.time().timePrecise() + delay);
}

void Component::cancelInvoke(const std::string& name) { world().delayedCalls().cancel(*this, name); }

void Component::cancelInvoke() { world().delayedCalls().cancelAll(*this); }

bool Component::isInvoking(const std::string& name) const {
    return object_->world().delayedCalls().pending(*this, name);
}

RoutineHandle Component::startRoutine(Routine routine) {
    World& w = world();
    if (!object_->activeInHierarchy() || destroyed_) {
        w.log().warning("a routine can't start on the inactive object \"" + object_->name() + "\"");
        return {};
    }
    return w.routines().start(*this, std::move(routine), w.time().timePrecise());
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }

void Component::stopAllRoutines() { world().routines().stopOwnedBy(*this); }

}  // namespace mb
