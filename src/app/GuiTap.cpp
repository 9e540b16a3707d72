/*
 * Passes drawing both to its own Gui base and to the wrapped GUI, and numbers the buttons from
 * zero in each pass, so beginPass has to run before the first button.
 */
#include "app/GuiTap.h"

namespace mb {

void GuiTap::label(const GuiRect& r, const std::string& text, const GuiStyle& style) {
    Gui::label(r, text, style);
    inner_.label(r, text, style);
}

void GuiTap::texture(const GuiRect& r, const Texture* t) {
    Gui::texture(r, t);
    inner_.texture(r, t);
}

bool GuiTap::button(const GuiRect& r, const std::string& text) {
    const std::uint32_t index = buttons_++;
    inner_.skin() = skin();
    // A click asked of either (a test's clickButton) counts; this one's list keeps calls().
    const bool clicked = inner_.button(r, text);
    const bool asked = Gui::button(r, text);
    const bool real = clicked || asked;
    // The button has reached both GUIs by now, even though an answer replaces the real click;
    // onClick then stays silent.
    if (answer) return answer(index, text);
    if (real && onClick) onClick(index, text);
    return real;
}

void GuiTap::setCursorLocked(bool locked) {
    Gui::setCursorLocked(locked);
    inner_.setCursorLocked(locked);
}

void GuiTap::beginPass() {
    Gui::beginPass();
    buttons_ = 0;
    inner_.beginPass();
}

void GuiTap::endPass() {
    if (overlay) overlay(inner_);
    inner_.endPass();
}

}  // namespace mb
