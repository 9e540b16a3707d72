#pragma once
// A GUI skin written in the scene data: the label and button styles that an onGUI pass starts
// from. A component that draws with the immediate-mode GUI links one (GameUI.skin).

#include <cstdint>

#include "platform/Component.h"
#include "platform/Gui.h"

namespace mb {

class GuiSkinAsset : public Component {
public:
    std::int32_t labelFontSize = 0;  // 0: the GUI's default size
    Color labelColor{1, 1, 1, 1};
    std::int32_t buttonFontSize = 0;
    Color buttonColor{1, 1, 1, 1};

    GuiSkin skin() const;
    static void reflect(TypeBuilder<GuiSkinAsset>& t);
};

}  // namespace mb
