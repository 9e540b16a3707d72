/*
 * Registers the check rules for the mission zones, the vehicle selection and the camera mover.
 * Small helpers each build one kind of rule: links that must be set, list entries that must link
 * something, and components that an object must carry. The registration function first applies the
 * rules common to the zones, then those of the single types. The rules run later on planned
 * components, so the helpers capture their arguments by copy.
 */
#include "data/ObjectiveRules.h"

#include <string>
#include <vector>

#include "data/CheckRules.h"

namespace mb {

namespace {

constexpr std::size_t kPlayerVariants = 3;

std::string what(const CheckedComponent& c, const std::string& field) { return c.type().name + "." + field; }

// Every named link is set. In a prefab (a level file) a link to a scene object such as the HUD's
// wait bar can only come from the scene's overrides, so there it is checked with the scene.
void links(CheckRules& rules, const std::string& type, std::vector<std::string> fields) {
    rules.add(type, [fields](const CheckedComponent& c, const CheckContext& context) {
        // A prefab checked alone returns here, so a missing link shows up only when a scene is
        // checked.
        if (!context.scene) return;
        for (const std::string& f : fields)
            if (!c.linkedObject(f))
                c.error(f, what(c, f) + ": must link an object; without it the zone stops at the step that needs it");
    });
}

// Every entry of the named lists of links is set (an empty list is fine).
void listEntries(CheckRules& rules, const std::string& type, std::vector<std::string> fields) {
    // Unlike the single links, list entries are checked in prefabs too.
    rules.add(type, [fields](const CheckedComponent& c, const CheckContext&) {
        for (const std::string& f : fields)
            for (std::size_t i = 0; i < c.listSize(f); ++i)
                if (!c.linkedObject(f, i))
                    c.error(f, what(c, f) + ": entry " + std::to_string(i) + " links nothing; the step stops there");
    });
}

// The linked object (when set) carries a component of each named type.
void linkCarries(CheckRules& rules, const std::string& type, const std::string& field,
                 std::vector<std::string> components, const std::string& why) {
    rules.add(type, [field, components, why](const CheckedComponent& c, const CheckContext&) {
        const CheckedObject* o = c.linkedObject(field);
        // An unset link passes here. Where the link is required, a separate rule made by links
        // reports it, which keeps one mistake from giving two messages.
        if (!o) return;
        for (const std::string& need : components)
            if (!o->has(need))
                c.error(field, what(c, field) + ": " + o->label() + " has no " + need + " (" + why + ")");
    });
}

// The zone's own object carries each named component type.
void carries(CheckRules& rules, const std::string& type, std::vector<std::string> components, const std::string& why) {
    rules.add(type, [components, why](const CheckedComponent& c, const CheckContext&) {
        // Each missing component gives its own message, placed on the component as a whole because
        // the field name is empty.
        for (const std::string& need : components)
            if (!c.object().has(need))
                c.error("", c.type().name + " on " + c.object().label() + ": its object has no " + need + " (" + why + ")");
    });
}

}  // namespace

void addObjectiveRules(CheckRules& rules) {
    const std::vector<std::string> zones = {"level1",         "level2",       "levelplane",   "CarDetection2",
                                            "truckDetection", "CarDetection", "CarDetection1"};
    // These three rules hold for each of the seven zone types; a new zone type belongs in the list
    // above to get them.
    for (const std::string& zone : zones) {
        links(rules, zone, {"waitbar"});
        linkCarries(rules, zone, "waitbar", {"Image"}, "its fill shows the wait");
        carries(rules, zone, {"BoxCollider"}, "the zone's trigger area, switched off at completion");
    }

    links(rules, "level1", {"parkingmesh", "dummycam", "maincam"});
    // level1 has no mainvehicle link in its rules: the vehicle comes from the truckselected on the
    // same object, so that component must be there.
    carries(rules, "level1", {"truckselected"}, "the vehicle to park is the selected variant's entry");
    links(rules, "level2", {"parkingmesh", "mainvehicle", "dummycam", "maincam", "dummyvehicle"});
    listEntries(rules, "level2", {"extra_disable"});
    links(rules, "levelplane", {"parkingmesh", "mainvehicle", "dummycam", "dummyvehicle"});
    // For levelplane, maincam is a list, whereas level1 and level2 hold a single link under that
    // name, so it needs the entry rule.
    listEntries(rules, "levelplane", {"maincam"});
    links(rules, "CarDetection2", {"parkingmesh", "dummyvehicle", "mainvehicle"});

    links(rules, "truckDetection", {"parkingmesh", "mainvehicle", "dummycam", "ramp1"});
    linkCarries(rules, "truckDetection", "mainvehicle", {"Rigidbody", "VehicleController"},
                "the truck is parked and released through them");
    links(rules, "CarDetection", {"parkingmesh", "dummyvehicle", "mainvehicle", "dummycam"});
    // The truck is not among the links required above, so a zone without one passes; only a truck
    // that is linked must have these parts.
    linkCarries(rules, "CarDetection", "truck", {"Rigidbody", "VehicleController"},
                "the truck is held still through them");
    listEntries(rules, "CarDetection", {"extra_disable"});

    rules.add("level1", [](const CheckedComponent& c, const CheckContext& context) {
        // The tags are collected from the whole plan before the rules run, so the arrow may stand
        // anywhere in the scene, even on an inactive object. A prefab is let off because it may
        // not hold the arrow itself.
        if (context.scene && !context.tags.count("arrow"))
            c.error("", "level1 on " + c.object().label() +
                            ": its scene needs an object tagged \"arrow\" (the guide arrow it hides when the "
                            "vehicle is parked)");
    });

    listEntries(rules, "CarDetection1", {"dummyvehicles"});
    rules.add("CarDetection1", [](const CheckedComponent& c, const CheckContext&) {
        // The first child is used as the marker, so one child is enough and its kind isn't tested.
        if (c.object().childCount == 0)
            c.error("", "CarDetection1 on " + c.object().label() +
                            ": needs a child; its first child is the marker hidden at completion");
    });

    rules.add("truckselected", [](const CheckedComponent& c, const CheckContext&) {
        // Extra trucks are accepted: with 3 variants, 2 entries fail and 4 pass.
        const std::size_t n = c.listSize("trucks");
        if (n < kPlayerVariants)
            c.error("trucks", "truckselected.trucks: expected an entry for each of the " +
                                  std::to_string(kPlayerVariants) + " player variants, found " + std::to_string(n));
    });
    // The length rule counts an entry that links nothing, so three entries with one empty would
    // pass without this.
    listEntries(rules, "truckselected", {"trucks"});

    // cammove is not a zone, so it gets none of the shared zone rules.
    links(rules, "cammove", {"mCam"});
    listEntries(rules, "cammove", {"trucks"});
}

}  // namespace mb
