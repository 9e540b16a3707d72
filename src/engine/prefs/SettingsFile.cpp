/*
 * Lists the places for settings files, reads such files into a GameSettings and rewrites single
 * keys. Reading is lenient: an entry that cannot be used is logged and skipped while the rest
 * still counts, and false is returned only when the whole file is unusable. Writing is strict: an
 * existing file that does not hold a JSON object is refused, since replacing it would lose its
 * contents.
 */
#include "engine/prefs/SettingsFile.h"

#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/system/PrivateFiles.h"
#include "platform/FileText.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Printable.h"

namespace mb {

namespace fs = std::filesystem;

// The paths are not checked for existence. A relative XDG_CONFIG_HOME is passed over in favour of
// HOME, and with neither usable only the asset folder's file is listed.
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

bool readSettingsText(const std::string& text, const std::string& origin, GameSettings& settings, Log& log) {
    const std::string where = "settings: " + origin;
    // The `false` turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.warning(where + ": not a JSON object of texts; it is skipped");
        return false;
    }
    static const std::set<std::string> known{GameSettings::kStorePage, GameSettings::kDeveloperPage,
                                             GameSettings::kPrivacyPolicy, GameSettings::kAds,
                                             GameSettings::kKeepLastMinute};
    // Unknown keys are told in one line, the first few by name: a file of a million of them
    // must not write a million lines.
    constexpr std::size_t kNamed = 5;
    std::size_t unknown = 0;
    std::string named;
    for (const auto& [key, value] : doc.items()) {
        if (!known.count(key)) {
            // The counter goes up for each unknown key, but only the first five are named: seven
            // give five names "and 2 more".
            if (unknown++ < kNamed) named += (named.empty() ? "" : ", ") + quotedText(key);
            continue;
        }
        if (!value.is_string()) {
            log.warning(where + ": " + quotedText(key) + " must be a text, found " + value.type_name() + "; it is skipped");
            continue;
        }
        settings.set(key, value.get<std::string>());
    }
    if (unknown == 1) log.warning(where + ": unknown setting " + named + " is skipped");
    if (unknown > 1) {
        log.warning(where + ": " + std::to_string(unknown) + " unknown settings are skipped: " + named +
                    (unknown > kNamed ? " and " + std::to_string(unknown - kNamed) + " more" : ""));
    }
    return true;
}

bool readSettingsFile(const fs::path& file, GameSettings& settings, Log& log) {
    std::error_code ec;
    // A missing file is normal and counts as success. Other status failures fall through to the
    // read, which reports them.
    if (fs::status(file, ec).type() == fs::file_type::not_found) return true;
    std::string text, why;
    if (!readFileText(file, kMaxSettingsBytes, text, why)) {
        log.warning("settings: " + file.string() + " " + why + "; it is skipped");
        return false;
    }
    return readSettingsText(text, file.string(), settings, log);
}

bool writeUserSetting(const fs::path& file, const std::string& key, const std::string& value, std::string& error) {
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (fs::status(file, ec).type() != fs::file_type::not_found) {
        std::string text, why;
        if (readFileText(file, kMaxSettingsBytes, text, why)) doc = nlohmann::json::parse(text, nullptr, false);
        // `why` has to be tested too: after a failed read `doc` is still the empty object from
        // above, and would pass as valid and overwrite the file with one key.
        if (!why.empty() || doc.is_discarded() || !doc.is_object()) {
            error = "\"" + file.string() + "\" is not a JSON object of settings; it is left as it is";
            return false;
        }
    }
    // Other keys are kept, unknown ones included, but the file is laid out anew with its keys
    // sorted. If the folders cannot be made, no write is tried.
    doc[key] = value;
    return makePrivateFolders(file.parent_path(), error) && writePrivateFile(file, doc.dump(2) + "\n", error);
}

bool adsAllowed(const GameSettings& settings) { return settings.isOn(GameSettings::kAds); }

bool keepsLastMinute(const GameSettings& settings) { return settings.isOn(GameSettings::kKeepLastMinute); }

}  // namespace mb
