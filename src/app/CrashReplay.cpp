/*
 * Catches fatal signals and writes what the recorder holds to disk before the process ends. The
 * constructor copies the target paths into one static `Crash` and only then installs `onCrash`,
 * which works from that state and from views it asks of the recorder. `writeRecording` streams a
 * view through `Sink`, which writes and checksums in one pass, and `tell` reports the outcome. As
 * the state is static, two live `CrashReplay` objects would share it, and the recorder must
 * outlive the object that names it.
 */
#include "app/CrashReplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "app/Recorder.h"

namespace mb {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPath = 4096;

// Everything the handler reads, set up before it can run.
struct Crash {
    const Recorder* recorder = nullptr;
    char folder[kPath] = {};
    char record[kPath] = {};
    char log[kPath] = {};
    // What each signal did before, in the order of `kSignals`; the destructor puts it back by the
    // same index.
    struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])] = {};
    volatile sig_atomic_t running = 0;
    volatile sig_atomic_t lastMinute = 1;
};
Crash crash;
// A stack overflow leaves no room on the normal stack, so this memory must exist beforehand. The
// handler's nested path buffers take over 4 KiB each and have to fit in it.
alignas(16) unsigned char altStack[1 << 16];

// ---- signal-safe pieces ----

std::size_t length(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Goes on after a partial write and retries an interrupted one; on other errors it gives up
// silently, as there is nowhere left to report them.
void put(int fd, const char* s) {
    std::size_t n = length(s), done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, s + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        done += static_cast<std::size_t>(w);
    }
}

// Appends `s` to `out` (of kPath bytes), cut to fit.
void append(char* out, const char* s) {
    // Starts at the terminator already in `out`, so a buffer must hold a terminated string, if
    // only an empty one, before the first call.
    std::size_t at = length(out);
    while (*s && at + 1 < kPath) out[at++] = *s++;
    out[at] = 0;
}

void appendNumber(char* out, std::uint64_t v) {
    char digits[24];
    int n = 0;
    do {
        // Digits come out lowest first, 137 as 7, 3, 1, and are turned round below. A 64-bit value
        // has at most 20 digits, so 24 bytes are enough.
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 23);
    char s[24];
    for (int i = 0; i < n; ++i) s[i] = digits[n - 1 - i];
    s[n] = 0;
    append(out, s);
}

// Makes every missing folder of `path`.
void makeFolders(const char* path) {
    char part[kPath];
    std::size_t n = length(path);
    if (n >= kPath) return;
    // Starting at 1 passes over a leading slash: "/a/b" makes "/a", then "/a/b". Results are
    // ignored because a folder may well exist; the later open shows whether it can be used.
    for (std::size_t i = 1; i <= n; ++i) {
        if (path[i] != '/' && path[i] != 0) continue;
        std::memcpy(part, path, i);
        part[i] = 0;
        ::mkdir(part, 0700);  // the player's folders are theirs alone
    }
}

// Output to one descriptor with a running checksum. After a failed write it writes nothing more
// and `ok()` stays false, so the caller needs to check only once, at the end.
class Sink {
public:
    explicit Sink(int fd) : fd_(fd) {}
    void bytes(const unsigned char* p, std::size_t n) {
        crc_ = crc32(crc_, p, n);
        std::size_t done = 0;
        while (ok_ && done < n) {
            ssize_t w = ::write(fd_, p + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok_ = false;
            else done += static_cast<std::size_t>(w);
        }
    }
    void varint(std::uint64_t v) {
        unsigned char b[10];
        std::size_t n = 0;
        // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
        // 0xAC 0x02. Ten bytes hold 64 bits.
        while (v >= 0x80) {
            b[n++] = static_cast<unsigned char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        b[n++] = static_cast<unsigned char>(v);
        bytes(b, n);
    }
    void u8(unsigned v) {
        unsigned char b = static_cast<unsigned char>(v);
        bytes(&b, 1);
    }
    void checksum() {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(crc_ >> (8 * i));
        // `bytes` would count the checksum's own four bytes into `crc_`, so the value is put back
        // afterwards.
        std::uint32_t keep = crc_;
        bytes(b, 4);
        crc_ = keep;
    }
    bool ok() const { return ok_; }

private:
    int fd_;
    std::uint32_t crc_ = 0;
    bool ok_ = true;
};

// Writes the recording from the view's start to `path` through a temporary file.
bool writeRecording(const Recorder& r, const Recorder::CrashView& view, const char* path) {
    char temporary[kPath] = {};
    append(temporary, path);
    append(temporary, ".tmp");
    // A file already at `path` stays whole until the rename. O_NOFOLLOW makes the open fail when
    // the temporary name is a symbolic link, and 0600 keeps the recording to its owner.
    int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    Sink sink(fd);
    sink.bytes(view.head, view.headSize);
    sink.varint(view.watchFrom);
    const std::uint64_t frames = r.publishedFrames();
    const std::uint64_t end = r.stream().end();
    // The view may start before the oldest byte the stream reports, so the start is moved up: from
    // 100 with a beginning of 250 reads from 250.
    const std::uint64_t from = view.from < r.stream().begin() ? r.stream().begin() : view.from;
    r.stream().read(from, end, [&sink](const unsigned char* p, std::size_t n) { sink.bytes(p, n); });
    sink.u8(0x80);  // the end record
    sink.u8(static_cast<unsigned>(ReplayEnding::Crashed));
    // Counted from the view's first frame: 9000 published with a first frame of 5400 gives 3600.
    sink.varint(frames - view.firstFrame);
    sink.varint(view.exactUpTo);
    sink.checksum();
    // The data is synced before the rename, so that the final name does not come to stand for
    // contents still unwritten.
    bool ok = sink.ok() && ::fsync(fd) == 0;
    // `close` stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary, path) == 0;
    if (!ok) ::unlink(temporary);
    return ok;
}

void tell(const char* what, const char* path) {
    char line[kPath + 128] = {};
    std::size_t at = 0;
    for (const char* s : {"morphbot: ", what, path, "\n"})
        while (*s && at + 1 < sizeof(line)) line[at++] = *s++;
    line[at] = 0;
    put(2, line);
    if (crash.log[0]) {
        // The log is opened anew, because the game's own log object can't be used in a signal
        // handler. Without O_CREAT a missing log file stays missing.
        int fd = ::open(crash.log, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            put(fd, line);
            ::close(fd);
        }
    }
}

void onCrash(int sig) {
    if (crash.running) _exit(128 + sig);  // a crash while writing: give up at once
    crash.running = 1;
    // `append` limits itself to kPath, not to this array, so the text, the number and the three
    // characters after it must fit in 64 bytes; a two-digit signal takes 40.
    char line[64] = "morphbot: the game crashed (signal ";
    appendNumber(line, static_cast<std::uint64_t>(sig));
    std::size_t n = length(line);
    line[n++] = ')';
    line[n++] = '\n';
    line[n] = 0;
    put(2, line);
    if (const Recorder* r = crash.recorder) {
        if (crash.folder[0] && crash.lastMinute) {
            if (const Recorder::CrashView* view = r->crashView(true); view && view->head) {
                makeFolders(crash.folder);
                struct timespec now{};
                ::clock_gettime(CLOCK_REALTIME, &now);
                char path[kPath] = {};
                // Looks for a name not yet taken, so a second crash in the same second gets "-2".
                // If all 99 are taken, the last one is replaced.
                for (int copy = 1; copy < 100; ++copy) {
                    path[0] = 0;
                    append(path, crash.folder);
                    append(path, "/");
                    char name[72];
                    replayFileName(name, now.tv_sec, copy);
                    append(path, name);
                    struct stat st;
                    if (::stat(path, &st) != 0) break;
                }
                if (writeRecording(*r, *view, path)) tell("the last minute before the crash is in ", path);
                else tell("the last minute could not be written to ", path);
            }
        }
        // Independent of `lastMinute`: the whole recording is written even when keeping the last
        // minute is off.
        if (crash.record[0])
            if (const Recorder::CrashView* view = r->crashView(false); view && view->head) {
                if (writeRecording(*r, *view, crash.record)) tell("the recording up to the crash is in ", crash.record);
                else tell("the recording could not be written to ", crash.record);
            }
    }
    // Ends the process as the signal would have.
    struct sigaction dfl{};
    // A signal is blocked while its own handler runs, so the raised one takes effect as `onCrash`
    // returns, and the parent process sees the real signal as the cause of death.
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void copyPath(char* out, const std::optional<std::filesystem::path>& p) {
    out[0] = 0;
    // An empty string means "no such target", and a path too long for the buffer counts as none.
    // The spare bytes leave room for the ".tmp" added to the record file.
    if (p && p->string().size() + 16 < kPath) append(out, p->c_str());
}

}  // namespace

CrashReplay::CrashReplay(const Recorder& recorder, const CrashReplayTargets& targets) {
    copyPath(crash.folder, targets.lastMinuteFolder);
    copyPath(crash.record, targets.recordFile);
    copyPath(crash.log, targets.logFile);
    crash.recorder = &recorder;
    crash.lastMinute = 1;
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof(altStack);
    ::sigaltstack(&stack, nullptr);  // so that a stack overflow can still be handled
    struct sigaction sa{};
    sa.sa_handler = onCrash;
    sa.sa_flags = SA_ONSTACK;
    // Nothing else is blocked, so a different fatal signal during the handler enters `onCrash`
    // again and meets the `running` check.
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        ::sigaction(kSignals[i], &sa, &crash.previous[i]);
}

void CrashReplay::keepLastMinute(bool on) { crash.lastMinute = on ? 1 : 0; }

CrashReplay::~CrashReplay() {
    // The old handlers return before the recorder is let go, so `onCrash` is out of use by then.
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        ::sigaction(kSignals[i], &crash.previous[i], nullptr);
    crash.recorder = nullptr;
}

void replayFileName(char* out, std::int64_t t, int copy) {
    // Days to a civil date (Howard Hinnant's algorithm): no library call, so no lock.
    std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    // Days are rounded down, so this stays within 0 to 86399 before 1970 too: t = -1 gives day -1
    // and second 86399.
    std::int64_t secs = t - days * 86400;
    // Counts from 1 March of year 0, which puts the leap day at the end of a year. For t = 0 this
    // gives era 4, yoe 369, doy 306 and mp 10: 1 January.
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before: for t = 0, 1969 becomes
    // 1970.
    if (m <= 2) ++y;
    const std::int64_t parts[] = {y, m, d, secs / 3600, secs / 60 % 60, secs % 60};
    std::size_t at = 0;
    auto add = [&](const char* s) {
        while (*s && at < 64) out[at++] = *s++;
    };
    // Collects digits lowest first, pads with zeros and writes them backwards: 7 at width 2 gives
    // "07". A longer number is not cut to the width.
    auto number = [&](std::int64_t v, int width) {
        char s[24];
        int n = 0;
        std::uint64_t u = v < 0 ? 0 : static_cast<std::uint64_t>(v);
        do {
            s[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 20);
        while (n < width) s[n++] = '0';
        while (n > 0 && at < 64) out[at++] = s[--n];
    };
    add("morphbot-");
    for (int i = 0; i < 6; ++i) {
        if (i) add("-");
        number(parts[i], i == 0 ? 4 : 2);
    }
    if (copy > 1) {
        add("-");
        number(copy, 1);
    }
    add(".mbreplay");
    // `at` can reach 64, so `out` needs 65 bytes.
    out[at] = 0;
}

}  // namespace mb
