#pragma once
// The level manager of the play scene. The play scene holds every level at once; this component
// turns it into the level picked in the menu (health, variant, start pose, robot form, target
// count, the level's mission set-up) and is the hub the rest of the scene reports to: completed
// objectives and destroyed enemies call countfunt(), failures call failcall(). The results are
// shown by the mygamemanager on the same object.
//
// It also switches the player between its three forms (robot, beast, car) through the four
// transition objects.
//
// Its set-up runs before the start of every other component (execution order -100), so the
// player's health is 3000 before the health components read it as their maximum.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Renderer.h"
#include "platform/Text.h"

namespace mb {

class Material;
class mygamemanager;

class levelmanager : public Component {
public:
    static constexpr int kExecutionOrder = -100;
    static constexpr std::int32_t kStartHealth = 3000;
    static constexpr float kSuccessDelay = 7.0f;
    static constexpr float kTransitionTime = 3.0f;
    static constexpr float kCarRaise = 2.0f;    // the car stands this much above the robot it was
    static constexpr float kRobotDrop = -1.8f;  // the robot stands this much below the car it was

    // The level manager of the last play scene loaded (absent once that scene is gone).
    static Ref<levelmanager> instance;
    // The level the play scene plays, 1-based: the stored "selectedlevel" when the play scene has
    // such a level (the instance's `levels`; without an instance, `ownCount`), else level 1.
    static std::int32_t playedLevel(const Preferences& prefs, std::size_t ownCount);

    std::vector<Ref<GameObject>> levels;  // per level: its mission set-up
    std::vector<Ref<GameObject>> env;     // entry 0 is copied into the scene
    std::int32_t selectedlevel = 0;
    std::int32_t selectedgun = 0;
    std::int32_t remaintargets = 0;
    std::vector<std::int32_t> targets;    // per level: targets to complete
    std::vector<Ref<GameObject>> players;   // per form: robot, beast, car
    std::vector<Ref<GameObject>> controls;  // per form: its on-screen control set
    std::vector<Ref<GameObject>> cameras;   // per form: its camera
    std::vector<Ref<GameObject>> Trans;     // robot>beast, beast>robot, robot>car, car>robot
    std::vector<Ref<GameObject>> playerpos; // per level: the start marker (local pose)
    std::vector<Ref<GameObject>> player1_colours;
    std::vector<Ref<GameObject>> player2_colours;
    std::vector<Ref<GameObject>> player3_colours;
    Ref<GameObject> minimap;
    Ref<Text> enemies_remain;
    std::vector<std::shared_ptr<Material>> dinomat;  // per variant: the beast's material
    Ref<SkinnedMeshRenderer> dinomesh;

    void awake() override;
    void start() override;
    void update() override;

    // One target done; at 0 or below the play controls go and the success flow follows 7 s later.
    void countfunt();
    // The level is lost: the failure flow runs at the next processing of delayed calls.
    void failcall();
    // The same, saying why ("Time up", "In the water", ...): the failure panel shows the reason of
    // the first failure of the level.
    void fail(const std::string& reason);
    const std::string& failReason() const { return failReason_; }
    void waitsuccess();
    void waitfail();

    // Form changes; each completes 3 s later.
    void RobotoTiger();
    void TigertoRobot();
    void RobotoCar();
    void CartoRobot();

    static void reflect(TypeBuilder<levelmanager>& t);

private:
    struct FormChange;
    static const FormChange kRobotToBeast;
    static const FormChange kBeastToRobot;
    static const FormChange kRobotToCar;
    static const FormChange kCarToRobot;

    // The completions of the form changes; only run as their delayed calls.
    void rt();
    void tr();
    void rc();
    void cr();

    void setUp();
    void beginChange(const FormChange& change);
    void finishChange(const FormChange& change);
    void follow(GameObject& form);
    mygamemanager* results();
    // The level is decided: its clock stops for good.
    void stopClock();

    std::string failReason_;
};

}  // namespace mb
