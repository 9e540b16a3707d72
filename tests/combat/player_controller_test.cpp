// The player's hands on the kit: the input map's fire and switch-weapon actions, the aim under
// the crosshair, the input-active flag and a paused game.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "kit/PlayerController.h"
#include "platform/Input.h"

namespace mb::test {
namespace {

// Drives a weapon rig through simulated input and counts what its guns do. The fixture hangs two
// launchers under one object that carries both the WeaponController and the PlayerController, with
// a camera above and behind it. An action set on the world's Input service takes effect during the
// steps that follow, so tests press or tap first, step the world next and read the shot count or
// HitLog last.
class PlayerHands : public KitTest {
protected:
    WeaponController* weapons = nullptr;
    PlayerController* hands = nullptr;
    WeaponLauncher* gun = nullptr;
    GameObject* camera = nullptr;

    PlayerHands() {
        World::BuildScope scope(world);
        GameObject& o = world.createObject("Weapons");
        o.transform().setPosition({0, 1, 0});
        for (int k = 0; k < 2; ++k) {
            WeaponLauncher& l = world.createObject("Gun" + std::to_string(k), &o).addComponent<WeaponLauncher>();
            l.FireRate = 0.25f;
            if (k == 0) gun = &l;
        }
        weapons = &o.addComponent<WeaponController>();
        hands = &o.addComponent<PlayerController>();
        camera = &world.createObject("Camera");
        camera->transform().setPosition({0, 4, -8});
        hands->AimCamera = camera;
    }
    Input& input() { return world.service<Input>(); }
};

TEST_F(PlayerHands, HoldingFireShootsAtTheWeaponsRateAndSwitchMovesOn) {
    input();
    steps(1);
    input().press(Action::Fire);
    // Shots fall at about 0, 0.25, 0.5 and 0.75 s, and a fifth is due only at 1 s, hence exactly
    // four.
    seconds(1.0f);
    input().release(Action::Fire);
    EXPECT_EQ(gun->shotsFired(), 4);
    input().tap(Action::SwitchWeapon);
    steps(2);
    EXPECT_EQ(weapons->CurrentWeapon, 1);
}

TEST_F(PlayerHands, ShotsGoToThePointUnderTheCrosshair) {
    GameObject& target = solidBox(world, "Target", {6, 1, 30}, {2, 2, 2});
    HitLog& log = target.addComponent<HitLog>();
    // A shot straight along +z from (0, 1, 0) stays at x = 0, while the box spans x from 5 to 7.
    camera->transform().lookAt({6, 1, 30});  // the crosshair on the target, off the gun's forward
    steps(1);
    input().tap(Action::Fire);
    steps(2);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].second, &weapons->gameObject());
}

TEST_F(PlayerHands, NothingFiresWhileTheInputIsOffOrTheGameIsPaused) {
    steps(1);
    hands->Active = false;
    input().press(Action::Fire);
    steps(10);
    EXPECT_EQ(gun->shotsFired(), 0);
    hands->Active = true;
    world.time().setTimeScale(0.0f);
    for (int k = 0; k < 10; ++k) world.frame(1.0f / 60.0f);
    EXPECT_EQ(gun->shotsFired(), 0);
    world.time().setTimeScale(1.0f);
    steps(1);
    // Fire has stayed pressed since before the pause: the held button still counts, and the paused
    // frames have stored up no extra shots.
    EXPECT_EQ(gun->shotsFired(), 1);
}

}  // namespace
}  // namespace mb::test
