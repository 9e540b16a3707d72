#pragma once
// Where the window was when the game last closed, kept between runs in a small JSON file in the
// per-user state folder (~/.local/state/morphbot/window.json):
//
//   {"x": 100, "y": 80, "width": 1280, "height": 720, "fullscreen": false}
//
// The size is the window's own (not the fullscreen size), so leaving fullscreen later gives it
// back. A file that is missing is no placement; one that can't be read (a folder, a FIFO, a
// device, more than kMaxPlacementBytes) or is not a placement is reported and ignored. The window
// opens at most as large as the display it opens on (fitToArea).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mb {

struct WindowPlacement {
    int x = 0, y = 0;          // top left, in screen points
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// Limits of what is taken from the file.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxWindowCoordinate = 65536;
constexpr std::uint64_t kMaxPlacementBytes = 64 * 1024;  // the file is some 80 bytes

// nullopt with the reason in `error` when the text is not a good placement.
std::optional<WindowPlacement> parseWindowPlacement(const std::string& text, std::string& error);
std::string formatWindowPlacement(const WindowPlacement& placement);

// nullopt when there is no file; nullopt with `error` set when it is there but bad.
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file, std::string& error);
// Writes a new file and puts it in place, so a crash midway leaves the old one (PrivateFiles.h).
bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement, std::string& error);

// The placement with its size cut to an area (a display's usable part) of that many points.
WindowPlacement fitToArea(const WindowPlacement& placement, int areaWidth, int areaHeight);

}  // namespace mb
