#pragma once
// The rating prompt: the stars up to the tapped one light up; a rating of 4 or more closes the
// prompt, a lower one shows the OK button. Every opening starts with all stars dark.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace mb {

class feedback : public Component {
public:
    static constexpr std::int32_t kClosingRating = 4;

    std::vector<Ref<Image>> stars;  // entry 0 is star 1; lit when the image is enabled
    Ref<GameObject> ok;

    void onEnable() override;
    void starfeedback(std::int32_t starindex);

    static void reflect(TypeBuilder<feedback>& t);

private:
    void darken();
};

}  // namespace mb
