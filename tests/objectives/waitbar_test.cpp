// The wait bar every zone shares, run for each of the seven zone kinds.
#include "ObjectiveFixture.h"

namespace mb::test {
namespace {

// Each row of a table gives one zone kind's accepted tag, a look-alike tag, its fill rate and
// whether it locks the vehicle, and every test below runs once per row. A test builds a rig for
// its kind, puts vehicle colliders in or takes them out, advances physics steps, then reads the
// bar's fill, its visibility, the completion count and the vehicle's kinematic flag. Expected
// timings come from the row, so a changed increment needs a matching step count.
struct Mechanism {
    ZoneKind kind;
    std::string tag;       // accepted
    // Differs from the accepted tag only in the case of its first letter, so matching must be
    // case-sensitive.
    std::string otherTag;  // the look-alike that must be ignored
    float increment;
    // Stays needed until the fill reaches 1. With 0.015, 66 stays give about 0.99 and the 67th
    // fills it; with 0.005, 200 rounded float additions still end just below 1, so it takes 201.
    int stepsToFull;
    bool locks;
};

// Lets GoogleTest print the zone kind for a failing parameter instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Mechanism& m) { return os << toString(m.kind); }

const Mechanism kMechanisms[] = {
    {ZoneKind::Level1, "player", "Player", 0.005f, 201, true},
    {ZoneKind::Level2, "player", "Player", 0.005f, 201, true},
    {ZoneKind::LevelPlane, "Player", "player", 0.005f, 201, true},
    {ZoneKind::CarDetection2, "player", "Player", 0.015f, 67, false},
    {ZoneKind::TruckDetection, "player", "Player", 0.005f, 201, false},
    {ZoneKind::CarDetection, "player", "Player", 0.005f, 201, false},
    {ZoneKind::CarDetection1, "player", "Player", 0.015f, 67, false},
};

class WaitBar : public ObjectiveTest, public ::testing::WithParamInterface<Mechanism> {
protected:
    // A second vehicle part with the given tag, inside nothing yet.
    Collider& stranger(const std::string& tag) {
        GameObject& o = vehicle("stranger", tag);
        return *o.getComponent<Collider>();
    }
    // Completion shows as the zone's trigger area being switched off.
    bool completed(const ZoneRig& r) const { return !r.area->enabled(); }
};

TEST_P(WaitBar, KindUsesItsTagAndIncrement) {
    ZoneRig r = rig(GetParam().kind);
    EXPECT_EQ(r.component->acceptedTag(), GetParam().tag);
    EXPECT_EQ(r.component->increment(), GetParam().increment);
    EXPECT_EQ(r.vehicleCollider->gameObject().tag(), GetParam().tag);
}

TEST_P(WaitBar, EnterShowsAnEmptyBar) {
    ZoneRig r = rig(GetParam().kind);
    // A stale fill proves that the enter itself empties the bar.
    r.bar->setFillAmount(0.7f);
    // Sent directly, without a physics step, so no stay can add to the fill before the checks.
    w.physics().sendTriggerEnter(*r.area, *r.vehicleCollider);
    EXPECT_TRUE(r.waitbar->activeSelf());
    EXPECT_EQ(r.bar->fillAmount(), 0.0f);
}

TEST_P(WaitBar, FillsOnItsExactStepAndNotOneBefore) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    holdInside(r, m.stepsToFull - 1);
    EXPECT_LT(r.bar->fillAmount(), 1.0f);
    EXPECT_TRUE(r.waitbar->activeSelf());
    EXPECT_TRUE(r.marker->activeSelf());
    EXPECT_FALSE(completed(r));
    EXPECT_EQ(counted(), 0);

    steps(1);
    EXPECT_EQ(r.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(r.waitbar->activeSelf());
    EXPECT_FALSE(r.marker->activeSelf());
    EXPECT_TRUE(completed(r));
    EXPECT_EQ(counted(), 1);
}

TEST_P(WaitBar, EachStayAddsTheIncrementInSinglePrecision) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    holdInside(r, 3);
    // Added one at a time to repeat the zone's rounding; 3 * increment could differ in the last
    // bit, and the comparison is exact.
    EXPECT_EQ(r.bar->fillAmount(), ((0.0f + m.increment) + m.increment) + m.increment);
}

TEST_P(WaitBar, LookAlikeTagIsIgnoredByEnterStayAndExit) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    for (const std::string& tag : {m.otherTag, std::string("traffic"), std::string("Untagged")}) {
        Collider& other = stranger(tag);
        triggers->put(*r.area, other);
        // Longer than a full fill, so a wrongly accepted tag would have completed the zone by now.
        steps(m.stepsToFull + 5);
        EXPECT_FALSE(r.waitbar->activeSelf()) << tag;
        EXPECT_EQ(counted(), 0) << tag;
        EXPECT_FALSE(completed(r)) << tag;
        EXPECT_FALSE(r.vehicleBody->isKinematic()) << tag;

        // A bar shown by the real vehicle is not reset by the look-alike leaving.
        r.waitbar->setActive(true);
        r.bar->setFillAmount(0.5f);
        triggers->takeOut(*r.area, other);
        steps(1);
        EXPECT_TRUE(r.waitbar->activeSelf()) << tag;
        EXPECT_EQ(r.bar->fillAmount(), 0.5f) << tag;
        // Hides the bar again because the next tag reuses this rig and expects it hidden.
        r.waitbar->setActive(false);
    }
}

TEST_P(WaitBar, TwoVehiclesInsideFillTwiceAsFast) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    Collider& second = stranger(m.tag);
    triggers->put(*r.area, *r.vehicleCollider);
    triggers->put(*r.area, second);
    // Both step counts are odd, so the filling stay is the first of the last step: 100 steps give
    // 200 stays, and stay 201 opens step 101.
    const int stepsToFull = (m.stepsToFull + 1) / 2;  // 101 for 0.005, 34 for 0.015
    steps(stepsToFull - 1);
    EXPECT_FALSE(completed(r));
    steps(1);
    EXPECT_TRUE(completed(r));
    EXPECT_EQ(counted(), 1);  // the second vehicle's stay in the same step finds the zone closed
}

TEST_P(WaitBar, EitherExitResetsAndHidesTheBarWhileTheOtherStaysInside) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    Collider& second = stranger(m.tag);
    triggers->put(*r.area, *r.vehicleCollider);
    triggers->put(*r.area, second);
    steps(10);
    triggers->takeOut(*r.area, second);
    steps(1);  // the exit goes out first, then the first vehicle's stay fills the hidden bar from 0
    EXPECT_EQ(r.bar->fillAmount(), m.increment);
    EXPECT_FALSE(r.waitbar->activeSelf());
    // One stay has already counted since the reset, so this brings the total to stepsToFull - 1.
    steps(m.stepsToFull - 2);
    EXPECT_FALSE(completed(r));
    steps(1);
    EXPECT_TRUE(completed(r));  // a full bar completes the zone even while hidden
}

TEST_P(WaitBar, LeavingAndComingBackStartsFromZero) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    holdInside(r, m.stepsToFull - 2);
    triggers->takeOut(*r.area, *r.vehicleCollider);
    steps(1);
    EXPECT_EQ(r.bar->fillAmount(), 0.0f);
    EXPECT_FALSE(r.waitbar->activeSelf());

    // Had the earlier fill survived, the zone would complete within the first few of these steps.
    holdInside(r, m.stepsToFull - 1);
    EXPECT_FALSE(completed(r));
    steps(1);
    EXPECT_TRUE(completed(r));
    EXPECT_EQ(counted(), 1);
}

TEST_P(WaitBar, CompletedZoneIgnoresTheVehicleStayingOrComingBack) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    holdInside(r, m.stepsToFull);
    ASSERT_TRUE(completed(r));
    steps(50);
    triggers->takeOut(*r.area, *r.vehicleCollider);
    steps(1);
    EXPECT_EQ(r.bar->fillAmount(), 1.0f);  // no exit reached the zone
    // A zone still listening would empty and show the bar on this new enter.
    holdInside(r, m.stepsToFull + 5);
    EXPECT_FALSE(r.waitbar->activeSelf());
    EXPECT_EQ(r.bar->fillAmount(), 1.0f);
    EXPECT_EQ(counted(), 1);
}

TEST_P(WaitBar, LockComesOnTheFirstStayBeforeAnyFillAndSurvivesTheExit) {
    const Mechanism& m = GetParam();
    ZoneRig r = rig(m.kind);
    ASSERT_NE(r.vehicleBody, nullptr);
    steps(1);  // set-up
    w.physics().sendTriggerEnter(*r.area, *r.vehicleCollider);
    EXPECT_FALSE(r.vehicleBody->isKinematic());  // the enter does not lock

    // Without its wait bar the stay stops at the fill: whatever locked, locked before it.
    r.component->waitbar.reset();
    triggers->put(*r.area, *r.vehicleCollider);
    steps(1);
    EXPECT_EQ(r.vehicleBody->isKinematic(), m.locks);

    triggers->takeOut(*r.area, *r.vehicleCollider);
    steps(2);
    EXPECT_EQ(r.vehicleBody->isKinematic(), m.locks);
}

// Names each test instance after its zone kind, so the kind names must be unique and valid in test
// names.
INSTANTIATE_TEST_SUITE_P(Zones, WaitBar, ::testing::ValuesIn(kMechanisms),
                         [](const auto& info) { return std::string(toString(info.param.kind)); });

}  // namespace
}  // namespace mb::test
