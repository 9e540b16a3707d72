#pragma once
// When the game crashes (a fatal signal: a bad memory access, an abort, ...), the recording goes
// to disk before the process dies: the last minute into the replays folder, and the whole
// recording into the --record file when there is one. The handler does only what a signal handler
// may (open, write, fsync, rename, no allocation, no locks), tells the terminal and the log file
// where the replay is, and then lets the signal end the process as it would have.
//
//   CrashReplay crash(recorder, {.lastMinuteFolder = folder, .logFile = log.path()});
//   ... the run ...                      // removed again when `crash` goes

#include <cstdint>
#include <filesystem>
#include <optional>

namespace mb {

class Recorder;

struct CrashReplayTargets {
    std::optional<std::filesystem::path> lastMinuteFolder;  // the last minute, named by the time
    std::optional<std::filesystem::path> recordFile;        // the whole recording
    std::optional<std::filesystem::path> logFile;           // told where the replay went
};

class CrashReplay {
public:
    CrashReplay(const Recorder& recorder, const CrashReplayTargets& targets);
    ~CrashReplay();
    CrashReplay(const CrashReplay&) = delete;
    CrashReplay& operator=(const CrashReplay&) = delete;

    // Whether a crash writes the last minute (the setting "Keep the last minute"); it does at first.
    void keepLastMinute(bool on);
};

// The name of a replay kept at that time (seconds since 1970, UTC), without the folder:
// "morphbot-2026-12-23-17-53-11.mbreplay"; with `copy` above 1, "...-17-53-11-2.mbreplay".
// Writes at most 64 characters and a terminating zero into `out`; safe in a signal handler.
void replayFileName(char* out, std::int64_t unixSeconds, int copy = 1);

}  // namespace mb
