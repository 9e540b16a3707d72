#pragma once
// The wait bar every mission zone shares. A vehicle carrying the zone's tag drives into the zone's
// trigger: the bar is shown empty. On every physics step it stays inside, the zone may lock the
// vehicle, then the bar grows by the zone's increment (single precision; the image clamps it to
// 0..1). When the bar is full the zone completes. Leaving empties and hides the bar.
//
// A zone class states only what differs: its tag and increment (constructor), what it does on an
// accepted enter, its lock step, and its completion. Every completion begins with closeZone():
// hide the bar, hide the parking marker, switch the zone's box collider off, so the trigger sends
// nothing more.
//
// A link that is missing stops the step that needs it, leaving the earlier steps done; the helpers
// below return false then, and the caller returns.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

class Image;
class Rigidbody;

class WaitBarZone : public Component {
public:
    Ref<GameObject> waitbar;  // carries the Image whose fill amount shows the progress

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    const std::string& acceptedTag() const { return tag_; }
    float increment() const { return increment_; }

protected:
    WaitBarZone(std::string tag, float increment) : tag_(std::move(tag)), increment_(increment) {}

    // After the tag test of an accepted enter, before the bar is shown; false stops the enter.
    virtual bool entered() { return true; }
    // The lock of a stay step, before the fill; false stops the step there.
    virtual bool lock() { return true; }
    // The bar is full; `other` is the object whose stay step filled it.
    virtual void complete(GameObject& other) = 0;

    // The three steps every completion begins with; `marker` is the zone's visible marker.
    bool closeZone(GameObject* marker);
    // One target done, reported to the level manager.
    bool reportTarget();

    // Activate / deactivate a linked object; false when it is absent.
    static bool show(const Ref<GameObject>& o);
    static bool hide(const Ref<GameObject>& o);
    // Every object of a list, in order; stops at the first absent entry.
    static bool showAll(const std::vector<Ref<GameObject>>& list);
    static bool hideAll(const std::vector<Ref<GameObject>>& list);
    // Local position (0, 0, 0), identity rotation, scale (1, 1, 1); false when absent.
    static bool resetLocalPose(const Ref<GameObject>& o);

    // The object's own rigid body, else the first one among its active children (depth first).
    static Rigidbody* bodyOf(GameObject& o);

    // Registers "waitbar", the first field of every zone.
    template <class T>
    static void reflectWaitbar(TypeBuilder<T>& t) {
        t.template field<Ref<GameObject>>("waitbar", &T::waitbar);
    }

private:
    bool accepts(const Collider& other) const;
    Image* bar() const;

    std::string tag_;
    float increment_;
};

}  // namespace mb
