#pragma once
// The player's presses on the retained user interface: a button clicked, a slider moved, a list
// scrolled. The engine's pointer and keyboard focus, the scenarios' `press` and `slider` and a
// replay all press through here, so that the world's Input observer (a recorder) sees every press
// with its target before it takes effect.

namespace mb {

class Button;
class GameObject;
class Slider;
class UiRect;

// Clicks the button (Button::click): false, and nothing told, when it is not shown or not pressable.
bool pressButton(Button& button);
// Sets the slider's value (Slider::setValue: clamped, the bindings called when it changed).
void moveSlider(Slider& slider, float value);
// Moves a scroll area's content by (dx, dy) reference pixels.
void scrollContent(UiRect& content, float dx, float dy);

}  // namespace mb
