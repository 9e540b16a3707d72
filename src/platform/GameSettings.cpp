/*
 * Looks settings up by key and applies changes made while the game runs.
 */
#include "platform/GameSettings.h"

namespace mb {

const std::string& GameSettings::text(const std::string& key) const {
    static const std::string none;
    auto it = values_.find(key);
    return it == values_.end() ? none : it->second;
}

bool GameSettings::isOn(const std::string& key) const {
    const std::string& v = text(key);
    return !(v == "off" || v == "false" || v == "0" || v == "no");
}

// The new value and count stand even when the store fails; only the result tells.
bool GameSettings::change(const std::string& key, std::string value, std::string& error) {
    values_[key] = value;
    ++changes_;
    return !store_ || store_(key, value, error);
}

}  // namespace mb
