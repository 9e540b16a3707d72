#pragma once
// The log of a run as a file, beside the terminal: <folder>/morphbot.log, with the runs before
// kept as morphbot.1.log (the one before) up to morphbot.<keep - 1>.log; older ones are removed.
// The game puts it in the per-user state folder (UserFolders.h): ~/.local/state/morphbot/logs/.
// Every line is written through at once, so a crash keeps what came before it.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"

namespace mb {

class LogFile {
public:
    static constexpr int kKeptRuns = 5;

    // Makes the folder, moves the older logs one place on and starts a new file. False, with the
    // reason, when the folder or the file can't be written (the game then logs to the terminal only).
    bool open(const std::filesystem::path& folder, std::string& error, int keep = kKeptRuns);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    // "2026-12-23 17:53:11 warning: text", in UTC.
    void write(Log::Level level, const std::string& text);

private:
    std::ofstream out_;
    std::filesystem::path path_;
};

}  // namespace mb
