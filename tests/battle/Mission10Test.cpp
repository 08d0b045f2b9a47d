// Mission 10's set pieces on the real battle scene: each jet group's clip ends where its hand-off
// puts the jets, the gorge calls the second group once and gives an interrupted flight back, the
// launch clip's events complete the mission once, and the completion ends on the credits.

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// The store is filled before the level starts, because the mission and the score are to be picked
// up from it at loading. Each test gets a fresh world, already waiting in the intro of mission 10
// after three steps, and from there jumps to the state it needs by writing gameStatus.
struct MissionTenFlow : ::testing::Test {
    void SetUp() override {
        world.store().setInt(progression::kCurrentMission, 10);
        world.store().setInt(progression::kPlayerScore, 8000);
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        world.steps(3);
        ASSERT_EQ(director->gameStatus, GameStatus::INTRO_MISSION10_Continue);
    }
    // Copies the positions in the order given, so that a later snapshot can be compared jet by
    // jet. The references are followed unchecked and must point to living objects.
    std::vector<glm::vec3> positions(std::initializer_list<Ref<SceneObject>> jets) {
        std::vector<glm::vec3> out;
        for (const Ref<SceneObject>& jet : jets)
            out.push_back(jet->transform().position());
        return out;
    }
    // Compares jets by index and counts them from 1 in the message. The size check must come
    // first, since the loop indexes both lists by the length of the first.
    static void expectNear(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, float metres) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(glm::distance(a[i], b[i]), metres) << "jet " << i + 1;
    }
    // False both when the lookup finds nothing and when the object or one of its parents is
    // switched off, so a misspelt name would also satisfy a check for false.
    bool active(const char* name) {
        const Ref<SceneObject> o = world.scene().find(name);
        return o && o->activeInHierarchy();
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
};

// The snapshots lie on both sides of the hand-off: 1.0 + 25.5 = 26.5 s before it and 27.5 s after
// it. A jump at the moment the clip lets go would show as a distance of more than 1 m between
// them.
TEST_F(MissionTenFlow, TheFirstGroupFliesInAndIsHandedOverWhereTheClipLeftIt) {
    Scene1Manager& m = *director;
    m.gameStatus = GameStatus::INTRO_MISSION10_End;
    world.run(1.0);
    ASSERT_EQ(m.gameStatus, GameStatus::INTRO_MISSION10_ANIMATION_Continue);
    const glm::vec3 early = m.M10enemyPlane1->transform().position();
    world.run(25.5); // just before the hand-off at 27 s
    ASSERT_EQ(m.gameStatus, GameStatus::INTRO_MISSION10_ANIMATION_Continue);
    EXPECT_GT(glm::distance(early, m.M10enemyPlane1->transform().position()), 300.0f) << "they fly in";
    const auto beforeHandOff =
        positions({m.M10enemyPlane1, m.M10enemyPlane2, m.M10enemyPlane3, m.M10enemyPlane4});
    world.run(1.0);
    EXPECT_NE(m.gameStatus, GameStatus::INTRO_MISSION10_ANIMATION_Continue) << "the player's turn comes";
    const auto after = positions({m.M10enemyPlane1, m.M10enemyPlane2, m.M10enemyPlane3, m.M10enemyPlane4});
    expectNear(beforeHandOff, after, 1.0f);
    const float h = m.playerPlanesAirHeight;
    // The jets stand in a slanted line, each 35 further in x and 15 lower in z than the one
    // before, at the player's flying height. The tolerance is tighter than above because this is
    // the final parking place.
    expectNear(after, {{585, h, 385}, {620, h, 370}, {655, h, 355}, {690, h, 340}}, 0.5f);
    EXPECT_NEAR(m.M10enemyPlane1->transform().forward().z, -1.0f, 1e-3f) << "facing south";
    EXPECT_FALSE(m.M10EnemyGroup1->getComponent<platform::Animator>()->enabled());
}

TEST_F(MissionTenFlow, TheGorgeCallsTheSecondGroupOnceAndHandsTheFlightBack) {
    Scene1Manager& m = *director;
    ASSERT_TRUE(active("M10TriggerColliderEnemyGroup2"));
    ASSERT_FALSE(active("M10EnemyGroup2"));
    // The test skips the choice of a plane, so the active plane, the moving state and the body
    // that flies it are set by hand before the crossing.
    m.activePlayerPlane = m.playerPlane1;
    m.gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
    const Ref<SceneObject> trigger = m.M10TriggerColliderEnemyGroup2;
    auto* body = m.playerPlane1->getComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Places the plane beside the trigger and lets physics carry it through. At 600 a second, 0.1
    // s covers about 60, so a start 25 to one side ends about 35 beyond on the other.
    const auto crossGorge = [&](float fromX, float vx) {
        m.playerPlane1->transform().setPosition({fromX, m.playerPlanesAirHeight, -40});
        body->setVelocity({vx, 0, 0});
        world.run(0.1);
    };
    m.rb = Ref<platform::Rigidbody>(body);
    m.playerPlaneIsPaused = true; // the flight may not end while the plane crosses
    crossGorge(trigger->transform().position().x + 25, -600);
    ASSERT_EQ(m.gameStatus, GameStatus::INTRO_MISSION10_ANIMATION_Continue);
    // The count is taken here and again after the way back; a second call of the group would raise
    // it above eight.
    EXPECT_EQ(m.EnemyCharecters.size(), 8u);
    EXPECT_TRUE(active("M10EnemyGroup2"));
    EXPECT_FALSE(active("M10TriggerColliderEnemyGroup2"));

    // Back across: the trigger is gone, nothing is added again.
    crossGorge(trigger->transform().position().x - 25, 600);
    body->setVelocity({0, 0, 0});
    EXPECT_EQ(m.EnemyCharecters.size(), 8u);
    EXPECT_EQ(m.gameStatus, GameStatus::INTRO_MISSION10_ANIMATION_Continue);

    // The two crossings have used 0.2 s, so this snapshot is taken 14.0 s after the first one
    // began. The 1.5 s run below then covers the hand-off.
    world.run(14.0 - 0.2);
    const auto beforeHandOff =
        positions({m.M10enemyPlane5, m.M10enemyPlane6, m.M10enemyPlane7, m.M10enemyPlane8});
    // The pause has done its work and must be lifted, or the interrupted flight could not end
    // after the hand-off.
    m.playerPlaneIsPaused = false;
    // Opened only now, so that the messages found below come from the end of the flight and not
    // from the crossing.
    platform::LogCapture log;
    world.run(1.5);
    const auto after = positions({m.M10enemyPlane5, m.M10enemyPlane6, m.M10enemyPlane7, m.M10enemyPlane8});
    const float h = m.playerPlanesAirHeight;
    expectNear(beforeHandOff, after, 1.0f);
    expectNear(after, {{-200, h, -200}, {-150, h, -200}, {-110, h, 192}, {-150, h, 192}}, 0.5f);
    // The interrupted flight ends as flights do, and the enemy's turn follows.
    EXPECT_TRUE(log.contains("Самолет пролетел дистанцию"));
    EXPECT_TRUE(log.contains("state ENEMY_CHOOSING_AI_Begin"));
}

// Calls the clip's end directly instead of playing it. Jet 8 is marked as crashed and must stay
// where it was put, while jet 7, which is not, must still go to its parking place; without jet 7 a
// hand-off that did nothing would pass.
TEST_F(MissionTenFlow, AJetShotDownDuringAFlyInIsNotPutBackInTheAir) {
    Scene1Manager& m = *director;
    game::setActive(m.M10EnemyGroup2, true);
    const glm::vec3 falling(-150, 12, 150);
    m.M10enemyPlane8->transform().setPosition(falling);
    m.M10enemyPlane8->getComponent<turns::EnemyPlaneManager>()->planeIsCrashed = true;
    m.M10Animation2End();
    EXPECT_LT(glm::distance(m.M10enemyPlane8->transform().position(), falling), 0.01f);
    EXPECT_LT(glm::distance(m.M10enemyPlane7->transform().position(),
                            glm::vec3(-110, m.playerPlanesAirHeight, 192)),
              0.01f);
}

// The clock is read at 5, 10 and 19.5 s. The rocket is whole at the first reading and gone at the
// second, and the black smoke is missing at the second and present at the third.
TEST_F(MissionTenFlow, TheLaunchBlowsTheRocketUpAndCompletesOnceThenTheCreditsStay) {
    Scene1Manager& m = *director;
    m.gameStatus = GameStatus::MISSION10_BIG_ROCKET_Launch_Begin;
    world.run(5.0);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION10_BIG_ROCKET_Launch_Continue);
    EXPECT_TRUE(active("M10RocketSmoke"));
    EXPECT_TRUE(active("M10BigRocket"));
    world.run(5.0);
    EXPECT_FALSE(active("M10BigRocket")) << "blown up";
    EXPECT_TRUE(active("M10RocketBlast"));
    EXPECT_TRUE(active("MegaBumExplosion1"));
    EXPECT_TRUE(active("MegaBumExplosion2"));
    EXPECT_FALSE(active("M10BlackSmoke"));
    world.run(9.5); // 10 s after the blast
    EXPECT_TRUE(active("M10BlackSmoke"));
    ASSERT_EQ(m.gameStatus, GameStatus::MISSION10_COMPLETED_Continue);
    EXPECT_TRUE(active("panelMission10Completed"));
    EXPECT_TRUE(m.ImageM10Reward->object().activeSelf() && m.TextM10Reward->object().activeSelf() &&
                m.ImageM10ScoreReward->object().activeSelf() && m.TextM10ScoreReward->object().activeSelf())
        << "every mark shows";

    m.gameStatus = GameStatus::MISSION10_COMPLETED_End;
    world.run(0.5);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION10_TITRI_Continue);
    EXPECT_TRUE(active("panelTitri"));
    EXPECT_FALSE(active("panelMission10Completed"));
    EXPECT_EQ(world.store().getInt(progression::missionRewardKey(10)), 1);
    EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 10);
    // The completion pays 350 and the reward adds 500, so 8000 becomes 8850. The current mission
    // stays at 10, as no later one is opened.
    EXPECT_EQ(world.store().getInt(progression::kPlayerScore), 8000 + 350 + 500);
    EXPECT_EQ(m.inventoryCurrentMission, 10);

    // A replayed clip, a second press: no second completion, no second payment.
    m.M10BigRocketLaunchBase->getComponent<platform::Animator>()->play("M10BigRocketLaunch");
    m.gameStatus = GameStatus::MISSION10_COMPLETED_End;
    // Longer than the 19.5 s the first launch needed to reach its completion, so a replayed clip
    // has time to raise its events again. A second payment would show as 9700.
    world.run(25.0);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION10_TITRI_Continue);
    EXPECT_EQ(world.store().getInt(progression::kPlayerScore), 8000 + 350 + 500);
    EXPECT_FALSE(active("M10BigRocketLaunchBase")) << "switched off behind the credits";
    EXPECT_TRUE(active("panelTitri"));
}

} // namespace
