/*
 * Animates the parts of two holders from one clock, t_. The rest pose of each part is recorded
 * once in awake(), and pose() works from that record every time, so errors don't build up and a
 * replay starts clean. onEnable() rewinds the clock and update() advances it: the first holder
 * folds until foldSeconds, the holders are swapped once, then the second unfolds.
 */
#include "play/FormMorph.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

constexpr float kFoldedScale = 0.02f;

// Flat at both ends, so the fold starts and stops gently: 0.25 gives about 0.16, and 0.5 gives
// 0.5.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// Eases out past the end and back: 0 at 0, about 1.1 at 0.7, 1 at 1.
float overshoot(float x) {
    const float c = 1.7f;
    const float u = x - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

// Takes direct children only; whatever hangs below them moves along with its parent. It must run
// before pose() first changes the parts, or a folded pose would be stored as the rest pose.
void FormMorph::collect(GameObject* holder, std::vector<Part>& parts) {
    parts.clear();
    if (!holder) return;
    int k = 0;
    for (Transform* child : holder->transform().children()) {
        const Transform& t = *child;
        // Neighbours spin different ways, so the fold looks like parts tucking in, not one turn.
        const Vec3 axes[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}};
        parts.push_back(Part{&child->gameObject(), t.localPosition(), t.localScale(), t.localRotation(), axes[k % 5]});
        ++k;
    }
}

void FormMorph::awake() {
    collect(from.get(), from_);
    collect(to.get(), to_);
}

// A fold time of zero or less counts as fully folded, which also avoids dividing by zero.
float FormMorph::foldAt(float t) const { return foldSeconds > 0.0f ? smooth(std::clamp(t / foldSeconds, 0.0f, 1.0f)) : 1.0f; }

float FormMorph::unfoldAt(float t) const {
    if (t < foldSeconds) return 0.0f;
    if (unfoldSeconds <= 0.0f) return 1.0f;
    return overshoot(std::clamp((t - foldSeconds) / unfoldSeconds, 0.0f, 1.0f));
}

// The value may drop below 0 while the unfold overshoots. At -0.08 a part is 1.08 times its rest
// size and turned 21.6 degrees backwards with a spin of 270, while the clamp holds its position at
// rest.
void FormMorph::pose(std::vector<Part>& parts, float out) {
    for (Part& p : parts) {
        GameObject* o = p.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        const float k = std::max(1.0f - out, kFoldedScale);
        t.setLocalPosition(lerp(p.position, centre, std::clamp(out, 0.0f, 1.0f)));
        t.setLocalScale(p.scale * k);
        t.setLocalRotation(Quat::angleAxis(spin * out, p.axis) * p.rotation);
    }
}

void FormMorph::onEnable() {
    t_ = 0.0f;
    burst_ = false;
    // A change cut short leaves parts half folded, so both sets are put back to their starting
    // poses.
    pose(from_, 0.0f);
    pose(to_, 1.0f);
    if (GameObject* f = from.get()) f->setActive(true);
    if (GameObject* g = to.get()) g->setActive(false);
    if (sound)
        if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(sound);
}

void FormMorph::update() {
    // Tested before the clock advances, so the frame that crosses the end still poses the parts,
    // with the unfold clamped to 1, and leaves them exactly at rest.
    if (t_ >= foldSeconds + unfoldSeconds) return;
    t_ += world().time().deltaTime();
    pose(from_, foldAt(t_));
    if (t_ < foldSeconds) return;
    if (!burst_) {
        burst_ = true;
        if (GameObject* f = from.get()) f->setActive(false);
        if (GameObject* g = to.get()) g->setActive(true);
        if (ParticleSystem* p = burst.get()) p->play();
    }
    pose(to_, 1.0f - unfoldAt(t_));
}

void FormMorph::reflect(TypeBuilder<FormMorph>& t) {
    t.field("from", &FormMorph::from)
        .field("to", &FormMorph::to)
        .field("burst", &FormMorph::burst)
        .field("sound", &FormMorph::sound)
        .field("centre", &FormMorph::centre)
        .field("foldSeconds", &FormMorph::foldSeconds)
        .field("unfoldSeconds", &FormMorph::unfoldSeconds)
        .field("spin", &FormMorph::spin);
}

}  // namespace mb
