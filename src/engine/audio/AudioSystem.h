#pragma once
// The game's sound: a world service (world.service<AudioSystem>()) that opens the sound device,
// stands behind the world's audio and follows the listener every frame.
//
//   auto& audio = world.service<AudioSystem>();
//   audio.open();   // false without a sound device: a log line, and the world's audio still records
//
// The listener is the active camera (the enabled one of highest depth) unless setListener() is
// given a pose, which then holds until clearListener().

#include <memory>
#include <optional>

#include "engine/audio/AudioMixer.h"

namespace mb {

class World;
class SdlMixerDevice;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool open();
    void close();
    bool isOpen() const { return mixer_ != nullptr; }
    // Null while closed.
    AudioMixer* mixer() { return mixer_.get(); }

    void setListener(const Listener& l) { listener_ = l; }
    void clearListener() { listener_.reset(); }
    void setMasterVolume(float v);
    void setEnabled(bool on);

    // Per frame (run by the world after the frame's late updates).
    void update();

private:
    World& world_;
    std::unique_ptr<SdlMixerDevice> device_;
    std::unique_ptr<AudioMixer> mixer_;
    std::optional<Listener> listener_;
    float master_ = 1.0f;
    bool enabled_ = true;
};

}  // namespace mb
