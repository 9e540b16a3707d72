/*
 * Runs a level of the play scene: sets it up, counts its targets, ends it and switches the player
 * between forms. awake() publishes `instance` and copies the environment; start() runs setUp,
 * which takes level and variant from the store and leaves form 0 as the active one. countfunt and
 * fail stop the clock and reach the mygamemanager on the same object through delayed calls. A form
 * change has two halves, beginChange and, after kTransitionTime, finishChange, both reading the
 * same FormChange. players, controls and cameras share one index, the form.
 */
#include "level/levelmanager.h"

#include <string>

#include "level/ListEntry.h"
#include "level/RunWideValues.h"
#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/mygamemanager.h"
#include "platform/Minimap.h"
#include "platform/World.h"

namespace mb {

Ref<levelmanager> levelmanager::instance;

// The manager's own level count goes before the caller's, so that all callers get the same level.
// With 7 stored, 10 levels here and a caller's list of 5, the answer is 7, not 1, and the caller
// has to cope with an index past its end.
std::int32_t levelmanager::playedLevel(const Preferences& prefs, std::size_t ownCount) {
    const levelmanager* lm = instance.get();
    return keys::playedLevel(prefs, lm ? lm->levels.size() : ownCount);
}

// One of the four form changes: the form left, the form entered, the transition object shown in
// between, the height shift of the form entered and the delayed call that completes it.
struct levelmanager::FormChange {
    int from;
    int to;
    // Index into Trans, which goes by the change and not by the form: robot to beast uses 0, beast
    // to robot 1.
    int trans;
    // Added to the local y of the form entered; a negative value lowers it.
    float raise;
    // Must equal a name registered in reflect, as invoke is given only this string.
    const char* completion;
};

// Each change starts or ends at form 0, so getting from beast (1) to car (2) takes two changes, by
// way of the robot.
const levelmanager::FormChange levelmanager::kRobotToBeast{0, 1, 0, 0.0f, "rt"};
const levelmanager::FormChange levelmanager::kBeastToRobot{1, 0, 1, 0.0f, "tr"};
const levelmanager::FormChange levelmanager::kRobotToCar{0, 2, 2, levelmanager::kCarRaise, "rc"};
const levelmanager::FormChange levelmanager::kCarToRobot{2, 0, 3, levelmanager::kRobotDrop, "cr"};

void levelmanager::awake() {
    // Set ahead of the early return below, so the manager can be found even when the environment
    // entry is missing.
    instance = this;
    GameObject* templ = requireObject(world().log(), "levelmanager.env", env, 0);
    if (!templ) return;
    // The template waits inactive in the scene data; its copy is the environment that is shown.
    world().instantiate(*templ, transform().position(), transform().rotation()).setActive(true);
}

void levelmanager::start() { setUp(); }

// The level set-up, step by step. A step whose scene data is missing logs it and ends the set-up
// there, with the earlier steps done; only the cosmetic steps (minimap, beast material, colour set)
// are skipped instead.
void levelmanager::setUp() {
    Log& log = world().log();
    Preferences& prefs = world().prefs();

    // Comes before any step that can end the set-up, so the player has health even if scene data
    // is missing.
    runwide::playerHP = kStartHealth;

    GameObject* robot = requireObject(log, "levelmanager.players", players, 0);
    if (!robot) return;
    follow(*robot);

    // Checks against the same list that the static playedLevel takes from `instance`, so the clock
    // and this set-up agree on the level.
    selectedlevel = keys::playedLevel(prefs, levels.size());  // a fresh store plays level 1
    selectedgun = keys::Gun.read(prefs);
    log.info("Selected player = " + std::to_string(selectedgun));

    // A variant outside the list keeps the beast's own material (and shows no colour set below).
    if (SkinnedMeshRenderer* mesh = dinomesh.get())
        if (const std::shared_ptr<Material>* m = requireEntry(log, "levelmanager.dinomat", dinomat, selectedgun))
            mesh->setMaterial(*m);

    // This step only switches objects on; the sets of the other variants keep the state they had.
    // An unset link is passed over without a log entry.
    const std::vector<Ref<GameObject>>* colours = nullptr;
    if (selectedgun == 0) colours = &player1_colours;
    if (selectedgun == 1) colours = &player2_colours;
    if (selectedgun == 2) colours = &player3_colours;
    if (colours)
        for (const Ref<GameObject>& o : *colours)
            if (GameObject* g = o.get()) g->setActive(true);

    const std::int64_t level = static_cast<std::int64_t>(selectedlevel) - 1;
    GameObject* marker = requireObject(log, "levelmanager.playerpos", playerpos, level);
    if (!marker) return;
    // Local values are copied, so the robot lands on the marker only if the parents of both have
    // the same placement.
    robot->transform().setLocalPosition(marker->transform().localPosition());
    robot->transform().setLocalRotation(marker->transform().localRotation());

    // Switches off every form with its controls and camera, form 0 included, so whatever the scene
    // data left on is cleared before form 0 is switched on. controls and cameras must be at least
    // as long as players, or the set-up ends here.
    for (std::size_t k = 0; k < players.size(); ++k) {
        const auto i = static_cast<std::int64_t>(k);
        GameObject* form = requireObject(log, "levelmanager.players", players, i);
        if (!form) return;
        form->setActive(false);
        GameObject* set = requireObject(log, "levelmanager.controls", controls, i);
        if (!set) return;
        set->setActive(false);
        GameObject* cam = requireObject(log, "levelmanager.cameras", cameras, i);
        if (!cam) return;
        cam->setActive(false);
    }

    // controls and cameras of form 0 exist: the loop above has been through them.
    controls[0]->setActive(true);
    cameras[0]->setActive(true);
    robot->setActive(true);

    const std::int32_t* count = requireEntry(log, "levelmanager.targets", targets, level);
    if (!count) return;
    remaintargets = *count;

    // The mission comes last, so whatever wakes in it finds the player placed and remaintargets
    // set.
    GameObject* mission = requireObject(log, "levelmanager.levels", levels, level);
    if (!mission) return;
    mission->setActive(true);
}

void levelmanager::update() {
    if (Text* label = enemies_remain.get()) label->setText("Enemies : " + std::to_string(remaintargets));
}

// Called once for each target done. With 2 left it only counts down to 1; the next call reaches 0
// and ends the level as won, hiding the play controls now and showing the result after
// kSuccessDelay.
void levelmanager::countfunt() {
    --remaintargets;
    if (remaintargets > 0) return;
    // Stopped here and not in waitsuccess, so the time can't run out during the delay.
    stopClock();
    invoke("waitsuccess", kSuccessDelay);
    mygamemanager* r = results();
    if (!r) return;
    if (GameObject* playControls = r->gameplaycontrols.get()) playControls->setActive(false);
}

// Ends the level as lost without touching failReason_; called directly, it leaves the panel with
// the reason given earlier, or with none.
void levelmanager::failcall() {
    stopClock();
    invoke("waitfail", 0.0f);
}

void levelmanager::fail(const std::string& reason) {
    // The first reason stays: "Time up" followed by "In the water" still reads "Time up". It is
    // stored before failcall, so it is there when the failure panel asks for it.
    if (failReason_.empty()) failReason_ = reason;
    failcall();
}

void levelmanager::waitsuccess() {
    if (mygamemanager* r = results()) r->Success();
}

void levelmanager::waitfail() {
    if (mygamemanager* r = results()) r->Failed();
}

void levelmanager::stopClock() {
    // A scene without a clock is accepted silently.
    if (TimeController* clock = world().findFirst<TimeController>()) clock->stop();
}

// Looks on the manager's own object at each call. The result can be null, already logged, so
// callers test it and leave out their step.
mygamemanager* levelmanager::results() {
    mygamemanager* r = gameObject().getComponent<mygamemanager>();
    if (!r) world().log().error("levelmanager on \"" + gameObject().name() + "\": no mygamemanager on its object");
    return r;
}

// Points the minimap at a form. An unset minimap link is allowed and skipped in silence, while an
// object without a Minimap is logged.
void levelmanager::follow(GameObject& form) {
    GameObject* holder = minimap.get();
    if (!holder) return;
    if (Minimap* map = holder->getComponent<Minimap>()) {
        map->setTarget(&form.transform());
    } else {
        world().log().error("levelmanager.minimap: \"" + holder->name() + "\" carries no Minimap");
    }
}

// ---- form changes -------------------------------------------------------------------------

void levelmanager::RobotoTiger() { beginChange(kRobotToBeast); }
void levelmanager::TigertoRobot() { beginChange(kBeastToRobot); }
void levelmanager::RobotoCar() { beginChange(kRobotToCar); }
void levelmanager::CartoRobot() { beginChange(kCarToRobot); }

// These run as the delayed second halves. Each must pass the same record as the method that began
// the change, or the wrong form, camera and controls would be switched on.
void levelmanager::rt() { finishChange(kRobotToBeast); }
void levelmanager::tr() { finishChange(kBeastToRobot); }
void levelmanager::rc() { finishChange(kRobotToCar); }
void levelmanager::cr() { finishChange(kCarToRobot); }

// First half of a change: removes the form left, shows the transition object in its place and puts
// the form entered, not yet switched on, at the same pose. A missing entry ends it at that point,
// and as invoke is the last step, no completion is then scheduled.
void levelmanager::beginChange(const FormChange& c) {
    Log& log = world().log();
    GameObject* leftControls = requireObject(log, "levelmanager.controls", controls, c.from);
    if (!leftControls) return;
    leftControls->setActive(false);
    GameObject* left = requireObject(log, "levelmanager.players", players, c.from);
    if (!left) return;
    left->setActive(false);

    // The pose comes from the form left, since that is the one the player has been moving. It is
    // local, so forms and transition objects need parents with the same placement to line up.
    const Vec3 position = left->transform().localPosition();
    const Quat rotation = left->transform().localRotation();
    GameObject* trans = requireObject(log, "levelmanager.Trans", Trans, c.trans);
    if (!trans) return;
    trans->transform().setLocalPosition(position);
    trans->transform().setLocalRotation(rotation);
    trans->setActive(true);

    GameObject* entered = requireObject(log, "levelmanager.players", players, c.to);
    if (!entered) return;
    entered->transform().setLocalPosition(position);
    entered->transform().setLocalRotation(rotation);
    // Only the form entered is shifted; the transition object stays at the old height. With a
    // raise of 0.5, a robot at y 2 gives a car at 2.5.
    if (c.raise != 0.0f) {
        Vec3 p = entered->transform().localPosition();
        entered->transform().setLocalPosition(Vec3{p.x, p.y + c.raise, p.z});
    }

    GameObject* leftCamera = requireObject(log, "levelmanager.cameras", cameras, c.from);
    if (!leftCamera) return;
    // From here until finishChange neither of the two forms' cameras is on.
    leftCamera->setActive(false);
    invoke(c.completion, kTransitionTime);
}

// Second half, run by the delayed call: swaps the transition object for the form entered, which
// still stands where beginChange put it, and gives it its camera and controls.
void levelmanager::finishChange(const FormChange& c) {
    Log& log = world().log();
    GameObject* cam = requireObject(log, "levelmanager.cameras", cameras, c.to);
    if (!cam) return;
    cam->setActive(true);
    GameObject* trans = requireObject(log, "levelmanager.Trans", Trans, c.trans);
    if (!trans) return;
    trans->setActive(false);
    GameObject* set = requireObject(log, "levelmanager.controls", controls, c.to);
    if (!set) return;
    set->setActive(true);
    GameObject* form = requireObject(log, "levelmanager.players", players, c.to);
    if (!form) return;
    form->setActive(true);
    // Until now the minimap has kept the form left as its target; without this call it would go on
    // following an inactive object.
    follow(*form);
}

// ---- registration -------------------------------------------------------------------------

void levelmanager::reflect(TypeBuilder<levelmanager>& t) {
    // The op strings must match those given to invoke ("waitsuccess", "waitfail" and the
    // completions) letter for letter, so rename both sides together.
    t.executionOrder(kExecutionOrder)
        .field("levels", &levelmanager::levels)
        .field("env", &levelmanager::env)
        .field("selectedlevel", &levelmanager::selectedlevel)
        .field("selectedgun", &levelmanager::selectedgun)
        .field("remaintargets", &levelmanager::remaintargets)
        .field("targets", &levelmanager::targets)
        .field("players", &levelmanager::players)
        .field("controls", &levelmanager::controls)
        .field("cameras", &levelmanager::cameras)
        .field("Trans", &levelmanager::Trans)
        .field("playerpos", &levelmanager::playerpos)
        .field("player1_colours", &levelmanager::player1_colours)
        .field("player2_colours", &levelmanager::player2_colours)
        .field("player3_colours", &levelmanager::player3_colours)
        .field("minimap", &levelmanager::minimap)
        .field("enemies_remain", &levelmanager::enemies_remain)
        .field("dinomat", &levelmanager::dinomat)
        .field("dinomesh", &levelmanager::dinomesh)
        .op("countfunt", &levelmanager::countfunt)
        .op("failcall", &levelmanager::failcall)
        .op("waitsuccess", &levelmanager::waitsuccess)
        .op("waitfail", &levelmanager::waitfail)
        .op("RobotoTiger", &levelmanager::RobotoTiger)
        .op("TigertoRobot", &levelmanager::TigertoRobot)
        .op("RobotoCar", &levelmanager::RobotoCar)
        .op("CartoRobot", &levelmanager::CartoRobot)
        // The completions are registered only so that their delayed calls find them by name.
        .op("rt", &levelmanager::rt)
        .op("tr", &levelmanager::tr)
        .op("rc", &levelmanager::rc)
        .op("cr", &levelmanager::cr);
}

}  // namespace mb
