#pragma once
// The game's settings files: assets/settings.json ships the defaults, and a player's own
// $XDG_CONFIG_HOME/morphbot/settings.json (else $HOME/.config/morphbot/settings.json) overrides
// any of them. Both are a JSON object of texts:
//
//   {"storePage": "https://...", "developerPage": "https://...", "privacyPolicy": "https://...", "ads": "on"}
//
// A file that is missing is skipped; one that can't be read or parsed (a folder, a FIFO, a device,
// more than kMaxSettingsBytes), an unknown key or a value that is not a text is logged and
// skipped, keeping what was there before. Unknown keys are summed up in one line. Addresses are only
// opened when they are http(s) (Application::openAddress checks every one when it is used).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferencePath.h"

namespace mb {

class GameSettings;
class Log;

// The files to read, in order: the shipped defaults, then the player's own.
std::vector<std::filesystem::path> settingsFiles(const std::filesystem::path& assetDir, const EnvLookup& env);

// The most a settings file may hold: a few addresses and a switch.
constexpr std::uint64_t kMaxSettingsBytes = 1 << 20;

// Reads one file into `settings`. False (and a log line) when it exists but is unusable.
bool readSettingsFile(const std::filesystem::path& file, GameSettings& settings, Log& log);

// The same for the text of a file; `origin` names it in the log lines.
bool readSettingsText(const std::string& text, const std::string& origin, GameSettings& settings, Log& log);

// Sets one setting in the player's own file, keeping the others; the file is written whole
// (engine/system/PrivateFiles.h). False, with why, when the file can't be read as settings (it is
// then left as it is) or can't be written.
bool writeUserSetting(const std::filesystem::path& file, const std::string& key, const std::string& value,
                      std::string& error);

// Whether the "ads" setting lets ads show: anything but "off" (or "false", "0", "no") does.
bool adsAllowed(const GameSettings& settings);
// Whether "keepLastMinute" keeps the last minute of play: as for ads, anything but "off" does.
bool keepsLastMinute(const GameSettings& settings);

}  // namespace mb
