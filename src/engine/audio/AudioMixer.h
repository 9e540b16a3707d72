#pragma once
// The bookkeeping of the sound output: which channel plays what, at which volume.
//
// It stands behind the world's audio (an AudioOutput) and drives a MixerDevice:
// - a one-shot plays at the volume the source asked for (source volume times the volume scale);
// - play() of a source plays its clip (looping when the source loops) and follows the source's
//   volume every frame; a source's music flag puts it under the music volume;
// - a source that is gone, disabled or inactive stops its sounds at the next update;
// - a clip at a world point is placed against the listener: full volume within minDistance,
//   minDistance / distance beyond it, silent from maxDistance on; panned by the listener's right;
// - the master volume and the enabled flag apply to everything: while disabled, one-shots and
//   clips at points are dropped (the world's audio still records them) and what plays through
//   play() goes on silently, so the music is there again when sound comes back.
// When every channel is busy, the oldest one-shot gives way; if all of them loop, the new sound
// is dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class MixerDevice;

struct Listener {
    Vec3 position;
    Vec3 right{1, 0, 0};
};

struct Falloff {
    float minDistance = 5.0f;
    float maxDistance = 200.0f;
};

struct Placement {
    float gain = 1.0f;
    float pan = 0.0f;
};

// Gain and pan of a sound at `point` heard by `listener`.
Placement place(const Listener& listener, Vec3 point, const Falloff& falloff);

class AudioMixer : public AudioOutput {
public:
    struct Channel {
        bool busy = false;
        std::string clip;
        Ref<AudioSource> source;  // unset for a clip at a point
        bool oneShot = false;     // a one-shot or a clip at a point: plays once, volume fixed
        bool loop = false;
        bool music = false;
        float volume = 0.0f;      // before the master, music or effects volume and placement
        Placement placement;
        float gain = 0.0f;        // what the device was last given
        std::uint64_t order = 0;  // when it started
    };

    explicit AudioMixer(MixerDevice& device);

    void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void playAtPoint(const AudioClip& clip, Vec3 point, float volume) override;

    void setListener(const Listener& l) { listener_ = l; }
    const Listener& listener() const { return listener_; }
    void setFalloff(const Falloff& f) { falloff_ = f; }
    void setMasterVolume(float v);
    void setMusicVolume(float v);
    void setEffectsVolume(float v);
    // Takes the music and effects volumes of the world's audio (the settings' mix).
    void follow(const Audio& levels);
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Once per frame: frees finished channels, stops the sounds of sources that are gone or
    // off, and follows the sources' volumes.
    void update();

    const std::vector<Channel>& channels() const { return channels_; }
    // The channel playing the source's own clip (play()), -1 when none.
    int channelOf(const AudioSource& source) const;
    // The device gain a channel gets: its volume times the master, music or effects volume and
    // its placement; 0 while disabled.
    float gainOf(const Channel& c) const;

private:
    int claimChannel();
    void start(int index, Channel c);
    void halt(int index);

    MixerDevice& device_;
    std::vector<Channel> channels_;
    Listener listener_;
    Falloff falloff_;
    float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f;
    bool enabled_ = true;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace mb
