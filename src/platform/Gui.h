#pragma once
// The immediate-mode GUI of the onGUI passes: labels, textures and buttons in screen pixels
// (origin top left), a skin with a label style, the screen size and the cursor lock.
//
// This base class is the headless GUI: it records what each pass drew, and its buttons report a
// click only when a test or scenario asked for one. The windowed engine draws with Dear ImGui.

#include <string>
#include <vector>

#include "platform/Math.h"

namespace mb {

class Texture;

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // 0: the skin's default size
    Color textColor{1, 1, 1, 1};
};

struct GuiSkin {
    GuiStyle label;
    GuiStyle button{TextAnchor::MiddleCenter, 0, {1, 1, 1, 1}};
};

class Gui {
public:
    struct Call {
        enum class Kind { Label, Texture, Button } kind;
        GuiRect rect;
        std::string text;  // label or button text, texture name
        GuiStyle style;
    };

    virtual ~Gui() = default;

    GuiSkin& skin() { return skin_; }
    virtual void label(const GuiRect& r, const std::string& text);
    virtual void label(const GuiRect& r, const std::string& text, const GuiStyle& style);
    virtual void texture(const GuiRect& r, const Texture* texture);
    // True when the button was clicked in this pass.
    virtual bool button(const GuiRect& r, const std::string& text);

    virtual int screenWidth() const { return screenWidth_; }
    virtual int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }

    virtual void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    // Around each pass of onGUI calls.
    virtual void beginPass();
    virtual void endPass() {}

    // Headless: what the last (or the running) pass drew, and a click for the next pass.
    const std::vector<Call>& calls() const { return calls_; }
    void clickButton(const std::string& text) { pendingClicks_.push_back(text); }

protected:
    void record(Call c) { calls_.push_back(std::move(c)); }

private:
    GuiSkin skin_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    bool cursorLocked_ = false;
    std::vector<Call> calls_;
    std::vector<std::string> pendingClicks_;
    std::vector<std::string> clicksThisPass_;
};

}  // namespace mb
