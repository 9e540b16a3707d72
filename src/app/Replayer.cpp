/*
 * Feeds a recording into a World one frame at a time and stops at the first disagreement. The
 * constructor puts a GuiTap in front of the world's GUI and registers two systems; begin() must
 * succeed before the first step(). Each step() pulls a frame into frame_, applies the presses that
 * came before it, hands over the input and runs world.frame(), during which those systems apply
 * the later presses and compare the hash. Failures go through mismatch(), which sets status_ and
 * message_ and so halts everything after it.
 */
#include "app/Replayer.h"

#include <cstdio>

#include "app/Game.h"
#include "app/GuiTap.h"
#include "app/RunWideSnapshot.h"
#include "app/WorldHash.h"
#include "engine/ads/HouseAds.h"
#include "platform/Button.h"
#include "platform/GameSettings.h"
#include "platform/InputControls.h"
#include "platform/InputUi.h"
#include "platform/Slider.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

// at(90, 1.5) gives "frame 90 (1.50 s)".
std::string at(std::uint64_t frame, double seconds) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", seconds);
    return "frame " + std::to_string(frame) + " (" + s + " s)";
}

// The first index picks a root, each later one a child: {2, 0} is the first child of the third
// root. An empty path or an index out of range gives null. The path alone doesn't prove it is the
// recorded object, so apply() compares the name too.
GameObject* resolve(World& world, const std::vector<std::uint32_t>& path) {
    if (path.empty() || path[0] >= world.roots().size()) return nullptr;
    GameObject* o = world.roots()[path[0]];
    for (std::size_t i = 1; i < path.size(); ++i) {
        const std::vector<Transform*>& c = o->transform().children();
        if (path[i] >= c.size()) return nullptr;
        o = &c[path[i]]->gameObject();
    }
    return o;
}

}  // namespace

Replayer::Replayer(ReplayReader& reader, Game& game)
    : reader_(reader), game_(game), world_(game.world()), self_(std::make_shared<Replayer*>(this)) {
    // The systems capture this shared pointer instead of `this`: the destructor nulls what it
    // points to, and a system still registered after that does nothing.
    std::shared_ptr<Replayer*> self = self_;
    gui_ = std::make_unique<GuiTap>(world_.gui());
    // A button is pressed only if this frame has a GuiButton event with its call index and the
    // same text. With no event for the index the answer is a plain no; a different text is also a
    // mismatch, since the GUI pass then no longer runs as recorded.
    gui_->answer = [this](std::uint32_t index, const std::string& text) {
        for (const ReplayEvent& e : frame_.events)
            if (e.kind == ReplayEvent::Kind::GuiButton && e.index == index) {
                if (e.name != text)
                    mismatch("the recorded click on the GUI button \"" + e.name + "\" finds \"" + text + "\" there");
                return e.name == text;
            }
        return false;
    };
    world_.setGui(*gui_);
    // The presses of the keyboard focus came after the input was read.
    world_.addSystem(SystemPhase::Input, [self](World&) {
        if (*self && (*self)->inFrame_) (*self)->applyEvents(ReplayEvent::Phase::Input);
    });
    // Compared inside the frame, in its Present phase. Frames run outside step() are skipped
    // through inFrame_, as they have no recorded counterpart.
    world_.addSystem(SystemPhase::Present, [self](World& w) {
        if (*self && (*self)->inFrame_) (*self)->checkHash(w);
    });
}

Replayer::~Replayer() {
    *self_ = nullptr;
    // The inner GUI goes back only if the tap is still the installed one, so a GUI set later by
    // someone else stays.
    if (&world_.gui() == gui_.get()) world_.setGui(gui_->inner());
    world_.service<Input>().setPlayback(false);
}

// The state goes in before the scene loads, because the recording holds it as it was at that load.
// A false return leaves the world already changed: stored values replaced and input in playback,
// which the destructor switches off.
bool Replayer::begin(std::string& error) {
    const ReplayStart& s = reader_.start();
    Preferences& prefs = world_.prefs();
    // Cleared first, so that a key the recording doesn't have can't linger from before.
    prefs.clear();
    for (const Preferences::Entry& e : s.stored) {
        if (e.kind == Preferences::Kind::Int) prefs.setInt(e.key, e.intValue);
        else prefs.setFloat(e.key, e.floatValue);
    }
    world_.random().restore(s.random);
    world_.time().restore(s.time);
    restoreRunWideSnapshot(s.run);
    world_.graphics().setQualityLevel(s.qualityLevel);
    world_.ads().setEnabled(s.adsEnabled);
    world_.service<HouseAds>().restore(s.bannerWanted, s.interstitialLeft, s.playSinceAd);
    GameSettings& settings = world_.service<GameSettings>();
    for (const auto& [key, value] : s.settings) settings.set(key, value);
    // The player's controls as they were: the hints show them (the replay's own store keeps none).
    InputControls& controls = world_.service<InputControls>();
    controls.setup(controls.shipped(), s.controls);
    world_.service<Input>().setPlayback(true);
    if (world_.sceneIndex(s.scene) < 0) {
        error = "it starts in the scene \"" + s.scene + "\", which this game does not have";
        return false;
    }
    if (!world_.loadSceneNow(s.scene)) {
        error = "its scene \"" + s.scene + "\" could not be loaded";
        return false;
    }
    return true;
}

Replayer::Status Replayer::step() {
    if (status_ != Status::Playing) return status_;
    // Tested before the next frame is read: with exactUpTo 300, frames 1 to 300 are played and the
    // following call ends as Matched. With 0 no frame is played at all.
    if (const auto& exact = reader_.end().exactUpTo; exact && played_ >= *exact) {
        status_ = Status::Matched;
        message_ = "the replay matched the recording up to " + at(played_, seconds_) +
                   ", where the recorded run changed the world other than by playing (a scenario's own step); "
                   "it is not compared beyond";
        return status_;
    }
    if (!reader_.next(frame_)) {
        finish();
        return status_;
    }
    // These presses come before played_ goes up, so a mismatch here is reported at the frame
    // before: a press ahead of frame 10 says frame 9. The new frame is then not run.
    applyEvents(ReplayEvent::Phase::BeforeFrame);
    if (status_ != Status::Playing) return status_;
    ++played_;
    // The input has to be in place before world.frame(), which runs the game on it.
    world_.service<Input>().play(frame_.input);
    inFrame_ = true;
    world_.frame(frame_.step);
    inFrame_ = false;
    seconds_ += frame_.step;
    return status_;
}

// GuiButton events are left out because gui_->answer looks them up when the game draws the button.
// The status is tested for each event, so nothing is pressed after a mismatch.
void Replayer::applyEvents(ReplayEvent::Phase phase) {
    for (const ReplayEvent& e : frame_.events) {
        if (e.phase != phase || e.kind == ReplayEvent::Kind::GuiButton || status_ != Status::Playing) continue;
        std::string why;
        if (!apply(e, why)) mismatch(why);
    }
}

// Both the path and the name must agree before the control is touched. A Slide or Scroll whose
// object lacks the component breaks out of the switch to the shared message at the end.
bool Replayer::apply(const ReplayEvent& e, std::string& why) {
    GameObject* o = resolve(world_, e.path);
    const char* kind = e.kind == ReplayEvent::Kind::Click ? "press on" : e.kind == ReplayEvent::Kind::Slide ? "slide of"
                                                                                                          : "scroll of";
    if (!o || o->name() != e.name) {
        why = std::string("the recorded ") + kind + " \"" + e.name + "\" finds " +
              (o ? "\"" + o->name() + "\"" : std::string("nothing")) + " there";
        return false;
    }
    switch (e.kind) {
        case ReplayEvent::Kind::Click: {
            Button* b = o->getComponent<Button>();
            if (b && pressButton(*b)) return true;
            why = "the recorded press on \"" + e.name + "\" finds no button there that can be pressed";
            return false;
        }
        case ReplayEvent::Kind::Slide: {
            Slider* s = o->getComponent<Slider>();
            if (!s) break;
            moveSlider(*s, e.x);
            return true;
        }
        case ReplayEvent::Kind::Scroll: {
            UiRect* r = o->getComponent<UiRect>();
            if (!r) break;
            scrollContent(*r, e.x, e.y);
            return true;
        }
        case ReplayEvent::Kind::GuiButton: return true;
    }
    why = std::string("the recorded ") + kind + " \"" + e.name + "\" finds no such control there";
    return false;
}

// A frame without a recorded hash passes uncompared. compared_ counts the comparison whichever way
// it goes.
void Replayer::checkHash(World& world) {
    const std::optional<std::uint64_t>& want = reader_.hash();
    if (!want || status_ != Status::Playing) return;
    ++compared_;
    if (worldHash(world) != *want) mismatch("the world's state differs from the recorded one");
}

// The first mismatch wins; later ones are ignored, so the message names where the runs parted.
// Within a frame seconds_ lacks the current step, so it is added here: in frame 60 at 1/60 s,
// 59/60 + 1/60 gives 1.00 s.
void Replayer::mismatch(const std::string& why) {
    if (status_ != Status::Playing) return;
    status_ = Status::Mismatch;
    message_ = "the replay differs from the recording at " + at(played_, seconds_ + (inFrame_ ? frame_.step : 0.0)) +
               ": " + why;
}

// The presses after the last frame are applied first, because the final hash was taken with their
// effect in the world. Only Finished has such a hash; the other endings rest on the hashes
// compared along the way. A run of 600 frames with 10 hashes in the stream reports 11 compared.
void Replayer::finish() {
    const ReplayEnd& end = reader_.end();
    frame_.events = reader_.trailing();
    applyEvents(ReplayEvent::Phase::BeforeFrame);
    if (status_ != Status::Playing) return;
    switch (end.ending) {
        case ReplayEnding::Finished:
            ++compared_;
            if (worldHash(world_) != end.finalHash) {
                mismatch("the world's state at the end differs from the recorded one");
                return;
            }
            status_ = Status::Matched;
            message_ = "the replay matched the recording: " + std::to_string(played_) + " frames, " +
                       std::to_string(compared_) + " world hashes compared";
            return;
        case ReplayEnding::Crashed:
            status_ = Status::Matched;
            message_ = "the replay matched the recording up to its end at " + at(played_, seconds_) +
                       ", where the recorded run crashed; the replay did not";
            return;
        case ReplayEnding::Cut:
            status_ = Status::Matched;
            message_ = "the replay matched the recording up to " + at(played_, seconds_) +
                       ", where the recording reached its size limit";
            return;
    }
}

}  // namespace mb
