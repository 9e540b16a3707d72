/*
 * Registers the check rules for the level manager and the components that work with it. Nothing is
 * checked here: each call hands the rule set a condition that runs later against a planned
 * component. List lengths, links within lists and companion components are separate rules, so one
 * broken list can bring several messages.
 */
#include "data/LevelRules.h"

#include <string>
#include <vector>

#include "data/CheckRules.h"

namespace mb {
namespace {

constexpr std::size_t kForms = 3;     // robot, beast, car
constexpr std::size_t kVariants = 3;  // the player variants of the shop
constexpr std::size_t kFormChanges = 4;

std::string what(const CheckedComponent& c, const std::string& field) { return c.type().name + "." + field; }

// Every entry of the named lists links an object.
void entriesSet(CheckRules& rules, const std::string& type, std::vector<std::string> fields) {
    // The field names are captured by copy because the rule runs after this function has returned.
    // An empty list passes, so a required length needs a rule of its own.
    rules.add(type, [fields](const CheckedComponent& c, const CheckContext&) {
        for (const std::string& f : fields)
            for (std::size_t i = 0; i < c.listSize(f); ++i)
                if (!c.linkedObject(f, i))
                    c.error(f, what(c, f) + ": entry " + std::to_string(i) + " links nothing");
    });
}

// The component's own object carries a component of the named type.
void besides(CheckRules& rules, const std::string& type, const std::string& other, const std::string& why) {
    // The error carries an empty field name, which places it on the component as a whole, since no
    // single field is at fault.
    rules.add(type, [other, why](const CheckedComponent& c, const CheckContext&) {
        if (!c.object().has(other))
            c.error("", c.type().name + " on " + c.object().label() + ": its object has no " + other + " (" + why + ")");
    });
}

}  // namespace

void addLevelRules(CheckRules& rules) {
    for (const char* f : {"levels", "targets", "playerpos"}) rules.listCoversLevels("levelmanager", f);
    for (const char* f : {"players", "controls", "cameras"}) rules.listLength("levelmanager", f, kForms);
    rules.listLength("levelmanager", "Trans", kFormChanges);
    rules.listLength("levelmanager", "dinomat", kVariants);
    // The length rules above count entries without looking at their links; this one catches an
    // entry that is there but links nothing. The targets are numbers, so they are not in this
    // list.
    entriesSet(rules, "levelmanager", {"levels", "players", "controls", "cameras", "Trans", "playerpos", "env"});
    rules.add("levelmanager", [](const CheckedComponent& c, const CheckContext&) {
        // An empty env gets past the entry rule above, which has nothing to loop over.
        if (c.listSize("env") == 0)
            c.error("env", "levelmanager.env: expected at least 1 entry (entry 0 is the environment copied into the scene), found 0");
        // An unset link comes back as null, so it must be ruled out before asking for the Minimap.
        const CheckedObject* map = c.linkedObject("minimap");
        if (!map)
            c.error("minimap", "levelmanager.minimap: must link the object that carries the Minimap");
        else if (!map->has("Minimap"))
            c.error("minimap", "levelmanager.minimap: " + map->label() + " has no Minimap");
    });
    besides(rules, "levelmanager", "mygamemanager", "it shows the results and holds the play controls");

    rules.listCoversLevels("TimeController", "timeToCompleteLevels");

    rules.listCoversLevels("missions", "bottomstatements");
    besides(rules, "missions", "mygamemanager", "the typing sound stops when its mission starts");
    besides(rules, "missions", "AudioSource", "the typing sound plays on it");
    besides(rules, "mygamemanager", "AudioSource", "the click plays on it");
}

}  // namespace mb
