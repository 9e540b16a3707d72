/*
 * Replaces a file in one step by way of a temporary one in the same folder. Each failure after the
 * temporary file is opened goes through one helper, which fills in the reason and removes that
 * file, so the rename is the only step that touches the target.
 */
#include "engine/system/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace mb {

namespace fs = std::filesystem;

bool replaceFile(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    // The result is not looked at: if the folder can't be made, opening the temporary file fails
    // and gives the reason.
    if (!folder.empty()) fs::create_directories(folder, ec);
    fs::path temporary = file;
    // The process number keeps two running processes from sharing a temporary file: process 1234
    // writes save.dat through save.dat.tmp-1234.
    temporary += ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& what) {
        error = "can't write \"" + file.string() + "\": " + what;
        ::unlink(temporary.c_str());
        return false;
    };
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "can't write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Taken before the close, which may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    if (::close(fd) != 0) return fail(std::strerror(errno));
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(std::strerror(errno));
    // The rename itself reaches the disk with the folder.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is passed over, as the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace mb
