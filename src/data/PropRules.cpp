/*
 * Registers checks under component type names; each check reads the fields of one component from
 * the scene data and reports through that component. Small helpers fetch typed values with a
 * fallback, and axisLetter and linkCarries build whole rules that are shared between types. Rules
 * that depend on a link or on another object of the scene look at context.scene, because a prefab
 * alone may not have it yet. One type can have several rules, each added separately.
 */
#include "data/PropRules.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/CheckRules.h"

namespace mb {

namespace {

template <class T>
const T* get(const FieldValue& v) {
    // The pointer leads into v, so callers keep the FieldValue in a local for as long as they use
    // it.
    return std::get_if<T>(&v.value);
}

// The field's value of that kind, or `otherwise`.
template <class T>
T read(const CheckedComponent& c, const std::string& field, T otherwise) {
    FieldValue v = c.value(field);
    const T* p = get<T>(v);
    return p ? *p : otherwise;
}

// A field that is missing or holds another kind, an integer included, reads as 0. With positive()
// that is an error where zero is refused and passes where zero is allowed.
float number(const CheckedComponent& c, const std::string& field) { return read<float>(c, field, 0.0f); }

void axisLetter(CheckRules& rules, const std::string& type) {
    rules.add(type, [type](const CheckedComponent& c, const CheckContext&) {
        // A missing value reads as an empty string and is warned about too. The length is tested
        // before letter[0] is read, and "xy" is refused although both letters are valid.
        const std::string letter = read<std::string>(c, "a", "");
        if (letter.size() != 1 || std::string("xyzXYZ").find(letter[0]) == std::string::npos)
            c.warning("a", type + ".a: the axis is one letter x, y or z (either case), found \"" + letter +
                               "\": this one moves nothing");
    });
}

// The linked object carries a component of the type. Unset is an error in a scene; a prefab leaves
// such links to the scene's overrides.
void linkCarries(CheckRules& rules, const std::string& type, const std::string& field, const std::string& need,
                 const std::string& why) {
    // Captured by value because the stored rule is run after this function's reference parameters
    // are gone.
    rules.add(type, [=](const CheckedComponent& c, const CheckContext& context) {
        const CheckedObject* o = c.linkedObject(field);
        if (!o && context.scene)
            c.error(field, type + "." + field + ": must link an object carrying " + need + " (" + why + ")");
        // A link that is set is checked in a prefab as well; only an unset one is let through
        // there.
        if (o && !o->has(need)) c.error(field, type + "." + field + ": " + o->label() + " has no " + need + " (" + why + ")");
    });
}

void positive(const CheckedComponent& c, const std::string& field, bool zeroAllowed) {
    float v = number(c, field);
    // NaN would fail either comparison by itself, but infinity would pass, so isfinite is needed.
    bool ok = std::isfinite(v) && (zeroAllowed ? v >= 0.0f : v > 0.0f);
    if (!ok)
        c.error(field, c.type().name + "." + field + ": must be " + (zeroAllowed ? "0 or more" : "above 0") +
                           ", found " + std::to_string(v));
}

}  // namespace

void addPropRules(CheckRules& rules) {
    axisLetter(rules, "dooropener");
    axisLetter(rules, "draweropener");
    rules.add("dooropener", [](const CheckedComponent& c, const CheckContext&) {
        const std::string why = " (the rattle it plays 3 s after someone came through); without it the door stands still";
        if (!c.object().has("Animator")) {
            c.error("", "dooropener on " + c.object().label() + ": its object needs an Animator" + why);
            // Without an Animator the state is not looked at, so the object gets one error from
            // this rule and not two.
            return;
        }
        // One state named exactly "door1" is enough; any others beside it do not matter.
        for (const FieldValue& v : c.neighbourValues("AnimationState", "state"))
            if (const std::string* name = get<std::string>(v); name && *name == "door1") return;
        c.error("", "dooropener on " + c.object().label() + ": its object needs an AnimationState \"door1\"" + why);
    });

    linkCarries(rules, "rotatetyre", "mycar", "avoidtrafic", "the tyre turns while that zone lets its car drive");
    linkCarries(rules, "avoidtrafic", "car", "PathMover", "the zone pauses and resumes the car's path mover");
    rules.add("avoidtrafic", [](const CheckedComponent& c, const CheckContext& context) {
        if (!context.scene) return;
        // The name and the playhorn must be on the same object; a "horn" without the component
        // does not end the search.
        for (const CheckedObject& o : context.activeObjects)
            if (o.name == "horn" && o.has("playhorn")) return;
        c.error("", "avoidtrafic on " + c.object().label() +
                        ": its scene needs an active object named \"horn\" with a playhorn (the horn it sounds)");
    });

    rules.add("wings", [](const CheckedComponent& c, const CheckContext&) {
        // The loop goes on after a bad entry, so one run reports all of them by index. An empty
        // list passes.
        for (std::size_t i = 0; i < c.listSize("wing"); ++i) {
            const CheckedObject* o = c.linkedObject("wing", i);
            if (!o) c.error("wing", "wings.wing: entry " + std::to_string(i) + " links nothing");
            else if (!o->has("Animator"))
                c.error("wing", "wings.wing: entry " + std::to_string(i) + ", " + o->label() +
                                    ", has no Animator to switch");
        }
    });

    rules.add("WaypointPath", [](const CheckedComponent& c, const CheckContext&) {
        FieldValue v = c.value("points");
        const FieldValue::List* list = get<FieldValue::List>(v);
        // Only Vec3 entries are collected, so an entry of another kind does not count towards the
        // two points needed.
        std::vector<Vec3> points;
        if (list)
            for (const FieldValue& e : *list)
                if (const Vec3* p = get<Vec3>(e)) points.push_back(*p);
        // Returning here also protects the segment count below: with no points, size() - 1 would
        // wrap round to a huge unsigned number.
        if (points.size() < 2) {
            c.error("points", "WaypointPath.points: a path needs at least two points, found " +
                                  std::to_string(points.size()));
            return;
        }
        // Compares each point with the one before it; a gap under 0.001 counts as the same place.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (distance(points[i - 1], points[i]) < 1e-3f)
                c.error("points", "WaypointPath.points: point " + std::to_string(i) + " repeats point " +
                                      std::to_string(i - 1) + "; a mover has nowhere to go between them");
        // A loop has one more segment, from the last point back to the first: 4 points give 3
        // segments when open and 4 when looped.
        const std::size_t segments = points.size() - (read<bool>(c, "loop", false) ? 0 : 1);
        FieldValue limits = c.value("speedLimits");
        if (const FieldValue::List* l = get<FieldValue::List>(limits)) {
            // Only a surplus is an error; a path may list fewer limits than it has segments.
            if (l->size() > segments)
                c.error("speedLimits", "WaypointPath.speedLimits: " + std::to_string(l->size()) +
                                           " limits for " + std::to_string(segments) + " segments");
            for (std::size_t i = 0; i < l->size(); ++i) {
                const float* f = get<float>((*l)[i]);
                // Written as !(x > 0) so that NaN is refused along with zero and negative values.
                // An entry that is not a float gives a null pointer and is reported the same way.
                if (!f || !(*f > 0.0f) || !std::isfinite(*f))
                    c.error("speedLimits", "WaypointPath.speedLimits: entry " + std::to_string(i) +
                                               " must be above 0 metres per second");
            }
        }
    });

    rules.add("WaypointMover", [](const CheckedComponent& c, const CheckContext& context) {
        if (context.scene && !c.linkedObject("path"))
            c.error("path", "WaypointMover.path: must link a WaypointPath; without one it stands still");
        positive(c, "speed", false);
        positive(c, "acceleration", false);
        positive(c, "cornerRadius", true);
        positive(c, "lookAhead", true);
        positive(c, "stopDistance", true);
        positive(c, "rayWidth", true);
        // A lookAhead of 0 skips the comparison. With lookAhead 5, a stopDistance of 5 is an error
        // and 4.9 passes.
        if (number(c, "lookAhead") > 0.0f && number(c, "stopDistance") >= number(c, "lookAhead"))
            c.error("stopDistance", "WaypointMover.stopDistance: must be shorter than lookAhead, or it never moves");
    });
}

}  // namespace mb
