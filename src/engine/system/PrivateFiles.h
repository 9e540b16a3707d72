#pragma once
// The files the game keeps in the player's folders (window state, caches, logs, the store) and
// those folders: private to the player, and never written through something planted in their
// place.
//
// A file is written whole: the new content goes to a fresh file of its own beside the target
// (mkstemp: created, never opened through a link or over what is there), mode 0600 whatever the
// umask, flushed to the disk, then renamed over the target. A failure leaves the target as it was
// and nothing beside it. Read them back through platform/FileText.h.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

// Puts `text` in place as the whole of `path`, as told above. Refused before anything is written
// when the disk would keep less than `reserveBytes` free: a cache must not take the last space
// that saved progress needs. False with the reason in `why`.
bool writePrivateFile(const std::filesystem::path& path, std::string_view text, std::string& why,
                      std::uint64_t reserveBytes = 0);

// Makes `folder` and any missing folder above it, each one made here private to the player (0700
// whatever the umask); folders that are there already are left as they are. False with the
// reason in `why` (something that is not a folder in the way, no permission, a full disk).
bool makePrivateFolders(const std::filesystem::path& folder, std::string& why);

// The bytes free for the player on the disk that holds `path` (or would hold it: the nearest
// folder above it that exists); nullopt when that can't be told.
std::optional<std::uint64_t> freeBytesAt(const std::filesystem::path& path);

}  // namespace mb
