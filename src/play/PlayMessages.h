#pragma once
// Short messages to the player over the play view ("Mission complete!", "No vehicle within
// reach"): `show` puts the text in `text`, shows `panel` and hides it again after the seconds
// given (real time, so they also go while the game is paused). One per scene; the play
// components find it with `in(world)`.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class Text;
class World;

class PlayMessages : public Component {
public:
    Ref<GameObject> panel;
    Ref<Text> text;

    void show(const std::string& message, float seconds = 2.5f);
    const std::string& shown() const { return shown_; }
    static PlayMessages* in(World& world);

    void update() override;
    static void reflect(TypeBuilder<PlayMessages>& t);

private:
    std::string shown_;
    float left_ = 0.0f;
};

}  // namespace mb
