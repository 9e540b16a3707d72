// The world verbs of scenario files: the seed, stored values, scene loads, buttons, operations,
// sliders, moving and switching objects, triggers, fields and `show`.
#include "scenario/WorldVerbs.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputUi.h"
#include "platform/Numbers.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "scenario/ScenarioRun.h"
#include "scenario/VerbWords.h"
#include "scenario/BodyControls.h"

namespace mb {

// A verb works in two stages: the words are checked here while the file is read, and step.run does
// the work later with the values already parsed. On a problem the function fills error, returns
// false and leaves step.run alone. The word 7 is taken, but a quoted "7" counts as text and is
// refused.
bool verbSeed(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "seed N")) return false;
    auto seed = a[0].quoted ? std::nullopt : parseUnsigned(a[0].text);
    if (!seed) {
        error = "the seed must be a whole number of 0 or more, not " + quotedText(a[0].text);
        return false;
    }
    // The seed is captured by value, so the step does not depend on the words still being there
    // when it runs.
    step.run = [s = *seed](ScenarioRun& run) {
        run.world().random().setSeed(s);
        return StepOutcome::done();
    };
    return true;
}

bool verbPref(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    // Only an unquoted reset is the keyword. A quoted one falls through to the set form below and
    // gets its usage message.
    if (!a.empty() && a[0].text == "reset" && !a[0].quoted) {
        if (!r.count(1, "pref reset")) return false;
        step.run = [](ScenarioRun& run) {
            run.world().prefs().clear();
            return StepOutcome::done();
        };
        return true;
    }
    const char* usage = "pref set KEY int|float VALUE  or  pref reset";
    // The empty test has to stand first, as a[0] is read right after it. A count of exactly 4 is
    // what lets the code below read a[1] to a[3] without further checks.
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
        // Checking against the 32-bit limits while reading means the narrowing cast in the step
        // can't change the value: 2147483647 passes and 2147483648 is an error in the file.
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
        // This must come before the cast below, because converting a double beyond float's range
        // is undefined. A value of 1e39 stops here, and fabs catches -1e39 as well.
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

// Only the word count is checked while reading. A scene name that can't be loaded shows up when
// the step runs.
bool verbLoad(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "load SCENE")) return false;
    step.run = [name = a[0].text](ScenarioRun& run) {
        Log& log = run.world().log();
        // The error count is taken before the load so that an older error is not quoted as the
        // reason. If it goes from 2 to 3 during the load, the last log line is added to the
        // message; if it stays at 2, the message stands without a reason.
        std::size_t before = log.errorCount();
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
        // The press is tried first, and the tests after it only explain a refusal. Their order
        // decides the message: a button that is both inactive and disabled is reported as not
        // active, and "not interactable" is what remains when neither applies.
        if (pressButton(*b)) return StepOutcome::done();
        if (!o.activeInHierarchy()) return StepOutcome::error("the button " + ref + " is not active");
        if (!b->enabled()) return StepOutcome::error("the button " + ref + " is disabled");
        return StepOutcome::error("the button " + ref + " is not interactable");
    });
    return true;
}

// Reading checks only the word count and the Type.operation form. Whether the component and
// operation exist, and which argument fits, depends on the object found, so those errors come when
// the step runs.
bool verbCall(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() != 2 && a.size() != 3) {
        error = "usage: call OBJECT Type.operation [ARGUMENT]";
        return false;
    }
    std::string type, name;
    if (!r.member(1, "operation", type, name, nullptr)) return false;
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
        // The operation's declared kind decides how the same word is read: 5 becomes an int, a
        // float or the text "5". For None, value keeps its default and a written argument is an
        // error, so it can't be dropped unnoticed.
        switch (op->arg) {
            case Operation::Arg::None:
                if (arg) return StepOutcome::error(type + "." + name + " takes no argument");
                break;
            case Operation::Arg::Int: {
                // A missing argument, a quoted one and one that is no whole number all end up as
                // an empty v, which is why one message serves them all. The range test keeps the
                // cast below from changing the value.
                auto v = arg && !arg->quoted ? parseInteger(arg->text) : std::nullopt;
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
            case Operation::Arg::Object: {
                if (!arg) return StepOutcome::error(type + "." + name + " takes an object");
                std::string argWhy;
                // The argument's object is looked up when the step runs, like the step's own
                // object, so it may be one that earlier steps brought into the world.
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
    // The count has to be tested first: real() reads words[1] without a bounds check, and the ||
    // stops before it when a word is missing.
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

// Four words give the object and a position, seven add a rotation in words 4 to 6. Five or six are
// refused, so a rotation can't be half written.
bool verbMove(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() != 4 && a.size() != 7) {
        error = "usage: move OBJECT X Y Z [RX RY RZ]";
        return false;
    }
    Vec3 p;
    std::optional<Vec3> turn;
    if (!r.vec3(1, p)) return false;
    if (a.size() == 7) {
        Vec3 e;
        if (!r.vec3(4, e)) return false;
        turn = e;
    }
    // Without rotation words turn stays empty and reaches placeBody that way, which differs from
    // passing 0 0 0. An empty text from placeBody counts as success, and other text becomes the
    // step's error.
    step.run = onObject(a[0].text, false, [p, turn](ScenarioRun&, GameObject& o) {
        std::string why = placeBody(o, p, turn);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

// Serves both activate and deactivate: the flag picks the usage text while reading and is the
// value written when the step runs.
bool verbActivate(const Words& a, ScenarioStep& step, std::string& error, bool active) {
    Reader r{a, error};
    if (!r.count(1, active ? "activate OBJECT" : "deactivate OBJECT")) return false;
    step.run = onObject(a[0].text, false, [active](ScenarioRun&, GameObject& o) {
        o.setActive(active);
        return StepOutcome::done();
    });
    return true;
}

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
    // Zero stands for "no number written". It can't be mixed up with a written number, because the
    // reader accepts only 1 or more.
    std::int64_t steps = 0;
    if (a.size() == 4) {
        if (kind != "stay") {
            error = "only trigger stay takes a number of steps";
            return false;
        }
        if (!r.integer(3, "the number of steps", 1, kMaxSteps, steps)) return false;
    }
    std::string zoneRef = a[1].text, otherRef = a[2].text;
    // This step needs two objects, so it does its own lookups instead of using onObject. The zone
    // is searched for first, and its message wins when both are missing.
    step.run = [kind, zoneRef, otherRef, steps](ScenarioRun& run) {
        std::string why;
        GameObject* zone = run.find(zoneRef, why);
        if (!zone) return StepOutcome::error(why);
        GameObject* other = run.find(otherRef, why);
        if (!other) return StepOutcome::error(why);
        Collider* trigger = nullptr;
        // A zone may also carry solid colliders, so the first one marked as a trigger is picked.
        // The other object needs just a collider, and whether that one is a trigger is not looked
        // at.
        for (Collider* c : zone->getComponents<Collider>())
            if (c->isTrigger) {
                trigger = c;
                break;
            }
        if (!trigger) return StepOutcome::error(zoneRef + " has no trigger collider");
        Collider* otherCollider = other->getComponent<Collider>();
        if (!otherCollider) return StepOutcome::error(otherRef + " has no collider");
        Ref<Collider> t = trigger, oc = otherCollider;
        // The colliders are held as Refs and tested on each call, since an earlier send may have
        // led to one being destroyed. The kind and the Refs are copied into the closure, but run
        // is held by reference and must outlive it.
        auto send = [&run, kind, t, oc] {
            if (!t || !oc) return;  // destroyed on the way
            Physics& ph = run.world().physics();
            if (kind == "enter") ph.sendTriggerEnter(*t, *oc);
            else if (kind == "stay") ph.sendTriggerStay(*t, *oc);
            else ph.sendTriggerExit(*t, *oc);
        };
        // "trigger stay Zone Ball" sends once, right away, as enter and exit do. "trigger stay
        // Zone Ball 50" hands the sending to run.steps with a count of 50.
        if (steps == 0) {
            send();
            return StepOutcome::done();
        }
        return run.steps(steps, send);
    };
    return true;
}

bool verbSet(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (a.size() < 3) {
        error = "usage: set OBJECT Type.field VALUE";
        return false;
    }
    std::string type, name;
    std::optional<std::size_t> index;
    // Passing index makes the reader split off a trailing [2], so that it can be refused with its
    // own message. Without it the brackets would stay in the field's name.
    if (!r.member(1, "field", type, name, &index)) return false;
    if (index) {
        error = "set writes whole fields, not list entries";
        return false;
    }
    std::string ref = a[0].text;
    // The value stays as words, because how to read them depends on the field's type, known only
    // once the object is found. It may be several words, such as the three numbers of a position.
    Words value(a.begin() + 2, a.end());
    step.run = onObject(ref, false, [ref, type, name, value](ScenarioRun& run, GameObject& o) {
        std::string why;
        FieldAt at = fieldOf(o, ref, type, name, why);
        if (!at.field) return StepOutcome::error(why);
        const FieldType& ft = at.field->type;
        if (ft.kind == FieldKind::Object || ft.kind == FieldKind::Component) {
            // A link: "none", or the object (its component of the field's type).
            if (value.size() != 1) return StepOutcome::error(type + "." + name + ": write one object, or none");
            const ScenarioWord& w = value[0];
            // Only an unquoted none clears the link; a quoted "none" is looked up as an object of
            // that name.
            bool none = !w.quoted && w.text == "none";
            // A null target can mean two things: with none it is the value to write, otherwise the
            // lookup failed. The next test keeps them apart, so a misspelt name does not clear the
            // link.
            GameObject* target = none ? nullptr : run.find(w.text, why);
            if (!none && !target) return StepOutcome::error(why);
            if (ft.kind == FieldKind::Object) {
                at.field->set(*at.component, FieldValue(Ref<GameObject>(target)));
                return StepOutcome::done();
            }
            Component* c = target && ft.componentType ? target->getComponent(*ft.componentType) : nullptr;
            if (target && !c) return StepOutcome::error(w.text + " has no " + ft.componentType->name);
            at.field->set(*at.component, FieldValue(Ref<Component>(c)));
            return StepOutcome::done();
        }
        // For the other kinds of field the conversion gives either a value or a reason in why. The
        // field is written only after it succeeds, so a bad value leaves the old one in place.
        auto v = fieldValueFrom(ft, value, why);
        if (!v) return StepOutcome::error(type + "." + name + ": " + why);
        at.field->set(*at.component, *v);
        return StepOutcome::done();
    });
    return true;
}

bool verbShow(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "show OBJECT")) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref](ScenarioRun& run, GameObject& o) {
        std::ostream& out = run.out();
        // The object's own switch and its state in the hierarchy are printed separately: one that
        // is switched on under an inactive parent reads "active (not in hierarchy)".
        out << "  " << ref << ": \"" << o.name() << "\" tag " << o.tag() << (o.activeSelf() ? " active" : " inactive")
            << (o.activeInHierarchy() ? "" : " (not in hierarchy)") << " at " << toString(o.transform().position())
            << "\n";
        for (const auto& c : o.components()) {
            out << "    " << c->typeInfo().name << (c->enabled() ? "" : " (disabled)") << "\n";
            for (const FieldInfo* f : c->typeInfo().allFields())
                out << "      " << f->name << " = " << f->get(*c).toString() << "\n";
        }
        // Only the direct children are listed, by name. To see a child's fields, a scenario needs
        // a show step for that child.
        for (const Transform* child : o.transform().children())
            out << "    child \"" << child->gameObject().name() << "\"\n";
        return StepOutcome::done();
    });
    return true;
}

}  // namespace mb
