#pragma once
// The pause action (Escape, P, the gamepad's Start) clicks the scene's on-screen pause button, or
// its resume button while that is shown: the keys and the pad go through the very handlers the
// buttons are bound to. Hidden or not interactable buttons are not clicked (a result panel is up,
// the play controls are gone).

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class Button;

class PauseKey : public Component {
public:
    Ref<Button> pauseButton;
    Ref<Button> resumeButton;

    void update() override;
    static void reflect(TypeBuilder<PauseKey>& t);
};

}  // namespace mb
