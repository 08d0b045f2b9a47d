// The autoplayer's pilot against the real battle scene: its flight model matches real flights made
// through the real input, its routes keep clear of buildings and the map's edge, its bomb sight
// agrees with where a bomb lands, and its gun sight with the bullets' reach.

#include "autoplay/Pilot.h"
#include "autoplay/Eyes.h"
#include "autoplay/Hands.h"
#include "autoplay/TargetPlayer.h"
#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "host/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/Bomb.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>

using autoplay::Eyes;
using autoplay::Pilot;
using battle::GameStatus;
using platform::Ref;
using platform::SceneObject;

namespace {

// One mission's battle, its intro passed through its own button and cut-scenes, played through
// input scripts.
struct Battle {
    // A constructor cannot use the fatal ASSERT macros, so a failed start is only recorded here
    // and the object may be left without a director. Tests must check HasFailure right after
    // building a Battle, before they touch the director or look up planes.
    explicit Battle(int mission) {
        world.store().setInt(progression::kCurrentMission, mission);
        world.store().setInt(progression::kPlayerCommonBombs, 3);
        director = testing_support::startLevel1(world);
        if (!director)
            return;
        host::InputScript::setStateProbe(battle::currentStateName);
        // The script is a format string, so doubled braces become single ones and {0} the mission
        // number: mission 1 waits for INTRO_MISSION1_Continue and then presses
        // setState_INTRO_MISSION1_End.
        play(fmt::format(
            R"({{"after": "INTRO_MISSION{0}_Continue", "button": "setState_INTRO_MISSION{0}_End"}})",
            mission));
        if (!runUntil(GameStatus::PLAYER_CHOOSING_PLANE_Continue, 30))
            ADD_FAILURE() << "no player turn in mission " << mission << ": " << state();
    }
    // Replaces the current script, so events of the previous one that have not been played yet are
    // dropped. Nothing happens until runUntil feeds the new one to the engine.
    void play(const std::string& events) {
        std::string error;
        input = host::InputScript();
        if (!host::InputScript::parse(events, "pilot.jsonl", input, error))
            ADD_FAILURE() << error;
    }
    // Steps the game at 60 frames per second of game time, so a limit of 30 means at most 1800
    // frames. The state is tested before each frame: if it is already the wanted one, no frame
    // runs and no input is played. Input goes in before its frame so that the frame can act on it.
    bool runUntil(GameStatus wanted, double seconds) {
        for (int i = 0; i < seconds * 60 && director->gameStatus != wanted; ++i) {
            std::string error;
            if (!input.beforeFrame(*world.engine, error)) {
                ADD_FAILURE() << error;
                return false;
            }
            world.engine->frame(1.0 / 60);
        }
        return director->gameStatus == wanted;
    }
    std::string state() { return battle::currentStateName(*world.engine); }
    Ref<SceneObject> find(const char* name) { return world.scene().find(name); }
    // Puts a plane somewhere, facing a compass heading, as the turn leaves it: level at flight height.
    void place(SceneObject& plane, glm::vec2 at, float heading) {
        // The two numbers of a ground position are world x and z; the height comes from the
        // director, so a director must exist.
        plane.transform().setPositionAndRotation({at.x, director->playerPlanesAirHeight, at.y},
                                                 glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
        world.steps(1); // the physics world sees it there
    }

    // Members are destroyed in reverse order, so the director reference is released while the
    // world is still there.
    testing_support::TestWorld world;
    host::InputScript input;
    Ref<battle::Scene1Manager> director;
};

TEST(PilotTest, AMoveEndsWithinAMetreOfWhereThePilotSaysForEachPlaneAndMission) {
    const struct {
        int mission;
        const char* plane;
        float rotate, thrust;
    } cases[] = {
        {1, "PlayerPlane1", 37, 200}, {1, "PlayerPlane1", -60, 40},  {1, "PlayerPlane1", 0, 7},
        {3, "PlayerPlane1", 70, 150}, {3, "PlayerPlane2", 115, 200}, {3, "PlayerPlane2", 12, 90},
    };
    // A flown move leaves the plane elsewhere and the turn used up, so each case starts a battle
    // of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(
            fmt::format("mission {} {} rotate {} thrust {}", c.mission, c.plane, c.rotate, c.thrust));
        auto b = std::make_unique<Battle>(c.mission);
        // HasFailure covers the whole test, so a miss in an earlier case also ends the loop here.
        ASSERT_FALSE(::testing::Test::HasFailure());
        const Ref<SceneObject> plane = b->find(c.plane);
        ASSERT_TRUE(plane);
        // The forecast has to be taken before the script runs, because it starts from the plane's
        // present position and heading.
        const glm::vec3 planned = Pilot::landing(*plane, c.rotate, c.thrust);
        // One JSON event per line, each held back until its state comes: pan to the plane, tap it,
        // set the rotation, then the thrust. The forecast and the sliders get the same two
        // numbers.
        b->play(fmt::format(R"({{"after": "PLAYER_CHOOSING_PLANE_Continue", "pan": "{0}"}}
{{"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "{0}", "wait": 0.2}}
{{"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": {1}}}
{{"after": "PLAYER_SLIDERMOVE_MOVE_Begin", "slider": "sliderMove", "value": {2}}})",
                            c.plane, c.rotate, c.thrust));
        // The enemy's turn beginning marks the end of the move, so the plane's position is read
        // only after the flight.
        ASSERT_TRUE(b->runUntil(GameStatus::ENEMY_CHOOSING_AI_Begin, 30)) << b->state();
        EXPECT_LT(autoplay::groundDistance(plane->transform().position(), planned), 1.0f);
    }
}

} // namespace

namespace {

TEST(PilotTest, RoutesGoAroundTheHotelAndStayInsideTheMapsEdge) {
    Battle b(1);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Ref<SceneObject> plane = b.find("PlayerPlane1");
    ASSERT_TRUE(plane);
    const Eyes eyes(*b.world.engine);
    const autoplay::MapArea area = Pilot::mapArea(eyes);
    // Without real limits the edge checks below would pass for any route, so the test stops if the
    // area looks unbounded.
    ASSERT_LT(area.xMax, 1e6f) << "the view's scroll box is read";
    const struct {
        const char* name;
        glm::vec2 at;
        float heading;
        glm::vec2 goal;
        bool straight; // the straight way is clear and taken
    } cases[] = {
        {"open ground ahead", {-450, 100}, 0, {-450, 160}, true},
        {"the hotel in the way", {-340, 200}, 0, {-340, 380}, false},
        {"behind the steering's reach", {-450, 100}, 0, {-450, 0}, false},
        {"beyond the west edge", {-640, 0}, -90, {-900, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b.place(*plane, c.at, c.heading);
        const glm::vec3 goal(c.goal.x, 0, c.goal.y);
        const auto course = Pilot::route(eyes, *plane, goal, Pilot::maxReach());
        ASSERT_TRUE(course);
        EXPECT_TRUE(Pilot::safe(eyes, *plane, *course));
        const glm::vec3 end = Pilot::landing(*plane, course->rotate, course->thrust);
        EXPECT_TRUE(area.contains(end, Pilot::kBorderMargin));
        EXPECT_GE(course->rotate, Pilot::kRotateMin);
        EXPECT_LE(course->rotate, Pilot::kRotateMax);
        EXPECT_LT(autoplay::groundDistance(end, goal),
                  autoplay::groundDistance(plane->transform().position(), goal))
            << "every route gains ground";
        // The rotation must equal the direct one exactly, while the thrust may differ by less than
        // 1. In the first case the goal is 60 m dead ahead, so a straight course has a thrust
        // close to thrustFor(60).
        const bool straight =
            course->rotate == Pilot::rotateTowards(*plane, goal) &&
            std::abs(course->thrust -
                     Pilot::thrustFor(autoplay::groundDistance(plane->transform().position(), goal))) < 1.0f;
        EXPECT_EQ(straight, c.straight) << "rotate " << course->rotate << " thrust " << course->thrust;
    }
    // Flying through the hotel is what the detour avoids.
    b.place(*plane, {-340, 200}, 0);
    // The start and goal are those of the second case, which shows that its expected detour comes
    // from a blocked line.
    EXPECT_FALSE(Pilot::clearPath(eyes, plane->transform().position(), {-340, 50, 380}, plane.get()));
}

TEST(PilotTest, TheBombSightAndTheGunSightFindWhatTheyAimAt) {
    Battle b(1);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Ref<SceneObject> plane = b.find("PlayerPlane1");
    const Ref<SceneObject> jeep = b.find("Hammer1");
    ASSERT_TRUE(plane && jeep);
    const Eyes eyes(*b.world.engine);
    const glm::vec3 j = jeep->transform().position();
    // Offsets are in world x and z. The near miss at 3 m and the hit at (1.5, 0.5) hold the result
    // to the jeep's own size, so a sight with a generous radius would fail.
    const struct {
        glm::vec2 offset; // of the plane from the jeep
        bool hit;
    } drops[] = {{{0, 0}, true}, {{1.5f, 0.5f}, true}, {{0, 3}, false}, {{12, 0}, false}};
    for (const auto& d : drops) {
        SCOPED_TRACE(fmt::format("plane off the jeep by ({}, {})", d.offset.x, d.offset.y));
        b.place(*plane, {j.x + d.offset.x, j.z + d.offset.y}, 0);
        const auto landing = Pilot::bombLanding(eyes, *plane, plane->transform().position());
        ASSERT_TRUE(landing);
        EXPECT_EQ(Pilot::hits(*jeep, *landing), d.hit);
    }

    // A box at flight height in front of, beside and behind a plane facing north.
    const float range = Pilot::gunRange(eyes);
    // The range places the boxes below, so a senseless value is caught here first.
    EXPECT_GT(range, 100.0f);
    EXPECT_LT(range, 400.0f);
    SceneObject& drone = b.world.scene().createObject("TestDrone");
    drone.addComponent<platform::BoxCollider>().setSize(glm::vec3(2.0f));
    b.place(*plane, {-450, 100}, 0);
    const float h = b.director->playerPlanesAirHeight;
    // The plane is at z 100 and the box reaches 1 m either side of its centre. At range - 2 its
    // far face is still 1 m within reach; at range + 5 its near face is 4 m beyond it. The margins
    // keep both rows off the exact limit.
    const struct {
        const char* name;
        glm::vec3 at;
        bool inSight;
    } shots[] = {
        {"just ahead", {-450, h, 130}, true},
        {"at the end of the reach", {-450, h, 100 + range - 2}, true},
        {"past the reach", {-450, h, 100 + range + 5}, false},
        {"to the side", {-430, h, 130}, false},
        {"behind", {-450, h, 70}, false},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        drone.transform().setPosition(s.at);
        EXPECT_EQ(Pilot::inGunSight(eyes, *plane, drone), s.inSight);
    }
}

} // namespace

namespace {

// The target player's gun, opened up: it fires a burst while the target is in the gun sight.
struct Gunner : autoplay::TargetPlayer {
    using TargetPlayer::fireGun;
    // Never offers a move, since the test calls fireGun directly.
    std::optional<autoplay::Move> planMove(const Eyes&) override { return std::nullopt; }
};

TEST(PilotTest, TheGunFiresABurstOnlyWhileTheTargetIsInSight) {
    Battle b(1);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // More than the five tries of a case, so the supply does not explain a burst that stops at
    // three.
    b.director->inventoryPlayerBullets = 10;
    b.play(R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "pan": "PlayerPlane1"}
{"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1", "wait": 0.2})");
    ASSERT_TRUE(b.runUntil(GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin, 10)) << b.state(); // the gun shows
    b.world.run(0.1);
    const Ref<SceneObject> plane = b.find("PlayerPlane1");
    SceneObject& drone = b.world.scene().createObject("TestDrone");
    drone.addComponent<platform::BoxCollider>().setSize(glm::vec3(2.0f));
    const Eyes eyes(*b.world.engine);
    const glm::vec3 p = plane->transform().position();
    // 50 m is well within the gun's reach, which the sight test holds above 100 m, so only
    // direction and immunity decide the cases.
    const glm::vec3 ahead = p + plane->transform().forward() * 50.0f;
    const struct {
        const char* name;
        bool bulletsHit;
        glm::vec3 at;
        int shots; // of five tries
    } cases[] = {
        {"ahead", true, ahead, 3},
        {"behind", true, p - plane->transform().forward() * 50.0f, 0},
        {"immune to bullets", false, ahead, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drone.transform().setPosition(c.at);
        // Gunner, script and hands are new for each case, so neither a burst already fired nor
        // input already queued carries over to the next.
        Gunner gunner;
        gunner.bulletsHit = c.bulletsHit;
        host::InputScript script;
        autoplay::Hands hands(script, nullptr);
        int shots = 0;
        // No frame runs between the tries: the plane, the target and the clock stand still and the
        // orders only pile up in the script. Three shots from five calls is therefore the length
        // of the burst, after which fireGun refuses although the target is still in sight.
        for (int i = 0; i < 5; ++i)
            shots += gunner.fireGun(eyes, hands, *plane, drone) ? 1 : 0;
        EXPECT_EQ(shots, c.shots);
        const std::string given = script.pending().dump();
        // The count alone would not show that the trigger was pressed. The queued input must name
        // the shoot button when shots were counted and must not name it otherwise.
        EXPECT_EQ(given.find("buttonBulletsShoot") != std::string::npos, c.shots > 0) << given;
    }
}

} // namespace
