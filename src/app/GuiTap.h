#pragma once
// The immediate-mode GUI of a recorded or a replayed run: it draws through the GUI of the run (the
// headless one, or Dear ImGui in a window) and stands between its buttons and the game. Recording,
// it tells of every click by the button's number in the pass and its text; replaying, the clicks
// come from the recording and the real GUI's own are ignored.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Gui.h"

namespace mb {

class GuiTap final : public Gui {
public:
    explicit GuiTap(Gui& inner) : inner_(inner) {}

    // Recording: called for every button clicked in a pass.
    std::function<void(std::uint32_t index, const std::string& text)> onClick;
    // Replaying: whether the button of that number and text is clicked in this pass.
    std::function<bool(std::uint32_t index, const std::string& text)> answer;
    // Replaying: drawn over everything at the end of each pass (the replay's own line).
    std::function<void(Gui& real)> overlay;

    Gui& inner() { return inner_; }

    using Gui::label;
    void label(const GuiRect& r, const std::string& text, const GuiStyle& style) override;
    void texture(const GuiRect& r, const Texture* texture) override;
    bool button(const GuiRect& r, const std::string& text) override;
    int screenWidth() const override { return inner_.screenWidth(); }
    int screenHeight() const override { return inner_.screenHeight(); }
    void setCursorLocked(bool locked) override;
    void beginPass() override;
    void endPass() override;

private:
    Gui& inner_;
    std::uint32_t buttons_ = 0;  // button calls so far in this pass
};

}  // namespace mb
