#pragma once
// Reading a whole file into memory, with a reason a person can act on when it can't be read: a
// folder, a FIFO or a device is named as what it is and never opened (opening a FIFO would wait
// for a writer, a device can be endless); a file over the size limit is refused before it is
// read, and so is one that grows past it while it is read. Every file the game reads goes
// through here. The game's own files are written through engine/system/PrivateFiles.h.

#include <cstdint>
#include <filesystem>
#include <string>

namespace mb {

// False, and the reason in `why` ("is a folder, not a file", "does not exist", ...), when the
// path is not a regular file that can be read whole within `maxBytes`.
bool readFileText(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& text, std::string& why);

// What kind of thing is at `path` when it is not a regular file: "a folder", "a FIFO", "a
// device", ...; empty for a regular file.
std::string notAFileKind(const std::filesystem::file_status& status);

}  // namespace mb
