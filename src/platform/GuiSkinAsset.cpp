/*
 * Exposes the skin's font sizes and colours to reflection and builds a GuiSkin from them.
 */
#include "platform/GuiSkinAsset.h"

#include "platform/Reflection.h"

namespace mb {

GuiSkin GuiSkinAsset::skin() const {
    // Alignments aren't part of the asset, so they keep GuiSkin's defaults: label upper left,
    // button centred.
    GuiSkin s;
    s.label.fontSize = labelFontSize;
    s.label.textColor = labelColor;
    s.button.fontSize = buttonFontSize;
    s.button.textColor = buttonColor;
    return s;
}

void GuiSkinAsset::reflect(TypeBuilder<GuiSkinAsset>& t) {
    t.field("labelFontSize", &GuiSkinAsset::labelFontSize)
        .field("labelColor", &GuiSkinAsset::labelColor)
        .field("buttonFontSize", &GuiSkinAsset::buttonFontSize)
        .field("buttonColor", &GuiSkinAsset::buttonColor);
}

}  // namespace mb
