#pragma once
// The AI pilot of an enemy aircraft. It looks up the scene's battle centre (the one component
// registered as "BattleCenter"; without one, where it started), patrols around it from waypoint
// to waypoint inside its patrol radius, and attacks the nearest object carrying one of its target
// tags within attack range: it turns onto it and fires its weapon controller when the target is
// in front. It flies through the FlightController on its object and never leaves its radius for
// long: outside it, it heads back inside. It never steers below MinHeight above the centre, even
// after a target down there, and turns away from its target or another AI aircraft closer than
// BreakOff instead of flying into it.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mb {

class FlightAI : public Component {
public:
    float PatrolRadius = 150.0f;
    float PatrolHeight = 40.0f;   // above the centre
    float MinHeight = 10.0f;      // above the centre: it never steers lower (the ground, roofs)
    float BreakOff = 35.0f;       // metres: closer to its target or another aircraft, it turns away
    float AttackRange = 120.0f;
    float FireAngle = 8.0f;       // degrees off the nose within which it fires
    float Throttle = 0.5f;
    float LookInterval = 0.5f;    // seconds between target searches
    std::vector<std::string> TargetTags{"Player"};

    Vec3 centre() const { return centre_; }
    bool hasCentre() const { return foundCentre_; }
    GameObject* target() const { return target_.get(); }
    Vec3 waypoint() const { return waypoint_; }

    void start() override;
    void fixedUpdate() override;
    static void reflect(TypeBuilder<FlightAI>& t);

private:
    void findCentre();
    void pickWaypoint();
    void lookForTarget();

    Vec3 centre_;
    Vec3 waypoint_;
    bool foundCentre_ = false;
    Ref<GameObject> target_;
    float nextLook_ = 0.0f;
};

}  // namespace mb
