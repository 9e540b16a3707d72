#pragma once
// Records a run for replay (ReplayFormat.h): attached to a Game before its first scene loads, it
// notes the world at every scene load (where a replay can start), every frame's time step and
// input as the game read it, every press on the user interface and every click of an
// immediate-mode GUI button, and a hash of the world after every second of play.
//
//   Recorder recorder(game, {.keepAll = true});      // --record FILE: the whole run
//   ... the run ...
//   recorder.writeAll(file, error);
//
// With `lastMinute`, it keeps at least the last 60 s, from the scene load before them, and gives
// back what is older; writeLastMinute() writes them beside the player's other replays.

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayBytes.h"
#include "app/ReplayFormat.h"
#include "platform/Input.h"

namespace mb {

class Game;
class GuiTap;
class HouseAds;
class World;

struct RecorderOptions {
    bool keepAll = false;     // everything from the first scene load (--record)
    bool lastMinute = false;  // at least the last minute
};

class Recorder final : public InputObserver {
public:
    static constexpr double kLastMinuteSeconds = 60.0;

    Recorder(Game& game, RecorderOptions options);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The world was changed other than by the player (a scenario's `move`, `set`, ...): a replay
    // is exact only up to the last frame recorded before it.
    void outsideChange();

    bool started() const { return !segments_.empty(); }
    std::uint64_t frames() const { return frames_; }
    // Whether the recording stopped short: the bytes kept reached the limit of a replay file.
    bool full() const { return full_; }

    // The whole recording, ended now with the world's hash, into `file` (through a temporary file).
    bool writeAll(const std::filesystem::path& file, std::string& error);
    // The last minute, from the scene load before it, into `folder` as
    // "morphbot-YYYY-MM-DD-HH-MM-SS.mbreplay" (the time in UTC). The file's path, or nullopt and why.
    std::optional<std::filesystem::path> writeLastMinute(const std::filesystem::path& folder, std::string& error);

    // The bytes of what writeAll (or writeLastMinute) would write now, ended as `ending`.
    std::string bytes(bool lastMinute, ReplayEnding ending);

    // ---- InputObserver ----
    void inputRead(const InputFrame& frame) override;
    void uiPressed(const UiPress& press) override;

    // What a crash handler needs, kept up to date as the recording goes on (CrashReplay.h).
    struct CrashView {
        const unsigned char* head = nullptr;  // the chosen start's head, without its watch-from
        std::size_t headSize = 0;
        std::uint64_t from = 0;               // where its frames begin in bytes()
        std::uint64_t firstFrame = 0;         // the frame count there
        std::uint64_t watchFrom = 0;
        std::uint64_t exactUpTo = 0;
    };
    const ReplayBytes& stream() const { return stream_; }
    // The frames recorded, published after each frame's bytes.
    std::uint64_t publishedFrames() const { return published_.load(std::memory_order_acquire); }
    // The start the last minute (or, with keepAll, the whole recording) begins at.
    const CrashView* crashView(bool lastMinute) const;

private:
    struct Segment {
        std::vector<unsigned char> head;  // replayHead() without the watch-from number
        std::uint64_t from = 0;           // stream offset of its first record
        std::uint64_t firstFrame = 0;
        double startTime = 0.0;           // unscaled time at the scene load
        std::optional<std::uint64_t> firstOutsideChange;  // absolute frame count
    };

    void sceneStart(const std::string& scene);
    void endFrame(World& world);
    void append();
    const Segment* lastMinuteSegment(std::uint64_t& watchFrom, std::size_t skip = 0) const;
    std::uint64_t exactUpTo(const Segment& s) const;
    void dropOld();
    void publishCrashViews(std::size_t skip = 0);
    std::vector<std::uint32_t> pathOf(GameObject& o) const;
    void event(ReplayEvent e);

    Game& game_;
    World& world_;
    RecorderOptions options_;
    std::shared_ptr<Recorder*> self_;  // what the world's systems call through; cleared when it goes
    std::unique_ptr<GuiTap> gui_;

    ReplayBytes stream_;
    ReplayStream encoder_;
    std::deque<Segment> segments_;
    std::uint64_t frames_ = 0;
    std::atomic<std::uint64_t> published_{0};
    bool inFrame_ = false;  // between the input read and the frame's end
    bool full_ = false;
    double lastSecond_ = -1.0;
    std::deque<std::pair<double, std::uint64_t>> seconds_;  // (unscaled time, frames) at each second
    CrashView views_[2][2];  // [lastMinute][buffer]
    std::atomic<int> viewBuffer_{0};
};

}  // namespace mb
