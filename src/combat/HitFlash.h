#pragma once
// A red flash over the screen whenever the player's health drops: its image shows at full
// strength and fades out over FadeTime seconds (of unscaled time, so it fades on a frozen panel).

#include <cstdint>

#include "platform/Component.h"
#include "platform/Image.h"

namespace mb {

class HitFlash : public Component {
public:
    Ref<Image> flash;
    float FadeTime = 0.3f;
    float MaxAlpha = 0.22f;

    void start() override;
    void update() override;
    float strength() const { return strength_; }
    static void reflect(TypeBuilder<HitFlash>& t);

private:
    void show();
    std::int32_t lastHealth_ = 0;
    float strength_ = 0.0f;
};

}  // namespace mb
