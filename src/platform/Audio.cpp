#include "platform/Audio.h"

#include "platform/World.h"

namespace mb {

void Audio::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume,
                            double now) {
    if (!clip) return;
    record(Played{clip->name(), {}, volume, now, true});
    if (output_) output_->playAtPoint(*clip, point, volume);
}

int Audio::countPlayed(const std::string& clip) const {
    int n = 0;
    for (const Played& p : played_)
        if (p.clip == clip) ++n;
    return n;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    Audio& audio = world().audio();
    float v = volume * volumeScale;
    audio.record(Audio::Played{c->name(), gameObject().name(), v, world().time().unscaledTime(), false});
    if (audio.output()) audio.output()->playOneShot(*this, *c, v);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    Audio& audio = world().audio();
    audio.record(Audio::Played{clip->name(), gameObject().name(), volume, world().time().unscaledTime(), false});
    if (audio.output()) audio.output()->play(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = world().audio().output()) out->stop(*this);
}

void AudioSource::awake() {
    if (playOnAwake && enabled()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        // A volume slider can drive more sources than the one its settings keep.
        .op("SetVolume", &AudioSource::setVolume);
}

}  // namespace mb
