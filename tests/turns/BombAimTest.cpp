// The bomb sight on the real battle scene of mission 1: the ring stands where a real bomb, dropped at
// that moment through the bomb button's own path, lands; and it is there only while a bomb can drop.

#include "turns/BombAim.h"
#include "battle/Scene1Manager.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/Bomb.h"

#include <gtest/gtest.h>

#include <optional>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

struct BombAimTest : ::testing::Test {
    void SetUp() override {
        world.store().setInt(progression::kCurrentMission, 1);
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        plane = director->playerPlane1;
        ASSERT_TRUE(plane);
        SceneObject* holder = world.scene().find("BombAim").get();
        ASSERT_NE(holder, nullptr);
        aim = holder->getComponent<turns::BombAim>();
        ASSERT_NE(aim, nullptr);
        // The intro's cut-scenes are skipped: their end shows the plane, and the player picks it.
        plane->setActive(true);
        director->inventoryPlayerCommonBombs = 3;
        director->activePlayerPlane = plane;
        director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_End;
        frames(2);
        ASSERT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.run(1.0 / 60);
    }
    // Drops a bomb as the button does and follows it, step by step, to its first contact; the bomb's
    // centre at that moment.
    std::optional<glm::vec3> dropAndLand() {
        director->playerPlaneCommonBombShoot();
        world.steps(1);
        if (!director->playerPlaneBomb)
            return std::nullopt;
        Ref<SceneObject> bomb = director->playerPlaneBomb;
        const auto* fuse = bomb->getComponent<turns::Bomb>();
        for (int step = 0; step < 50 * 20 && !fuse->hasCollision; ++step)
            world.steps(1);
        if (!fuse->hasCollision)
            return std::nullopt;
        return bomb->transform().position();
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    Ref<SceneObject> plane;
    turns::BombAim* aim = nullptr;
};

TEST_F(BombAimTest, TheRingIsWhereABombDroppedThenLandsAtRestAndInFlight) {
    struct Case {
        const char* name;
        float thrust;         // movement slider value; 0: the plane is left at rest
        double flightSeconds; // flown before the drop
    };
    const Case cases[] = {{"at rest", 0, 0}, {"in flight", 150, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (c.thrust > 0) {
            director->sliderMove->setValue(c.thrust);
            director->gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_End;
            frames(static_cast<int>(c.flightSeconds * 60));
            ASSERT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_MOVE_Continue);
            ASSERT_GT(glm::length(director->rb->velocity()), 10.0f) << "still flying fast";
        }
        const std::optional<glm::vec3> shown = aim->landingPoint();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(director->playerPlane1->transform().position().y - shown->y > 20.0f) << "on the ground";
        ASSERT_TRUE(aim->marker->activeSelf());
        EXPECT_LT(glm::distance(aim->marker->transform().position(), *shown), 0.5f);
        EXPECT_TRUE(aim->dropLine->activeSelf());

        const std::optional<glm::vec3> landed = dropAndLand();
        ASSERT_TRUE(landed) << "the bomb lands";
        EXPECT_LT(glm::distance(*landed, *shown), 1.0f)
            << "shown (" << shown->x << ", " << shown->y << ", " << shown->z << "), landed (" << landed->x
            << ", " << landed->y << ", " << landed->z << ")";
    }
}

TEST_F(BombAimTest, TheRingShowsOnlyWhileTheChosenPlaneCanDropABomb) {
    struct Case {
        const char* name;
        GameStatus state;
        int bombs;
        bool planeChosen;
        bool shown;
    };
    const Case cases[] = {
        {"waiting for the wheel", GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin, 1, true, true},
        {"flying", GameStatus::PLAYER_PLANE_MOVE_Continue, 1, true, true},
        {"no bombs left", GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin, 0, true, false},
        {"no plane chosen", GameStatus::PLAYER_CHOOSING_PLANE_Continue, 1, false, false},
        {"the bomb falling", GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue, 1, true, false},
        {"the enemy's turn", GameStatus::ENEMY_CHOOSING_AI_Begin, 1, true, false},
        {"a cut-scene", GameStatus::INTRO_MISSION1_ANIMATION2_Continue, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->gameStatus = c.state;
        director->inventoryPlayerCommonBombs = c.bombs;
        director->activePlayerPlane = c.planeChosen ? plane : Ref<SceneObject>();
        aim->lateUpdate();
        EXPECT_EQ(aim->landingPoint().has_value(), c.shown);
        EXPECT_EQ(aim->marker->activeSelf(), c.shown);
        EXPECT_EQ(aim->dropLine->activeSelf(), c.shown);
    }
    // Only a look: nothing of it can be hit by a tap, a ray or a bomb.
    EXPECT_TRUE(aim->object().getComponentsInChildren<platform::Collider>(true).empty());
}

} // namespace
