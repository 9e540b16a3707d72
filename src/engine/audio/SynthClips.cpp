/*
 * Computes the game's sounds as mono float samples and maps clip names to them. synthSoundFor()
 * turns a clip name into a sound name, and synthesize() runs the generator for a sound name. The
 * generators here fill a Buffer from decaying tones and noise, chime() and music() with the help
 * of addNote(), and finish with normalize(), whose peak sets how loud each sound is against the
 * others. Nothing is cached, so each call computes the samples again.
 */
#include "engine/audio/SynthClips.h"

#include "engine/audio/CombatClips.h"
#include "engine/audio/FormClips.h"
#include "engine/audio/SynthNoise.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace mb {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

using Noise = SynthNoise;

enum class Wave { Sine, Square, Triangle, Saw };

float wave(Wave w, float phase) {  // phase in cycles
    // Drops the whole cycles, so p runs from 0 up to 1 and an ever-growing phase can be passed in.
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
        // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back to -1.
        case Wave::Triangle: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case Wave::Saw: return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

// Note 69 is 440 Hz and every twelve notes double it, so 57 gives 220 Hz and 72 about 523 Hz.
float midiFrequency(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

struct Buffer {
    int rate;
    std::vector<float> s;
    // The length is cut to whole samples, and the zeros give addNote() something to add onto.
    Buffer(int r, float seconds) : rate(r), s(static_cast<std::size_t>(seconds * static_cast<float>(r)), 0.0f) {}
    // Called with s.size() it gives the buffer's real length in seconds, which the closing fades
    // count down to.
    float t(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// A note from `start` for `length` seconds: quick attack, exponential decay with `tau`, and a
// short fade at its end so that it never runs into the next slot.
void addNote(Buffer& b, float start, float length, float freq, Wave w, float volume, float tau) {
    auto first = static_cast<std::size_t>(start * static_cast<float>(b.rate));
    auto count = static_cast<std::size_t>(length * static_cast<float>(b.rate));
    // A note that reaches past the end of the buffer is cut off there.
    for (std::size_t k = 0; k < count && first + k < b.s.size(); ++k) {
        float t = static_cast<float>(k) / static_cast<float>(b.rate);
        // The gain starts at 0, takes 4 ms to open and closes linearly over the last 10 ms, so
        // even a square wave begins and ends without a jump.
        float env = std::min(1.0f, t / 0.004f) * std::exp(-t / tau) * std::min(1.0f, (length - t) / 0.01f);
        b.s[first + k] += volume * env * wave(w, freq * t);
    }
}

// Scales the loudest sample to `peak`: a buffer that reaches 1.5 is multiplied by 0.4 for a peak
// of 0.6. A silent buffer returns early, since there is nothing to divide by.
void normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    for (float& v : s) v *= peak / m;
}

std::vector<float> click(int rate) {
    Buffer b(rate, 0.035f);
    Noise n;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        // The noise dies three times as fast as the tone and so only roughens the onset. At 35 ms
        // the tone is down to about 0.3 percent, which is why no closing fade follows.
        b.s[i] = 0.7f * std::sin(kTwoPi * 2000.0f * t) * std::exp(-t / 0.006f) +
                 0.3f * n.next() * std::exp(-t / 0.002f);
    }
    normalize(b.s, 0.6f);
    return b.s;
}

std::vector<float> typing(int rate) {
    Buffer b(rate, 0.03f);
    Noise n;
    float last = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float x = n.next();
        float high = x - last;  // a crude high pass: a dry key tick
        last = x;
        b.s[i] = 0.5f * high * std::exp(-t / 0.004f) + 0.3f * std::sin(kTwoPi * 3200.0f * t) * std::exp(-t / 0.003f);
    }
    normalize(b.s, 0.4f);
    return b.s;
}

std::vector<float> hit(int rate) {
    Buffer b(rate, 0.18f);
    Noise n;
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float freq = 60.0f + 100.0f * std::exp(-t / 0.04f);
        // The pitch drops from 160 towards 60 Hz, so the phase is summed sample by sample;
        // sin(freq * t) with a changing freq would give a different pitch than freq says.
        phase += freq / static_cast<float>(rate);
        b.s[i] = 0.6f * n.next() * std::exp(-t / 0.03f) + 0.7f * std::sin(kTwoPi * phase) * std::exp(-t / 0.06f);
    }
    normalize(b.s, 0.9f);
    return b.s;
}

std::vector<float> explosion(int rate) {
    Buffer b(rate, 1.4f);
    Noise n;
    float low = 0.0f, phase = 0.0f;
    float length = b.t(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        // Coefficient of a one-pole low-pass, going from 0.30 towards 0.02: the smaller it is, the
        // more slowly low follows the noise.
        float alpha = 0.02f + 0.28f * std::exp(-t / 0.25f);  // the rumble darkens as it fades
        low += alpha * (n.next() - low);
        float freq = 30.0f + 40.0f * std::exp(-t / 0.15f);
        phase += freq / static_cast<float>(rate);
        float env = std::min(1.0f, t / 0.005f) * std::min(1.0f, (length - t) / 0.05f);
        b.s[i] = env * (2.5f * low * std::exp(-t / 0.4f) + 0.8f * std::sin(kTwoPi * phase) * std::exp(-t / 0.2f));
    }
    normalize(b.s, 0.95f);
    return b.s;
}

std::vector<float> horn(int rate) {
    Buffer b(rate, 0.7f);
    float length = b.t(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (length - t) / 0.06f);
        // Two square waves a major third apart add up to -2, 0 or 2, which tanh squeezes to about
        // -0.92, 0 or 0.92.
        float x = wave(Wave::Square, 400.0f * t) + wave(Wave::Square, 500.0f * t);
        b.s[i] = env * std::tanh(0.8f * x);
    }
    normalize(b.s, 0.7f);
    return b.s;
}

// One second: every partial and the firing rhythm make whole cycles, so it loops seamlessly.
// `base` and `firing` are whole numbers of hertz.
std::vector<float> engine(int rate, float base = 55.0f, float firing = 11.0f) {
    Buffer b(rate, 1.0f);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float x = 0.0f;
        // Six partials at 1/h strength come close to a sawtooth. There is no fade at either end,
        // because it would be heard as a dip each time the loop comes round.
        for (int h = 1; h <= 6; ++h) x += std::sin(kTwoPi * base * static_cast<float>(h) * t) / static_cast<float>(h);
        // The firing rhythm swings the loudness between 0.4 and 1.0 of the tone.
        b.s[i] = x * (0.7f + 0.3f * std::sin(kTwoPi * firing * t));
    }
    normalize(b.s, 0.6f);
    return b.s;
}

// ---- the player's sounds: steps, engine notes, tyres, doors, the mission chime ----

// A footstep: a soft low thud under a short scuff of grit. `weight` 1 for the robot, more for the
// beast's stomp (lower and longer).
std::vector<float> footstep(int rate, float weight) {
    // Weight divides the pitch and stretches the length and the thud's decay, so it must be above
    // 0. Weight 1 lasts 0.18 s and falls from 200 towards 110 Hz; 2.2 lasts about 0.28 s and falls
    // from 91 towards 50 Hz.
    Buffer b(rate, 0.1f + 0.08f * weight);
    Noise n;
    float phase = 0.0f, low = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float freq = (110.0f + 90.0f * std::exp(-t / 0.02f)) / weight;
        phase += freq / static_cast<float>(rate);
        low += 0.3f * (n.next() - low);
        b.s[i] = 0.8f * std::sin(kTwoPi * phase) * std::exp(-t / (0.025f * weight)) +
                 0.5f * low * std::exp(-t / 0.012f);
    }
    // Weight 1 peaks at 0.5. The bonus stops growing at weight 2, so 2.2 peaks at 0.7.
    normalize(b.s, 0.5f + 0.2f * std::min(weight - 1.0f, 1.0f));
    return b.s;
}

// Tyres sliding: a wavering squeal over road noise, faded in and out.
std::vector<float> screech(int rate) {
    Buffer b(rate, 0.9f);
    Noise n;
    float length = b.t(b.s.size()), phase = 0.0f, band = 0.0f, prev = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        // Two wobbles of different speed keep the squeal between 1680 and 2120 Hz without an even
        // vibrato.
        float freq = 1900.0f + 160.0f * std::sin(kTwoPi * 7.0f * t) + 60.0f * std::sin(kTwoPi * 23.0f * t);
        phase += freq / static_cast<float>(rate);
        float x = n.next();
        band += 0.5f * ((x - prev) - band);  // hiss: noise with the lows taken out
        prev = x;
        float env = std::min(1.0f, t / 0.04f) * std::min(1.0f, (length - t) / 0.25f);
        b.s[i] = env * (0.6f * wave(Wave::Triangle, phase) + 0.35f * band);
    }
    normalize(b.s, 0.55f);
    return b.s;
}

// A car door: the latch's click, then the heavy thunk of the door closing.
std::vector<float> door(int rate) {
    Buffer b(rate, 0.4f);
    Noise n;
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        float t = b.t(i);
        float latch = t < 0.03f ? (0.6f * std::sin(kTwoPi * 2600.0f * t) + 0.4f * n.next()) * std::exp(-t / 0.004f) : 0.0f;
        // The thunk runs on its own clock, which starts 60 ms in, 30 ms after the latch has gone
        // quiet. Its phase advances only from then on, so the sweep from 130 towards 70 Hz starts
        // near a zero of the sine.
        float u = t - 0.06f;
        float thunk = 0.0f;
        if (u > 0.0f) {
            phase += (70.0f + 60.0f * std::exp(-u / 0.03f)) / static_cast<float>(rate);
            thunk = std::min(1.0f, u / 0.003f) * (0.9f * std::sin(kTwoPi * phase) + 0.3f * n.next()) * std::exp(-u / 0.07f);
        }
        b.s[i] = latch + thunk;
    }
    normalize(b.s, 0.7f);
    return b.s;
}

// Mission complete: a bright rising arpeggio of bell tones (C, E, G, high C).
std::vector<float> chime(int rate) {
    Buffer b(rate, 1.6f);
    const int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        float start = 0.12f * static_cast<float>(k);
        float f = midiFrequency(notes[k]);
        // Each note starts 0.12 s after the one before but lasts until 1.59 s, so the four ring on
        // together: the last starts at 0.36 s and gets 1.23 s.
        addNote(b, start, 1.6f - start - 0.01f, f, Wave::Sine, 0.5f, 0.45f);
        addNote(b, start, 1.6f - start - 0.01f, 2.76f * f, Wave::Sine, 0.12f, 0.15f);  // the bell's overtone
    }
    normalize(b.s, 0.6f);
    return b.s;
}

// Eight seconds at 120 beats a minute: A minor, F, C, G; bass in eighths, an arpeggio in
// sixteenths, a kick on beats one and three and a hat on the off-beats. Every note ends inside
// its own slot, so the loop joins without a click.
std::vector<float> music(int rate) {
    constexpr float beat = 0.5f;
    struct Chord {
        int root;
        std::array<int, 3> tones;
    };
    // Note numbers for midiFrequency(): the bass root, then three tones in rising order. The
    // arpeggio relies on the lowest coming first, as it repeats that one an octave up.
    constexpr std::array<Chord, 4> chords{{{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}}};
    constexpr std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 0, 1};  // index 3: the lowest tone an octave up
    Buffer b(rate, beat * 16.0f);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        float bar = static_cast<float>(c) * 4.0f * beat;
        const Chord& ch = chords[c];
        for (int e = 0; e < 8; ++e) {  // bass
            // Every second eighth jumps an octave up: root 45 alternates between 110 and 220 Hz.
            int note = ch.root + ((e % 2) ? 12 : 0);
            addNote(b, bar + static_cast<float>(e) * beat / 2.0f, beat / 2.0f - 0.01f, midiFrequency(note),
                    Wave::Triangle, 0.45f, 0.18f);
        }
        for (int s = 0; s < 16; ++s) {  // arpeggio
            int k = arp[static_cast<std::size_t>(s % 8)];
            // For the first chord the pattern gives 57, 60, 64, 69, 64, 60, 57, 60, played twice
            // in the bar.
            int note = k == 3 ? ch.tones[0] + 12 : ch.tones[static_cast<std::size_t>(k)];
            addNote(b, bar + static_cast<float>(s) * beat / 4.0f, beat / 4.0f - 0.005f, midiFrequency(note),
                    Wave::Square, 0.09f, 0.07f);
        }
    }
    Noise n;
    // The drums write straight into the buffer without a bounds check and rely on its 16 beats:
    // the last kick ends at 7.15 s and the last hat at 7.79 s, both short of 8 s. A longer drum or
    // a shorter buffer must keep that true.
    for (int beatIndex = 0; beatIndex < 16; ++beatIndex) {
        float start = static_cast<float>(beatIndex) * beat;
        auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
        if (beatIndex % 2 == 0) {  // kick
            float phase = 0.0f;
            for (std::size_t k = 0; k < static_cast<std::size_t>(0.15f * static_cast<float>(rate)); ++k) {
                float t = static_cast<float>(k) / static_cast<float>(rate);
                // The kick falls from 120 towards 45 Hz, again with a summed phase.
                phase += (45.0f + 75.0f * std::exp(-t / 0.03f)) / static_cast<float>(rate);
                b.s[first + k] += 0.6f * std::sin(kTwoPi * phase) * std::exp(-t / 0.05f) * std::min(1.0f, (0.15f - t) / 0.01f);
            }
        }
        auto off = static_cast<std::size_t>((start + beat / 2.0f) * static_cast<float>(rate));
        float last = 0.0f;
        for (std::size_t k = 0; k < static_cast<std::size_t>(0.04f * static_cast<float>(rate)); ++k) {
            float t = static_cast<float>(k) / static_cast<float>(rate);
            float x = n.next();
            // Subtracting the previous noise sample takes out the lows and leaves a thin tick; the
            // last 5 ms fade to zero.
            b.s[off + k] += 0.12f * (x - last) * std::exp(-t / 0.01f) * std::min(1.0f, (0.04f - t) / 0.005f);
            last = x;
        }
    }
    normalize(b.s, 0.7f);
    return b.s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// SdlMixerDevice::open() renders a chunk for each of these names. A name added here also needs a
// branch in synthesize(), or its samples come out empty.
const std::vector<std::string>& synthSoundNames() {
    static const std::vector<std::string> names{"click", "typing", "hit", "explosion", "horn", "engine", "music",
                                                "footstep", "stomp", "engine_low", "engine_mid", "engine_high",
                                                "screech", "door", "chime"};
    return names;
}

// Ignores case and always gives a name: a sound's own name first, then the first theme word found
// anywhere in the clip name, else "click". Own names must come first, or "engine_low" would match
// the word "engine" and lose its own note.
std::string synthSoundFor(std::string_view clipName) {
    std::string name = lower(clipName);
    // The order decides when several words fit: "engine_fire" becomes "engine", as that row comes
    // before "fire". Words match inside others too, so "monkey" holds "key" and becomes "typing".
    static const std::array<std::pair<const char*, const char*>, 16> themes{{
        {"click", "click"}, {"button", "click"}, {"typ", "typing"}, {"key", "typing"},
        {"explo", "explosion"}, {"blast", "explosion"}, {"horn", "horn"}, {"honk", "horn"},
        {"engine", "engine"}, {"motor", "engine"}, {"music", "music"}, {"theme", "music"},
        {"hit", "hit"}, {"shot", "hit"}, {"gun", "hit"}, {"fire", "hit"},
    }};
    for (const std::string& known : synthSoundNames())
        if (name == known) return known;
    for (const std::string& known : combatSoundNames())
        if (name == known) return known;
    for (const std::string& known : formSoundNames())
        if (name == known) return known;
    for (const auto& [word, sound] : themes)
        if (name.find(word) != std::string::npos) return sound;
    return "click";
}

std::vector<float> synthesize(std::string_view sound, int sampleRate) {
    // The generators size their buffers by the rate and divide by it, so zero or less gives no
    // samples.
    if (sampleRate <= 0) return {};
    if (sound == "click") return click(sampleRate);
    if (sound == "typing") return typing(sampleRate);
    if (sound == "hit") return hit(sampleRate);
    if (sound == "explosion") return explosion(sampleRate);
    if (sound == "horn") return horn(sampleRate);
    if (sound == "engine") return engine(sampleRate);
    if (sound == "music") return music(sampleRate);
    if (sound == "footstep") return footstep(sampleRate, 1.0f);
    if (sound == "stomp") return footstep(sampleRate, 2.2f);
    // All the engine notes keep base at five times firing, both in whole hertz, so that the
    // one-second loop still closes.
    if (sound == "engine_low") return engine(sampleRate, 45.0f, 9.0f);
    if (sound == "engine_mid") return engine(sampleRate, 70.0f, 14.0f);
    if (sound == "engine_high") return engine(sampleRate, 105.0f, 21.0f);
    if (sound == "screech") return screech(sampleRate);
    if (sound == "door") return door(sampleRate);
    if (sound == "chime") return chime(sampleRate);
    // An empty result means the form sounds don't know the name. The combat sounds are asked last,
    // and their empty answer is what an unknown name returns.
    if (std::vector<float> form = synthesizeForm(sound, sampleRate); !form.empty()) return form;
    return synthesizeCombat(sound, sampleRate);
}

}  // namespace mb
