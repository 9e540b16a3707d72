#pragma once
// The log of a run as a file, beside the terminal: <folder>/morphbot.log, with the runs before
// kept as morphbot.1.log (the one before) up to morphbot.<keep - 1>.log; older ones are removed.
// The game puts it in the per-user state folder (UserFolders.h): ~/.local/state/morphbot/logs/.
// Every line is written through at once, so a crash keeps what came before it.
//
// The file is the user's own (0600, in a folder made 0700), made afresh for each run: a link
// planted under its name is removed, never written through. A run writes at most kMaxBytes to
// it, then one line saying the log was cut short; the terminal still gets every line.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Log.h"

namespace mb {

class LogFile {
public:
    static constexpr int kKeptRuns = 5;
    static constexpr std::uint64_t kMaxBytes = 10 * 1024 * 1024;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Makes the folder, moves the older logs one place on and starts a new file. False, with the
    // reason, when the folder or the file can't be written (the game then logs to the terminal only).
    bool open(const std::filesystem::path& folder, std::string& error, int keep = kKeptRuns,
              std::uint64_t maxBytes = kMaxBytes);
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // "2026-12-23 17:53:11 warning: text", in UTC; control characters in the text are escaped.
    void write(Log::Level level, const std::string& text);

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::uint64_t written_ = 0;
    std::uint64_t maxBytes_ = kMaxBytes;
    bool truncated_ = false;
};

}  // namespace mb
