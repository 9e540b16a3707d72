/*
 * Makes one action a toggle by clicking at most one of two buttons per press, chosen by whether
 * the resume button is visible.
 */
#include "play/PauseKey.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

void PauseKey::update() {
    if (!world().service<Input>().pressed(Action::Pause)) return;
    Button* resume = resumeButton.get();
    // Resume goes first and returns, so one press cannot click both buttons.
    if (resume && resume->gameObject().activeInHierarchy()) {
        resume->click();
        return;
    }
    if (Button* pause = pauseButton.get()) pause->click();
}

void PauseKey::reflect(TypeBuilder<PauseKey>& t) {
    t.field("pauseButton", &PauseKey::pauseButton).field("resumeButton", &PauseKey::resumeButton);
}

}  // namespace mb
