/*
 * Works in two stages. learn() walks a level's set-up object once and keeps its zones, enemies,
 * spawner tags and cockpits; refresh() then filters these by what is shown or open now, picks the
 * nearest candidate of the first group that has one, and hands the result to the beacon and the
 * minimap. update() decides when to look again. What must outlast a look is held in Refs, while
 * the scratch lists hold raw pointers that are good only within the refresh() that filled them.
 */
#include "play/MissionGoal.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "combat/Spawner.h"
#include "level/levelmanager.h"
#include "objectives/CarDetection.h"
#include "objectives/CarDetection1.h"
#include "objectives/CarDetection2.h"
#include "objectives/level1.h"
#include "objectives/level2.h"
#include "play/Cockpit.h"
#include "objectives/levelplane.h"
#include "objectives/truckDetection.h"
#include "platform/Damageable.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/VehicleUser.h"

namespace mb {

namespace {

const std::string kTraffic = "traffic";

// An object already marked for destruction counts as gone, though it may still be active in this
// frame.
bool shown(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroyPending(); }

// The vehicle a zone names in its data, for the zone classes that name one.
GameObject* namedVehicle(WaitBarZone& z) {
    // The first class that matches decides, even when its vehicle is null.
    if (auto* a = dynamic_cast<level1*>(&z)) return a->mainvehicle.get();
    if (auto* a = dynamic_cast<level2*>(&z)) return a->mainvehicle.get();
    if (auto* a = dynamic_cast<levelplane*>(&z)) return a->mainvehicle.get();
    if (auto* a = dynamic_cast<CarDetection2*>(&z)) return a->mainvehicle.get();
    if (auto* a = dynamic_cast<truckDetection*>(&z)) return a->mainvehicle.get();
    if (auto* a = dynamic_cast<CarDetection*>(&z)) return a->mainvehicle.get();
    return nullptr;
}

// Open: active, and its trigger not yet switched off by a completion.
bool open(const WaitBarZone& z) {
    if (!z.gameObject().activeInHierarchy()) return false;
    const BoxCollider* area = z.gameObject().getComponent<BoxCollider>();
    return !area || area->enabled();
}

// Height is left out, so an aircraft straight overhead counts as 0 away.
float flatDistance(Vec3 a, Vec3 b) {
    a.y = b.y = 0.0f;
    return distance(a, b);
}

// Gives nullptr for an empty list, which the chain in refresh() relies on; on a tie the earlier
// entry stays.
GameObject* nearest(const std::vector<GameObject*>& list, Vec3 from) {
    GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (GameObject* o : list) {
        float d = flatDistance(o->transform().position(), from);
        if (!best || d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

void walk(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (Transform* c : o.transform().children()) walk(c->gameObject(), f);
}

}  // namespace

GameObject* MissionGoal::controlled() const {
    // The order matters: a vehicle being driven comes first, then an occupied cockpit, and only
    // then the forms on foot.
    if (VehicleUser* u = vehicleUser.get())
        if (VehicleController* v = u->vehicle()) return &v->gameObject();
    if (Cockpit* seat = Cockpit::occupied(world())) return &seat->gameObject();  // flying, or held by a zone
    if (levelmanager* lm = levelmanager::instance.get()) {
        for (const Ref<GameObject>& form : lm->players)
            if (GameObject* o = form.get(); shown(o)) return o;
        // With a level manager its list of forms has the last word; the vehicle user's player is
        // asked only where there is no manager.
        return nullptr;
    }
    if (VehicleUser* u = vehicleUser.get())
        if (GameObject* p = u->player.get(); shown(p)) return p;
    return nullptr;
}

GameObject* MissionGoal::levelRoot() const {
    levelmanager* lm = levelmanager::instance.get();
    if (!lm) return nullptr;
    // selectedlevel counts from 1, so level 1 is entry 0; a value of 0 gives -1 and no level.
    const std::int32_t index = lm->selectedlevel - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= lm->levels.size()) return nullptr;
    GameObject* level = lm->levels[static_cast<std::size_t>(index)].get();
    return shown(level) ? level : nullptr;
}

// Runs when the set-up object differs from the one learnt, so objects put under the same one later
// are not picked up, except spawned copies, which are found by tag. Inactive objects are learnt
// too, because a mission step may switch them on; shown() and open() sort them out at each look.
void MissionGoal::learn(GameObject& level) {
    level_ = &level;
    zones_.clear();
    enemies_.clear();
    spawnedTags_.clear();
    std::vector<WaitBarZone*> zones = level.getComponentsInChildren<WaitBarZone>(true);
    auto insideAZone = [&](const GameObject& o) {
        return std::any_of(zones.begin(), zones.end(),
                           [&](WaitBarZone* z) { return o.transform().isChildOf(z->transform()); });
    };
    for (WaitBarZone* z : zones) {
        Zone entry{z, {}};
        if (auto* collector = dynamic_cast<CarDetection1*>(z)) {
            // The vehicles it takes are named like its dummy models; the dummies sit inside it.
            std::set<std::string> names;
            for (const Ref<GameObject>& d : collector->dummyvehicles)
                if (d) names.insert(d->name());
            walk(level, [&](GameObject& o) {
                bool vehicle = o.getComponent<Rigidbody>() || o.getComponent<VehicleController>();
                // Without the zone test the dummies could match their own names and be wanted as
                // vehicles.
                if (vehicle && names.count(o.name()) && !insideAZone(o)) entry.collects.push_back(&o);
            });
        }
        zones_.push_back(std::move(entry));
    }
    for (Damageable* d : level.getComponentsInChildren<Damageable>(true)) {
        const GameObject& o = d->gameObject();
        // Players, traffic and whatever sits inside a zone can be hurt too, but must not become
        // targets.
        if (!o.compareTag("Player") && !o.compareTag("player") && !o.compareTag(kTraffic) && !insideAZone(o))
            enemies_.push_back(d);
    }
    for (Spawner* s : level.getComponentsInChildren<Spawner>(true))
        if (GameObject* t = s->Objectman.get(); t && !t->compareTag("Untagged") && !t->compareTag(kTraffic))
            spawnedTags_.push_back(t->tag());
    cockpits_.clear();
    for (Cockpit* c : level.getComponentsInChildren<Cockpit>(true)) cockpits_.push_back(c);
}

void MissionGoal::addWantedBy(const Zone& z, std::vector<GameObject*>& out) const {
    auto add = [&](GameObject* v) {
        if (shown(v) && !v->compareTag(kTraffic) && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    };
    if (WaitBarZone* zone = z.zone.get()) add(namedVehicle(*zone));
    for (const Ref<GameObject>& v : z.collects) add(v.get());
}

void MissionGoal::collectEnemies(std::vector<GameObject*>& out) const {
    for (const Ref<Damageable>& d : enemies_)
        if (Damageable* e = d.get(); e && shown(&e->gameObject())) out.push_back(&e->gameObject());
    // The search covers the whole world, so whatever is shown with a spawner's tag counts as an
    // enemy. Two spawners may share a tag, and a copy may already be in the list, hence the
    // duplicate check.
    for (const std::string& tag : spawnedTags_)
        for (GameObject* o : world().findAllWithTag(tag))
            if (shown(o) && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
}

void MissionGoal::refresh() {
    sinceLook_ = 0.0f;
    GameObject* me = controlled();
    lastControlled_ = me;
    // Cleared first, so that a look without a level leaves no goal behind; kind_ keeps its last
    // value then and means nothing without a goal.
    wanted_.clear();
    goal_.reset();
    for (auto* list : {&openZones_, &zonesForMe_, &bareZones_, &vehicles_, &enemiesNow_}) list->clear();
    GameObject* level = levelRoot();
    if (level && level_.get() != level) learn(*level);

    if (level) {
        collectEnemies(enemiesNow_);
        for (const Zone& z : zones_) {
            WaitBarZone* zone = z.zone.get();
            if (!zone || !open(*zone)) continue;
            openZones_.push_back(&zone->gameObject());
            wants_.clear();
            addWantedBy(z, wants_);
            // Bare means that no wanted vehicle is shown now, so a zone whose car is inactive or
            // gone becomes a goal in its own right.
            if (wants_.empty()) bareZones_.push_back(&zone->gameObject());
            if (me && std::find(wants_.begin(), wants_.end(), me) != wants_.end()) zonesForMe_.push_back(&zone->gameObject());
            for (GameObject* v : wants_) {
                // Two zones may want the same vehicle; it is listed once. The player's own stays
                // in wanted_ but not in vehicles_, or the goal could be to take the car already
                // driven.
                if (std::find(wanted_.begin(), wanted_.end(), v) != wanted_.end()) continue;
                wanted_.push_back(v);
                if (v != me) vehicles_.push_back(v);
            }
        }
    }
    // During a form change nothing is controlled; measuring from the last position keeps the
    // nearest choice from jumping.
    const Vec3 from = me ? me->transform().position() : lastPosition_;
    if (me) lastPosition_ = from;
    // The level's aircraft, while the player is on foot and nobody flies it: its fight (or its
    // flight) starts by taking it.
    aircraft_.clear();
    if (level && !Cockpit::occupied(world()))
        for (const Ref<Cockpit>& c : cockpits_)
            if (Cockpit* cockpit = c.get(); cockpit && !cockpit->flown() && shown(&cockpit->gameObject()))
                aircraft_.push_back(&cockpit->gameObject());
    // Groups are tried in strict order and distance counts only within one: an enemy 200 m away
    // beats a wanted car 5 m away.
    if (GameObject* a = nearest(aircraft_, from)) {
        goal_ = a;
        kind_ = GoalKind::Vehicle;
    } else if (GameObject* e = nearest(enemiesNow_, from)) {
        goal_ = e;
        kind_ = GoalKind::Enemy;
    } else if (GameObject* z = nearest(zonesForMe_, from)) {
        goal_ = z;
        kind_ = GoalKind::Zone;
    } else if (GameObject* v = nearest(vehicles_, from)) {
        goal_ = v;
        kind_ = GoalKind::Vehicle;
    } else if (GameObject* b = nearest(bareZones_, from)) {
        goal_ = b;
        kind_ = GoalKind::Zone;
    }

    if (GoalBeacon* b = beacon.get()) {
        // Set even when there is no goal, so the beacon drops its old target.
        b->target = goal_;
        b->kind = kind_;
        b->origin = me;
    }
    showOnMinimap();
}

// Must run inside refresh(), while the raw pointers in the lists are fresh.
void MissionGoal::showOnMinimap() {
    Minimap* map = minimap.get();
    if (!map) return;
    GoalBeacon* b = beacon.get();
    auto colour = [&](GoalKind k) { return b ? b->colorOf(k) : Color{1, 1, 1, 1}; };
    GameObject* me = lastControlled_.get();
    icons_.clear();
    auto add = [&](GameObject* o, GoalKind k, MinimapIcon::Shape shape, float size) {
        // The goal gets its own diamond below, and the player's own vehicle gets no icon here.
        if (o == goal_.get() || o == me) return;
        icons_.push_back({o, shape, colour(k), size, false});
    };
    for (GameObject* z : openZones_) add(z, GoalKind::Zone, MinimapIcon::Shape::Square, 8.0f);
    for (const Ref<GameObject>& v : wanted_) add(v.get(), GoalKind::Vehicle, MinimapIcon::Shape::Square, 6.0f);
    for (GameObject* e : enemiesNow_) add(e, GoalKind::Enemy, MinimapIcon::Shape::Square, 6.0f);
    if (GameObject* g = goal_.get()) icons_.push_back({g, MinimapIcon::Shape::Diamond, colour(kind_), 13.0f, true});
    map->setIcons(icons_);
}

void MissionGoal::update() {
    // Unscaled time, so looks go on at the same pace when game time is slowed or stopped.
    // sinceLook_ starts huge, which makes the first update look at once.
    sinceLook_ += world().time().unscaledDeltaTime();
    if (sinceLook_ >= refreshInterval || controlled() != lastControlled_.get()) refresh();
}

void MissionGoal::reflect(TypeBuilder<MissionGoal>& t) {
    t.field("beacon", &MissionGoal::beacon)
        .field("minimap", &MissionGoal::minimap)
        .field("vehicleUser", &MissionGoal::vehicleUser)
        .field("refreshInterval", &MissionGoal::refreshInterval);
}

}  // namespace mb
