/*
 * Plays a vehicle's engine as three looping notes blended by speed, and a screech when it brakes
 * hard or slides. start creates the three sources silent; update starts or stops them when the
 * vehicle gains or loses its driver or time stops, then sets their volumes each frame.
 */
#include "play/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/PlaySound.h"

namespace mb {

namespace {
constexpr const char* kNotes[3] = {"engine_low", "engine_mid", "engine_high"};
constexpr float kScreechGap = 1.2f;  // seconds between screeches
}  // namespace

void EngineSound::start() {
    Assets& assets = world().service<Assets>();
    for (int i = 0; i < 3; ++i) {
        AudioSource& s = gameObject().addComponent<AudioSource>();
        s.clip = assets.clip(kNotes[i]);
        s.loop = true;
        s.setVolume(0.0f);
        notes_[static_cast<std::size_t>(i)] = &s;
    }
}

std::array<float, 3> EngineSound::noteVolumes() const {
    std::array<float, 3> v{};
    for (std::size_t i = 0; i < 3; ++i)
        if (const AudioSource* s = notes_[i].get()) v[i] = s->isPlaying() ? s->volume : 0.0f;
    return v;
}

void EngineSound::update() {
    const VehicleController* c = gameObject().getComponent<VehicleController>();
    bool driven = c && c->isActiveAndEnabled() && c->hasDriver() && world().time().timeScale() > 0.0f;
    // Acts only on a change, so running loops are not started again every frame.
    if (driven != playing_) {
        playing_ = driven;
        for (const Ref<AudioSource>& r : notes_)
            if (AudioSource* s = r.get()) {
                if (driven && s->clip) s->play();
                else s->stop();
            }
    }
    // Past this point c is not null, since driven requires it.
    if (!driven) return;
    float f = c->maxSpeed > 0.0f ? std::clamp(std::fabs(c->speed()) / c->maxSpeed, 0.0f, 1.0f) : 0.0f;
    float loud = volume * (0.55f + 0.45f * std::fabs(c->throttle()));
    // Neighbouring notes cross over and the weights add up to 1: f = 0.25 gives 0.5, 0.5, 0; f =
    // 0.5 gives 0, 1, 0; f = 0.75 gives 0, 0.5, 0.5.
    const float weights[3] = {std::clamp(1.0f - 2.0f * f, 0.0f, 1.0f), std::clamp(1.0f - std::fabs(2.0f * f - 1.0f), 0.0f, 1.0f),
                              std::clamp(2.0f * f - 1.0f, 0.0f, 1.0f)};
    for (std::size_t i = 0; i < 3; ++i)
        if (AudioSource* s = notes_[i].get()) s->setVolume(loud * weights[i]);

    sinceScreech_ += world().time().deltaTime();
    float sideways = 0.0f;
    // The part of the velocity along the car's right axis is its slide; driving straight ahead
    // gives about 0.
    if (const Rigidbody* b = gameObject().getComponent<Rigidbody>()) sideways = std::fabs(dot(b->velocity(), transform().right()));
    bool hard = (c->brake() > 0.7f && std::fabs(c->speed()) > screechSpeed) || sideways > slideSpeed;
    // Wheels off the ground make no screech, and the gap keeps a long skid from starting a new one
    // each frame.
    if (hard && c->groundedWheels() > 0 && sinceScreech_ >= kScreechGap) {
        sinceScreech_ = 0.0f;
        ++screeches_;
        playSound(world(), "screech", transform().position(), volume);
    }
}

void EngineSound::onDisable() {
    // Cleared so that the next update with a driver sees a change and starts the notes again.
    playing_ = false;
    for (const Ref<AudioSource>& r : notes_)
        if (AudioSource* s = r.get()) s->stop();
}

void EngineSound::reflect(TypeBuilder<EngineSound>& t) {
    t.field("volume", &EngineSound::volume)
        .field("screechSpeed", &EngineSound::screechSpeed)
        .field("slideSpeed", &EngineSound::slideSpeed);
}

}  // namespace mb
