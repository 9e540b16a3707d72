#pragma once
// The game's physics on Bullet. Install it with
//   world.physics().setBackend(makeBulletPhysics(world));
// Bullet stays behind this header: nothing of it shows to the game.
//
// Simulation. Each physics step (World::fixedStep, 0.02 s of scaled time) first takes what the
// game changed: bodies and colliders enabled or disabled, shapes, trigger flags, parents, kinematic
// flags, masses, velocities set, forces and torques added, transforms set. Then Bullet steps once,
// dynamic bodies write their poses and velocities back to their transforms and bodies, and the
// trigger and contact callbacks go out.
//   - A dynamic body whose transform the game set since the last step is teleported there; its
//     velocity stays. A kinematic body follows its transform: Bullet gives it the velocity of
//     that motion, so it pushes what it moves into, except for a jump of more than 5 m in one
//     step, which is a teleport.
//   - Rigidbody fields: mass, drag and angularDrag (per second, as damping), useGravity (the
//     gravity of Physics), centerOfMass (in the body's frame, rotated but not scaled).
//   - Colliders: box, sphere and capsule, with their centre and size in their object's space,
//     scaled by the object's scale. Solid colliders on the body's object and on children without
//     a body of their own are parts of that body. A disabled body leaves its colliders behind as
//     static ones. Friction and bounciness combine as the geometric mean of the two colliders.
//   - An object deactivated takes its bodies and colliders out of the world; activated again, they
//     come back where its transforms say. Destroyed ones are removed.
//
// Triggers. A trigger collider on a static object detects colliders that belong to a body
// (dynamic or kinematic); a trigger on a body also detects static colliders; two colliders
// without a body never detect each other. Every collider inside counts on its own: a body with
// two colliders inside a zone gives two stays per step. Callbacks go to every component of the
// trigger's own object, with the other collider: enter once when it starts overlapping, then stay
// on that step and every step it stays inside, exit once on the first step it no longer overlaps.
// Exits of a step go out first, then enters, then stays, each in registration order.
//   - The other collider deactivated, disabled, or its body's kind changed so that the pair no
//     longer counts: the trigger gets its exit at the next step (with the collider, which still
//     exists). Destroyed while inside: no exit (there is nothing left to pass).
//   - The trigger itself disabled, deactivated or destroyed: it sends nothing more, no exits.
//     Enabled or activated again with colliders inside: they enter anew.
//   - Switched off and on again between two steps: nothing happens, no exit and no enter.
//
// Contacts. When two solid colliders start touching (Bullet's contact distance, 2 cm) the
// components of both sides get one collision enter with the other collider, the deepest contact
// point, the normal pointing from the other towards the receiver, and the relative velocity
// (the other's velocity minus the receiver's, before the step). The receiver is the object of
// the collider's body, or the collider's own object when it has none. Only pairs with a dynamic
// body touch; see the pair rules in BulletFilters.h.
//
// Queries see colliders where the last physics step left them, plus those enabled or disabled
// since. Rays do not hit a collider they start inside.
//
// Vehicles (VehicleController) use Bullet's raycast vehicle; characters (CharacterMotor) are
// moved by capsule sweeps. The same steps from the same start give the same positions.

#include <memory>

namespace mb {

class PhysicsBackend;
class World;

std::unique_ptr<PhysicsBackend> makeBulletPhysics(World& world);

}  // namespace mb
