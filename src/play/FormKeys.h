#pragma once
// Form changes from the keyboard and the gamepad: the form action ("changeForm": F, 2, pad X)
// turns the robot into the beast and back, the car action ("carForm": C, 3, pad left shoulder)
// the robot into the car and back; either, pressed in the beast or the car, goes back to the
// robot. They call the level manager's form changes, as the on-screen buttons do.
//
// Nothing happens while a change runs (no form is shown), while the shown form's control set is
// hidden (the level is over), while the game is paused, or when the level manager's lists don't
// hold the forms.

#include "platform/Component.h"

namespace mb {

class FormKeys : public Component {
public:
    // The form shown now (0 robot, 1 beast, 2 car), -1 during a change or without a level manager.
    static int shownForm();

    void update() override;
    static void reflect(TypeBuilder<FormKeys>& t);
};

}  // namespace mb
