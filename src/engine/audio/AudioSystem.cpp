#include "engine/audio/AudioSystem.h"

#include "engine/audio/SdlMixerDevice.h"
#include "platform/Camera.h"
#include "platform/World.h"

namespace mb {

AudioSystem::AudioSystem(World& world) : world_(world) {
    world.addSystem(SystemPhase::Render, [this](World&) { update(); });
}

AudioSystem::~AudioSystem() { close(); }

bool AudioSystem::open() {
    if (mixer_) return true;
    std::string error;
    device_ = SdlMixerDevice::open(error);
    if (!device_) {
        world_.log().warning("audio: no sound device (" + error + "); sounds are recorded, not heard");
        return false;
    }
    mixer_ = std::make_unique<AudioMixer>(*device_);
    mixer_->setMasterVolume(master_);
    mixer_->setEnabled(enabled_);
    mixer_->follow(world_.audio());
    world_.audio().setOutput(mixer_.get());
    // Opened after the scene started (the windowed run opens it after the first frame): what the
    // sources play already is heard from now on.
    for (AudioSource* source : world_.findAll<AudioSource>())
        if (source->isPlaying() && source->isActiveAndEnabled()) mixer_->play(*source);
    world_.log().info("audio: " + device_->driver() + ", " + std::to_string(device_->channelCount()) +
                      " channels");
    return true;
}

void AudioSystem::close() {
    if (!mixer_) return;
    if (world_.audio().output() == mixer_.get()) world_.audio().setOutput(nullptr);
    mixer_.reset();
    device_.reset();
}

void AudioSystem::setMasterVolume(float v) {
    master_ = v;
    if (mixer_) mixer_->setMasterVolume(v);
}

void AudioSystem::setEnabled(bool on) {
    enabled_ = on;
    if (mixer_) mixer_->setEnabled(on);
}

void AudioSystem::update() {
    if (!mixer_) return;
    if (listener_) {
        mixer_->setListener(*listener_);
    } else {
        Camera* best = nullptr;
        for (Camera* c : world_.findAll<Camera>())
            if (c->enabled() && (!best || c->depth > best->depth)) best = c;
        if (best) {
            const Transform& t = best->gameObject().transform();
            mixer_->setListener(Listener{t.position(), t.right()});
        }
    }
    // The settings' volumes, as they are now: a slider moved this frame is heard this frame.
    mixer_->follow(world_.audio());
    mixer_->update();
}

}  // namespace mb
