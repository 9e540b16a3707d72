#pragma once
// Shows the combat HUD only where it means something: in a level whose mission set-up holds
// enemies, and while a form that carries a weapon is shown (`armedForms`: not the beast, not the
// car, not the robot away at the wheel of a vehicle), or while the player flies an aircraft. The HUD's kill goal counts the level's own
// enemies: the objects that can be hurt under the mission set-up (neither the player nor
// traffic), and a spawner's population limit.
//
// Sits on an object that stays active (the HUD's canvas), not on the combat HUD it hides.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class GameUI;

class CombatHudRule : public Component {
public:
    Ref<GameObject> combatHud;              // the combat HUD's root
    Ref<GameUI> hud;                        // gets the level's enemy count as its total
    std::vector<Ref<GameObject>> armedForms;  // the player forms that carry a weapon

    void start() override;
    void update() override;

    std::int32_t enemies() const { return enemies_; }
    // The enemies of a mission set-up, as counted for the kill goal.
    static std::int32_t countEnemies(GameObject& setUp);

    static void reflect(TypeBuilder<CombatHudRule>& t);

private:
    bool wanted() const;
    std::int32_t enemies_ = 0;
};

}  // namespace mb
