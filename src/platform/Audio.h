#pragma once
// Sound: clips, audio sources on scene objects, a clip played once at a world point.
//
// Every sound started is counted and recorded (for tests and scenarios) and passed to the output
// behind the world's audio, if any. Headless runs have no output; they still record. The record
// keeps the latest sounds only, so that a long run does not grow with every sound it plays.
//
// The music and effects volumes are the game-wide mix the player sets in the settings: every
// source's own volume is heard times the volume of its kind (music or effects). They live with
// the world, so they hold in every scene; the output follows them every frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class World;
class Texture;

// A sound asset, known by name ("click", "typing", ...). The output makes the samples.
class AudioClip {
public:
    explicit AudioClip(std::string name, float length = 0.0f) : name_(std::move(name)), length_(length) {}
    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

// An image asset, known by name (GUI textures), with its size in pixels (0 when not given).
class Texture {
public:
    explicit Texture(std::string name, int width = 0, int height = 0)
        : width(width), height(height), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    int width = 0;
    int height = 0;

private:
    std::string name_;
};

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void playAtPoint(const AudioClip& clip, Vec3 point, float volume) = 0;
};

class Audio {
public:
    struct Played {
        std::string clip;
        std::string source;  // the source's object name; empty for a clip at a point
        float volume;        // source volume times volume scale
        double time;         // unscaled time
        bool atPoint;
    };

    void setOutput(AudioOutput* out) { output_ = out; }
    // 0..1; outside values are put into the range, not a number counts as full volume.
    void setMusicVolume(float v) { music_ = unitVolume(v); }
    void setEffectsVolume(float v) { effects_ = unitVolume(v); }
    float musicVolume() const { return music_; }
    float effectsVolume() const { return effects_; }
    AudioOutput* output() const { return output_; }
    void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume, double now);
    // The latest sounds, oldest first: at least the last kKeptPlays.
    const std::vector<Played>& played() const { return played_; }
    // How often the clip was played since the start (or the last clearPlayed), and every sound.
    int countPlayed(const std::string& clip) const;
    std::int64_t totalPlayed() const { return total_; }
    void clearPlayed();

    static constexpr std::size_t kKeptPlays = 1000;

    // Used by AudioSource.
    void record(Played p);

private:
    static float unitVolume(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : (v < 0.0f ? 0.0f : 1.0f); }

    AudioOutput* output_ = nullptr;
    float music_ = 1.0f;
    float effects_ = 1.0f;
    std::vector<Played> played_;
    std::map<std::string, int, std::less<>> counts_;
    std::int64_t total_ = 0;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;   // part of the music rather than the effects

    void setVolume(float v) { volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // Plays a clip once on top of what plays; nothing while the source is disabled or inactive.
    void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // The output reports that what play() started has ended (a clip that does not loop).
    void playbackEnded() { playing_ = false; }

    void awake() override;
    void onDisable() override;
    static void reflect(TypeBuilder<AudioSource>& t);

private:
    bool playing_ = false;
};

}  // namespace mb
