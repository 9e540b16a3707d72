#pragma once
// A panel that waits for the player's choice: a briefing, a pause panel, a result panel, an ad.
// While it shows, the game's own input is off (Input::block: Space behind the briefing does not
// jump), and the keyboard and the gamepad work its buttons as on a menu, also on a canvas without
// navigation: the arrows (or the d-pad) move the focus between them, Enter (or A) presses the
// focused one, which is `first` until the player moves it, and Escape (or B) its cancel button.
// Only the panel drawn on top takes the keys. `letThrough` names game actions that still reach
// the game ("pause", so that the pause key resumes from the pause panel).

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class Button;

class ModalPanel : public Component {
public:
    Ref<Button> first;
    std::vector<std::string> letThrough;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<ModalPanel>& t);
};

}  // namespace mb
