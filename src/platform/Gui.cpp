/*
 * Records what a GUI pass draws and answers its buttons from clicks requested beforehand.
 */
#include "platform/Gui.h"

#include <algorithm>

#include "platform/Audio.h"

namespace mb {

// Clicks requested during a pass wait for the next one, and those no button claimed are dropped.
void Gui::beginPass() {
    calls_.clear();
    clicksThisPass_ = std::move(pendingClicks_);
    pendingClicks_.clear();
}

void Gui::label(const GuiRect& r, const std::string& text) { label(r, text, skin_.label); }

void Gui::label(const GuiRect& r, const std::string& text, const GuiStyle& style) {
    record(Call{Call::Kind::Label, r, text, style});
}

void Gui::texture(const GuiRect& r, const Texture* t) {
    record(Call{Call::Kind::Texture, r, t ? t->name() : std::string(), {}});
}

// Each request serves one button: two buttons with the same text need two clicks.
bool Gui::button(const GuiRect& r, const std::string& text) {
    record(Call{Call::Kind::Button, r, text, skin_.button});
    auto it = std::find(clicksThisPass_.begin(), clicksThisPass_.end(), text);
    if (it == clicksThisPass_.end()) return false;
    clicksThisPass_.erase(it);
    return true;
}

}  // namespace mb
