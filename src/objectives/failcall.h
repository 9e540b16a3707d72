#pragma once
// A failure zone. As a trigger it fails the level when the player object (tag "Player") enters
// it; as a solid object it fails the level when anything hits it. Every qualifying touch asks the
// level manager again; there is no guard against repeats.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class failcall : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    static void reflect(TypeBuilder<failcall>& t);

private:
    void fail(const std::string& cause);
};

}  // namespace mb
