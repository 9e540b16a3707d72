/*
 * Turns a run into one growing byte stream plus a list of segments, each marking a scene load
 * where a replay can start. In a frame, inputRead writes the input, presses and button clicks are
 * added as events, and endFrame adds a world hash when a new whole second is reached. The same
 * segments feed bytes(), which joins head, stream and end record into a file, and the views
 * published for a crash handler. Nothing is recorded before the first scene load.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

#include "app/CrashReplay.h"
#include "app/Game.h"
#include "app/GuiTap.h"
#include "app/Version.h"
#include "app/WorldHash.h"
#include "engine/ads/HouseAds.h"
#include "engine/system/PrivateFiles.h"
#include "platform/GameSettings.h"
#include "platform/InputControls.h"
#include "platform/World.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

// Writes seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

void putBytes(std::string& out, const std::vector<unsigned char>& b) { out.append(b.begin(), b.end()); }

}  // namespace

Recorder::Recorder(Game& game, RecorderOptions options)
    : game_(game), world_(game.world()), options_(options), self_(std::make_shared<Recorder*>(this)) {
    // The hook and the system share this pointer instead of capturing the recorder itself, since
    // the destructor does not remove the system; once the pointer is nulled, they do nothing.
    std::shared_ptr<Recorder*> self = self_;
    game_.setSceneStartHook([self](const std::string& scene) {
        if (*self) (*self)->sceneStart(scene);
    });
    world_.service<Input>().setObserver(this);
    gui_ = std::make_unique<GuiTap>(world_.gui());
    gui_->onClick = [this](std::uint32_t index, const std::string& text) {
        if (!started()) return;
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::GuiButton;
        e.phase = ReplayEvent::Phase::Gui;
        e.index = index;
        e.name = text;
        event(std::move(e));
    };
    world_.setGui(*gui_);
    world_.addSystem(SystemPhase::Present, [self](World& w) {
        if (*self) (*self)->endFrame(w);
    });
}

Recorder::~Recorder() {
    *self_ = nullptr;
    game_.setSceneStartHook({});
    if (world_.service<Input>().observer() == this) world_.service<Input>().setObserver(nullptr);
    if (&world_.gui() == gui_.get()) world_.setGui(gui_->inner());
}

void Recorder::outsideChange() {
    if (started() && !segments_.back().firstOutsideChange) segments_.back().firstOutsideChange = frames_;
}

// ---- recording ----------------------------------------------------------------------------

void Recorder::sceneStart(const std::string& scene) {
    if (full_) return;
    // The marker is appended before the new segment takes its offset below, so it belongs to
    // replays starting at an earlier scene; one starting here begins after it.
    if (started()) {
        encoder_.sceneStart(scene);
        append();
    }
    ReplayStart s;
    s.scene = scene;
    s.random = world_.random().state();
    s.time = world_.time().state();
    s.run = takeRunWideSnapshot();
    s.qualityLevel = world_.graphics().qualityLevel();
    s.adsEnabled = world_.ads().enabled();
    const HouseAds& ads = world_.service<HouseAds>();
    s.bannerWanted = ads.bannerWanted();
    s.interstitialLeft = ads.interstitialLeft();
    s.playSinceAd = ads.playSinceLast();
    s.stored = world_.prefs().entries();
    for (const auto& [key, value] : world_.service<GameSettings>().all()) s.settings.emplace_back(key, value);
    s.controls = world_.service<InputControls>().controls();
    Segment seg;
    seg.head = replayHead(version(), s, 0);
    seg.head.pop_back();  // the watch-from number (0): each file writes its own
    seg.from = stream_.end();
    seg.firstFrame = frames_;
    seg.startTime = s.time.unscaledTime;
    // A run starting at 12.3 s sets this to 12, so the first hash is due once the time reaches 13.
    if (!started()) lastSecond_ = std::floor(seg.startTime);
    segments_.push_back(std::move(seg));
    dropOld();
    publishCrashViews();
}

void Recorder::inputRead(const InputFrame& frame) {
    if (!started() || full_) return;
    encoder_.frame(world_.time().unscaledDeltaTime(), frame);
    ++frames_;
    inFrame_ = true;
    append();
}

void Recorder::uiPressed(const UiPress& press) {
    if (!started() || full_ || !press.target) return;
    ReplayEvent e;
    e.kind = press.kind == UiPress::Kind::Click   ? ReplayEvent::Kind::Click
             : press.kind == UiPress::Kind::Slide ? ReplayEvent::Kind::Slide
                                                  : ReplayEvent::Kind::Scroll;
    e.phase = inFrame_ ? ReplayEvent::Phase::Input : ReplayEvent::Phase::BeforeFrame;
    e.path = pathOf(*press.target);
    e.name = press.target->name();
    e.x = press.x;
    e.y = press.y;
    event(std::move(e));
}

void Recorder::event(ReplayEvent e) {
    encoder_.event(e);
    append();
}

void Recorder::endFrame(World& world) {
    if (!inFrame_) return;
    inFrame_ = false;
    const double t = world.time().state().unscaledTime;
    const double second = std::floor(t);
    // A long frame that jumps from 12.9 to 15.1 s yields a single hash, for second 15; the seconds
    // passed over get none.
    if (second <= lastSecond_ || full_) return;
    lastSecond_ = second;
    encoder_.hash(worldHash(world));
    append();
    seconds_.emplace_back(t, frames_);
    dropOld();
    publishCrashViews();
}

void Recorder::append() {
    const std::vector<unsigned char>& b = encoder_.bytes();
    if (!full_ && !stream_.append(b.data(), b.size())) {
        full_ = true;
        world_.log().warning("replay: the recording has reached the most a replay can hold (" +
                             std::to_string(kMaxReplayBytes >> 20) + " MB); the rest of the run is not recorded");
        // A frame whose record did not fit is not counted.
        if (inFrame_ && published_.load() < frames_) frames_ = published_.load();
    }
    // Cleared even when the stream refused the bytes, so that refused records are not offered
    // again with the next ones.
    encoder_.clear();
    // Stored after the bytes are appended: a reader that acquires this count also sees the writes
    // made before it.
    if (!full_) published_.store(frames_, std::memory_order_release);
}

// Climbs from the object to its root, noting the index among the siblings at each level, then
// reverses: the second child of the third root gives 2, 1.
std::vector<std::uint32_t> Recorder::pathOf(GameObject& o) const {
    std::vector<std::uint32_t> path;
    for (GameObject* at = &o; at;) {
        Transform* parent = at->transform().parent();
        std::uint32_t index = 0;
        if (parent) {
            const std::vector<Transform*>& c = parent->children();
            index = static_cast<std::uint32_t>(std::find(c.begin(), c.end(), &at->transform()) - c.begin());
        } else {
            const std::vector<GameObject*>& r = world_.roots();
            index = static_cast<std::uint32_t>(std::find(r.begin(), r.end(), at) - r.begin());
        }
        path.push_back(index);
        at = parent ? &parent->gameObject() : nullptr;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// ---- what is kept -------------------------------------------------------------------------

const Recorder::Segment* Recorder::lastMinuteSegment(std::uint64_t& watchFrom, std::size_t skip) const {
    // Segments are in time order, so the last one starting at or before the cutoff wins, else the
    // oldest. At 200 s the cutoff is 140; of starts at 0, 100 and 150, the one at 100 is taken. If
    // the first second mark from 140 on has 8400 frames and the segment began at 6000, watching
    // starts at its frame 2400.
    watchFrom = 0;
    if (segments_.size() <= skip) return nullptr;
    const double cutoff = world_.time().state().unscaledTime - kLastMinuteSeconds;
    const Segment* chosen = &segments_[skip];
    for (std::size_t i = skip; i < segments_.size(); ++i)
        if (segments_[i].startTime <= cutoff) chosen = &segments_[i];
    if (chosen->startTime < cutoff)
        for (const auto& [time, frames] : seconds_)
            if (time >= cutoff && frames >= chosen->firstFrame) {
                watchFrom = frames - chosen->firstFrame;
                break;
            }
    return chosen;
}

// Later segments count too, because a replay from the given one runs on through them. One is added
// to leave 0 free for no change: a start at frame 600 and a change at 900 give 301. The argument
// is matched by address, so it has to be an element of segments_.
std::uint64_t Recorder::exactUpTo(const Segment& from) const {
    bool after = false;
    for (const Segment& s : segments_) {
        after = after || &s == &from;
        if (after && s.firstOutsideChange) return *s.firstOutsideChange - from.firstFrame + 1;
    }
    return 0;  // as the end record writes it: 0 for the whole run
}

void Recorder::dropOld() {
    if (options_.keepAll || segments_.size() < 2) return;
    const double cutoff = world_.time().state().unscaledTime - kLastMinuteSeconds;
    // A segment may go only when the next one already starts at or before the cutoff, since what
    // is kept must cover the full minute; the last one stays however old it is.
    std::size_t drop = 0;
    while (drop + 1 < segments_.size() && segments_[drop + 1].startTime <= cutoff) ++drop;
    while (!seconds_.empty() && seconds_.front().first < cutoff - 2.0) seconds_.pop_front();
    if (drop == 0) return;
    // The crash handler's view moves off what goes before it goes.
    publishCrashViews(drop);
    // Removing from the front of a deque leaves the other elements where they are, so the head
    // pointers in the views just published stay valid.
    segments_.erase(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(drop));
    stream_.dropBefore(segments_.front().from);
}

void Recorder::publishCrashViews(std::size_t skip) {
    // Both views are filled in the buffer not in use and then shown by one store of its index, so
    // a handler interrupting this halfway still finds the earlier complete pair. A view without a
    // segment keeps a null head.
    const int next = 1 - viewBuffer_.load(std::memory_order_relaxed);
    for (int lastMinute = 0; lastMinute < 2; ++lastMinute) {
        CrashView& v = views_[lastMinute][next];
        v = CrashView{};
        std::uint64_t watchFrom = 0;
        const Segment* s = lastMinute ? lastMinuteSegment(watchFrom, skip)
                                      : (segments_.size() <= skip ? nullptr : &segments_[skip]);
        if (!s) continue;
        v.head = s->head.data();
        v.headSize = s->head.size();
        v.from = s->from;
        v.firstFrame = s->firstFrame;
        v.watchFrom = watchFrom;
        v.exactUpTo = exactUpTo(*s);
    }
    viewBuffer_.store(next, std::memory_order_release);
}

const Recorder::CrashView* Recorder::crashView(bool lastMinute) const {
    return &views_[lastMinute ? 1 : 0][viewBuffer_.load(std::memory_order_acquire)];
}

// ---- writing ------------------------------------------------------------------------------

std::string Recorder::bytes(bool lastMinute, ReplayEnding ending) {
    std::string out;
    std::uint64_t watchFrom = 0;
    const Segment* s = lastMinute ? lastMinuteSegment(watchFrom) : (segments_.empty() ? nullptr : &segments_.front());
    if (!s) return out;
    putBytes(out, s->head);
    putVarint(out, watchFrom);
    out.reserve(out.size() + static_cast<std::size_t>(stream_.end() - s->from) + 64);
    stream_.read(s->from, stream_.end(),
                 [&out](const unsigned char* p, std::size_t n) { out.append(reinterpret_cast<const char*>(p), n); });
    ReplayEnd end;
    // A full recording stops before the present, so the world's hash now would not belong to its
    // last frame; it is marked as cut and gets no hash.
    end.ending = full_ && ending == ReplayEnding::Finished ? ReplayEnding::Cut : ending;
    end.frames = frames_ - s->firstFrame;
    if (end.ending == ReplayEnding::Finished) end.finalHash = worldHash(world_);
    if (std::uint64_t exact = exactUpTo(*s)) end.exactUpTo = exact - 1;
    putBytes(out, replayEndRecord(end));
    // The checksum covers all the bytes before it and is added lowest byte first.
    const std::uint32_t crc = crc32(0, reinterpret_cast<const unsigned char*>(out.data()), out.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return out;
}

bool Recorder::writeAll(const fs::path& file, std::string& error) {
    if (!started()) {
        error = "nothing was recorded: no scene was loaded";
        return false;
    }
    return writePrivateFile(file, bytes(false, ReplayEnding::Finished), error);
}

std::optional<fs::path> Recorder::writeLastMinute(const fs::path& folder, std::string& error) {
    if (!started()) {
        error = "nothing was recorded: no scene was loaded";
        return std::nullopt;
    }
    const std::string data = bytes(true, ReplayEnding::Finished);
    if (!makePrivateFolders(folder, error)) return std::nullopt;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::error_code ec;
    fs::path file;
    // Saves within the same second share a time stamp, so the copy number goes up until a name is
    // free.
    for (int copy = 1; copy < 1000; ++copy) {
        char name[72];
        replayFileName(name, now, copy);
        file = folder / name;
        if (!fs::exists(file, ec)) break;
    }
    if (!writePrivateFile(file, data, error)) return std::nullopt;
    return file;
}

}  // namespace mb
