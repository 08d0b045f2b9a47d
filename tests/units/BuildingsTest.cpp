// The town under fire on the real battle scene: each building's hit limit at its boundary, the
// barriers the units break open, and the fine for a bomb on a building.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"
#include "units/CrashBuilding.h"
#include "units/CrashShlackbaum.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

using S = GameStatus;
using M = Scene1Manager;

// Each test starts a level 1 battle in its own world. The tests that loop over cases call SetUp()
// again by hand, so every case begins on a restarted level. Anything taken from the director has
// to be fetched again after such a call.
struct Town : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
    }
    // Positions are copied out, so the list holds no references to the effects themselves. The
    // name must match exactly.
    std::vector<glm::vec3> smallExplosions() {
        std::vector<glm::vec3> at;
        for (const Ref<SceneObject>& o : world.scene().findAll(
                 [](const SceneObject& s) { return s.name() == "mySmallExplosion(Clone)"; }))
            at.push_back(o->transform().position());
        return at;
    }

    testing_support::TestWorld world;
    Ref<M> director;
};

// One row per building. The pointers to members let a single test body drive all three buildings,
// because `m.*c.count` picks that row's field on whichever director the latest SetUp() returned.
struct HitCase {
    const char* name;
    S hit, wait;
    int M::*count;
    // For the hotel this is 6: the test sets the count to 5, the next hit makes it 6 and the hotel
    // stands, and the hit after that fails the mission.
    int standsUpTo; // hits it survives
    float backToPlayer;
    Ref<SceneObject> M::*building;
    Ref<SceneObject> M::*smoke;
    Ref<SceneObject> M::*bigExplosion;
    // Both ends are inclusive, so 54, 54 demands exactly that height, while a zero upper end makes
    // the test demand that no small explosion exists.
    float smallLow, smallHigh; // heights of the small explosion per hit; 0, 0: none
    // Tells whether the hit has put the attacking unit back to the status from which it repeats
    // its turn. The rows use lambdas without captures, since only those convert to a plain
    // function pointer.
    bool (*statusForReplay)(const M&);
};
const HitCase kHits[] = {
    {"hotel", S::HOTEL_WAS_FIRED_BY_HAMMER1_begin, S::HOTEL_WAS_FIRED_BY_HAMMER1_Continue,
     &M::hotelWasShootedCount, 6, 2.0f, &M::holelBuilding, &M::smokeHotel, &M::bigExplosionHotel, 0, 0,
     [](const M& m) { return m.hammer1Status == battle::HAMMER1Status::HOD5_done; }},
    {"church", S::CHURCH_WAS_FIRED_BY_TANK_begin, S::CHURCH_WAS_FIRED_BY_TANK_Continue,
     &M::churchWasShootedCount, 3, 3.0f, &M::churchBuilding, &M::smokeChurch, &M::bigExplosionChurch, 53, 54,
     [](const M& m) { return m.tank1Status == battle::TANK1Status::HOD3_done; }},
    {"house", S::DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin, S::DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue,
     &M::domPomeshekaWasShootedCount, 3, 3.0f, &M::domPomeshekaBilding, &M::smokeDomPomesheka,
     &M::bigExplosionDomPomesheka, 54, 54,
     [](const M& m) { return m.tank2Status == battle::TANK2Status::HOD4_done; }},
};

TEST_F(Town, ABuildingStandsUpToItsLimitAndFallsWithTheNextHit) {
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.name);
        SetUp();
        M& m = *director;
        m.tank1Status = battle::TANK1Status::HOD4_done; // what the church's tank leaves behind
        // Like the line above, this starts the tank away from the status its row expects
        // (HOD3_done for tank 1, HOD4_done for tank 2), so the replay check passes only if the hit
        // itself changed it.
        m.tank2Status = battle::TANK2Status::IDLE;
        // One below the limit, so the single step that handles the hit lands exactly on the
        // boundary.
        m.*c.count = c.standsUpTo - 1;
        m.gameStatus = c.hit;
        world.steps(1);
        EXPECT_EQ(m.*c.count, c.standsUpTo);
        EXPECT_EQ(m.gameStatus, c.wait);
        EXPECT_TRUE(c.statusForReplay(m)) << "the unit's last turn must come again";
        // Kept to compare with the director's field after the second hit, where a newly made smoke
        // object would show as a different one.
        const Ref<SceneObject> smoke = m.*c.smoke;
        EXPECT_TRUE(smoke);
        EXPECT_FALSE(m.*c.bigExplosion) << "it still stands";
        const std::vector<glm::vec3> small = smallExplosions();
        if (c.smallHigh > 0) {
            ASSERT_EQ(small.size(), 1u);
            EXPECT_GE(small[0].y, c.smallLow);
            EXPECT_LE(small[0].y, c.smallHigh);
        } else {
            EXPECT_TRUE(small.empty());
        }

        // Brackets the delay from both sides: with 2.0 s the status must still be waiting after
        // 1.9 s and must have moved on by 2.1 s.
        world.run(c.backToPlayer - 0.1);
        EXPECT_EQ(m.gameStatus, c.wait) << "the player waits for the delay";
        world.run(0.2);
        EXPECT_NE(m.gameStatus, c.wait);

        const float clock = m.missionTimer;
        m.gameStatus = c.hit;
        world.steps(1);
        EXPECT_EQ(m.gameStatus, S::MISSION_UNIVERSAL_FAILED_Begin);
        EXPECT_EQ(m.m_focusedObject, m.*c.building);
        EXPECT_EQ(m.*c.smoke, smoke) << "the smoke is made once";
        EXPECT_TRUE(m.*c.bigExplosion);
        EXPECT_FLOAT_EQ(m.missionTimer, clock) << "the failing step skips the clock";
        // The church camera is checked in every row: live when the church falls, and not live when
        // the hotel or the house does.
        EXPECT_EQ(m.vCam_Church->isLive(), c.building == &M::churchBuilding);
    }
}

TEST_F(Town, ABarrierFliesAwayFromTheUnitThatBreaksIt) {
    struct Case {
        const char* unit;
        // Also the sign of the push along x. The velocity is multiplied by it, so a pole moving at
        // -2 for a row with -1 gives 2 and passes the same "greater than 1" check.
        float towardsX; // 0: the barrier stays shut
    };
    // The unit is a bare new object with a box collider, so its name is all that differs between
    // rows. The lowercase "hammer" shows that a near match does not open the barrier.
    const Case cases[] = {
        {"Hammer1", 1}, {"M4Hammer2", 1}, {"EnemyTank2", -1}, {"PlayerPlane1", 0}, {"hammer", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        SetUp();
        M& m = *director;
        auto* gate = m.shlakBaum2->getComponent<units::CrashShlackbaum>();
        ASSERT_NE(gate, nullptr);
        auto* pole = m.shlakBaum2->transform().find("pole")->object().getComponent<platform::Rigidbody>();
        SceneObject& unit = world.scene().createObject(c.unit);
        // The handler is called directly, so the unit needn't overlap the barrier. The pole is
        // read one step later.
        gate->onTriggerEnter(unit.addComponent<platform::BoxCollider>());
        world.steps(1);
        // A shut barrier's pole stays kinematic; breaking it hands the pole over to physics.
        EXPECT_EQ(pole->isKinematic, c.towardsX == 0);
        if (c.towardsX != 0) {
            EXPECT_GT(pole->velocity().x * c.towardsX, 1.0f);
            EXPECT_GT(pole->velocity().y, 1.0f);
        }
    }
}

TEST_F(Town, ABombOnABuildingIsFinedOnceUntilTheBombRunEnds) {
    struct Case {
        int mission, money; // money before
        int moneyAfter;
    };
    // The score loses 200 in every row, but the money fine depends on the mission: 200 in missions
    // 1 and 7, 500 in mission 8. In the last row 300 is less than the fine, and the money ends at
    // 0 instead of going negative.
    const Case cases[] = {{1, 1000, 800}, {7, 1000, 800}, {8, 1000, 500}, {10, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        SetUp();
        M& m = *director;
        m.inventoryCurrentMission = c.mission;
        m.inventoryPlayerScore = 1000;
        m.inventoryPlayerMoney = c.money;
        auto* hotel = m.holelBuilding->getComponent<units::CrashBuilding>();
        ASSERT_NE(hotel, nullptr);
        // Hands the building a made-up contact with a new object of that name and returns the
        // object, so its fate can be checked. No step runs between drops.
        const auto drop = [&](const char* name) {
            platform::Collision hit;
            hit.gameObject = world.scene().createObject(name);
            hotel->onCollisionEnter(hit);
            return hit.gameObject;
        };
        const Ref<SceneObject> first = drop("Bomb(Clone)");
        EXPECT_EQ(m.inventoryPlayerScore, 800);
        EXPECT_EQ(m.inventoryPlayerMoney, c.moneyAfter);
        // Only the request can be checked here, because no frame has run since the contact.
        EXPECT_TRUE(first->destroyRequested());
        drop("BOMB");
        EXPECT_EQ(m.inventoryPlayerScore, 800) << "a second bomb before the run ends costs nothing";
        drop("Hammer1");
        EXPECT_EQ(m.inventoryPlayerScore, 800);
        // Called directly instead of waiting for its delay. It makes the hotel react again, so the
        // next bomb takes the score from 800 to 600.
        hotel->destroyBombWithDelay(); // a bomb run on the hotel is over
        drop("enemyBomb");
        EXPECT_EQ(m.inventoryPlayerScore, 600);
    }
}

// A real bomb falls on the church: the church fines the player and destroys the bomb, and the bomb's
// own contact code still hears the same contact and ends the bomb turn.
TEST_F(Town, ThePlayersBombOnABuildingStillEndsItsTurn) {
    M& m = *director;
    ASSERT_TRUE(m.playerPlaneBombTemplate);
    m.inventoryPlayerScore = 1000;
    SceneObject& bomb = world.scene().instantiate(
        *m.playerPlaneBombTemplate, m.churchBuilding->transform().position() + glm::vec3(0, 60, 0),
        glm::quat(1, 0, 0, 0));
    bomb.setActive(true);
    // The director has to hold this bomb and be in the bomb attack status before the first step,
    // since leaving that status is what the loop below waits for.
    m.playerPlaneBomb = bomb;
    m.gameStatus = S::PLAYER_PLANE_BOMB_ATTACK_Continue;
    // The cap of 300 steps turns a turn that never ends into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 300 && m.gameStatus == S::PLAYER_PLANE_BOMB_ATTACK_Continue; ++i)
        world.steps(1);
    EXPECT_NE(m.gameStatus, S::PLAYER_PLANE_BOMB_ATTACK_Continue) << "the bomb turn hangs";
    EXPECT_EQ(m.inventoryPlayerScore, 800) << "fined once";
    // Gives the destruction time to complete, after which the director's reference tests false.
    world.run(0.1);
    EXPECT_FALSE(m.playerPlaneBomb);
}

TEST_F(Town, AnEnemyPlaneOverABuildingDropsOneBombAndTheRunEndsAfterThreeSeconds) {
    M& m = *director;
    auto* house = m.domPomeshekaBilding->getComponent<units::CrashBuilding>();
    ASSERT_NE(house, nullptr);
    m.M5enemyPlane1->setActive(true);
    m.M5enemyPlane2->setActive(true);
    auto* enemy = m.M5enemyPlane1->getComponent<turns::EnemyPlaneManager>();
    auto* hitByRocket = m.M5enemyPlane2->getComponent<turns::EnemyPlaneManager>();
    ASSERT_TRUE(enemy && hitByRocket);
    // The two planes that must drop nothing come first, while no run is open. After a real drop,
    // the one-bomb rule would hide a wrong reaction to them.
    hitByRocket->isHitedByRocket = true;
    house->onTriggerEnter(*m.M5enemyPlane2->getComponent<platform::BoxCollider>());
    EXPECT_FALSE(house->enemyBomb) << "a plane hit by a rocket drops nothing";
    house->onTriggerEnter(*m.playerPlane1->getComponent<platform::BoxCollider>());
    EXPECT_FALSE(house->enemyBomb);

    house->onTriggerEnter(*m.M5enemyPlane1->getComponent<platform::BoxCollider>());
    const Ref<SceneObject> bomb = house->enemyBomb;
    ASSERT_TRUE(bomb);
    const glm::vec3 toHouse = m.domPomeshekaBilding->transform().position() - bomb->transform().position();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them:
    // above 0.99 means within about 8 degrees.
    EXPECT_GT(glm::dot(bomb->transform().forward(), glm::normalize(toHouse)), 0.99f) << "it faces the house";
    house->onTriggerEnter(*m.M5enemyPlane1->getComponent<platform::BoxCollider>());
    EXPECT_EQ(house->enemyBomb, bomb) << "one bomb per run";

    // The bomb bursts on the house before its 3 s are up: fined, and the run still ends.
    const int score = m.inventoryPlayerScore;
    // The contact is delivered by hand with no time passed since the drop, so the burst surely
    // comes before the run's 3 s are over.
    platform::Collision hit;
    hit.gameObject = bomb;
    house->onCollisionEnter(hit);
    EXPECT_EQ(m.inventoryPlayerScore, score - 200);
    // Just past the 3 s. Both flags must be down by then, the one for the bomb and the one for the
    // plane, though the bomb that opened the run was already spent.
    world.run(3.1);
    EXPECT_FALSE(house->bombTouchedBuilding);
    EXPECT_FALSE(house->planeTouchedBuilding) << "the house must not stay deaf after a bomb that burst early";
    house->onTriggerEnter(*m.M5enemyPlane1->getComponent<platform::BoxCollider>());
    EXPECT_TRUE(house->enemyBomb) << "the next plane drops again";
}

} // namespace
