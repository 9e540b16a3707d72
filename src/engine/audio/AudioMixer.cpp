/*
 * Turns play and stop requests from the world's audio into commands for a MixerDevice, keeping one
 * Channel record per device channel under the same index. A request finds its index with
 * channelOf() or claimChannel(), fills a fresh Channel and passes it to start(), which tells the
 * device. update() then clears records whose sound has ended, halts those whose source went away
 * and pushes changed gains. The volume setters only store levels, so sounds already playing change
 * at the next update().
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerDevice.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

namespace {

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }


Ref<AudioSource> refTo(const AudioSource& s) { return Ref<AudioSource>(const_cast<AudioSource*>(&s)); }

}  // namespace

Placement place(const Listener& listener, Vec3 point, const Falloff& falloff) {
    Vec3 to = point - listener.position;
    float d = to.length();
    Placement p;
    if (d >= falloff.maxDistance) return Placement{0.0f, 0.0f};
    // With the default falloff a sound 20 away gets 5 / 20 = 0.25; just short of 200 it still has
    // about 0.025 and then cuts to 0.
    if (d > falloff.minDistance) p.gain = falloff.minDistance / d;
    float rightLength = listener.right.length();
    // The dot product over both lengths is the cosine of the angle to the right, so right need not
    // be a unit vector. With the sound at the listener there is no direction to divide by, and the
    // pan stays centred.
    if (d > 1e-4f && rightLength > 1e-4f) {
        // Never fully to one side: a sound to the right is still heard a little on the left.
        p.pan = 0.8f * std::clamp(dot(to, listener.right) / (d * rightLength), -1.0f, 1.0f);
    }
    return p;
}

AudioMixer::AudioMixer(MixerDevice& device)
    : device_(device), channels_(static_cast<std::size_t>(std::max(0, device.channelCount()))) {}

void AudioMixer::setMasterVolume(float v) { master_ = unit(v); }
void AudioMixer::setMusicVolume(float v) { music_ = unit(v); }
void AudioMixer::setEffectsVolume(float v) { effects_ = unit(v); }
void AudioMixer::setEnabled(bool on) { enabled_ = on; }

void AudioMixer::follow(const Audio& levels) {
    setMusicVolume(levels.musicVolume());
    setEffectsVolume(levels.effectsVolume());
}

float AudioMixer::gainOf(const Channel& c) const {
    if (!enabled_) return 0.0f;
    // A volume above 1 is clamped before the other factors apply: volume 0.8, master 0.5, effects
    // 0.5 and placement 0.25 give 0.05.
    return unit(c.volume) * master_ * (c.music ? music_ : effects_) * c.placement.gain;
}

int AudioMixer::claimChannel() {
    int oldest = -1;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (!c.busy) return static_cast<int>(i);
        // Only one-shots can be displaced, the lowest order first; a sound from play() is passed
        // over even when it doesn't loop.
        if (c.oneShot && (oldest < 0 || c.order < channels_[static_cast<std::size_t>(oldest)].order))
            oldest = static_cast<int>(i);
    }
    return oldest;
}

void AudioMixer::start(int index, Channel c) {
    c.busy = true;
    c.order = nextOrder_++;
    c.gain = gainOf(c);
    if (!device_.start(index, c.clip, c.loop, c.gain, c.placement.pan)) {
        channels_[static_cast<std::size_t>(index)] = Channel{};
        return;
    }
    channels_[static_cast<std::size_t>(index)] = std::move(c);
}

void AudioMixer::halt(int index) {
    device_.halt(index);
    channels_[static_cast<std::size_t>(index)] = Channel{};
}

void AudioMixer::playOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    if (!enabled_ || !source.isActiveAndEnabled()) return;
    int index = claimChannel();
    if (index < 0) return;
    Channel c;
    c.clip = clip.name();
    c.source = refTo(source);
    c.oneShot = true;
    c.music = source.music;
    c.volume = volume;
    start(index, std::move(c));
}

void AudioMixer::play(const AudioSource& source) {
    if (!source.clip || !source.isActiveAndEnabled()) return;
    // While disabled a loop still takes a channel, at gain 0, so that it can be heard once sound
    // is enabled; a clip that plays once is skipped.
    if (!enabled_ && !source.loop) return;
    // Playing again restarts on the same channel.
    int index = channelOf(source);
    if (index < 0) index = claimChannel();
    if (index < 0) return;
    Channel c;
    c.clip = source.clip->name();
    c.source = refTo(source);
    c.loop = source.loop;
    c.music = source.music;
    c.volume = source.volume;
    start(index, std::move(c));
}

void AudioMixer::stop(const AudioSource& source) {
    int index = channelOf(source);
    if (index >= 0) halt(index);
}

void AudioMixer::playAtPoint(const AudioClip& clip, Vec3 point, float volume) {
    if (!enabled_) return;
    Placement p = place(listener_, point, falloff_);
    if (p.gain <= 0.0f) return;  // out of earshot
    int index = claimChannel();
    if (index < 0) return;
    Channel c;
    c.clip = clip.name();
    c.oneShot = true;
    c.volume = volume;
    // Fixed at the start: a listener moving later changes neither the gain nor the pan of this
    // sound.
    c.placement = p;
    start(index, std::move(c));
}

int AudioMixer::channelOf(const AudioSource& source) const {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        // One-shots are passed over, so stop() leaves the source's one-shots running.
        if (c.busy && !c.oneShot && c.source.get() == &source) return static_cast<int>(i);
    }
    return -1;
}

void AudioMixer::update() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        if (!c.busy) continue;
        int index = static_cast<int>(i);
        if (!device_.playing(index)) {
            if (!c.oneShot)
                if (AudioSource* s = c.source.get()) s->playbackEnded();
            channels_[i] = Channel{};
            continue;
        }
        // Set but with a null get() means the source is gone; a clip at a point never had one and
        // plays on.
        if (c.source.isSet()) {
            AudioSource* s = c.source.get();
            if (!s || !s->isActiveAndEnabled()) {
                halt(index);
                continue;
            }
            if (!c.oneShot) {
                c.volume = s->volume;
                c.music = s->music;
            }
        }
        float g = gainOf(c);
        // The pan stays as it was at the start, so comparing gains is enough to spare the device
        // needless calls.
        if (g != c.gain) {
            c.gain = g;
            device_.setGain(index, g, c.placement.pan);
        }
    }
}

}  // namespace mb
