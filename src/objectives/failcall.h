#pragma once
// A failure zone. As a trigger it fails the level when the player object (tag "Player") enters
// it, or a vehicle the player drives; a mission vehicle (tag "player") that enters it with nobody
// at the wheel is lost, and that fails the level too. As a solid object it fails the level when
// anything hits it. Every qualifying touch asks the level manager again; there is no guard
// against repeats. `reason` is what the failure panel says ("In the water").

#include <string>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class failcall : public Component {
public:
    static constexpr const char* kDefaultReason = "Out of bounds";

    std::string reason = kDefaultReason;

    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    static void reflect(TypeBuilder<failcall>& t);

private:
    void fail(const std::string& cause, const std::string& why);
};

}  // namespace mb
