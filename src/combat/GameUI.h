#pragma once
// The combat HUD of the play scene, drawn on the GUI pass. Playing (Mode 0): the kill count
// against the total, the ammunition of the current weapon or its reload progress, and which of
// four weapon icons is current, with a click on every weapon change; it keeps the player's
// controls on. Game over (Mode 1): nothing changes any more. Paused (Mode 2): the controls are off,
// time stands still and a pause screen offers "Resume" and "Main menu".

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/GameManager.h"
#include "kit/PlayerController.h"
#include "kit/WeaponController.h"
#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/GuiSkinAsset.h"
#include "platform/Text.h"

namespace mb {

class AudioClip;
class Texture;

class GameUI : public Component {
public:
    static constexpr std::int32_t kPlaying = 0;
    static constexpr std::int32_t kGameOver = 1;
    static constexpr std::int32_t kPaused = 2;
    static constexpr int kIcons = 4;

    Ref<Text> killedtext;
    Ref<Text> Reloadingtext;
    Ref<Text> ammotext;
    std::int32_t totalenemies = 0;
    Ref<GuiSkinAsset> skin;             // optional
    std::shared_ptr<Texture> Logo;
    std::int32_t Mode = kPlaying;
    Ref<GameManager> game;
    Ref<PlayerController> play;
    Ref<WeaponController> weapon;
    std::vector<Ref<GameObject>> weaponicons;  // entries 0 to 3
    std::shared_ptr<AudioClip> buttonsound;
    std::int32_t i = 1;  // the weapon index whose selection is awaited next

    void start() override;
    void onGUI() override;
    static void reflect(TypeBuilder<GameUI>& t);

private:
    void findPlayer();
    void playing();
    void paused();
    void showAmmunition();
};

}  // namespace mb
