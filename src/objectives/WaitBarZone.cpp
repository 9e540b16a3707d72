/*
 * Drives the progress bar from trigger events and supplies the steps that completions are built
 * from. Enter resets the bar, each stay step adds to it, and a full bar calls the subclass's
 * complete(); exit resets it again. Progress lives only in the Image's fill amount, so there is no
 * separate counter to keep in step. Colliders without the zone's tag are ignored throughout.
 */
#include "objectives/WaitBarZone.h"

#include "level/levelmanager.h"
#include "platform/Image.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

bool WaitBarZone::accepts(const Collider& other) const { return other.gameObject().compareTag(tag_); }

Image* WaitBarZone::bar() const {
    GameObject* o = waitbar.get();
    return o ? o->getComponent<Image>() : nullptr;
}

void WaitBarZone::onTriggerEnter(Collider& other) {
    if (!accepts(other)) return;
    if (!entered()) return;
    if (!show(waitbar)) return;
    if (Image* image = bar()) image->setFillAmount(0.0f);
}

void WaitBarZone::onTriggerStay(Collider& other) {
    if (!accepts(other)) return;
    if (!lock()) return;
    Image* image = bar();
    if (!image) return;
    image->setFillAmount(image->fillAmount() + increment_);
    // Reads the clamped fill back: at 0.015 a step, 66 steps give about 0.99 and the 67th reaches
    // 1. The bar stays full afterwards, so it is closeZone() switching the collider off that
    // prevents another completion.
    if (image->fillAmount() >= 1.0f) complete(other.gameObject());
}

void WaitBarZone::onTriggerExit(Collider& other) {
    if (!accepts(other)) return;
    Image* image = bar();
    if (!image) return;
    image->setFillAmount(0.0f);
    hide(waitbar);
}

// True only when all three steps were done. A null marker returns false with the bar already
// hidden and the collider still on.
bool WaitBarZone::closeZone(GameObject* marker) {
    if (!hide(waitbar)) return false;
    if (!marker) return false;
    marker->setActive(false);
    BoxCollider* area = gameObject().getComponent<BoxCollider>();
    if (!area) return false;
    area->setEnabled(false);
    return true;
}

bool WaitBarZone::reportTarget() {
    levelmanager* manager = levelmanager::instance.get();
    if (!manager) {
        world().log().error(typeInfo().name + " on \"" + gameObject().name() +
                            "\": no level manager to report the target to");
        return false;
    }
    manager->countfunt();
    return true;
}

bool WaitBarZone::show(const Ref<GameObject>& o) {
    if (!o) return false;
    o->setActive(true);
    return true;
}

bool WaitBarZone::hide(const Ref<GameObject>& o) {
    if (!o) return false;
    o->setActive(false);
    return true;
}

// An empty list counts as success; at an absent entry, the objects before it stay shown.
bool WaitBarZone::showAll(const std::vector<Ref<GameObject>>& list) {
    for (const Ref<GameObject>& o : list)
        if (!show(o)) return false;
    return true;
}

bool WaitBarZone::hideAll(const std::vector<Ref<GameObject>>& list) {
    for (const Ref<GameObject>& o : list)
        if (!hide(o)) return false;
    return true;
}

bool WaitBarZone::resetLocalPose(const Ref<GameObject>& o) {
    if (!o) return false;
    Transform& t = o->transform();
    t.setLocalPosition(Vec3::zero());
    t.setLocalRotation(Quat::identity());
    t.setLocalScale(Vec3::one());
    return true;
}

Rigidbody* WaitBarZone::bodyOf(GameObject& o) {
    if (Rigidbody* own = o.getComponent<Rigidbody>()) return own;
    return o.getComponentInChildren<Rigidbody>();
}

}  // namespace mb
