#pragma once
// The combat HUD per level and per form. It shows only in a level whose mission set-up holds
// enemies, and gives the HUD's kill goal that level's count: its enemies (the objects that can be
// hurt under the mission set-up, neither the player nor traffic), no more than the level's target
// count; with a spawner, which tops its wave up for as long as the level lasts, the target count.
//
// Its weapon part follows what the player plays: each entry of `played` (the robot, the beast,
// the car form; an aircraft or another armed vehicle may be added) has its panel in
// `weaponPanels` (the robot's four weapon icons, the beast's bite, the car's ram), shown while
// that entry is played and hidden otherwise. A form is played while it shows and drives nothing;
// a vehicle (an entry with a VehicleController) while somebody drives it; an aircraft (an entry
// with a FlightController) while its flight controller is on. The first entry played wins. The HUD's readout
// (`readout`: the ammunition and reload labels) and its player and weapon controllers follow the
// played entry's weapons (a PlayerController under it); where it has none, the readout hides.
// Nothing played (a form change under way, the robot at the wheel of an unarmed vehicle): no
// weapon part at all.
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
    Ref<GameObject> combatHud;                  // the combat HUD's root
    Ref<GameUI> hud;                            // gets the kill goal and the weapons played
    std::vector<Ref<GameObject>> played;        // forms and vehicles the player plays
    std::vector<Ref<GameObject>> weaponPanels;  // per entry of `played`: its weapon panel (may be none)
    Ref<GameObject> readout;                    // the ammunition and reload labels

    void start() override;
    void update() override;

    std::int32_t enemies() const { return enemies_; }
    // The entry of `played` being played now; -1 when none.
    int playing() const { return playing_; }

    // The enemies of a mission set-up, as counted for the kill goal; `spawns` tells whether a
    // spawner tops up more.
    static std::int32_t countEnemies(GameObject& setUp, bool* spawns = nullptr);

    static void reflect(TypeBuilder<CombatHudRule>& t);

private:
    int findPlayed() const;
    void showWeapons(int entry);
    std::int32_t enemies_ = 0;
    int playing_ = -2;  // -2: not looked at yet
};

}  // namespace mb
