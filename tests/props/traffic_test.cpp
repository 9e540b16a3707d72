// A traffic car's zone, its tyres and the horn: the player stops the car with one honk; when the
// player has left, the tyres turn at once and the car drives on a second later.
#include "PropFixture.h"
#include "platform/Audio.h"
#include "props/avoidtrafic.h"
#include "props/playhorn.h"
#include "props/rotatetyre.h"

namespace mb::test {
namespace {

// A car drives a straight road 200 units long, with a trigger zone and two tyres as its children,
// and optionally a horn elsewhere in the world. Tests send trigger events to the zone by hand,
// step frames, and then read the mover's pause state, the car's z and the tyres' pitch.
class Traffic : public PropTest {
protected:
    void build(bool withHorn = true) {
        // The scope lasts until build() returns, so every component is added and every pointer
        // below is set while it is still open.
        World::BuildScope scope(w);
        WaypointPath& road = path({{0, 0, 0}, {0, 0, 200}}, false);
        car = &object("car");
        mover = &car->addComponent<WaypointMover>();
        mover->path = &road;
        mover->speed = 10.0f;
        // With 100 against a speed of 10 the ramp-up is short, so a car that has driven for one
        // second is expected beyond z = 8.
        mover->acceleration = 100.0f;
        GameObject& zoneObject = object("zone", car);
        zoneCollider = &collider(zoneObject, true);
        zone = &zoneObject.addComponent<avoidtrafic>();
        zone->car = car;
        for (int i = 0; i < 2; ++i) {
            rotatetyre& t = object("tyre", car).addComponent<rotatetyre>();
            // Despite its name, mycar is given the zone's object and not the car: the tyre depends
            // on the zone, as the last test shows by clearing it.
            t.mycar = &zoneObject;
            tyres.push_back(&t);
        }
        if (withHorn) {
            GameObject& h = object("horn");
            AudioSource& source = h.addComponent<AudioSource>();
            source.volume = 1.0f;
            horn = &h.addComponent<playhorn>();
            horn->audio = &source;
            horn->impact = std::make_shared<AudioClip>("horn");
        }
        player = &collider(object("robot"));
        player->gameObject().setTag("Player");
        other = &collider(object("other car"));
        other->gameObject().setTag("traffic");
    }
    // The tyre's turn about its own x, in degrees, from its up axis.
    static float pitch(const rotatetyre& t) {
        // A turn by an angle a about x takes up to (0, cos a, sin a), so atan2(z, y) gives a back.
        // The result stays between -180 and 180, so a difference of two readings is the real turn
        // only when that boundary isn't crossed in between.
        Vec3 up = t.transform().localRotation() * Vec3::up();
        return std::atan2(up.z, up.y) * kRadToDeg;
    }
    float z() const { return car->transform().position().z; }

    GameObject* car = nullptr;
    WaypointMover* mover = nullptr;
    Collider* zoneCollider = nullptr;
    avoidtrafic* zone = nullptr;
    std::vector<rotatetyre*> tyres;
    playhorn* horn = nullptr;
    Collider* player = nullptr;
    Collider* other = nullptr;
};

TEST_F(Traffic, ThePlayerStopsTheCarWithOneHonkAndItDrivesOnASecondAfterTheyLeft) {
    build();
    frames(1);
    EXPECT_TRUE(zone->walk);
    seconds(1.0f);
    EXPECT_GT(z(), 8.0f);
    float tyreBefore = pitch(*tyres[0]);
    frames(1);
    EXPECT_NEAR(pitch(*tyres[0]) - tyreBefore, 10.0f, 1e-3f) << "10 degrees a frame while the car drives";

    w.physics().sendTriggerEnter(*zoneCollider, *other);  // another car: not the player
    EXPECT_EQ(w.audio().countPlayed("horn"), 0);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    // ASSERT rather than EXPECT, because back() on the next line needs at least one recorded
    // sound.
    ASSERT_EQ(w.audio().countPlayed("horn"), 1);
    // The source's own volume is 1.0, so the 0.7 is the scale that the horn script passes.
    EXPECT_FLOAT_EQ(w.audio().played().back().volume, 0.7f);
    // build() leaves zone->horn unset; the zone has found the horn by itself.
    EXPECT_EQ(zone->horn.get(), &horn->gameObject());
    EXPECT_FALSE(zone->walk);
    EXPECT_TRUE(mover->isPaused());

    float stoppedAt = z();
    float tyreStopped = pitch(*tyres[1]);
    seconds(3.0f);
    EXPECT_EQ(z(), stoppedAt);
    EXPECT_EQ(pitch(*tyres[1]), tyreStopped) << "the tyres stand with the car";

    w.physics().sendTriggerExit(*zoneCollider, *player);
    EXPECT_TRUE(zone->walk);
    frames(1);
    EXPECT_NE(pitch(*tyres[1]), tyreStopped) << "the tyres turn at once";
    // Together with the frame above this stays just under the one-second delay; the 0.2 s that
    // follow go past it, so the moment of driving on is bracketed from both sides.
    seconds(0.9f);
    EXPECT_EQ(z(), stoppedAt) << "the car waits one second";
    seconds(0.2f);
    EXPECT_FALSE(mover->isPaused());
    seconds(0.5f);
    EXPECT_GT(z(), stoppedAt + 1.0f);
    EXPECT_EQ(w.audio().countPlayed("horn"), 1);
}

TEST_F(Traffic, ComingBackWithinTheSecondKeepsTheCarStanding) {
    build();
    seconds(1.0f);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    w.physics().sendTriggerExit(*zoneCollider, *player);
    seconds(0.5f);
    // The first exit's drive-on falls due half a second after this entry, well inside the two
    // seconds waited below. Each entry honks, hence two horns at the end.
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    float stoppedAt = z();
    seconds(2.0f);
    EXPECT_TRUE(mover->isPaused()) << "the drive-on of the first exit must not start the car";
    EXPECT_EQ(z(), stoppedAt);
    EXPECT_EQ(w.audio().countPlayed("horn"), 2);
}

TEST_F(Traffic, WithoutAHornTheCarStillStopsAndSaysWhy) {
    build(false);
    seconds(0.5f);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    EXPECT_TRUE(mover->isPaused());
    EXPECT_TRUE(logged("no active \"horn\""));
    EXPECT_EQ(w.audio().countPlayed("*"), 0);
}

TEST_F(Traffic, AHornIsFoundOnlyWhileActiveAndPlaysOnTopOfItsSource) {
    build();
    horn->gameObject().setActive(false);
    seconds(0.5f);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    EXPECT_EQ(w.audio().countPlayed("horn"), 0);
    horn->gameObject().setActive(true);
    AudioSource& source = *horn->audio;
    // A clip with another name than the horn's, so that the count of "horn" below sees the
    // one-shot alone.
    source.clip = std::make_shared<AudioClip>("engine");
    source.play();
    horn->playhorn1();
    EXPECT_TRUE(source.isPlaying()) << "a one-shot doesn't interrupt the source";
    EXPECT_EQ(w.audio().countPlayed("horn"), 1);
}

TEST_F(Traffic, ACarWithoutAPathMoverIsReportedNotCrashed) {
    build();
    zone->car = nullptr;
    seconds(0.5f);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    EXPECT_FALSE(zone->walk);
    EXPECT_TRUE(logged("its car is not set"));
    w.physics().sendTriggerExit(*zoneCollider, *player);
    // Long enough for the delayed drive-on to fall due with no car set, before the second stop.
    seconds(1.5f);
    w.physics().sendTriggerEnter(*zoneCollider, *player);
    std::size_t lines = 0;
    // Lines are counted because logged() would be just as true for two reports as for one.
    for (const Log::Line& l : w.log().lines()) lines += l.text.find("its car is not set") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u) << "said once, not at every stop";
    // Driving again (the player left): a tyre that lost its zone stands, the other turns.
    w.physics().sendTriggerExit(*zoneCollider, *player);
    ASSERT_TRUE(zone->walk);
    tyres[0]->mycar = nullptr;
    const float lostBefore = pitch(*tyres[0]);
    const float keptBefore = pitch(*tyres[1]);
    frames(2);
    EXPECT_FLOAT_EQ(pitch(*tyres[0]), lostBefore);
    EXPECT_NEAR(pitch(*tyres[1]) - keptBefore, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace mb::test
