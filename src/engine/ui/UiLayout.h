#pragma once
// Layout and hit testing of the retained user interface, as pure functions of the world: where
// every element of every active canvas lands on a screen of a given size, which element a point on
// the screen hits, and how far a scrolling area may move its content. Screen positions are pixels
// with the origin at the bottom left.

#include <optional>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class Button;
class Canvas;
class GameObject;
class Image;
class ModalPanel;
class ScrollArea;
class Slider;
class Text;
class UiRect;
class World;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float top() const { return y + height; }
    bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b);

// The scale from reference pixels to screen pixels for a canvas on a screen of that size.
float canvasScale(const Canvas& canvas, float screenWidth, float screenHeight);

// Where an element with that UiRect sits inside its parent's rectangle, at the canvas scale.
ScreenRect placeRect(const UiRect& rect, const ScreenRect& parent, float scale);

struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the canvas it is on
    int parent = -1;        // index of the parent element, -1 for a canvas root
    ScreenRect rect;
    ScreenRect clip;        // what of it may show (scroll areas cut their content)
    float scale = 1.0f;     // its canvas's scale
    // The UI components on the object (null when absent or disabled).
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollArea* scrollArea = nullptr;
    ModalPanel* modal = nullptr;
};

// Every element of the active canvases in drawing order (canvases by sort order, then scene order;
// inside a canvas, parents before children).
std::vector<UiElement> layoutUi(World& world, float screenWidth, float screenHeight);

// Where one element lands, as layoutUi places it: its rectangle and the scale of what lies inside
// it. Nothing when it doesn't show: inactive, or not under an enabled canvas.
struct PlacedElement {
    ScreenRect rect;
    float scale = 1.0f;
};
std::optional<PlacedElement> placeElement(GameObject& element, float screenWidth, float screenHeight);

// What a point hits: the topmost element with an image, button, slider or scroll area under it
// (text does not catch the pointer), and the button, slider and scroll area that handle it: the
// nearest on the element or above it.
struct UiHit {
    int element = -1;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollArea* scrollArea = nullptr;
    bool hit() const { return element >= 0; }
};
UiHit hitTest(const std::vector<UiElement>& elements, float x, float y);

// The slider value for a pointer at `x` over the slider's rectangle (left is the minimum).
float sliderValueAt(const Slider& slider, const ScreenRect& rect, float x);

// How far (screen pixels) a content rectangle may move by the wanted amount so that it still
// covers the view where it is larger than it, or stays at the view's top (or left) where it is
// smaller.
float clampScroll(float viewLow, float viewHigh, float contentLow, float contentHigh, float wanted, bool alignHigh);

}  // namespace mb
