/*
 * Each verb works in two phases. While the file is read it checks its words and resolves the
 * control, so a wrong name fails before anything runs; it leaves in step.run a closure that later
 * acts on the world's Input service. The closures hold their values by copy, as the words they
 * came from may be gone by then. The second half measures motion for expectations: motionKind says
 * what type a subject has, and motionValue reads it from the object's vehicle, character motor or
 * rigid body.
 */
#include "scenario/ScenarioPlayVerbs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Numbers.h"
#include "scenario/ScenarioRun.h"
#include "platform/CharacterMotor.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {

namespace {

using Words = std::vector<ScenarioWord>;
using SetControl = std::function<void(Input&, bool down)>;

// A word without a colon is a key name; otherwise the first colon splits it, so "mouse:left" gives
// the device "mouse" and the name "left". An unknown device and an unknown name both fall through
// to the one error at the end, and `out` is then left unset.
bool control(const ScenarioWord& word, SetControl& out, std::string& error) {
    std::string text = word.text;
    std::string device = "key", name = text;
    if (std::size_t colon = text.find(':'); colon != std::string::npos) {
        device = text.substr(0, colon);
        name = text.substr(colon + 1);
    }
    if (device == "key") {
        if (auto k = keyFromName(name)) {
            out = [k = *k](Input& in, bool down) { in.setKey(k, down); };
            return true;
        }
    } else if (device == "mouse") {
        if (auto b = mouseButtonFromName(name)) {
            out = [b = *b](Input& in, bool down) { in.setMouseButton(b, down); };
            return true;
        }
    } else if (device == "pad") {
        if (auto b = padButtonFromName(name)) {
            out = [b = *b](Input& in, bool down) { in.setPadButton(b, down); };
            return true;
        }
    }
    error = "\"" + text + "\" is not a key, \"mouse:BUTTON\" or \"pad:BUTTON\" (keys as the input map names them: w, space, escape)";
    return false;
}

// A quoted word is refused even if it reads as a number. Zero is accepted. NaN needs the isfinite
// test, because NaN < 0 is false.
std::optional<double> seconds(const ScenarioWord& w, std::string& error) {
    auto v = w.quoted ? std::nullopt : parseReal(w.text);
    if (!v || *v < 0 || !std::isfinite(*v)) {
        error = "the seconds must be a number of 0 or more, not " + quotedText(w.text);
        return std::nullopt;
    }
    return v;
}

// Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1, and
// 0.005 s (0.3) gives 0.
std::int64_t framesFor(double s) {
    return static_cast<std::int64_t>(std::llround(s / static_cast<double>(ScenarioRun::kFrameStep)));
}

}  // namespace

bool verbKey(const Words& a, ScenarioStep& step, std::string& error) {
    SetControl set;
    if (a.size() != 2 || (a[1].text != "down" && a[1].text != "up")) {
        error = "usage: key CONTROL down|up";
        return false;
    }
    if (!control(a[0], set, error)) return false;
    bool down = a[1].text == "down";
    // Runs no frame, so several key lines in a row combine, such as leftshift and w both down when
    // the next frame runs.
    step.run = [=](ScenarioRun& run) {
        set(run.world().service<Input>(), down);
        return StepOutcome::done();
    };
    return true;
}

bool verbHold(const Words& a, ScenarioStep& step, std::string& error) {
    SetControl set;
    if (a.size() != 2) {
        error = "usage: hold CONTROL SECONDS";
        return false;
    }
    if (!control(a[0], set, error)) return false;
    auto s = seconds(a[1], error);
    if (!s) return false;
    std::int64_t frames = framesFor(*s);
    // The press, the wait and the release are one step, so the next line of the file starts with
    // the control up again.
    step.run = [=](ScenarioRun& run) {
        set(run.world().service<Input>(), true);
        run.frames(frames);
        set(run.world().service<Input>(), false);
        return StepOutcome::done();
    };
    return true;
}

bool verbTap(const Words& a, ScenarioStep& step, std::string& error) {
    SetControl set;
    if (a.size() != 1) {
        error = "usage: tap CONTROL";
        return false;
    }
    if (!control(a[0], set, error)) return false;
    step.run = [=](ScenarioRun& run) {
        set(run.world().service<Input>(), true);
        run.frames(1);
        set(run.world().service<Input>(), false);
        // This frame lets the game see the control up. Without it, two taps in a row would release
        // and press again with no frame between them.
        run.frames(1);
        return StepOutcome::done();
    };
    return true;
}

bool verbMouse(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() != 2) {
        error = "usage: mouse DX DY";
        return false;
    }
    double d[2];
    for (int i = 0; i < 2; ++i) {
        // Either sign is allowed here, unlike in seconds(), but a quoted word or an infinite value
        // is not.
        auto v = a[static_cast<std::size_t>(i)].quoted ? std::nullopt : parseReal(a[static_cast<std::size_t>(i)].text);
        if (!v || !std::isfinite(*v)) {
            error = "the mouse motion must be numbers of pixels, not " + quotedText(a[static_cast<std::size_t>(i)].text);
            return false;
        }
        d[i] = *v;
    }
    float dx = static_cast<float>(d[0]), dy = static_cast<float>(d[1]);
    step.run = [=](ScenarioRun& run) {
        run.world().service<Input>().addMouseMotion(dx, dy);
        return StepOutcome::done();
    };
    return true;
}

namespace {

// Where a vehicle's rear axle lies in its own frame: the rearmost of its wheels; else its origin.
Vec3 rearAxle(GameObject& o) {
    for (Transform* child : o.transform().children()) {
        // The wheels are found by the name of their container, which must be a direct child. The
        // first one found decides, even if it holds no wheels and so gives 0.
        if (child->gameObject().name() != "Wheel Colliders") continue;
        float rear = 0.0f;
        bool any = false;
        for (Transform* w : child->children()) {
            float z = o.transform().inverseTransformPoint(w->position()).z;
            // The first wheel sets the value instead of being compared with the initial 0. Wheels
            // at z 0.2 and 2.5 thus give 0.2, where a plain minimum would give 0.
            rear = any ? std::min(rear, z) : z;
            any = true;
        }
        return {0.0f, 0.0f, rear};
    }
    return {};
}

// The angle across the ground between where the body goes and where it points, degrees; 0 at a
// standstill. A vehicle's is taken at its rear axle: how far its tail slides out (the front
// wheels steer, the rear ones roll straight while they grip).
float slipAngle(GameObject& o) {
    const Rigidbody* b = o.getComponent<Rigidbody>();
    if (!b) return 0.0f;
    const Transform& t = o.transform();
    Vec3 v = b->velocity();
    if (o.getComponent<VehicleController>()) {
        // A point of a turning body moves at v + w x arm, with the arm from the centre of mass in
        // world space. An axle 1.3 m behind it, at a yaw of 1 rad/s, gains 1.3 m/s sideways.
        Vec3 arm = t.transformPoint(rearAxle(o)) - t.transformPoint(b->centerOfMass);
        v = v + cross(b->angularVelocity(), arm);
    }
    Vec3 f = t.forward();
    float moving = std::sqrt(v.x * v.x + v.z * v.z), facing = std::sqrt(f.x * f.x + f.z * f.z);
    // Below 0.5 m/s the direction of travel means little, and a body pointing straight up or down
    // has no direction across the ground. Both limits also keep the division below away from zero.
    if (moving < 0.5f || facing < 1e-4f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN. The angle has no sign: 0 is
    // straight ahead, 180 straight back.
    float c = std::clamp((v.x * f.x + v.z * f.z) / (moving * facing), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

}  // namespace

// Keep this in step with motionValue, which must return the type promised here. A subject added
// only here would be answered with the speed.
std::optional<ValueKind> motionKind(const std::string& subject) {
    if (subject == "speed" || subject == "height" || subject == "heading" || subject == "slip") return ValueKind::Real;
    if (subject == "upright" || subject == "grounded") return ValueKind::Bool;
    return std::nullopt;
}

CheckValue motionValue(const std::string& subject, GameObject& o) {
    const Transform& t = o.transform();
    const VehicleController* vehicle = o.getComponent<VehicleController>();
    const CharacterMotor* motor = o.getComponent<CharacterMotor>();
    if (subject == "height") return static_cast<double>(t.position().y);
    if (subject == "heading") {
        Vec3 f = t.forward();
        double deg = std::atan2(f.x, f.z) * static_cast<double>(kRadToDeg);
        // atan2 answers from -180 to 180, so facing along -x comes out as -90 and becomes 270.
        return deg < 0 ? deg + 360.0 : deg;
    }
    if (subject == "slip") return static_cast<double>(slipAngle(o));
    if (subject == "upright") return dot(t.up(), Vec3::up()) > std::cos(45.0f * kDegToRad);
    if (subject == "grounded") {
        if (vehicle) return vehicle->groundedWheels() > 0;
        return motor && motor->isGrounded();
    }
    // The order matters: a vehicle's signed speed comes before the others, so an object that also
    // has a rigid body still reads negative in reverse. A character's fall is left out, while a
    // plain body's counts. An object with none of the three reads 0.
    if (vehicle) return static_cast<double>(vehicle->speed());
    if (motor) {
        Vec3 v = motor->velocity();
        return static_cast<double>(std::sqrt(v.x * v.x + v.z * v.z));
    }
    if (const Rigidbody* b = o.getComponent<Rigidbody>()) return static_cast<double>(b->velocity().length());
    return 0.0;
}

}  // namespace mb
