/*
 * Switches the world's time scale and the panel together, and registers the three operations by
 * name alongside the `panel` field.
 */
#include "play/PauseMenu.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

void PauseMenu::Pause() {
    world().time().setTimeScale(0.0f);
    if (GameObject* p = panel.get()) p->setActive(true);
}

void PauseMenu::Resume() {
    if (GameObject* p = panel.get()) p->setActive(false);
    // Time returns to 1, not to the scale before the pause: a game slowed to 0.5 resumes at full
    // speed.
    world().time().setTimeScale(1.0f);
}

void PauseMenu::Quit() {
    world().log().info("pause menu: the player quits");
    world().application().quit();
}

void PauseMenu::reflect(TypeBuilder<PauseMenu>& t) {
    t.field("panel", &PauseMenu::panel)
        .op("Pause", &PauseMenu::Pause)
        .op("Resume", &PauseMenu::Resume)
        .op("Quit", &PauseMenu::Quit);
}

}  // namespace mb
