// The verbs of scenario files: each reads its words when the file is read and returns what the
// step does when it runs. docs/scenarios.md describes them for designers.
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <ostream>

#include "app/Numbers.h"
#include "app/Scenario.h"
#include "app/ScenarioAutopilot.h"
#include "app/ScenarioCombatVerbs.h"
#include "app/ScenarioCheck.h"
#include "app/ScenarioPlayVerbs.h"
#include "app/ScenarioInputVerbs.h"
#include "app/ScenarioRun.h"
#include "engine/physics/ScenarioVerbs.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputUi.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {
namespace {

using Words = std::vector<ScenarioWord>;
using Action = std::function<StepOutcome(ScenarioRun&)>;

// The most a step may ask for, so that no number in a file can hang a run (docs/scenarios.md).
constexpr std::int64_t kMaxFrames = 1'000'000;   // about 4.6 hours of game time
constexpr std::int64_t kMaxSteps = 500'000;      // 10,000 s of game time
// Going by the 4.6 hours given for kMaxFrames, a frame is about 1/60 s, so 10,000 s comes to some
// 600,000 frames. A step given in seconds therefore stays under the frame limit without a second
// check after the conversion.
constexpr double kMaxSeconds = 10'000;           // `seconds`, `drive` and `walk`

// ---- reading words ------------------------------------------------------------------------

struct Reader {
    // Index 0 is the first word after the verb. This is a reference into the caller's list, so a
    // step's action must copy the words it needs and not keep the Reader.
    const Words& words;  // the words after the verb
    // The methods below write here just before they return false, and leave it alone when they
    // succeed.
    std::string& error;

    // Call this, or compare the size by hand, before the readers below: they index `words` without
    // a bounds check.
    bool count(std::size_t n, const char* usage) {
        if (words.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    }
    // Both limits are inclusive. A quoted word is text even when it looks like a number, so "5" in
    // quotes is refused. `out` is written only on success, so callers must return at once on
    // false.
    bool integer(std::size_t i, const char* what, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
        auto v = words[i].quoted ? std::nullopt : parseInteger(words[i].text);
        if (!v || *v < lo || *v > hi) {
            // A `hi` at the top of int64 means there is no upper limit, and the message then says
            // "of 0 or more" instead of printing a 19-digit bound.
            std::string range = hi == std::numeric_limits<std::int64_t>::max()
                                    ? " of " + std::to_string(lo) + " or more"
                                    : " from " + std::to_string(lo) + " to " + std::to_string(hi);
            error = std::string(what) + " must be a whole number" + range + ", not " + quotedText(words[i].text);
            return false;
        }
        out = *v;
        return true;
    }
    // Reads a number with at most a sign rule; callers that need an upper limit go through realIn.
    // As in integer, a quoted word is refused and `out` stays untouched on failure.
    bool real(std::size_t i, const char* what, bool nonNegative, double& out) {
        auto v = words[i].quoted ? std::nullopt : parseReal(words[i].text);
        if (!v || (nonNegative && *v < 0)) {
            error = std::string(what) + " must be a number" + (nonNegative ? " of 0 or more" : "") + ", not " +
                    quotedText(words[i].text);
            return false;
        }
        out = *v;
        return true;
    }
    // A number from lo to hi.
    bool realIn(std::size_t i, const char* what, double lo, double hi, double& out) {
        // The sign rule is left off on purpose: a negative value then reaches the range test and
        // gets the message that names both bounds, not just "0 or more".
        if (!real(i, what, false, out)) return false;
        if (out < lo || out > hi) {
            error = std::string(what) + " must be from " + formatReal(lo) + " to " + formatReal(hi) + ", not " +
                    quotedText(words[i].text);
            return false;
        }
        return true;
    }
    // Takes the three words i, i+1 and i+2, so the caller must have made sure that all three
    // exist. A bad one is reported under its axis name, and `out` is written once all three have
    // been read.
    bool vec3(std::size_t i, Vec3& out) {
        double xyz[3];
        for (int k = 0; k < 3; ++k)
            if (!real(i + static_cast<std::size_t>(k), k == 0 ? "x" : k == 1 ? "y" : "z", false, xyz[k])) return false;
        out = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
        return true;
    }
    // "Type.field" or "Type.field[2]", "Type.operation".
    bool member(std::size_t i, const char* what, std::string& type, std::string& name, std::optional<std::size_t>* index) {
        const std::string& t = words[i].text;
        // The first dot divides the word, so a type name cannot contain a dot, while whatever
        // follows, further dots included, belongs to the member name.
        std::size_t dot = t.find('.');
        std::string rest = dot == std::string::npos ? std::string() : t.substr(dot + 1);
        std::optional<std::size_t> idx;
        // For "Gun.ammo[2]", `rest` is "ammo[2]" with '[' at 4, so the number is the 7 - 4 - 2 = 1
        // character after it, "2", and `rest` shrinks to "ammo". A caller that passes no `index`
        // gets the brackets left in the name.
        if (index && !rest.empty() && rest.back() == ']') {
            std::size_t open = rest.find('[');
            auto n = open == std::string::npos ? std::nullopt : parseUnsigned(rest.substr(open + 1, rest.size() - open - 2));
            if (!n) {
                error = "\"" + t + "\": a list entry is written [N], N a whole number of 0 or more";
                return false;
            }
            idx = static_cast<std::size_t>(*n);
            rest = rest.substr(0, open);
        }
        // Tested after the brackets are cut off, so "Gun.[2]", whose name is then empty, is
        // refused here as well as ".ammo", "Gun." and a word without a dot.
        if (dot == 0 || dot == std::string::npos || rest.empty()) {
            error = "\"" + t + "\" must name " + what + " as Type." + what + " (e.g. levelmanager." +
                    (index ? "remaintargets" : "countfunt") + ")";
            return false;
        }
        type = t.substr(0, dot);
        name = rest;
        // Assigned even when there were no brackets, so that a caller reads an empty optional as
        // "the whole field".
        if (index) *index = idx;
        return true;
    }
};

// ---- finding things at run time ------------------------------------------------------------

StepOutcome missing(bool expectation, const std::string& why) {
    // For an expectation, a missing object is a finding about the game and counts as failed. An
    // action is left with nothing to work on, which is an error in carrying out the step.
    return expectation ? StepOutcome::failed(why) : StepOutcome::error(why);
}

// Runs f(object) for the named object; a missing one fails an expectation and stops an action.
template <class F>
Action onObject(std::string ref, bool expectation, F f) {
    // The name is kept and looked up each time the step runs, because the object may not exist yet
    // when the file is read and a `load` replaces the scene. The reference given to `f` is good
    // for that moment; an `f` that advances the game must hold a Ref instead.
    return [ref = std::move(ref), expectation, f = std::move(f)](ScenarioRun& run) -> StepOutcome {
        std::string why;
        GameObject* o = run.find(ref, why);
        if (!o) return missing(expectation, why);
        return f(run, *o);
    };
}

// Gives null with the reason in `why`, and tells an unregistered type name, likely a spelling
// mistake in the file, from an object that merely lacks the component.
Component* componentOf(GameObject& o, const std::string& ref, const std::string& type, std::string& why) {
    const TypeInfo* t = TypeRegistry::global().find(type);
    if (!t) {
        why = "no component type \"" + type + "\" is registered";
        return nullptr;
    }
    Component* c = o.getComponent(*t);
    if (!c) why = ref + " has no " + type;
    return c;
}

// The counterpart of componentOf for types known at compile time; `kind` serves only to name the
// component in the message.
template <class C>
C* uiOf(GameObject& o, const std::string& ref, const char* kind, std::string& why) {
    C* c = o.getComponent<C>();
    if (!c) why = ref + " has no " + kind;
    return c;
}

// A field's value for comparing: numbers, flags, texts and positions as they are; anything else
// (links, colours, clips, lists) as its text.
CheckValue checkValueOf(const FieldValue& v) {
    // Ints widen to int64 and floats to double, so the check deals with one whole-number type and
    // one real type whatever the field's storage is.
    if (auto* b = std::get_if<bool>(&v.value)) return *b;
    if (auto* i = std::get_if<std::int32_t>(&v.value)) return static_cast<std::int64_t>(*i);
    if (auto* f = std::get_if<float>(&v.value)) return static_cast<double>(*f);
    if (auto* s = std::get_if<std::string>(&v.value)) return *s;
    if (auto* p = std::get_if<Vec3>(&v.value)) return *p;
    return v.toString();
}

// Either pointer can be null. `field` is set only when `component` is, so testing `field` alone
// covers both failures, and that is what the callers do.
struct FieldAt {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
};

// Works in two stages and leaves the reason for the first one that fails in `why`: the component
// on the object, then the field in that component's type information.
FieldAt fieldOf(GameObject& o, const std::string& ref, const std::string& type, const std::string& name,
                std::string& why) {
    FieldAt at;
    at.component = componentOf(o, ref, type, why);
    if (!at.component) return at;
    at.field = at.component->typeInfo().field(name);
    if (!at.field) {
        std::string names;
        // The message lists the fields the type does have, so that a misspelt name can be put
        // right from the report alone.
        for (const FieldInfo* f : at.component->typeInfo().allFields()) names += (names.empty() ? "" : ", ") + f->name;
        why = type + " has no field \"" + name + "\" (fields: " + (names.empty() ? "none" : names) + ")";
    }
    return at;
}

// The value to write into a field of `type`, from the scenario's words.
std::optional<FieldValue> fieldValueFrom(const FieldType& type, const Words& value, std::string& why) {
    // The single-word rule shared by the scalar kinds below. On null it has already filled in
    // `why`, so those cases can return straight away.
    auto one = [&]() -> const ScenarioWord* {
        if (value.size() == 1) return &value[0];
        why = "write one value for a field of type " + type.describe();
        return nullptr;
    };
    switch (type.kind) {
        case FieldKind::Bool: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            // The word must be unquoted and exactly true or false; 1, 0 and "true" in quotes are
            // turned down.
            if (!w->quoted && (w->text == "true" || w->text == "false")) return FieldValue(w->text == "true");
            why = "a bool field takes true or false, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::Int: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            auto v = w->quoted ? std::nullopt : parseInteger(w->text);
            // parseInteger yields a wider number than the field holds, so the range is tested
            // before the cast; 3000000000 is reported instead of being wrapped to a negative
            // value.
            if (v && *v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max())
                return FieldValue(static_cast<std::int32_t>(*v));
            why = "an int field takes a 32-bit whole number, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::Float: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            auto v = w->quoted ? std::nullopt : parseReal(w->text);
            // The size is compared while the value is still a double, because casting one beyond
            // the float range is undefined. A NaN would fail the comparison too and end in the
            // message below.
            if (v && std::fabs(*v) <= std::numeric_limits<float>::max()) return FieldValue(static_cast<float>(*v));
            why = "a float field takes a number, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::String: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            // A field with no listed choices accepts any text, quoted or not. With choices the
            // word must match one exactly, and the loop collects the names along the way so that
            // they are ready for the message.
            if (type.choices.empty()) return FieldValue(w->text);
            std::string names;
            for (const std::string& c : type.choices) {
                if (c == w->text) return FieldValue(w->text);
                names += (names.empty() ? "" : ", ") + c;
            }
            why = quotedText(w->text) + " is not one of " + names;
            return std::nullopt;
        }
        case FieldKind::Vec3: {
            // A vector is the one kind that takes more than one word, which is why this function
            // receives the whole list and `one` is not used here.
            if (value.size() != 3) {
                why = "a vector field takes three numbers x y z";
                return std::nullopt;
            }
            float xyz[3];
            for (int k = 0; k < 3; ++k) {
                auto v = value[k].quoted ? std::nullopt : parseReal(value[k].text);
                if (!v) {
                    why = "a vector field takes three numbers, not " + quotedText(value[k].text);
                    return std::nullopt;
                }
                xyz[k] = static_cast<float>(*v);
            }
            return FieldValue(Vec3{xyz[0], xyz[1], xyz[2]});
        }
        // Link fields do not get this far from `set`: verbSet writes them itself, since they need
        // an object looked up in the running game.
        default:
            why = "set writes bool, int, float, text, vector and link fields; this one is a " + type.describe();
            return std::nullopt;
    }
}

// ---- the verbs ----------------------------------------------------------------------------

using VerbParse = bool (*)(const Words& args, ScenarioStep& step, std::string& error);

// The number is checked when the file is read, but the generator is seeded when the step runs. Its
// place in the file therefore matters: random draws made by earlier steps are not affected.
bool verbSeed(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "seed N")) return false;
    auto seed = a[0].quoted ? std::nullopt : parseUnsigned(a[0].text);
    if (!seed) {
        error = "the seed must be a whole number of 0 or more, not " + quotedText(a[0].text);
        return false;
    }
    step.run = [s = *seed](ScenarioRun& run) {
        run.world().random().setSeed(s);
        return StepOutcome::done();
    };
    return true;
}

// Has two forms told apart by the first word. The key and value are fully checked here, so the
// actions built below cannot fail when they run.
bool verbPref(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!a.empty() && a[0].text == "reset" && !a[0].quoted) {
        if (!r.count(1, "pref reset")) return false;
        step.run = [](ScenarioRun& run) {
            run.world().prefs().clear();
            return StepOutcome::done();
        };
        return true;
    }
    const char* usage = "pref set KEY int|float VALUE  or  pref reset";
    // The empty test comes first because a[0] is read right after it. The usage text is written
    // again below since count sets it only when the number of words is what is wrong.
    if (a.empty() || a[0].text != "set" || !r.count(4, usage)) {
        error = std::string("usage: ") + usage;
        return false;
    }
    std::string key = a[1].text;
    if (key.empty()) {
        error = "the key must not be empty";
        return false;
    }
    if (a[2].text == "int") {
        std::int64_t v;
        // Limited to 32 bits while the file is read, which makes the narrowing cast in the action
        // lossless.
        if (!r.integer(3, "an int value", std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), v))
            return false;
        step.run = [key, v](ScenarioRun& run) {
            run.world().prefs().setInt(key, static_cast<std::int32_t>(v));
            return StepOutcome::done();
        };
        return true;
    }
    if (a[2].text == "float") {
        double v;
        if (!r.real(3, "a float value", false, v)) return false;
        // The same limit as for float fields in fieldValueFrom, tested on the double before it is
        // narrowed in the capture below.
        if (std::fabs(v) > std::numeric_limits<float>::max()) {
            error = quotedText(a[3].text) + " is too large for a float";
            return false;
        }
        step.run = [key, f = static_cast<float>(v)](ScenarioRun& run) {
            run.world().prefs().setFloat(key, f);
            return StepOutcome::done();
        };
        return true;
    }
    error = "the kind must be int or float, not " + quotedText(a[2].text);
    return false;
}

bool verbLoad(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "load SCENE")) return false;
    step.run = [name = a[0].text](ScenarioRun& run) {
        Log& log = run.world().log();
        // Remembering the count lets the failure message quote the log only if this load added an
        // error; otherwise an error left by an earlier step could be given as the reason.
        std::size_t before = log.errorCount();
        // The scene is loaded within the step and not left for a later frame, so the next line of
        // the file can already name objects of the new scene.
        if (run.world().loadSceneNow(name)) return StepOutcome::done();
        std::string why = "the scene \"" + name + "\" could not be loaded";
        if (log.errorCount() > before && !log.lines().empty()) why += ": " + log.lines().back().text;
        return StepOutcome::error(why);
    };
    return true;
}

bool verbPress(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "press OBJECT")) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref](ScenarioRun&, GameObject& o) {
        std::string why;
        Button* b = uiOf<Button>(o, ref, "Button", why);
        if (!b) return StepOutcome::error(why);
        // The press is tried first and the button's state is examined only after a refusal, to
        // word the reason. The order runs from the outside in: an inactive object, then a disabled
        // button, and whatever remains is reported as not interactable.
        if (pressButton(*b)) return StepOutcome::done();
        if (!o.activeInHierarchy()) return StepOutcome::error("the button " + ref + " is not active");
        if (!b->enabled()) return StepOutcome::error("the button " + ref + " is disabled");
        return StepOutcome::error("the button " + ref + " is not interactable");
    });
    return true;
}

// Calls a registered operation of a component by name. What the operation accepts is known only
// from its type information, so the argument is checked when the step runs and not when the file
// is read.
bool verbCall(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() != 2 && a.size() != 3) {
        error = "usage: call OBJECT Type.operation [ARGUMENT]";
        return false;
    }
    std::string type, name;
    // No index is passed because operations have no list entries; a bracket after the name would
    // simply be part of a name that is not found.
    if (!r.member(1, "operation", type, name, nullptr)) return false;
    // Kept as a whole word, not just its text, so that the number cases below can still refuse a
    // quoted one.
    std::optional<ScenarioWord> arg;
    if (a.size() == 3) arg = a[2];
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref, type, name, arg](ScenarioRun& run, GameObject& o) {
        std::string why;
        Component* c = componentOf(o, ref, type, why);
        if (!c) return StepOutcome::error(why);
        const Operation* op = c->typeInfo().operation(name);
        if (!op) return StepOutcome::error(type + " has no operation \"" + name + "\"");
        OpArg value;
        // Turns the word into the operation's own argument type. A surplus argument is an error
        // just as a missing one is, and each mismatch returns before anything has been called.
        switch (op->arg) {
            case Operation::Arg::None:
                if (arg) return StepOutcome::error(type + "." + name + " takes no argument");
                break;
            case Operation::Arg::Int: {
                auto v = arg && !arg->quoted ? parseInteger(arg->text) : std::nullopt;
                // `v` is also empty when the argument is absent or quoted, so this one test covers
                // a missing argument, a wrong one and one too big for an int.
                if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
                    return StepOutcome::error(type + "." + name + " takes a whole number");
                value = static_cast<int>(*v);
                break;
            }
            case Operation::Arg::Float: {
                auto v = arg && !arg->quoted ? parseReal(arg->text) : std::nullopt;
                if (!v) return StepOutcome::error(type + "." + name + " takes a number");
                value = static_cast<float>(*v);
                break;
            }
            case Operation::Arg::String:
                if (!arg) return StepOutcome::error(type + "." + name + " takes a text");
                value = arg->text;
                break;
            // The argument is an object reference resolved with the same lookup as the step's own
            // OBJECT, at the moment of the call.
            case Operation::Arg::Object: {
                if (!arg) return StepOutcome::error(type + "." + name + " takes an object");
                std::string argWhy;
                GameObject* target = run.find(arg->text, argWhy);
                if (!target) return StepOutcome::error(argWhy);
                value = Ref<GameObject>(target);
                break;
            }
        }
        op->call(*c, value);
        return StepOutcome::done();
    });
    return true;
}

bool verbSlider(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    double v;
    // count stands first so that the short circuit keeps real from indexing a word that is not
    // there.
    if (!r.count(2, "slider OBJECT VALUE") || !r.real(1, "the value", false, v)) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref, v](ScenarioRun&, GameObject& o) {
        std::string why;
        Slider* s = uiOf<Slider>(o, ref, "Slider", why);
        if (!s) return StepOutcome::error(why);
        moveSlider(*s, static_cast<float>(v));
        return StepOutcome::done();
    });
    return true;
}

// Takes a position and, optionally, three rotation values. The two permitted lengths, 4 and 7
// words, are compared by hand because Reader::count knows only one.
bool verbMove(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() != 4 && a.size() != 7) {
        error = "usage: move OBJECT X Y Z [RX RY RZ]";
        return false;
    }
    Vec3 p;
    // Stays empty in the four-word form, which tells placeBody that no turn was asked for; that is
    // not the same as a turn of 0 0 0.
    std::optional<Vec3> turn;
    if (!r.vec3(1, p)) return false;
    if (a.size() == 7) {
        Vec3 e;
        if (!r.vec3(4, e)) return false;
        turn = e;
    }
    step.run = onObject(a[0].text, false, [p, turn](ScenarioRun&, GameObject& o) {
        // placeBody reports through its text, and an empty one means success. The vehicle and
        // character helpers used further down follow the same convention.
        std::string why = placeBody(o, p, turn);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

// Serves both `activate` and `deactivate`; the verb table binds the flag through two small
// lambdas, since a VerbParse has no room for it.
bool verbActivate(const Words& a, ScenarioStep& step, std::string& error, bool active) {
    Reader r{a, error};
    if (!r.count(1, active ? "activate OBJECT" : "deactivate OBJECT")) return false;
    step.run = onObject(a[0].text, false, [active](ScenarioRun&, GameObject& o) {
        o.setActive(active);
        return StepOutcome::done();
    });
    return true;
}

// Sends a trigger message between two named objects directly, without moving them into contact.
// The kind and the step count are checked when the file is read, the objects and their colliders
// when the step runs.
bool verbTrigger(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    const char* usage = "trigger enter|exit ZONE OTHER  or  trigger stay ZONE OTHER [STEPS]";
    if (a.size() < 3 || a.size() > 4) {
        error = std::string("usage: ") + usage;
        return false;
    }
    std::string kind = a[0].text;
    if (kind != "enter" && kind != "stay" && kind != "exit") {
        error = "a trigger is enter, stay or exit, not \"" + kind + "\"";
        return false;
    }
    // 0 stands for "no number given" and makes the action send once without advancing the game.
    // The word itself must be at least 1, so a file cannot write that value by accident.
    std::int64_t steps = 0;
    if (a.size() == 4) {
        if (kind != "stay") {
            error = "only trigger stay takes a number of steps";
            return false;
        }
        if (!r.integer(3, "the number of steps", 1, kMaxSteps, steps)) return false;
    }
    std::string zoneRef = a[1].text, otherRef = a[2].text;
    step.run = [kind, zoneRef, otherRef, steps](ScenarioRun& run) {
        std::string why;
        GameObject* zone = run.find(zoneRef, why);
        if (!zone) return StepOutcome::error(why);
        GameObject* other = run.find(otherRef, why);
        if (!other) return StepOutcome::error(why);
        Collider* trigger = nullptr;
        // A zone may carry solid colliders as well, so its first one marked as a trigger is
        // chosen. For the other object the first collider is taken, whether it is a trigger or
        // not.
        for (Collider* c : zone->getComponents<Collider>())
            if (c->isTrigger) {
                trigger = c;
                break;
            }
        if (!trigger) return StepOutcome::error(zoneRef + " has no trigger collider");
        Collider* otherCollider = other->getComponent<Collider>();
        if (!otherCollider) return StepOutcome::error(otherRef + " has no collider");
        // Held as Refs because `trigger stay` with a count lets the game run between messages, and
        // either object may be destroyed meanwhile; `send` tests both before it uses them.
        Ref<Collider> t = trigger, oc = otherCollider;
        auto send = [&run, kind, t, oc] {
            if (!t || !oc) return;  // destroyed on the way
            Physics& ph = run.world().physics();
            if (kind == "enter") ph.sendTriggerEnter(*t, *oc);
            else if (kind == "stay") ph.sendTriggerStay(*t, *oc);
            else ph.sendTriggerExit(*t, *oc);
        };
        // `enter`, `exit` and a plain `stay` end here, as a number is accepted for `stay` alone.
        // With "trigger stay ZONE OTHER 50", `send` is handed to run.steps together with the 50.
        if (steps == 0) {
            send();
            return StepOutcome::done();
        }
        return run.steps(steps, send);
    };
    return true;
}

// Advances the game by whole frames, up to kMaxFrames. run.frames gives no result to inspect, so
// the step itself reports done; anything that went wrong has to be caught by later expectations.
bool verbFrames(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    std::int64_t n;
    if (!r.count(1, "frames N") || !r.integer(0, "the number of frames", 0, kMaxFrames, n))
        return false;
    step.run = [n](ScenarioRun& run) {
        run.frames(n);
        return StepOutcome::done();
    };
    return true;
}

bool verbSeconds(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    double s;
    if (!r.count(1, "seconds S") || !r.realIn(0, "the seconds", 0, kMaxSeconds, s)) return false;
    // Rounded to the nearest frame, not cut off. If the step is 1/60 s held as a float, it is
    // slightly above the true value, and 1.5 s divides to just under 90: truncation would play 89
    // frames, rounding gives 90.
    auto n = static_cast<std::int64_t>(std::llround(s / static_cast<double>(ScenarioRun::kFrameStep)));
    step.run = [n](ScenarioRun& run) {
        run.frames(n);
        return StepOutcome::done();
    };
    return true;
}

bool verbSteps(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    std::int64_t n;
    if (!r.count(1, "steps N") || !r.integer(0, "the number of steps", 0, kMaxSteps, n))
        return false;
    // The outcome of run.steps is passed on, so unlike `frames` this step can itself report a
    // problem.
    step.run = [n](ScenarioRun& run) { return run.steps(n); };
    return true;
}

bool verbTimescale(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    double s;
    // The upper limit is the one the Time class declares, so a scale beyond it is refused when the
    // file is read.
    if (!r.count(1, "timescale X") || !r.realIn(0, "the time scale", 0, Time::kMaxTimeScale, s)) return false;
    step.run = [s](ScenarioRun& run) {
        run.world().time().setTimeScale(static_cast<float>(s));
        return StepOutcome::done();
    };
    return true;
}

// Writes one field of a component. The shape of the words is checked at reading time, but whether
// the value suits the field can be told only once the object and its type are found.
bool verbSet(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() < 3) {
        error = "usage: set OBJECT Type.field VALUE";
        return false;
    }
    std::string type, name;
    std::optional<std::size_t> index;
    // The index is requested only to be refused below. Without it the brackets would stay in the
    // name, and the writer would be told of an unknown field instead of the real rule.
    if (!r.member(1, "field", type, name, &index)) return false;
    if (index) {
        error = "set writes whole fields, not list entries";
        return false;
    }
    std::string ref = a[0].text;
    // Everything from the third word on is the value, since a vector needs three. It is copied
    // because the action outlives the word list.
    Words value(a.begin() + 2, a.end());
    step.run = onObject(ref, false, [ref, type, name, value](ScenarioRun& run, GameObject& o) {
        std::string why;
        FieldAt at = fieldOf(o, ref, type, name, why);
        if (!at.field) return StepOutcome::error(why);
        const FieldType& ft = at.field->type;
        // Links are handled here and not in fieldValueFrom because turning a name into an object
        // needs the running game.
        if (ft.kind == FieldKind::Object || ft.kind == FieldKind::Component) {
            // A link: "none", or the object (its component of the field's type).
            if (value.size() != 1) return StepOutcome::error(type + "." + name + ": write one object, or none");
            const ScenarioWord& w = value[0];
            // Only an unquoted none clears the link; in quotes it is looked up as the name of an
            // object.
            bool none = !w.quoted && w.text == "none";
            GameObject* target = none ? nullptr : run.find(w.text, why);
            if (!none && !target) return StepOutcome::error(why);
            if (ft.kind == FieldKind::Object) {
                at.field->set(*at.component, FieldValue(Ref<GameObject>(target)));
                return StepOutcome::done();
            }
            // With none there is no target, `c` stays null and an empty link is written below.
            // With a target, the link goes to its component of the field's type, and a target
            // lacking one is an error instead of a silent clearing.
            Component* c = target && ft.componentType ? target->getComponent(*ft.componentType) : nullptr;
            if (target && !c) return StepOutcome::error(w.text + " has no " + ft.componentType->name);
            at.field->set(*at.component, FieldValue(Ref<Component>(c)));
            return StepOutcome::done();
        }
        auto v = fieldValueFrom(ft, value, why);
        if (!v) return StepOutcome::error(type + "." + name + ": " + why);
        at.field->set(*at.component, *v);
        return StepOutcome::done();
    });
    return true;
}

// Prints an object's state to the run's report for someone writing a scenario. It sets nothing,
// and the field names it prints are the ones that `set` and `expect field` accept after the type
// name.
bool verbShow(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "show OBJECT")) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref](ScenarioRun& run, GameObject& o) {
        std::ostream& out = run.out();
        out << "  " << ref << ": \"" << o.name() << "\" tag " << o.tag() << (o.activeSelf() ? " active" : " inactive")
            << (o.activeInHierarchy() ? "" : " (not in hierarchy)") << " at " << toString(o.transform().position())
            << "\n";
        for (const auto& c : o.components()) {
            out << "    " << c->typeInfo().name << (c->enabled() ? "" : " (disabled)") << "\n";
            for (const FieldInfo* f : c->typeInfo().allFields())
                out << "      " << f->name << " = " << f->get(*c).toString() << "\n";
        }
        // Children are listed by name only, one level deep; their components take a `show` of
        // their own.
        for (const Transform* child : o.transform().children())
            out << "    child \"" << child->gameObject().name() << "\"\n";
        return StepOutcome::done();
    });
    return true;
}

// Driving a vehicle and walking a character: the input is held for the seconds given, then let go.
bool inputValue(Reader& r, std::size_t i, const char* what, double lo, double hi, float& out) {
    // Read as a double, range-checked, and only then narrowed, so an out-of-range input is
    // reported when the file is read and does not reach the game.
    double v;
    if (!r.realIn(i, what, lo, hi, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The same rounding as in `seconds`, so holding an input for 2 s and waiting 2 s cover the same
// number of frames.
std::int64_t framesFor(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds / static_cast<double>(ScenarioRun::kFrameStep)));
}

// Sets the input, plays the frames and releases the input, all within one step. The next line of
// the file therefore starts after the drive is over.
bool verbDrive(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    float throttle, brake, steer;
    double seconds;
    if (!r.count(5, "drive VEHICLE THROTTLE BRAKE STEER SECONDS") ||
        !inputValue(r, 1, "the throttle", -1, 1, throttle) || !inputValue(r, 2, "the brake", 0, 1, brake) ||
        !inputValue(r, 3, "the steer", -1, 1, steer) || !r.realIn(4, "the seconds", 0, kMaxSeconds, seconds))
        return false;
    std::string ref = a[0].text;
    std::int64_t frames = framesFor(seconds);
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        VehicleController* v = o.getComponentInChildren<VehicleController>(true);
        // Stops only when a controller exists and has nobody in it. An object without any
        // controller goes on to setVehicleInput, whose text then decides the outcome.
        if (v && !v->hasDriver())
            return StepOutcome::error("nobody drives " + ref + ": give it a driver first (driver " + ref + " OBJECT)");
        std::string why = setVehicleInput(o, throttle, brake, steer);
        if (!why.empty()) return StepOutcome::error(why);
        // `o` may be destroyed while the frames run, so the reference must not be used after them.
        // The Ref is tested before the input is set back to zero.
        Ref<GameObject> vehicle = &o;
        run.frames(frames);
        if (vehicle) setVehicleInput(*vehicle, 0, 0, 0);
        return StepOutcome::done();
    });
    return true;
}

bool verbDriver(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(2, "driver VEHICLE OBJECT|none")) return false;
    std::string ref = a[0].text, driverRef = a[1].text;
    // An unquoted none empties the seat by passing a null driver; an object that really bears that
    // name can still be reached by quoting it.
    bool none = !a[1].quoted && driverRef == "none";
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        std::string why;
        GameObject* driver = none ? nullptr : run.find(driverRef, why);
        // `driver` is null in two cases, and only a failed lookup is an error.
        if (!none && !driver) return StepOutcome::error(why);
        why = setVehicleDriver(o, driver);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

// Built like `drive`: set, play, release, with a Ref guarding the release. The last argument of
// setCharacterInput is the jump flag, which stays false here and is set by `jump`.
bool verbWalk(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    float forward, right, turn;
    double seconds;
    if (!r.count(5, "walk CHARACTER FORWARD RIGHT TURN SECONDS") ||
        !inputValue(r, 1, "forward", -1, 1, forward) || !inputValue(r, 2, "right", -1, 1, right) ||
        !inputValue(r, 3, "the turn", -1, 1, turn) || !r.realIn(4, "the seconds", 0, kMaxSeconds, seconds))
        return false;
    std::string ref = a[0].text;
    std::int64_t frames = framesFor(seconds);
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        std::string why = setCharacterInput(o, forward, right, turn, false);
        if (!why.empty()) return StepOutcome::error(why);
        Ref<GameObject> character = &o;
        run.frames(frames);
        if (character) setCharacterInput(*character, 0, 0, 0, false);
        return StepOutcome::done();
    });
    return true;
}

// mark OBJECT: remembers where the object stands, for `expect travelled`.
bool verbMark(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "mark OBJECT")) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref](ScenarioRun& run, GameObject& o) {
        Vec3 p = o.transform().position();
        // Stored under the word used in the file, so `expect travelled` must name the object in
        // the same way. Only x and z are kept, leaving height out of the distance, and marking
        // again replaces the earlier place.
        run.marks()[ref] = {p.x, p.z};
        return StepOutcome::done();
    });
    return true;
}

bool verbJump(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "jump CHARACTER")) return false;
    step.run = onObject(a[0].text, false, [](ScenarioRun&, GameObject& o) {
        // Sets the jump flag together with zero movement, and plays no frames itself. A `frames`,
        // `seconds` or `steps` line has to follow before the game can act on it.
        std::string why = setCharacterInput(o, 0, 0, 0, true);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

// ---- expectations ---------------------------------------------------------------------------

// Reads the check from a[from] on; with a fixed kind, checks it suits now, when the file is read.
bool readCheck(const Words& a, std::size_t from, std::optional<ValueKind> kind, Check& check, std::string& error) {
    // Without a kind, as for fields and preferences, only the form of the check is tested here;
    // whether it suits the value is settled when the step runs.
    if (!Check::parse(a, from, check, error)) return false;
    if (kind)
        if (auto why = check.unfitFor(*kind)) {
            error = *why;
            return false;
        }
    return true;
}

// expect active|activeself|exists|text|fill|position OBJECT CHECK
bool expectOnObject(const std::string& subject, const Words& a, ScenarioStep& step, std::string& error) {
    // The subjects handled here other than the motion ones, with the kind of value each yields, so
    // that an unsuitable check is refused before the file runs.
    static const std::map<std::string, ValueKind> kinds = {
        {"active", ValueKind::Bool}, {"activeself", ValueKind::Bool}, {"exists", ValueKind::Bool},
        {"text", ValueKind::Text},   {"fill", ValueKind::Real},       {"position", ValueKind::Vector},
        {"travelled", ValueKind::Real},
    };
    if (a.size() < 2) {
        error = "usage: expect " + subject + " OBJECT == VALUE";
        return false;
    }
    Check check;
    // Motion subjects such as speed get their kind from motionKind and are not in the map. It has
    // to be asked first, because kinds.at throws for a name it does not hold.
    auto motion = motionKind(subject);
    if (!readCheck(a, 1, motion ? *motion : kinds.at(subject), check, error)) return false;
    std::string ref = a[0].text;
    if (motion) {
        step.run = onObject(ref, true, [subject, ref, check](ScenarioRun&, GameObject& o) {
            return check.against(subject + " of " + ref, motionValue(subject, o));
        });
        return true;
    }
    if (subject == "travelled") {
        step.run = onObject(ref, true, [ref, check](ScenarioRun& run, GameObject& o) {
            // A missing mark is an error and not a failed expectation: the file left out a step,
            // and the game has not been measured at all.
            auto mark = run.marks().find(ref);
            if (mark == run.marks().end())
                return StepOutcome::error("nothing marked " + ref + " yet: mark it first (mark " + ref + ")");
            Vec3 p = o.transform().position();
            // The straight distance on the ground from the mark, not the length of the path.
            // Marked at x 1, z 2 and now at x 4, z 6, the differences are 3 and 4 and the result
            // is 5; a full circle gives 0.
            float dx = p.x - mark->second.first, dz = p.z - mark->second.second;
            return check.against("ground travelled by " + ref, static_cast<double>(std::sqrt(dx * dx + dz * dz)));
        });
        return true;
    }
    // Looks the object up itself because onObject would fail the step for a missing one. Here that
    // is a valid answer, and `expect exists OBJECT == false` must be able to pass.
    if (subject == "exists") {
        step.run = [ref, check](ScenarioRun& run) {
            std::string why;
            return check.against("that " + ref + " exists", run.find(ref, why) != nullptr);
        };
        return true;
    }
    // Handles the remaining subjects. The first three can be read from any object, while text and
    // fill need a component, and its absence counts as a failed expectation.
    step.run = onObject(ref, true, [subject, ref, check](ScenarioRun&, GameObject& o) -> StepOutcome {
        std::string why;
        // `active` also depends on the object's parents, while `activeself` looks only at its own
        // switch, so the two differ for an active child of an inactive parent.
        if (subject == "active") return check.against("active of " + ref, o.activeInHierarchy());
        if (subject == "activeself") return check.against("activeself of " + ref, o.activeSelf());
        if (subject == "position") return check.against("position of " + ref, o.transform().position());
        if (subject == "text") {
            Text* t = uiOf<Text>(o, ref, "Text", why);
            if (!t) return StepOutcome::failed(why);
            return check.against("text of " + ref, t->text());
        }
        // Only fill is left at this point, as the other subjects have returned above.
        Image* img = uiOf<Image>(o, ref, "Image", why);
        if (!img) return StepOutcome::failed(why);
        return check.against("fill of " + ref, static_cast<double>(img->fillAmount()));
    });
    return true;
}

// Compares a component's field, or one entry of a list field. The field's kind is unknown while
// the file is read, so no kind is given to readCheck.
bool expectField(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() < 3) {
        error = "usage: expect field OBJECT Type.field == VALUE";
        return false;
    }
    std::string type, name;
    std::optional<std::size_t> index;
    if (!r.member(1, "field", type, name, &index)) return false;
    Check check;
    if (!readCheck(a, 2, std::nullopt, check, error)) return false;
    std::string ref = a[0].text;
    std::string subject = a[1].text + " of " + ref;
    step.run = onObject(ref, true, [ref, type, name, index, check, subject](ScenarioRun&, GameObject& o) {
        std::string why;
        FieldAt at = fieldOf(o, ref, type, name, why);
        if (!at.field) return StepOutcome::failed(why);
        FieldValue v = at.field->get(*at.component);
        if (index) {
            const auto* list = std::get_if<FieldValue::List>(&v.value);
            // Indexing something that is not a list is a mistake in the file and stops as an
            // error. A list that is too short reflects the state of the game, so the next test
            // reports it as failed.
            if (!list) return StepOutcome::error(type + "." + name + " is not a list");
            if (*index >= list->size())
                return StepOutcome::failed(subject + ": the list has " + std::to_string(list->size()) +
                                           " entries, so no entry [" + std::to_string(*index) + "]");
            // The entry is copied out first because it lives inside `v`: assigning it to `v`
            // directly would destroy the list while it is being read from. `list` must not be used
            // after the assignment.
            FieldValue entry = (*list)[*index];
            v = entry;
        }
        return check.against(subject, checkValueOf(v));
    });
    return true;
}

bool expectPref(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() < 2) {
        error = "usage: expect pref KEY == VALUE  (or == unset)";
        return false;
    }
    Check check;
    if (!readCheck(a, 1, std::nullopt, check, error)) return false;
    std::string key = a[0].text;
    // Only the unquoted word has the special meaning; in quotes it is compared as ordinary text.
    bool unsetCheck = check.value.size() == 1 && !check.value[0].quoted && check.value[0].text == "unset";
    if (unsetCheck && check.op != CheckOp::Eq && check.op != CheckOp::Ne) {
        error = "unset is compared with == or != only";
        return false;
    }
    step.run = [key, check, unsetCheck](ScenarioRun& run) {
        std::optional<Preferences::Entry> e = run.world().prefs().find(key);
        std::string subject = "pref \"" + key + "\"";
        if (unsetCheck) {
            bool wantUnset = check.op == CheckOp::Eq;
            // True when the wish and the state agree: `== unset` with no entry compares true with
            // true, `!= unset` with an entry compares false with false. The other two combinations
            // go on to the failure message.
            if (wantUnset == !e.has_value()) return StepOutcome::done();
            std::string actual = !e ? "not stored"
                                    : e->kind == Preferences::Kind::Int ? std::to_string(e->intValue)
                                                                        : formatReal(e->floatValue);
            return StepOutcome::failed("expected " + subject + " " + check.expectedText() + ", actual " + actual);
        }
        if (!e) {
            // The game reads an int that was never written as 0.
            if (!check.unfitFor(ValueKind::Int)) {
                // So `expect pref coins == 0` passes on a fresh store. If it fails, the message
                // adds that nothing was stored, which tells an absent key from a stored 0.
                StepOutcome o = check.against(subject, std::int64_t{0});
                if (o.kind == StepOutcome::Kind::Failed) o.message += " (not stored)";
                return o;
            }
            // Reached by checks that do not suit an int, such as one against a text; for these an
            // absent key has no value to stand in for it.
            return StepOutcome::failed("expected " + subject + " " + check.expectedText() + ", actual not stored");
        }
        if (e->kind == Preferences::Kind::Int) return check.against(subject, static_cast<std::int64_t>(e->intValue));
        return check.against(subject, static_cast<double>(e->floatValue));
    };
    return true;
}

bool expectAds(const Words& a, ScenarioStep& step, std::string& error) {
    static const char* usage = "expect ads interstitial|shown|banner|bannerhide|initialize|bannervisible == VALUE";
    if (a.size() < 2) {
        error = std::string("usage: ") + usage;
        return false;
    }
    // The subject is checked against the known names now, so the action can rely on having one of
    // them.
    std::string kind = a[0].text;
    bool visible = kind == "bannervisible";
    if (!visible && kind != "interstitial" && kind != "shown" && kind != "banner" && kind != "bannerhide" &&
        kind != "initialize") {
        error = "\"" + kind + "\" is not an ad count: use interstitial, shown, banner, bannerhide, initialize or bannervisible";
        return false;
    }
    Check check;
    if (!readCheck(a, 1, visible ? ValueKind::Bool : ValueKind::Int, check, error)) return false;
    step.run = [kind, visible, check](ScenarioRun& run) {
        AdService& ads = run.world().ads();
        if (visible) return check.against("the banner visible", ads.bannerVisible());
        // The last branch needs no test of its own: `bannervisible` has returned above, and the
        // names were checked when the file was read, which leaves `initialize`.
        int n = kind == "interstitial" ? ads.interstitialCount()
                : kind == "shown"      ? ads.interstitialShownCount()
                : kind == "banner"     ? ads.bannerShowCount()
                : kind == "bannerhide" ? ads.bannerHideCount()
                                       : ads.initializeCount();
        return check.against(kind == "shown" ? std::string("interstitial ads shown") : kind + " ads",
                             static_cast<std::int64_t>(n));
    };
    return true;
}

bool expectSound(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() < 2) {
        error = "usage: expect sound CLIP >= N  (CLIP * counts every sound)";
        return false;
    }
    Check check;
    if (!readCheck(a, 1, ValueKind::Int, check, error)) return false;
    std::string clip = a[0].text;
    step.run = [clip, check](ScenarioRun& run) {
        Audio& audio = run.world().audio();
        // An asterisk asks for the total over all clips; any other word is a clip name whose plays
        // are counted.
        std::int64_t n = clip == "*" ? audio.totalPlayed() : audio.countPlayed(clip);
        return check.against(clip == "*" ? std::string("sounds played") : "plays of sound \"" + clip + "\"",
                             static_cast<std::int64_t>(n));
    };
    return true;
}

bool expectWorldValue(const std::string& subject, const Words& a, ScenarioStep& step, std::string& error) {
    Check check;
    // The check starts at word 0 because these subjects belong to the world and no object is named
    // before the operator.
    if (!readCheck(a, 0, subject == "scene" ? ValueKind::Text : ValueKind::Real, check, error)) return false;
    if (subject == "scene") {
        step.run = [check](ScenarioRun& run) { return check.against("scene", run.world().activeSceneName()); };
    } else {
        step.run = [check](ScenarioRun& run) {
            return check.against("time scale", static_cast<double>(run.world().time().timeScale()));
        };
    }
    return true;
}

// expect volume music == 0.3 / expect volume sound == 0: the game's sound mix (the settings).
bool expectVolume(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.empty() || (a[0].text != "music" && a[0].text != "sound")) {
        error = "usage: expect volume music|sound == VALUE";
        return false;
    }
    const bool music = a[0].text == "music";
    Check check;
    // The word music or sound is dropped from the copy, so the check is read from its start.
    if (!readCheck(Words(a.begin() + 1, a.end()), 0, ValueKind::Real, check, error)) return false;
    step.run = [check, music](ScenarioRun& run) {
        const Audio& audio = run.world().audio();
        return check.against(music ? "music volume" : "sound volume",
                             static_cast<double>(music ? audio.musicVolume() : audio.effectsVolume()));
    };
    return true;
}

bool expectLog(const Words& a, ScenarioStep& step, std::string& error) {
    Check check;
    if (!readCheck(a, 0, ValueKind::Text, check, error)) return false;
    // Both permitted operators look for a piece of text in the log; a comparison such as == has no
    // single value to work on here.
    if (check.op != CheckOp::Contains && check.op != CheckOp::NotContains) {
        error = "the log is checked with contains or !contains";
        return false;
    }
    std::string text = check.value[0].text;
    bool want = check.op == CheckOp::Contains;
    // A line the file asks for may itself be an error line, and it must not then fail the file.
    // With !contains nothing is allowed, since that text is not supposed to appear.
    if (want) step.allowsLog = text;
    step.run = [text, want](ScenarioRun& run) {
        // One comparison serves both operators: `want` is true for contains and false for
        // !contains, and the step passes when the search result matches it.
        if (run.world().log().contains(text) == want) return StepOutcome::done();
        return StepOutcome::failed(std::string("expected the log ") + (want ? "to contain" : "not to contain") +
                                   " \"" + text + "\", actual " + (want ? "no such line" : "a line has it"));
    };
    return true;
}

bool verbExpect(const Words& a, ScenarioStep& step, std::string& error) {
    // Set before any check of the words, so the step is marked as an expectation even when the
    // rest of the line turns out to be wrong.
    step.expectation = true;
    if (a.empty()) {
        error = "usage: expect WHAT ... == VALUE (see docs/scenarios.md)";
        return false;
    }
    std::string subject = a[0].text;
    // The subject is removed here, so in the functions below a[0] is the word after it: an object,
    // a key, a clip or the start of the check.
    Words rest(a.begin() + 1, a.end());
    if (subject == "active" || subject == "activeself" || subject == "exists" || subject == "text" ||
        subject == "fill" || subject == "position" || subject == "travelled" || motionKind(subject))
        return expectOnObject(subject, rest, step, error);
    if (subject == "field") return expectField(rest, step, error);
    if (subject == "pref") return expectPref(rest, step, error);
    if (subject == "ads") return expectAds(rest, step, error);
    if (subject == "sound") return expectSound(rest, step, error);
    if (subject == "timescale" || subject == "scene") return expectWorldValue(subject, rest, step, error);
    if (subject == "log") return expectLog(rest, step, error);
    if (subject == "volume") return expectVolume(rest, step, error);
    // The list is written out by hand, motion subjects included, so a new subject has to be added
    // here as well as to the tests above.
    error = "expect what? \"" + subject +
            "\" is not one of active, activeself, exists, text, fill, position, travelled, speed, slip, height, "
            "heading, upright, grounded, field, pref, ads, sound, volume, "
            "timescale, scene, log";
    return false;
}

// A short form of `expect log`. It bypasses verbExpect and must therefore mark the step as an
// expectation itself.
bool verbLog(const Words& a, ScenarioStep& step, std::string& error) {
    step.expectation = true;
    return expectLog(a, step, error);
}

// allow log "text": an error line of the log with that text does not fail the file.
bool verbAllow(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() != 2 || a[0].text != "log" || a[1].text.empty()) {
        error = "usage: allow log \"text\"";
        return false;
    }
    // The effect lies in this field, which is filled in when the file is read; the action below
    // does nothing and is there so that the step can be run like the others.
    step.allowsLog = a[1].text;
    step.run = [](ScenarioRun&) { return StepOutcome::done(); };
    return true;
}

// Built on the first call and kept. The two lambdas fit a VerbParse because they capture nothing,
// and the map's order makes these commands appear alphabetically in the unknown-command message.
const std::map<std::string, VerbParse>& verbs() {
    static const std::map<std::string, VerbParse> table = {
        {"seed", verbSeed},
        {"pref", verbPref},
        {"load", verbLoad},
        {"press", verbPress},
        {"call", verbCall},
        {"slider", verbSlider},
        {"move", verbMove},
        {"activate", [](const Words& a, ScenarioStep& s, std::string& e) { return verbActivate(a, s, e, true); }},
        {"deactivate", [](const Words& a, ScenarioStep& s, std::string& e) { return verbActivate(a, s, e, false); }},
        {"trigger", verbTrigger},
        {"frames", verbFrames},
        {"seconds", verbSeconds},
        {"steps", verbSteps},
        {"timescale", verbTimescale},
        {"set", verbSet},
        {"show", verbShow},
        {"expect", verbExpect},
        {"log", verbLog},
        {"allow", verbAllow},
        {"drive", verbDrive},
        {"walk", verbWalk},
        {"jump", verbJump},
        {"mark", verbMark},
        {"driver", verbDriver},
        {"key", verbKey},
        {"hold", verbHold},
        {"tap", verbTap},
        {"mouse", verbMouse},
        {"input", verbInputAction},
        {"stick", verbInputStick},
    };
    return table;
}

}  // namespace

// Turns one line's words into a step. The autopilot and combat parsers are offered the verb first
// and the table here comes last, so a name they claim would hide a table entry of the same name.
bool parseScenarioStep(const std::vector<ScenarioWord>& words, ScenarioStep& step, std::string& error) {
    if (words.empty()) {
        error = "an empty line has no command";
        return false;
    }
    const auto& table = verbs();
    if (!words[0].quoted) {
        bool autopilot = false;
        Words rest(words.begin() + 1, words.end());
        // Two answers come back: `autopilot` says whether the verb belongs to that parser, the
        // return value whether its words were right. A verb that was recognised but badly written
        // must stop here and not be reported as unknown.
        bool ok = parseAutopilotStep(words[0].text, rest, step, error, autopilot);
        // The same flag is reused, so from here on it means that either parser claimed the verb.
        if (!autopilot) ok = parseCombatStep(words[0].text, rest, step, error, autopilot);
        if (autopilot) {
            if (!ok) error = words[0].text + ": " + error;
            return ok;
        }
    }
    // A quoted first word is not taken as a command, even if its text matches one, and falls into
    // the unknown-command message.
    auto it = words[0].quoted ? table.end() : table.find(words[0].text);
    if (it == table.end()) {
        std::string names;
        for (const auto& [n, f] : table) names += (names.empty() ? "" : ", ") + n;
        for (const std::string& n : autopilotVerbs()) names += ", " + n;
        for (const std::string& n : combatVerbs()) names += ", " + n;
        error = "unknown command " + quotedText(words[0].text) + " (commands: " + names + ")";
        return false;
    }
    Words args(words.begin() + 1, words.end());
    if (!it->second(args, step, error)) {
        error = it->first + ": " + error;
        // Drops any action set before the failure, so that a rejected line cannot leave something
        // runnable behind.
        step.run = nullptr;
        return false;
    }
    // Verbs that alter the game other than by playing it, which decides how far a recording
    // replays exactly. Input such as `key` and `stick`, button presses, sliders and waiting are
    // left out. A new verb that reaches into the world must be added here.
    static const std::set<std::string> outside = {"seed",       "pref",      "load",    "call", "move",
                                                  "activate",   "deactivate", "trigger", "set",  "timescale",
                                                  "drive",      "driver",     "walk",    "jump"};
    step.changesWorld = outside.count(it->first) > 0;
    return true;
}

}  // namespace mb
