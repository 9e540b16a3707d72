#pragma once
// The SDL_mixer channels behind the game's sound. Opening it opens the sound device and makes
// every clip (see SynthClips.h); a clip name it doesn't know plays the sound it stands for.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/MixerDevice.h"

struct Mix_Chunk;

namespace mb {

class SdlMixerDevice : public MixerDevice {
public:
    static constexpr int kChannels = 24;
    static constexpr int kRate = 44100;

    // Opens the device; on failure returns null and says why.
    static std::unique_ptr<SdlMixerDevice> open(std::string& error);
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    int channelCount() const override { return kChannels; }
    bool start(int channel, const std::string& clip, bool loop, float gain, float pan) override;
    void setGain(int channel, float gain, float pan) override;
    void halt(int channel) override;
    bool playing(int channel) const override;

    // The name of the audio driver in use ("pulseaudio", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    SdlMixerDevice() = default;
    struct Sound {
        std::vector<short> pcm;  // 16-bit stereo, interleaved
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const std::string& clip);

    std::unordered_map<std::string, Sound> sounds_;  // by sound name
    std::unordered_map<std::string, Mix_Chunk*> byClip_;
    std::string driver_;
};

}  // namespace mb
