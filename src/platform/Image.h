#pragma once
// An image of the user interface: a coloured (or textured) rectangle, optionally filled only in
// part, as the wait bars are.

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Texture;

class Image : public Component {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    Fill fill = Fill::None;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

    static void reflect(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace mb
