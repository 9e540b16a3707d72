/*
 * Takes each sound down one path: check that it may play, write the record, then hand it to the
 * output. As the record comes first, counts and list do not depend on an output being set. Sources
 * reach the shared Audio through their world, and playing_ links play, stop and disabling.
 */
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
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void Audio::record(Played p) {
    // Counted before the move below, which leaves p.clip without a known value.
    ++counts_[p.clip];
    ++total_;
    // Room for every sound kept between two trims, at once: the list does not grow in play.
    if (played_.capacity() < 2 * kKeptPlays) played_.reserve(2 * kKeptPlays);
    played_.push_back(std::move(p));
    // At 2000 entries the oldest 1000 go in one erase; counts_ and total_ are not trimmed.
    if (played_.size() >= 2 * kKeptPlays)  // trimmed now and then, not at every sound
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(played_.size() - kKeptPlays));
}

void Audio::clearPlayed() {
    played_.clear();
    counts_.clear();
    total_ = 0;
}

// Leaves playing_ alone, so stop() on a source that has only played one-shots returns without
// calling the output.
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    Audio& audio = world().audio();
    float v = volume * volumeScale;
    audio.record(Audio::Played{c->name(), gameObject().name(), v, world().time().unscaledTime(), false});
    if (audio.output()) audio.output()->playOneShot(*this, *c, v);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    // Set before the output is called, so a playbackEnded() from inside that call is not
    // overwritten.
    playing_ = true;
    Audio& audio = world().audio();
    audio.record(Audio::Played{clip->name(), gameObject().name(), volume, world().time().unscaledTime(), false});
    if (audio.output()) audio.output()->play(*this);
}

void AudioSource::stop() {
    // Makes a repeated stop harmless, such as disabling a source that was already stopped.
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
