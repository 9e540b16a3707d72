#pragma once
// What a result panel says beyond its title. On the success panel: the reward, counting up from 0
// to the cash paid over `countSeconds` of real time (it goes on while the game is frozen behind
// the panel), and the time that was left on the level's clock. On the failure panel: why the
// level was lost, as the level manager heard it first ("Time up", "In the water"). Sits on the
// panel itself and fills its labels each time the panel shows; a label left unset is skipped.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Text.h"

namespace mb {

class ResultDetails : public Component {
public:
    Ref<Text> reward;    // "+1000 cash", counting up
    Ref<Text> timeLeft;  // "Time left 01:23"
    Ref<Text> reason;    // the failure's reason
    float countSeconds = 1.2f;

    void onEnable() override;
    void update() override;

    // The reward text for an amount: "+250 cash".
    static std::string rewardText(std::int32_t amount);
    // The time-left text: "Time left 01:23".
    static std::string timeLeftText(float seconds);

    static void reflect(TypeBuilder<ResultDetails>& t);

private:
    float counted_ = 0.0f;  // real seconds since the panel showed
};

}  // namespace mb
