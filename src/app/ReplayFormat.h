#pragma once
// The replay file (docs/replays.md): what a run needs to be played again exactly, in a compact
// binary form. A header with the build's version and the world at the scene load it starts from
// (scene, stored values, random generator, clocks, run-wide values), then a stream of frames
// (the frame time and what the game read from the player, written as changes from the frame
// before), a hash of the world's state after every second of play, and an end with the final
// hash, closed by a CRC-32 of everything before it.
//
// Writing: ReplayStream appends records to bytes; writeReplayHead and writeReplayEnd frame them.
// Reading: ReplayReader checks the whole file first (version, structure, checksum) and then hands
// out the frames one at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/RunWideSnapshot.h"
#include "platform/Input.h"
#include "platform/InputControls.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace mb {

inline constexpr char kReplayMagic[8] = {'M', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint16_t kReplayFormat = 1;
// A replay file is refused above this size (a recording stops before it).
inline constexpr std::uint64_t kMaxReplayBytes = 256u << 20;

// The world at the scene load a replay starts from.
struct ReplayStart {
    std::string scene;
    Random::State random;
    Time::State time;
    RunWideSnapshot run;
    int qualityLevel = 0;
    bool adsEnabled = true;
    // The game's own ads: the banner, the interstitial's seconds left, the play since the last one.
    bool bannerWanted = false;
    float interstitialLeft = 0.0f;
    float playSinceAd = 0.0f;
    std::vector<Preferences::Entry> stored;  // sorted by key
    // The settings (settings.json: the addresses, ads, keep the last minute) and the player's own
    // controls: what the menus and the hints show depends on them.
    std::vector<std::pair<std::string, std::string>> settings;
    PlayerControls controls;
    bool operator==(const ReplayStart&) const = default;
};

// A press on the user interface, or an answer of an immediate-mode GUI button, in a frame.
struct ReplayEvent {
    enum class Kind : std::uint8_t { Click, Slide, Scroll, GuiButton };
    // When it happened: before the frame (a pointer event, a scenario's press), in the frame's
    // input phase after the input was read (the keyboard focus), or in its GUI pass.
    enum class Phase : std::uint8_t { BeforeFrame, Input, Gui };
    Kind kind = Kind::Click;
    Phase phase = Phase::BeforeFrame;
    std::vector<std::uint32_t> path;  // child indices from the top-level object
    std::string name;                 // the target's name (GuiButton: the button's text)
    float x = 0.0f, y = 0.0f;         // Slide: the value; Scroll: the amount
    std::uint32_t index = 0;          // GuiButton: which button call of the pass
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    float step = 1.0f / 60.0f;  // the frame's unscaled time step
    InputFrame input;
    std::vector<ReplayEvent> events;
    bool operator==(const ReplayFrame&) const = default;
};

enum class ReplayEnding : std::uint8_t {
    Finished,  // the run ended normally; the final hash is kept
    Crashed,   // the run crashed in or after the last frame; there is no final hash
    Cut,       // the recording reached the size limit of a replay; there is no final hash
};

struct ReplayEnd {
    ReplayEnding ending = ReplayEnding::Finished;
    std::uint64_t frames = 0;
    std::uint64_t finalHash = 0;  // Finished only
    // After this many frames the world was changed from outside the game (a scenario's `move`,
    // `set`, ...): the replay is exact up to there. None: the whole run is exact.
    std::optional<std::uint64_t> exactUpTo;
};

// ---- writing ----

// The stream of records, each appended as it happens, so that what is written is whole at any
// moment: a frame (its time step and input, as changes from the frame before), a press on the
// user interface, a world hash, a scene start. A press before the frame's input belongs to the
// frame after it, a later one to the frame before it. A scene start writes the next frame whole
// (a file may start there).
class ReplayStream {
public:
    void frame(float step, const InputFrame& input);
    void event(const ReplayEvent& e);
    // The hash of the world after the last frame written.
    void hash(std::uint64_t h);
    // The game loaded `scene` after the last frame written.
    void sceneStart(const std::string& scene);

    // What was written since the last clear().
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::vector<unsigned char> bytes_;
    ReplayFrame previous_;
};

// The magic, the format, the game's version, the start, and the frame the viewer's part begins
// at (0: the whole of it; a last-minute file starts at the scene load before its last minute).
std::vector<unsigned char> replayHead(const std::string& gameVersion, const ReplayStart& start,
                                      std::uint64_t watchFrom);
// The end record (no checksum).
std::vector<unsigned char> replayEndRecord(const ReplayEnd& end);

// CRC-32 (the one of zip and PNG), continued from `crc` (0 to begin).
std::uint32_t crc32(std::uint32_t crc, const unsigned char* data, std::size_t size);

// ---- reading ----

class ReplayReader {
public:
    // Checks the whole of `bytes` (kept by the reader): the magic, the format, the version
    // (`gameVersion` must be the one that recorded it), the checksum, every record. False, with a
    // one-line reason, when it can't be played.
    bool open(std::string bytes, const std::string& gameVersion, std::string& error);

    const std::string& recordedBy() const { return version_; }
    const ReplayStart& start() const { return start_; }
    std::uint64_t watchFrom() const { return watchFrom_; }
    const ReplayEnd& end() const { return end_; }
    std::uint64_t checkpoints() const { return checkpoints_; }

    // The frames in order: next() until it returns false. After each, hash() is the world hash
    // recorded after that frame (if any), sceneStart() the scene the game loaded after it (if any).
    void rewind();
    bool next(ReplayFrame& out);
    const std::optional<std::uint64_t>& hash() const { return hash_; }
    const std::optional<std::string>& sceneStart() const { return sceneStart_; }
    std::uint64_t frameNumber() const { return frame_; }  // 1 for the first frame
    // The presses on the user interface after the last frame, before the run ended.
    const std::vector<ReplayEvent>& trailing() const { return trailing_; }

private:
    struct Cursor;
    // Reads one frame with its presses and the records after it; `ended` at the end record.
    bool readFrame(Cursor& c, ReplayFrame& out, bool& ended, std::string& error);

    std::string bytes_;
    std::string version_;
    ReplayStart start_;
    std::uint64_t watchFrom_ = 0;
    ReplayEnd end_;
    std::uint64_t checkpoints_ = 0;
    std::size_t streamBegin_ = 0, at_ = 0;
    ReplayFrame previous_;
    std::optional<std::uint64_t> hash_;
    std::optional<std::string> sceneStart_;
    std::uint64_t frame_ = 0;
    std::uint64_t hashes_ = 0;
    std::vector<ReplayEvent> trailing_;
};

}  // namespace mb
