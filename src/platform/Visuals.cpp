// Behaviour and registration of what draws: renderers, cameras, animators, particle systems.
#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {

void Renderer::reflect(TypeBuilder<Renderer>& t) {
    t.field("material", &Renderer::material).field("castShadows", &Renderer::castShadows);
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    // The fields of Renderer are taken over through base, so material and castShadows are listed
    // only once.
    t.base<Renderer>()
        .enumField("mesh", &MeshRenderer::mesh,
                   {{"box", Primitive::Box}, {"cylinder", Primitive::Cylinder},
                    {"sphere", Primitive::Sphere}, {"capsule", Primitive::Capsule},
                    {"plane", Primitive::Plane}, {"wedge", Primitive::Wedge}})
        .field("size", &MeshRenderer::size)
        .field("offset", &MeshRenderer::offset);
}

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) { t.base<MeshRenderer>(); }

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("viewportX", &Camera::viewportX)
        .field("viewportY", &Camera::viewportY)
        .field("viewportWidth", &Camera::viewportWidth)
        .field("viewportHeight", &Camera::viewportHeight)
        .field("background", &Camera::background)
        .field("clearColor", &Camera::clearColor);
}

// Restarts the state from time 0 even if it is already current. The name is not checked here:
// update() finds no match for an unknown one and leaves the pose alone. Clearing the one-shot base
// makes the next one-shot start from the pose it then finds, while loopBase_ is kept on purpose
// across states.
void Animator::play(const std::string& state) {
    current_ = state;
    stateTime_ = 0.0f;
    // Room for the whole history is reserved once, and the oldest name is dropped when it is full,
    // so the list itself does not reallocate on later plays.
    if (played_.capacity() < kPlayedKept) played_.reserve(kPlayedKept);
    if (played_.size() == kPlayedKept) played_.erase(played_.begin());
    played_.push_back(state);
    oneShotBase_.set = false;
    oneShotDone_ = false;
}

void Animator::onEnable() {
    // The default state starts only if nothing was played before, so enabling the animator again
    // resumes the current state instead of restarting it.
    if (current_.empty() && !defaultState.empty()) play(defaultState);
}

void Animator::update() {
    stateTime_ += world().time().deltaTime();
    if (current_.empty()) return;
    for (const auto& c : gameObject().components()) {  // no list made: this runs every frame
        auto* s = dynamic_cast<AnimationState*>(c.get());
        // The first component with the current state's name wins, since the loop returns after
        // handling it.
        if (!s || s->state != current_) continue;
        Transform& t = transform();
        // A one-shot plays from the pose it finds and, once over, leaves the object alone; a loop
        // plays from the pose of the animator's first move.
        if (!s->loop && oneShotDone_) return;
        BasePose& base = s->loop ? loopBase_ : oneShotBase_;
        if (!base.set) base = {true, t.localPosition(), t.localRotation(), t.localScale()};
        AnimationPose pose = s->sample(stateTime_);
        // Each frame is composed from the saved base, not from the current pose, so offsets do not
        // pile up: a base at (1, 0, 0) without rotation and an offset of (0, 2, 0) give (1, 2, 0)
        // every time.
        t.setLocalPosition(base.position + base.rotation * pose.offset);
        t.setLocalRotation(base.rotation * pose.rotation);
        t.setLocalScale(scale(base.scale, pose.scale));
        // The end is tested after the pose is written, so the frame that reaches the length still
        // applies its sample before the object is left alone.
        if (!s->loop) oneShotDone_ = stateTime_ >= s->length();
        return;
    }
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("defaultState", &Animator::defaultState).op("Play", &Animator::play);
}

// Playing again while already running restarts the clock, and plays_ goes up with each call, so a
// restart can be told from continued play.
void ParticleSystem::play() {
    playing_ = true;
    playTime_ = 0.0f;
    ++plays_;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    if (!playing_) return;
    playTime_ += world().time().deltaTime();
    // A system that does not loop runs for the sum of both times: with duration 2 and lifetime 1.5
    // it stops once playTime_ reaches 3.5. A looping one runs until stop().
    if (!loop && playTime_ >= duration + lifetime) playing_ = false;
}

// Play and Stop are registered as operations next to the fields, so they can be called by name
// through reflection.
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.enumField("look", &ParticleSystem::look,
                {{"smoke", Look::Smoke}, {"fire", Look::Fire}, {"explosion", Look::Explosion},
                 {"sparks", Look::Sparks}})
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("rate", &ParticleSystem::rate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("color", &ParticleSystem::color)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop);
}

}  // namespace mb
