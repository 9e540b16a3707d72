/*
 * Keeps the log of one run. Opening shifts the older files up by one number and creates a new one;
 * each write then stamps a message and hands it straight to the descriptor, with no buffer
 * between. fd_ is -1 until a file has been made, and writing does nothing while it is.
 */
#include "engine/system/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/system/PrivateFiles.h"
#include "platform/Printable.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

fs::path numbered(const fs::path& folder, int n) {
    return folder / (n == 0 ? std::string("morphbot.log") : "morphbot." + std::to_string(n) + ".log");
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the terminal still has the line
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::open(const fs::path& folder, std::string& error, int keep, std::uint64_t maxBytes) {
    std::string why;
    if (!makePrivateFolders(folder, why)) {
        error = "can't make the log folder \"" + folder.string() + "\": " + why;
        return false;
    }
    std::error_code ec;
    if (keep < 1) keep = 1;
    fs::remove(numbered(folder, keep - 1), ec);
    // Goes from the highest number down, so that each target name has just been vacated. With keep
    // = 5, number 4 is removed, then 3 becomes 4, 2 becomes 3, 1 becomes 2 and morphbot.log
    // becomes 1. With keep = 1 the loop does not run.
    for (int n = keep - 2; n >= 0; --n) {
        // The status of the link itself, so a link that points nowhere is moved along too.
        if (fs::exists(fs::symlink_status(numbered(folder, n), ec)))
            fs::rename(numbered(folder, n), numbered(folder, n + 1), ec);
    }
    path_ = numbered(folder, 0);
    fs::remove(path_, ec);  // what is left there (the rename failed, a link): not written through
    // O_EXCL makes this fail if something has appeared under the name since the removal.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error = "can't write the log file \"" + path_.string() + "\": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd_, 0600);  // whatever the umask
    written_ = 0;
    maxBytes_ = maxBytes;
    truncated_ = false;
    return true;
}

void LogFile::write(Log::Level level, const std::string& text) {
    if (fd_ < 0 || truncated_) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::string line = std::string(stamp) + ' ' + toString(level) + ": " + escapeControls(text) + '\n';
    // Tested before writing, so a line is never cut in the middle. The notice replaces the line
    // that did not fit and may itself pass the limit; after it, even a line short enough to fit is
    // dropped.
    if (written_ + line.size() > maxBytes_) {
        truncated_ = true;
        line = std::string(stamp) + " warning: log truncated: this run wrote more than " +
               std::to_string(maxBytes_) + " bytes; the later lines went to the terminal only\n";
    }
    writeAll(fd_, line);
    written_ += line.size();
}

}  // namespace mb
