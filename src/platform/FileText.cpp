/*
 * Reads a regular file whole into a string, or gives a reason why not. The checks run from cheap
 * to costly: the kind of path first, then the reported size, and only then is the file opened and
 * read in a loop that measures the real length itself. The caller's text is replaced only on
 * success, and the reason is written only on failure.
 */
#include "platform/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace mb {

namespace fs = std::filesystem;

std::string notAFileKind(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::regular: return {};
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO (named pipe)";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "not a regular file";
    }
}

bool readFileText(const fs::path& path, std::uint64_t maxBytes, std::string& text, std::string& why) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Tested before ec, which can be set for a missing path as well and would give the vaguer
    // message.
    if (status.type() == fs::file_type::not_found) {
        why = "does not exist";
        return false;
    }
    if (ec) {
        why = "can't be read (" + ec.message() + ")";
        return false;
    }
    std::string kind = notAFileKind(status);
    if (!kind.empty()) {
        why = "is " + kind + ", not a file";
        return false;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = "can't be read (" + ec.message() + ")";
        return false;
    }
    if (size > maxBytes) {
        why = "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
        return false;
    }
    // The stream gives no reason of its own when opening fails; clearing errno keeps an older
    // error from being reported as this one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("can't be opened (") + (errno ? std::strerror(errno) : "unknown reason") + ")";
        return false;
    }
    // Up to one byte past the limit, whatever the size said: a file that grows while it is read
    // is still held to it.
    std::string read(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t have = 0;
    while (true) {
        if (have == read.size()) {
            if (have > maxBytes) {
                why = "grew past the limit of " + std::to_string(maxBytes) + " bytes while it was read";
                return false;
            }
            // The buffer starts one byte larger than the reported size, so an unchanged file ends
            // within the first read. A full buffer at or under the limit at least doubles, up to
            // maxBytes + 1: with a limit of 10000, 3001 bytes grow to 6002, then to 10001.
            read.resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes + 1, std::max<std::uint64_t>(have * 2, 4096))));
        }
        in.read(read.data() + have, static_cast<std::streamsize>(read.size() - have));
        have += static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            why = "can't be read whole (an input error occurred)";
            return false;
        }
        if (in.eof()) break;
    }
    read.resize(have);
    text = std::move(read);
    return true;
}

}  // namespace mb
