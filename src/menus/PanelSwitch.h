#pragma once
// Shows and hides the menu's panels from buttons: the close buttons of the settings, the
// not-enough-cash panel, the rating prompt and the tips, and the buttons that open an overlay
// ("Rate us"). Like every menu button it clicks first, on `source`, when both are set; showing a
// toast (a message that goes by itself) is the press's answer, not another press: no click.
//   {"target": "@ui", "call": "PanelSwitch.Hide", "arg": "@settings"}

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class PanelSwitch : public Component {
public:
    std::shared_ptr<AudioClip> buttonSound;
    Ref<AudioSource> source;

    void Show(GameObject* panel);
    void Hide(GameObject* panel);

    static void reflect(TypeBuilder<PanelSwitch>& t);

private:
    void click();
};

}  // namespace mb
