/*
 * Keeps a window's position, size and fullscreen state as one line of JSON and reads it back.
 * Loading goes through parseWindowPlacement, which accepts a text only when all five fields are
 * there and in range; saving goes through formatWindowPlacement, which writes the same five.
 * fitToArea is separate and cuts a size to a display.
 */
#include "engine/window/WindowPlacement.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/system/PrivateFiles.h"
#include "platform/FileText.h"

namespace mb {

namespace fs = std::filesystem;

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text, std::string& error) {
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement p;
    struct Field {
        const char* name;
        int* value;
        int low, high;
    };
    const Field fields[] = {{"x", &p.x, -kMaxWindowCoordinate, kMaxWindowCoordinate},
                            {"y", &p.y, -kMaxWindowCoordinate, kMaxWindowCoordinate},
                            {"width", &p.width, kMinWindowSide, kMaxWindowSide},
                            {"height", &p.height, kMinWindowSide, kMaxWindowSide}};
    for (const Field& f : fields) {
        auto it = j.find(f.name);
        // The range is tested on 64 bits, before the narrowing to int below: 4294968576 would
        // otherwise pass as 1280. A number written as 1280.0 is a float to the parser and is
        // refused.
        if (it == j.end() || !it->is_number_integer() || it->get<std::int64_t>() < f.low ||
            it->get<std::int64_t>() > f.high) {
            error = std::string("\"") + f.name + "\" must be a whole number from " + std::to_string(f.low) + " to " +
                    std::to_string(f.high);
            return std::nullopt;
        }
        *f.value = it->get<int>();
    }
    auto full = j.find("fullscreen");
    if (full == j.end() || !full->is_boolean()) {
        error = "\"fullscreen\" must be true or false";
        return std::nullopt;
    }
    p.fullscreen = full->get<bool>();
    return p;
}

std::string formatWindowPlacement(const WindowPlacement& p) {
    nlohmann::ordered_json j;
    j["x"] = p.x;
    j["y"] = p.y;
    j["width"] = p.width;
    j["height"] = p.height;
    j["fullscreen"] = p.fullscreen;
    return j.dump() + "\n";
}

std::optional<WindowPlacement> loadWindowPlacement(const fs::path& file, std::string& error) {
    std::error_code ec;
    // A file that isn't there gives nullopt with error left untouched, so a caller can tell a
    // first run from a file that could not be read or parsed.
    if (fs::status(file, ec).type() == fs::file_type::not_found) return std::nullopt;
    std::string text, why;
    if (!readFileText(file, kMaxPlacementBytes, text, why)) {
        error = "\"" + file.string() + "\" " + why;
        return std::nullopt;
    }
    std::optional<WindowPlacement> p = parseWindowPlacement(text, why);
    if (!p) error = "\"" + file.string() + "\": " + why;
    return p;
}

bool saveWindowPlacement(const fs::path& file, const WindowPlacement& placement, std::string& error) {
    // The folder comes first, and when it can't be made the file is not attempted and error keeps
    // the folder's reason.
    return makePrivateFolders(file.parent_path(), error) && writePrivateFile(file, formatWindowPlacement(placement), error);
}

WindowPlacement fitToArea(const WindowPlacement& placement, int areaWidth, int areaHeight) {
    WindowPlacement p = placement;
    // A width of 3000 on an area of 1920 becomes 1920. The lower bound is itself cut to the area,
    // since std::clamp needs low <= high even on a display narrower than kMinWindowSide. An area
    // of 0, meaning unknown, leaves the side as it was.
    if (areaWidth > 0) p.width = std::clamp(p.width, std::min(kMinWindowSide, areaWidth), areaWidth);
    if (areaHeight > 0) p.height = std::clamp(p.height, std::min(kMinWindowSide, areaHeight), areaHeight);
    return p;
}

}  // namespace mb
