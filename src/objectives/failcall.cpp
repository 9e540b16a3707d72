#include "objectives/failcall.h"

#include "level/levelmanager.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

void failcall::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    fail("\"" + other.gameObject().name() + "\" entered the failure zone \"" + gameObject().name() + "\"");
}

void failcall::onCollisionEnter(const Collision& collision) {
    GameObject* hit = collision.gameObject;
    if (!hit && collision.collider) hit = &collision.collider->gameObject();
    fail("\"" + (hit ? hit->name() : std::string("something")) + "\" hit the failure object \"" +
         gameObject().name() + "\"");
}

void failcall::fail(const std::string& cause) {
    world().log().info(cause);
    levelmanager* manager = levelmanager::instance.get();
    if (!manager) {
        world().log().error("failcall on \"" + gameObject().name() + "\": no level manager to report the failure to");
        return;
    }
    manager->failcall();
}

void failcall::reflect(TypeBuilder<failcall>&) {}

}  // namespace mb
