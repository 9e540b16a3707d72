#pragma once
// A panel with its own sound: when shown, it silences the game's sound object and enables the
// panel's audio source. Nothing is undone when the panel is hidden.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class panelsound : public Component {
public:
    Ref<GameObject> gamesound;  // optional

    void onEnable() override;

    static void reflect(TypeBuilder<panelsound>& t);
};

}  // namespace mb
