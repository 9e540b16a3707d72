#pragma once
// What actually makes the sound: a fixed number of channels, each playing one clip at a gain
// and a stereo pan. SDL_mixer stands behind it in the game; tests use a recording one.

#include <string>

namespace mb {

class MixerDevice {
public:
    virtual ~MixerDevice() = default;
    virtual int channelCount() const = 0;
    // Starts `clip` on `channel` (stopping what played there). False when it can't be played.
    // gain 0..1; pan -1 (left) .. 1 (right).
    virtual bool start(int channel, const std::string& clip, bool loop, float gain, float pan) = 0;
    virtual void setGain(int channel, float gain, float pan) = 0;
    virtual void halt(int channel) = 0;
    virtual bool playing(int channel) const = 0;
};

}  // namespace mb
