/*
 * Enters the combat components into the type registry, each under a name equal to its class name,
 * after registerKitTypes has entered the kit's. The kit goes first because GameUI and
 * PlayerManager hold references to kit classes.
 */
#include "combat/CombatTypes.h"

#include "combat/Armour.h"
#include "combat/BattleCenter.h"
#include "combat/CombatHudRule.h"
#include "combat/DamageManager.h"
#include "combat/EnemyOnDead.h"
#include "combat/FlightOnDead.h"
#include "combat/GameManager.h"
#include "combat/GameUI.h"
#include "combat/HitFlash.h"
#include "combat/Plane_AI.h"
#include "combat/Plane_Player.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerOnDead.h"
#include "combat/Spawner.h"
#include "combat/VariantArms.h"
#include "combat/enemywatch.h"
#include "kit/KitTypes.h"
#include "platform/Reflection.h"

namespace mb {

// FlightOnDead stands ahead of PlayerOnDead and EnemyOnDead, whose reflect methods name it as
// their base. A new component needs its own line here as well as a reflect method.
void registerCombatTypes(TypeRegistry& r) {
    registerKitTypes(r);
    r.add<DamageManager>("DamageManager");
    r.add<FlightOnDead>("FlightOnDead");
    r.add<PlayerOnDead>("PlayerOnDead");
    r.add<EnemyOnDead>("EnemyOnDead");
    r.add<Armour>("Armour");
    r.add<enemywatch>("enemywatch");
    r.add<Spawner>("Spawner");
    r.add<GameManager>("GameManager");
    r.add<GameUI>("GameUI");
    r.add<PlayerManager>("PlayerManager");
    r.add<BattleCenter>("BattleCenter");
    r.add<Plane_AI>("Plane_AI");
    r.add<Plane_Player>("Plane_Player");
    r.add<HitFlash>("HitFlash");
    r.add<VariantArms>("VariantArms");
    r.add<CombatHudRule>("CombatHudRule");
}

}  // namespace mb
