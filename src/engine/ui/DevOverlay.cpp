/*
 * Averages unscaled frame times into a frame rate and draws it as a line of text on a dark box.
 * update() feeds the meter and follows the toggle, while draw() only reads the result, so
 * measuring goes on while the readout is hidden.
 */
#include "engine/ui/DevOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

namespace {
constexpr float kTextSize = 14.0f;  // pixels: small enough for the strip under the play controls
}

void FrameRateMeter::add(float unscaledStep) {
    if (unscaledStep <= 0.0f) return;
    elapsed_ += unscaledStep;
    ++frames_;
    // At 0.017 s a frame the 30th step brings the sum to 0.51 s, giving 30 / 0.51, about 59 fps.
    if (elapsed_ >= kWindow) {
        fps_ = static_cast<float>(frames_) / elapsed_;
        elapsed_ = 0.0f;
        frames_ = 0;
    }
}

void DevOverlay::update() {
    // Without this check a second call in the same frame would flip visible_ back.
    if (world_.time().frameCount() == lastFrame_) return;
    lastFrame_ = world_.time().frameCount();
    meter_.add(world_.time().unscaledDeltaTime());
    if (world_.service<Input>().pressed(Action::Overlay)) visible_ = !visible_;
}

void DevOverlay::draw() const {
    if (!visible_) return;
    char text[64];
    // The rate stays 0 until the first window is full.
    if (meter_.fps() > 0.0f)
        std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", static_cast<double>(meter_.fps()),
                      static_cast<double>(meter_.milliseconds()));
    else
        std::snprintf(text, sizeof text, "-- fps");
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    float size = std::min(ImGui::GetFontSize(), kTextSize);
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The bottom right corner, below the play controls and clear of the timer, the hints and the
    // minimap.
    ImVec2 at(screen.x - extent.x - 10.0f, screen.y - extent.y - 4.0f);
    dl->AddRectFilled(ImVec2(at.x - 8, at.y - 2), ImVec2(at.x + extent.x + 8, at.y + extent.y + 2),
                      IM_COL32(0, 0, 0, 160), 4.0f);
    dl->AddText(font, size, at, IM_COL32(255, 255, 120, 255), text);
}

}  // namespace mb
