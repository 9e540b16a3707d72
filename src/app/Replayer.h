#pragma once
// Plays a recording (ReplayFormat.h) back in a Game made for it: a store of its own with the
// stored values of the recording, the random generator, clocks and run-wide values as they were,
// then every frame with its recorded time step, the input as the game read it, the presses on
// the user interface and the GUI buttons' clicks. After every frame with a recorded world hash,
// and at the end, the world's hash is compared with the recorded one; the first frame that differs
// ends the replay.
//
//   Replayer replayer(reader, game);
//   if (!replayer.begin(error)) ...
//   while (replayer.step() == Replayer::Status::Playing) {}
//   replayer.message();      // what came of it, for the player

#include <cstdint>
#include <memory>
#include <string>

#include "app/ReplayFormat.h"

namespace mb {

class Game;
class GuiTap;
class World;

class Replayer {
public:
    enum class Status {
        Playing,   // more frames to come
        Matched,   // the end, and every hash compared matched
        Mismatch,  // the world differs from the recording at frame()
    };

    // The game must have its assets open and no scene loaded; `reader` must be open.
    Replayer(ReplayReader& reader, Game& game);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Sets the world as it was at the recording's start and loads its scene. False, with why.
    bool begin(std::string& error);
    // Plays one frame (or, after the last, compares the final hash).
    Status step();
    Status status() const { return status_; }

    // The frames played so far (the number of the last one), and of the whole recording.
    std::uint64_t frame() const { return played_; }
    std::uint64_t frames() const { return reader_.end().frames; }
    // Where the viewer's part begins (a last-minute file: the last minute).
    std::uint64_t watchFrom() const { return reader_.watchFrom(); }
    // Seconds of play replayed so far, and the time step of the last frame played.
    double seconds() const { return seconds_; }
    double lastStep() const { return played_ ? frame_.step : 0.0; }
    // The hashes compared so far.
    std::uint64_t compared() const { return compared_; }
    // What came of it, in one line: the match, or the first frame that differs and why.
    const std::string& message() const { return message_; }

    // The immediate-mode GUI that answers the game's buttons from the recording.
    GuiTap& gui() { return *gui_; }

private:
    void applyEvents(ReplayEvent::Phase phase);
    bool apply(const ReplayEvent& e, std::string& why);
    void checkHash(World& world);
    void mismatch(const std::string& why);
    void finish();

    ReplayReader& reader_;
    Game& game_;
    World& world_;
    std::shared_ptr<Replayer*> self_;
    std::unique_ptr<GuiTap> gui_;
    ReplayFrame frame_;
    bool inFrame_ = false;
    std::uint64_t played_ = 0;
    std::uint64_t compared_ = 0;
    double seconds_ = 0.0;
    Status status_ = Status::Playing;
    std::string message_;
};

}  // namespace mb
