#pragma once
// The playground's pause menu: `Pause` stops the game (time scale 0) and shows `panel`, `Resume`
// hides it and lets time run again, `Quit` ends the game. Bound to the menu's buttons.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class PauseMenu : public Component {
public:
    Ref<GameObject> panel;

    void Pause();
    void Resume();
    void Quit();
    static void reflect(TypeBuilder<PauseMenu>& t);
};

}  // namespace mb
