#include "platform/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>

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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("can't be opened (") + (errno ? std::strerror(errno) : "unknown reason") + ")";
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        why = "can't be read whole (it changed or an input error occurred)";
        return false;
    }
    char extra;
    if (in.read(&extra, 1); in.gcount() != 0) {
        why = "grew while it was read";
        return false;
    }
    return true;
}

}  // namespace mb
