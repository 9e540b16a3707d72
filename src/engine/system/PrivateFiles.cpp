/*
 * Makes folders and files that only the player can read, and tells how much disk space is left.
 * Writing a file first asks for the free space when a reserve is wanted, then fills a temporary
 * file, flushes it and renames it over the target. Folders are not made on the way: the target's
 * folder has to exist already. Failures come back as a sentence built from the errno of the step
 * that failed.
 */
#include "engine/system/PrivateFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/FileText.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

std::string systemError(int code) { return std::strerror(code); }

// Closes a file descriptor when it goes.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Repeats until all is written, since write may take only part of the text. On failure `code`
// holds the reason.
bool writeAll(int fd, std::string_view text, int& code) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported instead.
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::uint64_t> freeBytesAt(const fs::path& path) {
    std::error_code ec;
    fs::path at = path;
    // Climbs to the nearest path that exists. The root is its own parent, which ends the climb
    // there; a relative path such as a/b can run out of parents, and then the current folder is
    // asked.
    while (!at.empty() && !fs::exists(at, ec)) {
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    if (at.empty()) at = ".";
    fs::space_info space = fs::space(at, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(space.available);
}

bool makePrivateFolders(const fs::path& folder, std::string& why) {
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    // The missing folders, from the top down.
    std::vector<fs::path> missing;
    // Collects from the bottom up: for /a/b/c with only /a there, the list is c, b, and the loop
    // below walks it backwards to make b before c. The status follows links, so a link to a folder
    // counts as a folder.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        fs::file_status status = fs::status(p, ec);
        if (fs::is_directory(status)) break;
        if (status.type() != fs::file_type::not_found) {
            std::string kind = notAFileKind(status);
            why = "\"" + p.string() + "\" is " + (kind.empty() ? "a file" : kind) + ", where a folder is needed";
            return false;
        }
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST && fs::is_directory(*it, ec)) continue;  // made meanwhile by another run
            why = "can't make the folder \"" + it->string() + "\" (" + systemError(errno) + ")";
            return false;
        }
        ::chmod(it->c_str(), 0700);  // the umask may have taken more than the group's and others' bits
    }
    return true;
}

bool writePrivateFile(const fs::path& path, std::string_view text, std::string& why, std::uint64_t reserveBytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (reserveBytes > 0) {
        std::optional<std::uint64_t> free = freeBytesAt(folder);
        // When the free space can't be told, the write goes ahead.
        if (free && *free < text.size() + reserveBytes) {
            why = "the disk has only " + std::to_string(*free) + " bytes free, too little to keep " +
                  std::to_string(text.size()) + " bytes there";
            return false;
        }
    }
    // mkstemp makes a new file of its own (O_CREAT | O_EXCL, mode 0600): a link or a file planted
    // under the name is never written through.
    std::string temporary = path.string() + ".XXXXXX";
    // The call replaces the XXXXXX in place, so `temporary` then holds the real name for the
    // rename and the unlinks. Being in the target's folder keeps the rename on one file system.
    Fd out{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        why = "can't make a new file beside \"" + path.string() + "\" (" + systemError(errno) + ")";
        return false;
    }
    ::fchmod(out.fd, 0600);  // mkstemp's 0600 goes through the umask
    int code = 0;
    bool ok = writeAll(out.fd, text, code);
    // Flushed before the rename, so that the name doesn't come to stand for content that has not
    // reached the disk.
    if (ok && ::fsync(out.fd) != 0) {
        ok = false;
        code = errno;
    }
    if (ok) {
        ::close(out.fd);
        // Keeps the destructor from closing the same number a second time.
        out.fd = -1;
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            code = errno;
            why = "can't put \"" + path.string() + "\" in place (" + systemError(code) + ")";
            ::unlink(temporary.c_str());
            return false;
        }
        return true;
    }
    why = "can't write \"" + path.string() + "\" (" + systemError(code) + ")";
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace mb
