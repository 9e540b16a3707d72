/*
 * Writes and reads a recording: a head with the starting state, a stream of records told apart by
 * their first byte, an end record, and a CRC-32 in the last four bytes. ReplayStream stores a
 * frame as its differences from the one before, and ReplayReader rebuilds it from the same carried
 * state, so both sides must update and reset previous_ alike. open() walks the whole stream once
 * to check it, then rewinds; next() hands out the frames afterwards. Any change to the order of
 * fields on one side needs the same change on the other.
 */
#include "app/ReplayFormat.h"

#include <array>
#include <cstring>

namespace mb {
namespace {

// Frame record flags; a first byte of 0x80 or above is another kind of record.
enum FrameFlag : unsigned char {
    // Each bit says that a field follows the flag byte, in the order of these bits. A frame like
    // the one before it, with nothing pressed or released, is the single byte 0. Seven bits are
    // all there is room for: an eighth would make the byte look like another kind of record.
    kStep = 1 << 0,
    kHeld = 1 << 1,
    kEdges = 1 << 2,
    kMove = 1 << 3,
    kLook = 1 << 4,
    kDevice = 1 << 5,
    kControls = 1 << 6,
};
constexpr unsigned char kEndRecord = 0x80;
constexpr unsigned char kHashRecord = 0x81;
constexpr unsigned char kSceneRecord = 0x82;
constexpr unsigned char kEventRecord = 0x83;

// The reader refuses counts above these limits before it allocates, so a damaged count can't ask
// for a huge amount of memory.
constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kMaxPath = 64;
constexpr std::size_t kMaxList = 1u << 16;

// The table of the common reflected CRC-32: entry i is what the byte i leaves after eight shifts.
// For i = 128, seven shifts give 1, and the eighth drops that bit and leaves the polynomial
// itself, 0xEDB88320.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = crcTable();

// Floats are compared and stored by their bits, not their values: 0.0 and -0.0 count as different,
// and a NaN equals itself when its bits do. A replay thus gets back exactly the number that was
// recorded.
template <class T>
std::uint64_t bitsOf(T v) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    if constexpr (sizeof(T) == 4) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        return b;
    } else {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        return b;
    }
}

bool sameBits(Axis2 a, Axis2 b) { return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y); }

class Out {
public:
    // Holds a reference only: the vector belongs to the caller and must outlive this object.
    explicit Out(std::vector<unsigned char>& b) : b_(b) {}
    void u8(unsigned v) { b_.push_back(static_cast<unsigned char>(v)); }
    // Seven bits a byte, the lowest first; a set top bit means that more follow. 300 becomes 0xAC
    // 0x02: its low seven bits are 0x2C, plus 0x80, and then 300 >> 7 = 2.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<unsigned>(v & 0x7F) | 0x80);
            v >>= 7;
        }
        u8(static_cast<unsigned>(v));
    }
    // The lowest byte goes first whatever the machine's own order, so the format doesn't depend on
    // it.
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) u8(static_cast<unsigned>(v >> (8 * i)) & 0xFF);
    }
    void f32(float v) { fixed(bitsOf(v), 4); }
    void f64(double v) { fixed(bitsOf(v), 8); }
    void text(std::string_view s) {
        // Cut to kMaxText bytes, because Cursor::text() refuses anything longer and the whole file
        // would then fail to open.
        std::size_t n = s.size() < kMaxText ? s.size() : kMaxText;
        varint(n);
        b_.insert(b_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void axis(Axis2 a) {
        f32(a.x);
        f32(a.y);
    }

private:
    std::vector<unsigned char>& b_;
};

void writeEvent(Out& o, const ReplayEvent& e) {
    // The kind takes the low four bits and the phase the high four: kind 1 in phase 2 gives 0x21.
    // readFrame() looks at the phase in this byte before it takes the record, so it must stay the
    // first one after the tag.
    o.u8(static_cast<unsigned>(e.kind) | (static_cast<unsigned>(e.phase) << 4));
    if (e.kind == ReplayEvent::Kind::GuiButton) {
        o.varint(e.index);
        o.text(e.name);
        return;
    }
    // A press that isn't on a GUI button needs at least one index in its path; the reader refuses
    // a depth of 0.
    std::size_t depth = e.path.size() < kMaxPath ? e.path.size() : kMaxPath;
    o.varint(depth);
    for (std::size_t i = 0; i < depth; ++i) o.varint(e.path[i]);
    o.text(e.name);
    if (e.kind == ReplayEvent::Kind::Slide) o.f32(e.x);
    if (e.kind == ReplayEvent::Kind::Scroll) {
        o.f32(e.x);
        o.f32(e.y);
    }
}

}  // namespace

std::uint32_t crc32(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    // Inverting on the way in and again on the way out lets a checksum be built in pieces: start
    // with 0 and pass each result on as the next `crc`, and the end is the same as for one pass
    // over all the bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// ---- writing ------------------------------------------------------------------------------

void ReplayStream::frame(float step, const InputFrame& in) {
    Out o(bytes_);
    // A reference into previous_, so every comparison must come before previous_ is updated at the
    // end.
    const InputFrame& was = previous_.input;
    unsigned flags = 0;
    if (bitsOf(step) != bitsOf(previous_.step)) flags |= kStep;
    if (in.held != was.held) flags |= kHeld;
    // Presses and releases last for one frame, so they are written whenever there are some and
    // never compared with the frame before.
    if (in.pressed || in.released) flags |= kEdges;
    if (!sameBits(in.axes[0], was.axes[0])) flags |= kMove;
    if (!sameBits(in.axes[1], was.axes[1])) flags |= kLook;
    // One flag covers both devices: when either changes, both bits are written.
    if (in.touchInUse != was.touchInUse || in.padInUse != was.padInUse) flags |= kDevice;
    if (!in.controlsPressed.empty()) flags |= kControls;
    o.u8(flags);
    if (flags & kStep) o.f32(step);
    if (flags & kHeld) o.varint(in.held);
    if (flags & kEdges) {
        o.varint(in.pressed);
        o.varint(in.released);
    }
    if (flags & kMove) o.axis(in.axes[0]);
    if (flags & kLook) o.axis(in.axes[1]);
    if (flags & kDevice) o.u8((in.touchInUse ? 1u : 0u) | (in.padInUse ? 2u : 0u));
    if (flags & kControls) {
        o.varint(in.controlsPressed.size());
        for (const ButtonSource& s : in.controlsPressed) {
            o.u8(static_cast<unsigned>(s.device));
            // A negative code is written as 0. Widened to 64 bits it would become a huge number,
            // and the reader takes codes only up to 255.
            o.varint(static_cast<std::uint64_t>(s.code < 0 ? 0 : s.code));
        }
    }
    // Just the values that carry over are kept. readFrame() copies the same five, and a field
    // added to one side alone would make every later difference decode wrongly.
    previous_.step = step;
    previous_.input.held = in.held;
    previous_.input.axes = in.axes;
    previous_.input.touchInUse = in.touchInUse;
    previous_.input.padInUse = in.padInUse;
}

void ReplayStream::event(const ReplayEvent& e) {
    Out o(bytes_);
    o.u8(kEventRecord);
    writeEvent(o, e);
}

// Must follow the frame it belongs to: the reader refuses a hash that has no frame before it in
// its group. It has a fixed size because a hash tends to use all its bits, where a varint would
// need more than eight bytes.
void ReplayStream::hash(std::uint64_t h) {
    Out o(bytes_);
    o.u8(kHashRecord);
    o.fixed(h, 8);
}

void ReplayStream::sceneStart(const std::string& scene) {
    Out o(bytes_);
    o.u8(kSceneRecord);
    o.text(scene);
    // The next frame is then written against the defaults and needs no earlier one, so a recording
    // can begin at a scene start. The reader resets at the same record.
    previous_ = ReplayFrame{};
}

std::vector<unsigned char> replayHead(const std::string& gameVersion, const ReplayStart& s, std::uint64_t watchFrom) {
    std::vector<unsigned char> b(std::begin(kReplayMagic), std::end(kReplayMagic));
    Out o(b);
    // The format number and the game version come first, so that open() can refuse another format
    // or version before it reads anything whose layout may differ.
    o.fixed(kReplayFormat, 2);
    o.text(gameVersion);
    o.text(s.scene);
    o.fixed(s.random.seed, 8);
    o.fixed(s.random.s0, 8);
    o.fixed(s.random.s1, 8);
    o.f64(s.time.time);
    o.f64(s.time.unscaledTime);
    o.f64(s.time.accumulator);
    o.f32(s.time.timeScale);
    o.varint(s.time.frameCount);
    o.varint(s.time.fixedStepCount);
    o.u8(s.time.held ? 1u : 0u);
    // The 32 bits of the signed value are stored as they are: -1 becomes four bytes of 0xFF, which
    // open() turns back into -1.
    o.fixed(static_cast<std::uint32_t>(s.run.playerHP), 4);
    o.u8((s.run.gameplayback ? 1u : 0u) | (s.run.starttimer ? 2u : 0u));
    o.fixed(static_cast<std::uint32_t>(s.qualityLevel), 4);
    o.u8((s.adsEnabled ? 1u : 0u) | (s.bannerWanted ? 2u : 0u));
    o.f32(s.interstitialLeft);
    o.f32(s.playSinceAd);
    o.varint(s.stored.size());
    for (const Preferences::Entry& e : s.stored) {
        o.text(e.key);
        o.u8(e.kind == Preferences::Kind::Int ? 0 : 1);
        if (e.kind == Preferences::Kind::Int) o.fixed(static_cast<std::uint32_t>(e.intValue), 4);
        else o.f32(e.floatValue);
    }
    o.varint(s.settings.size());
    for (const auto& [key, value] : s.settings) {
        o.text(key);
        o.text(value);
    }
    o.u8(s.controls.invertY ? 1u : 0u);
    o.f32(s.controls.lookSensitivity);
    for (int a = 0; a < kActionCount; ++a) {
        const std::optional<std::vector<ButtonSource>>& mine = s.controls.actions[static_cast<std::size_t>(a)];
        // An action without bindings of its own is left out. One whose list is empty is still
        // written, with a count of 0, so the two stay distinct after reading.
        if (!mine) continue;
        // Shifted by one because 0 ends the list: action 0 is written as 1.
        o.u8(static_cast<unsigned>(a) + 1);
        o.varint(mine->size());
        for (const ButtonSource& src : *mine) {
            o.u8(static_cast<unsigned>(src.device));
            o.varint(static_cast<std::uint64_t>(src.code < 0 ? 0 : src.code));
        }
    }
    o.u8(0);  // the end of the actions
    o.varint(watchFrom);
    return b;
}

std::vector<unsigned char> replayEndRecord(const ReplayEnd& end) {
    std::vector<unsigned char> b;
    Out o(b);
    o.u8(kEndRecord);
    o.u8(static_cast<unsigned>(end.ending));
    o.varint(end.frames);
    // A run that ended any other way has no final hash here, and the reader decides by the ending
    // whether to expect one.
    if (end.ending == ReplayEnding::Finished) o.fixed(end.finalHash, 8);
    // Shifted by one so that 0 can mean "not set": a value of 0 is stored as 1.
    o.varint(end.exactUpTo ? *end.exactUpTo + 1 : 0);
    return b;
}

// ---- reading ------------------------------------------------------------------------------

struct ReplayReader::Cursor {
    // Refers to the reader's bytes without copying them. `at` never passes `end`, since every read
    // goes through need() first.
    const std::string& b;
    std::size_t at;
    std::size_t end;
    std::string error;

    bool fail(const std::string& what) {
        // The first error stays. Later failures on the way out can't replace the message that
        // names the real place.
        if (error.empty()) error = "the replay is damaged at byte " + std::to_string(at) + ": " + what;
        return false;
    }
    bool need(std::size_t n) {
        // Written as a subtraction so that a large n can't overflow the sum at + n; it relies on
        // `at` not being past `end`.
        if (end - at >= n) return true;
        if (error.empty()) error = "the replay is cut short: it ends inside a record at byte " + std::to_string(end);
        return false;
    }
    bool u8(unsigned& v) {
        if (!need(1)) return false;
        v = static_cast<unsigned char>(b[at++]);
        return true;
    }
    bool fixed(std::uint64_t& v, int bytes) {
        if (!need(static_cast<std::size_t>(bytes))) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t{static_cast<unsigned char>(b[at++])} << (8 * i);
        return true;
    }
    bool varint(std::uint64_t& v) {
        v = 0;
        // The reverse of Out::varint(): 0xAC 0x02 gives 0x2C | 2 << 7 = 300. Ten bytes cover 64
        // bits, so a tenth byte that still asks for more is an error.
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned byte;
            if (!u8(byte)) return false;
            v |= std::uint64_t{byte & 0x7F} << shift;
            if (!(byte & 0x80)) return true;
        }
        return fail("a number is too long");
    }
    bool count(std::size_t& n, std::size_t max, const char* what) {
        std::uint64_t v;
        if (!varint(v)) return false;
        // Compared while still 64 bits wide, before the cast could cut off high bits and before a
        // caller sizes a list by it.
        if (v > max) return fail(std::string("too many ") + what + " (" + std::to_string(v) + ")");
        n = static_cast<std::size_t>(v);
        return true;
    }
    bool f32(float& v) {
        std::uint64_t bits;
        if (!fixed(bits, 4)) return false;
        std::uint32_t b32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &b32, 4);
        return true;
    }
    bool f64(double& v) {
        std::uint64_t bits;
        if (!fixed(bits, 8)) return false;
        std::memcpy(&v, &bits, 8);
        return true;
    }
    bool text(std::string& s) {
        std::size_t n;
        if (!count(n, kMaxText, "characters in a text")) return false;
        // Needed although assign() stays within the string: it would quietly shorten the text, and
        // `at` would then move past `end`.
        if (!need(n)) return false;
        s.assign(b, at, n);
        at += n;
        return true;
    }
    bool axis(Axis2& a) { return f32(a.x) && f32(a.y); }
    bool source(ButtonSource& s) {
        unsigned device = 0;
        std::uint64_t code = 0;
        if (!u8(device) || !varint(code)) return false;
        // Checked before the cast, so that ButtonSource holds only devices up to Touch and codes
        // from 0 to 255.
        if (device > static_cast<unsigned>(ButtonSource::Device::Touch) || code > 255) return fail("an unknown control");
        s = {static_cast<ButtonSource::Device>(device), static_cast<int>(code)};
        return true;
    }
    bool settings(std::vector<std::pair<std::string, std::string>>& out) {
        std::size_t n = 0;
        if (!count(n, kMaxList, "settings")) return false;
        out.resize(n);
        for (auto& [key, value] : out)
            if (!text(key) || !text(value)) return false;
        return true;
    }
    bool controls(PlayerControls& c) {
        unsigned invert = 0, a = 0;
        if (!u8(invert) || !f32(c.lookSensitivity)) return false;
        c.invertY = invert & 1;
        while (true) {
            if (!u8(a)) return false;
            // The 0 that replayHead() writes after the last action. Other numbers are one above
            // the action's index, hence actions[a - 1]; an action listed twice keeps its last
            // list.
            if (a == 0) return true;
            if (a > static_cast<unsigned>(kActionCount)) return fail("an action that does not exist");
            std::size_t n = 0;
            if (!count(n, kMaxPath, "bindings of an action")) return false;
            std::vector<ButtonSource> list(n);
            for (ButtonSource& s : list)
                if (!source(s)) return false;
            c.actions[a - 1] = std::move(list);
        }
    }

    bool event(ReplayEvent& e) {
        unsigned head;
        if (!u8(head)) return false;
        // Undoes the packing in writeEvent(): 0x21 is kind 1 in phase 2. Both are checked before
        // they are cast to their enums.
        unsigned kind = head & 0x0F, phase = head >> 4;
        if (kind > static_cast<unsigned>(ReplayEvent::Kind::GuiButton) ||
            phase > static_cast<unsigned>(ReplayEvent::Phase::Gui))
            return fail("an unknown kind of press");
        e.kind = static_cast<ReplayEvent::Kind>(kind);
        e.phase = static_cast<ReplayEvent::Phase>(phase);
        if (e.kind == ReplayEvent::Kind::GuiButton) {
            std::uint64_t index;
            if (!varint(index)) return false;
            if (index > 0xFFFFFFFFu) return fail("a GUI button number is out of range");
            e.index = static_cast<std::uint32_t>(index);
            return text(e.name);
        }
        std::size_t depth;
        if (!count(depth, kMaxPath, "levels in an object path")) return false;
        if (depth == 0) return fail("a press without a target");
        e.path.resize(depth);
        for (std::uint32_t& i : e.path) {
            std::uint64_t v;
            if (!varint(v)) return false;
            if (v > 0xFFFFFFFFu) return fail("an object index is out of range");
            i = static_cast<std::uint32_t>(v);
        }
        if (!text(e.name)) return false;
        if (e.kind == ReplayEvent::Kind::Slide && !f32(e.x)) return false;
        if (e.kind == ReplayEvent::Kind::Scroll && !(f32(e.x) && f32(e.y))) return false;
        return true;
    }
};

bool ReplayReader::open(std::string bytes, const std::string& gameVersion, std::string& error) {
    bytes_ = std::move(bytes);
    Cursor c{bytes_, 0, bytes_.size(), {}};
    // The size is tested first, because memcmp() would read past the end of a shorter file.
    if (bytes_.size() < sizeof(kReplayMagic) || std::memcmp(bytes_.data(), kReplayMagic, sizeof(kReplayMagic)) != 0) {
        error = "it is not a Morphbot replay (it does not begin with \"MBREPLAY\")";
        return false;
    }
    c.at = sizeof(kReplayMagic);
    std::uint64_t format;
    if (!c.fixed(format, 2)) {
        error = c.error;
        return false;
    }
    if (format != kReplayFormat) {
        error = "it is in replay format " + std::to_string(format) + "; this game reads format " +
                std::to_string(kReplayFormat);
        return false;
    }
    if (!c.text(version_)) {
        error = c.error;
        return false;
    }
    if (version_ != gameVersion) {
        error = "it was recorded by Morphbot " + version_ + "; this is " + gameVersion +
                ", and a replay plays only in the version that recorded it";
        return false;
    }
    // The checksum covers everything before its four bytes.
    if (bytes_.size() < c.at + 4) {
        error = "the replay is cut short: it ends in its header";
        return false;
    }
    // From here no record can reach into the checksum, even in a file that was cut short.
    c.end = bytes_.size() - 4;
    ReplayStart& s = start_;
    std::uint64_t v, hp, quality;
    unsigned held = 0, flags = 0, adsFlags = 0;
    std::size_t stored;
    // The chain stops at the first failure, leaving later variables unread; they are used only
    // when `ok` is true. The order is that of replayHead().
    bool ok = c.text(s.scene) && c.fixed(s.random.seed, 8) && c.fixed(s.random.s0, 8) && c.fixed(s.random.s1, 8) &&
              c.f64(s.time.time) && c.f64(s.time.unscaledTime) && c.f64(s.time.accumulator) &&
              c.f32(s.time.timeScale) && c.varint(s.time.frameCount) && c.varint(s.time.fixedStepCount) && c.u8(held) &&
              c.fixed(hp, 4) && c.u8(flags) && c.fixed(quality, 4) && c.u8(adsFlags) && c.f32(s.interstitialLeft) &&
              c.f32(s.playSinceAd) &&
              c.count(stored, kMaxList, "stored values");
    if (ok) {
        s.time.held = held & 1;
        s.run.playerHP = static_cast<std::int32_t>(static_cast<std::uint32_t>(hp));
        s.run.gameplayback = flags & 1;
        s.run.starttimer = flags & 2;
        s.qualityLevel = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(quality)));
        s.adsEnabled = adsFlags & 1;
        s.bannerWanted = adsFlags & 2;
        s.stored.resize(stored);
        for (Preferences::Entry& e : s.stored) {
            unsigned kind;
            if (!(ok = c.text(e.key) && c.u8(kind))) break;
            if (kind > 1) {
                ok = c.fail("an unknown kind of stored value");
                break;
            }
            e.kind = kind == 0 ? Preferences::Kind::Int : Preferences::Kind::Float;
            if (kind == 0) {
                if (!(ok = c.fixed(v, 4))) break;
                e.intValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
            } else if (!(ok = c.f32(e.floatValue))) {
                break;
            }
        }
    }
    ok = ok && c.settings(s.settings) && c.controls(s.controls) && c.varint(watchFrom_);
    if (!ok) {
        error = c.error;
        return false;
    }
    // The first record starts here; rewind() comes back to this place.
    streamBegin_ = c.at;
    // Every record, to the end.
    rewind();
    // A trial run over the stream, its frames thrown away. It comes before the checksum test so
    // that a cut or malformed file gets a message naming the place, which means readFrame() has to
    // cope with arbitrary bytes.
    ReplayFrame scratch;
    bool ended = false;
    while (!ended)
        if (!readFrame(c, scratch, ended, error)) return false;
    if (c.at != c.end) {
        error = "the replay is damaged at byte " + std::to_string(c.at) + ": there is more after its end record";
        return false;
    }
    std::uint64_t stored32;
    // A cursor of its own, because `c` ends before these four bytes.
    Cursor tail{bytes_, bytes_.size() - 4, bytes_.size(), {}};
    tail.fixed(stored32, 4);
    if (crc32(0, reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size() - 4) != stored32) {
        error = "the replay is damaged: its checksum does not match its contents";
        return false;
    }
    // frame_ was counted up by the trial run, so it is compared before rewind() clears it.
    if (end_.frames != frame_) {
        error = "the replay is damaged: its end counts " + std::to_string(end_.frames) + " frames, it holds " +
                std::to_string(frame_);
        return false;
    }
    // Saved now for the same reason: rewind() sets hashes_ back to 0.
    checkpoints_ = hashes_;
    rewind();
    return true;
}

bool ReplayReader::readFrame(Cursor& c, ReplayFrame& f, bool& ended, std::string& error) {
    // Every failure leaves through here, so that `error` gets the cursor's message; without
    // `what`, the cursor has already set one.
    auto failed = [&](const char* what = nullptr) {
        if (what) c.fail(what);
        error = c.error;
        return false;
    };
    // One call gathers a group: presses before the frame, the frame, then its later presses, hash
    // and scene start. It stops, without taking it, at the first record of the next group. For
    // press-before, frame, hash, press-before, frame, the first call takes three records.
    bool haveFrame = false;
    f.events.clear();
    hash_.reset();
    sceneStart_.reset();
    while (true) {
        if (c.at >= c.end) {
            if (c.error.empty()) c.error = "the replay is cut short: it has no end record";
            return failed();
        }
        // Only looked at here; `at` moves once the record is known to belong to this group.
        const unsigned head = static_cast<unsigned char>(c.b[c.at]);
        if (head < 0x80) {
            if (haveFrame) return true;  // the next frame's
            ++c.at;
            // Starts from the carried values, which the flagged fields then replace. The fresh
            // InputFrame leaves presses, releases and pressed controls empty unless this record
            // brings them.
            f.step = previous_.step;
            f.input = InputFrame{};
            f.input.held = previous_.input.held;
            f.input.axes = previous_.input.axes;
            f.input.touchInUse = previous_.input.touchInUse;
            f.input.padInUse = previous_.input.padInUse;
            std::uint64_t v = 0, p = 0, r = 0;
            bool ok = true;
            if (head & kStep) ok = c.f32(f.step);
            if (ok && (head & kHeld)) ok = c.varint(v);
            if (ok && (head & kEdges)) ok = c.varint(p) && c.varint(r);
            if (!ok) return failed();
            if ((head & kHeld) ) f.input.held = static_cast<std::uint32_t>(v);
            // Only the lowest kActionCount bits may be set. The test uses the 64-bit values, so
            // bits lost in the cast to 32 are caught too; a field that wasn't in the record is 0
            // and passes.
            if (v >> kActionCount || p >> kActionCount || r >> kActionCount) return failed("an action that does not exist");
            f.input.pressed = static_cast<std::uint32_t>(p);
            f.input.released = static_cast<std::uint32_t>(r);
            if (head & kMove) ok = c.axis(f.input.axes[0]);
            if (ok && (head & kLook)) ok = c.axis(f.input.axes[1]);
            if (ok && (head & kDevice)) {
                unsigned d = 0;
                ok = c.u8(d);
                f.input.touchInUse = d & 1;
                f.input.padInUse = d & 2;
            }
            if (ok && (head & kControls)) {
                std::size_t n = 0;
                ok = c.count(n, kMaxList, "controls pressed in a frame");
                for (std::size_t i = 0; ok && i < n; ++i) {
                    unsigned device = 0;
                    std::uint64_t code = 0;
                    ok = c.u8(device) && c.varint(code);
                    if (ok && (device > static_cast<unsigned>(ButtonSource::Device::Touch) || code > 255))
                        return failed("an unknown control");
                    if (ok)
                        f.input.controlsPressed.push_back(
                            {static_cast<ButtonSource::Device>(device), static_cast<int>(code)});
                }
            }
            if (!ok) return failed();
            // The same five values that ReplayStream::frame() keeps, so the next difference is
            // applied to what it was taken from.
            previous_.step = f.step;
            previous_.input.held = f.input.held;
            previous_.input.axes = f.input.axes;
            previous_.input.touchInUse = f.input.touchInUse;
            previous_.input.padInUse = f.input.padInUse;
            ++frame_;
            haveFrame = true;
            continue;
        }
        if (head == kEventRecord) {
            // A press before a frame's input belongs to the frame after it.
            const unsigned phase = c.at + 1 < c.end ? static_cast<unsigned char>(c.b[c.at + 1]) >> 4 : 0;
            // The record is left in place, and the next call reads it as the start of its own
            // group.
            if (haveFrame && phase == static_cast<unsigned>(ReplayEvent::Phase::BeforeFrame)) return true;
            ++c.at;
            ReplayEvent e;
            if (!c.event(e)) return failed();
            // Presses of the other phases happen during a frame, so that frame's record must
            // already have been read.
            if (!haveFrame && e.phase != ReplayEvent::Phase::BeforeFrame) return failed("a press without its frame");
            f.events.push_back(std::move(e));
            continue;
        }
        if (head == kEndRecord) {
            // The last frame is returned first, with `ended` still false; the next call comes back
            // here and takes the end record.
            if (haveFrame) return true;
            ++c.at;
            unsigned ending = 0;
            ReplayEnd& e = end_;
            if (!c.u8(ending)) return failed();
            if (ending > static_cast<unsigned>(ReplayEnding::Cut)) return failed("an unknown ending");
            e.ending = static_cast<ReplayEnding>(ending);
            if (!c.varint(e.frames)) return failed();
            if (e.ending == ReplayEnding::Finished && !c.fixed(e.finalHash, 8)) return failed();
            std::uint64_t exact = 0;
            if (!c.varint(exact)) return failed();
            // The shift by one from replayEndRecord(): 1 means 0, and 0 leaves it unset.
            if (exact) e.exactUpTo = exact - 1;
            ended = true;
            trailing_ = std::move(f.events);  // presses after the last frame, before the run ended
            f.events.clear();
            return true;
        }
        ++c.at;
        if (head == kHashRecord) {
            std::uint64_t h = 0;
            if (!c.fixed(h, 8)) return failed();
            if (!haveFrame) return failed("a world hash without its frame");
            hash_ = h;
            ++hashes_;
        } else if (head == kSceneRecord) {
            std::string scene;
            if (!c.text(scene)) return failed();
            // Mirrors ReplayStream::sceneStart(): the next frame was written against the defaults.
            previous_ = ReplayFrame{};
            sceneStart_ = std::move(scene);
        } else {
            return failed("an unknown record");
        }
    }
}

void ReplayReader::rewind() {
    // Resets only the position and what is gathered while reading. The end record, trailing_ and
    // checkpoints_ stay, so they can be asked for before the first next().
    at_ = streamBegin_;
    frame_ = 0;
    hashes_ = 0;
    previous_ = ReplayFrame{};
    hash_.reset();
    sceneStart_.reset();
}

bool ReplayReader::next(ReplayFrame& out) {
    // Needs a successful open(), which makes sure that there are at least four bytes to subtract.
    if (at_ >= bytes_.size() - 4) return false;
    Cursor c{bytes_, at_, bytes_.size() - 4, {}};
    bool ended = false;
    std::string error;
    // The message is dropped, since open() has already read these same bytes through; a failure
    // simply ends the playback.
    if (!readFrame(c, out, ended, error) || ended) {
        // Puts the position past the records, so further calls return false until rewind().
        at_ = bytes_.size();
        return false;
    }
    at_ = c.at;
    return true;
}

}  // namespace mb
