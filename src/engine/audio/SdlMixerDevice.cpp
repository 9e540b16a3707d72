/*
 * Plays the synthesized sounds through SDL_mixer. open() starts SDL audio, then the mixer, then
 * renders every name from synthSoundNames() into stereo memory that the chunks point to, so
 * start() only has to look up a ready chunk. The destructor frees the chunks before it closes the
 * mixer and SDL audio.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthClips.h"

namespace mb {

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts to the hardware's format, so our clips fit as they are.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        // No device object exists yet whose destructor could undo the subsystem start, so it is
        // undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerDevice> device(new SdlMixerDevice());
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "?";
    Mix_AllocateChannels(kChannels);
    for (const std::string& name : synthSoundNames()) {
        std::vector<float> mono = synthesize(name, kRate);
        Sound& s = device->sounds_[name];
        s.pcm.resize(mono.size() * 2);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            auto v = static_cast<short>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
            s.pcm[2 * i] = s.pcm[2 * i + 1] = v;
        }
        // Mix_QuickLoad_RAW doesn't copy the samples: pcm must not be resized from here on and has
        // to outlive the chunk.
        s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.pcm.data()),
                                    static_cast<Uint32>(s.pcm.size() * sizeof(short)));
    }
    return device;
}

SdlMixerDevice::~SdlMixerDevice() {
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Many clip names can share one chunk. byClip_ keeps the answer for each name, a null one too,
// which spares the word search on later plays.
Mix_Chunk* SdlMixerDevice::chunkFor(const std::string& clip) {
    auto it = byClip_.find(clip);
    if (it != byClip_.end()) return it->second;
    auto sound = sounds_.find(synthSoundFor(clip));
    Mix_Chunk* chunk = sound == sounds_.end() ? nullptr : sound->second.chunk;
    byClip_[clip] = chunk;
    return chunk;
}

namespace {

void applyGain(int channel, float gain, float pan) {
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns the far side down: pan 0.8 gives left 51 and right 255, while the centre
    // leaves both at 255.
    auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0.0f ? 1.0f - p : 1.0f)));
    auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0.0f ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

bool SdlMixerDevice::start(int channel, const std::string& clip, bool loop, float gain, float pan) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk || channel < 0 || channel >= kChannels) return false;
    // SDL_mixer drops a channel's panning when its sound is halted, so the halt must come before
    // applyGain().
    Mix_HaltChannel(channel);
    applyGain(channel, gain, pan);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void SdlMixerDevice::setGain(int channel, float gain, float pan) { applyGain(channel, gain, pan); }

void SdlMixerDevice::halt(int channel) { Mix_HaltChannel(channel); }

bool SdlMixerDevice::playing(int channel) const { return Mix_Playing(channel) != 0; }

}  // namespace mb
