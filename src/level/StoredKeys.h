#pragma once
// Every key the game keeps in the stored preferences, with its kind and the value it reads as
// when it was never written. Components that touch the store go through these, so a key is
// spelled and defaulted in one place only.
//
//   int level = keys::selectedlevel.read(prefs);
//   keys::Cash.write(prefs, keys::Cash.read(prefs) + 1000);
//   float volume = keys::music.read(prefs);   // 1.0 on a fresh install

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Preferences.h"

namespace mb::keys {

// An int key; an int never written reads as 0.
struct IntKey {
    std::string name;
    std::int32_t read(const Preferences& p) const { return p.getInt(name); }
    void write(Preferences& p, std::int32_t v) const { p.setInt(name, v); }
};

// A float key with the value it reads as when absent.
struct FloatKey {
    std::string name;
    float absent;
    float read(const Preferences& p) const { return p.getFloat(name, absent); }
    void write(Preferences& p, float v) const { p.setFloat(name, v); }
};

// The level to play, 1-based.
inline const IntKey selectedlevel{"selectedlevel"};
// The level the play scene plays: the stored "selectedlevel" when a list of `levelCount` levels
// has it (1 to levelCount), else level 1, so that a fresh store or a stray value still plays a
// level instead of stopping the set-up.
inline std::int32_t playedLevel(const Preferences& p, std::size_t levelCount) {
    const std::int32_t level = selectedlevel.read(p);
    return level >= 1 && static_cast<std::size_t>(level) <= levelCount ? level : 1;
}
// The highest unlocked level.
inline const IntKey unlockedlevels{"unlockedlevels"};
// The selected player variant, 0-based.
inline const IntKey Gun{"Gun"};
// The player's cash.
inline const IntKey Cash{"Cash"};
// 1 once the shop has copied its prices into the "costgun" keys.
inline const IntKey firsttime{"firsttime"};
// 1 once the privacy notice has been accepted.
inline const IntKey PP{"PP"};

// The remaining price of a variant (0 = owned): "costgun" and the index in decimal, no padding,
// no separator ("costgun0", "costgun1", ...).
inline IntKey costgun(int variant) { return IntKey{"costgun" + std::to_string(variant)}; }

// Music and effect volumes, 0 to 1.
inline const FloatKey music{"music", 1.0f};
inline const FloatKey sound{"sound", 1.0f};
// The graphics quality level, a whole number kept as a float.
inline const FloatKey quality{"quality", 0.0f};

}  // namespace mb::keys
