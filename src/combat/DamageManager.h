#pragma once
// Health, damage and death of the player, the enemies and the traffic.

#include <cstdint>

#include "platform/Component.h"

namespace mb {

class DamageManager : public Component {
public:
    // The player's health, shared by every form and kept for the whole run (scene loads included).
    // 0 when the program starts; the level manager sets it at every level set-up.
    static inline std::int32_t playerHP = 0;
};

}  // namespace mb
