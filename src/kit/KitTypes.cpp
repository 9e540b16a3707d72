/*
 * Adds the kit's component types to the given registry, each under the string by which it can be
 * looked up.
 */
#include "kit/KitTypes.h"

#include "kit/ArcadeFlight.h"
#include "kit/CrashDamage.h"
#include "kit/Explosion.h"
#include "kit/FlightAI.h"
#include "kit/FlightIndicator.h"
#include "kit/FlightView.h"
#include "kit/HomingMissile.h"
#include "kit/Lifetime.h"
#include "kit/PlayerController.h"
#include "kit/Projectile.h"
#include "kit/RamDamage.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "platform/FlightController.h"
#include "platform/Reflection.h"

namespace mb {

// FlightController and Projectile come before ArcadeFlight and HomingMissile, which name them as
// their base. BattleCenter, which FlightAI finds by name, is not added here.
void registerKitTypes(TypeRegistry& r) {
    r.add<FlightController>("FlightController");
    r.add<ArcadeFlight>("ArcadeFlight");
    r.add<WeaponLauncher>("WeaponLauncher");
    r.add<WeaponController>("WeaponController");
    r.add<Projectile>("Projectile");
    r.add<HomingMissile>("HomingMissile");
    r.add<Explosion>("Explosion");
    r.add<Lifetime>("Lifetime");
    r.add<CrashDamage>("CrashDamage");
    r.add<RamDamage>("RamDamage");
    r.add<PlayerController>("PlayerController");
    r.add<FlightView>("FlightView");
    r.add<FlightIndicator>("FlightIndicator");
    r.add<FlightAI>("FlightAI");
}

}  // namespace mb
