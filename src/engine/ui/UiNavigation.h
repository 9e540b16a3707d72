#pragma once
// The keyboard and the gamepad on the retained user interface, in every run (the window's and the
// headless one, so that scenarios drive menus and panels with keys as a player does). Once a
// frame, after the input map has read the frame's keys, the menu actions work the focus (UiFocus)
// on the UI as laid out on the screen; when a modal panel comes to hold the game's input its first
// button is focused at once, so that it shows focused and Enter presses it. Headless, the screen
// is 1280 x 720.
//
//   UiNavigation& nav = world.service<UiNavigation>();   // after the Input service
//   nav.setScreen(width, height);                        // the window's drawable size
//   ui.draw(..., &nav.focus());

#include <cstddef>

#include "engine/ui/UiFocus.h"

namespace mb {

class World;

class UiNavigation {
public:
    explicit UiNavigation(World& world);

    void setScreen(float width, float height) {
        width_ = width;
        height_ = height;
    }
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }
    UiFocus& focus() { return focus_; }
    const UiFocus& focus() const { return focus_; }

    // The frame's step (the Input phase calls it).
    void step(World& world);

private:
    UiFocus focus_;
    std::size_t blockers_ = 0;  // the holders of the game's input at the last look
    float width_ = 1280.0f, height_ = 720.0f;
};

}  // namespace mb
