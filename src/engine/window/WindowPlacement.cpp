#include "engine/window/WindowPlacement.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace mb {

namespace fs = std::filesystem;

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text, std::string& error) {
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
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "can't read \"" + file.string() + "\"";
        return std::nullopt;
    }
    std::string why;
    std::optional<WindowPlacement> p = parseWindowPlacement(text.str(), why);
    if (!p) error = "\"" + file.string() + "\": " + why;
    return p;
}

bool saveWindowPlacement(const fs::path& file, const WindowPlacement& placement, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        out << formatWindowPlacement(placement);
        if (!out.flush()) {
            error = "can't write \"" + temporary.string() + "\"";
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        error = "can't put \"" + file.string() + "\" in place: " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace mb
