#pragma once
// The settings that ship with the game and that a player may override in a file of their own:
// the three outside addresses the menu opens and whether ads are shown. Texts by key; the engine
// fills them in at start-up (see engine/prefs/SettingsFile.h), components read them.
//
//   world.service<GameSettings>().text(GameSettings::kStorePage)

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mb {

class World;

class GameSettings {
public:
    // The keys the game reads.
    static constexpr const char* kStorePage = "storePage";          // the game's page in the app store
    static constexpr const char* kDeveloperPage = "developerPage";  // the maker's page listing its apps
    static constexpr const char* kPrivacyPolicy = "privacyPolicy";  // the privacy policy page
    static constexpr const char* kAds = "ads";                       // "on" or "off"
    // "on" or "off": whether the game keeps its last minute, for F9 and a crash (a replay)
    static constexpr const char* kKeepLastMinute = "keepLastMinute";

    explicit GameSettings(World&) {}

    // The text of a setting; empty when it is not set.
    const std::string& text(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    // A change while the game runs (a settings panel): set at once and kept in the player's own
    // file through the store the engine gives (none: for this run only). False, with why, when it
    // can't be kept.
    using Store = std::function<bool(const std::string& key, const std::string& value, std::string& error)>;
    void setStore(Store store) { store_ = std::move(store); }
    bool change(const std::string& key, std::string value, std::string& error);
    // Counts the changes, for those who follow a setting.
    std::uint64_t changes() const { return changes_; }
    bool has(const std::string& key) const { return values_.count(key) > 0; }
    // A setting of "on" or "off": anything but "off" (or "false", "0", "no") is on.
    bool isOn(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
    Store store_;
    std::uint64_t changes_ = 0;
};

}  // namespace mb
