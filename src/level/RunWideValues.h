#pragma once
// The values that live for the whole run and survive scene loads, shared by the level play and the
// menus and combat above it. They are read and written under the names of the components that own
// them (MainMenu::gameplayback, DamageManager::playerHP); they live here so that level play, which
// sits below the menus and combat, can set them without knowing those components.

#include <cstdint>

namespace mb::runwide {

// True when the menu scene is entered from a won or lost level through "Next" (the menu opens on
// the level selection), false after "Home" (it opens on the main menu). False at program start.
inline bool gameplayback = false;

// The player's health, shared by every form. 0 at program start; set at every level set-up.
inline std::int32_t playerHP = 0;

}  // namespace mb::runwide
