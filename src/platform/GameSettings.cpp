#include "platform/GameSettings.h"

namespace mb {

const std::string& GameSettings::text(const std::string& key) const {
    static const std::string none;
    auto it = values_.find(key);
    return it == values_.end() ? none : it->second;
}

}  // namespace mb
