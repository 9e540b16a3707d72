#pragma once
// Whole files in and out of memory, with a reason a person can act on when that can't be done.
//
// Reading: a folder, a FIFO or a device is named as what it is and never opened for reading
// (opening a FIFO would wait for a writer, a device can be endless); a file over the size limit
// is refused, also one that grows past it while it is read.
//
// Writing: the new content goes to a fresh file of its own beside the target (created, never
// opened through a link or over something that is there), private to the user, flushed to the
// disk, then renamed over the target. A failure leaves the target as it was and nothing beside it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

// False, and the reason in `why` ("is a folder, not a file", "does not exist", ...), when the
// path is not a regular file that can be read whole within `maxBytes`.
bool readFileText(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& text, std::string& why);

// What kind of thing is at `path` when it is not a regular file: "a folder", "a FIFO", "a
// device", ...; empty for a regular file.
std::string notAFileKind(const std::filesystem::file_status& status);

// Puts `text` in place as the whole of `path` (mode 0600 whatever the umask), as told above.
// Refused before anything is written when the disk would keep less than `reserveBytes` free: a
// cache must not take the last space that saved progress needs. False with the reason in `why`.
bool writeFileText(const std::filesystem::path& path, std::string_view text, std::string& why,
                   std::uint64_t reserveBytes = 0);

// Makes `folder` and any missing folder above it, each one made here private to the user (0700
// whatever the umask); folders that are there already are left as they are. False with the
// reason in `why` (something that is not a folder in the way, no permission, a full disk).
bool makePrivateFolders(const std::filesystem::path& folder, std::string& why);

// The bytes free for the user on the disk that holds `path` (or would hold it: the nearest folder
// above it that exists); nullopt when that can't be told.
std::optional<std::uint64_t> freeBytesAt(const std::filesystem::path& path);

}  // namespace mb
