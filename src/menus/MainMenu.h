#pragma once
// The main menu of the menu scene.

#include "platform/Component.h"

namespace mb {

class MainMenu : public Component {
public:
    // Kept for the whole run: true when the menu scene is entered from a won or lost level through
    // "Next" (the menu opens on the level selection), false after "Home" (it opens on the main menu).
    static inline bool gameplayback = false;
};

}  // namespace mb
