#include "engine/prefs/SettingsFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/system/ReplaceFile.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"

namespace mb {

namespace fs = std::filesystem;

std::vector<fs::path> settingsFiles(const fs::path& assetDir, const EnvLookup& env) {
    std::vector<fs::path> files{assetDir / "settings.json"};
    std::optional<std::string> config = env("XDG_CONFIG_HOME");
    if (config && !config->empty() && fs::path(*config).is_absolute()) {
        files.push_back(fs::path(*config) / "morphbot" / "settings.json");
    } else if (std::optional<std::string> home = env("HOME"); home && !home->empty()) {
        files.push_back(fs::path(*home) / ".config" / "morphbot" / "settings.json");
    }
    return files;
}

bool readSettingsFile(const fs::path& file, GameSettings& settings, Log& log) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    const std::string where = "settings: " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.warning(where + ": can't be read; it is skipped");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.warning(where + ": not a JSON object of texts; it is skipped");
        return false;
    }
    static const std::set<std::string> known{GameSettings::kStorePage, GameSettings::kDeveloperPage,
                                             GameSettings::kPrivacyPolicy, GameSettings::kAds,
                                             GameSettings::kKeepLastMinute};
    for (const auto& [key, value] : doc.items()) {
        if (!known.count(key)) {
            log.warning(where + ": unknown setting \"" + key + "\" is skipped");
            continue;
        }
        if (!value.is_string()) {
            log.warning(where + ": \"" + key + "\" must be a text, found " + value.type_name() + "; it is skipped");
            continue;
        }
        settings.set(key, value.get<std::string>());
    }
    return true;
}

bool writeUserSetting(const fs::path& file, const std::string& key, const std::string& value, std::string& error) {
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || doc.is_discarded() || !doc.is_object()) {
            error = "\"" + file.string() + "\" is not a JSON object of settings; it is left as it is";
            return false;
        }
    }
    doc[key] = value;
    return replaceFile(file, doc.dump(2) + "\n", error);
}

bool adsAllowed(const GameSettings& settings) { return settings.isOn(GameSettings::kAds); }

bool keepsLastMinute(const GameSettings& settings) { return settings.isOn(GameSettings::kKeepLastMinute); }

}  // namespace mb
