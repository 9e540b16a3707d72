#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside it, which is flushed
// to the disk and then renamed over the file, so that a crash or a full disk never leaves half a
// file where a whole one was.

#include <filesystem>
#include <string>
#include <string_view>

namespace mb {

// Makes the folder when it is missing. False, with the reason, when the file can't be written
// (the old file, if any, is then as it was).
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace mb
