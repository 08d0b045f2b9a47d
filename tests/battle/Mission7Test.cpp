// Mission 7 on the real battle scene: the intro's far-side set-up with the rain, the search that
// counts only mission 7's barrels, the tip on the first barrel, and the bonus at its boundary.

#include "battle/Missions.h"
#include "battle/Scene1Manager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/ScrollAndPinch.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// A free function, because the bonus test builds a new world for each of its cases and so cannot
// use the fixture's. Mission 7 is stored as both current and unlocked, so that a later rise to 8
// is visible in both.
Ref<Scene1Manager> startMission7(testing_support::TestWorld& world) {
    world.store().setInt(progression::kCurrentMission, 7);
    world.store().setInt(progression::kUnlockedMissions, 7);
    world.store().setString(progression::kPlayerRank, "Sergeant");
    Ref<Scene1Manager> m = testing_support::startLevel1(world);
    world.steps(3);
    return m;
}

struct Mission7 : ::testing::Test {
    testing_support::TestWorld world;

    // A finger (or two) put down and lifted over that point of the screen.
    void tap(std::initializer_list<int> fingers, glm::vec2 at) {
        // Mouse input is kept from acting as a touch, so only the fingers given here count. They
        // all go down before the first frame and up before the second, which makes two fingers
        // land in the same frame.
        platform::Input& input = world.engine->input();
        input.setMouseAsTouch(false);
        for (int f : fingers)
            input.pointerDown(f, at);
        world.run(1.0 / 60);
        for (int f : fingers)
            input.pointerUp(f, at);
        world.run(1.0 / 60);
    }
    // Aims 2 above the object's origin and drops the depth. The point is valid only for the
    // camera's present view, so ask for it just before the tap and after the camera has come to
    // rest.
    glm::vec2 screenOf(const Ref<SceneObject>& o) {
        Ref<platform::Camera> cam = world.engine->cameras().mainCamera();
        const glm::vec3 p = cam->worldToScreenPoint(o->transform().position() + glm::vec3(0, 2.0f, 0));
        return {p.x, p.y};
    }
};

// The objects that must be gone are read through their own switches, so it is not enough that a
// parent hides them.
TEST_F(Mission7, TheIntroOpensTheFarSideInTheRainWithOnlyTheBarrels) {
    Ref<Scene1Manager> m = startMission7(world);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->gameStatus, GameStatus::INTRO_MISSION7_Continue);
    EXPECT_TRUE(m->cameraRain->activeSelf());
    EXPECT_TRUE(m->m7barrelsCollection->activeSelf());
    for (const Ref<SceneObject>& gone :
         {m->playerPlane1, m->playerPlane2, m->enemyHammer1, m->enemyTank1, m->enemyTank2, m->M5enemyBoat})
        EXPECT_FALSE(gone->activeSelf()) << gone->name();
    // The lookup has to include inactive objects, since the barrier is expected to be switched off
    // and must still be shown to exist.
    ASSERT_TRUE(world.scene().findIncludingInactive("BarrierHalfScene"));
    EXPECT_FALSE(world.scene().findIncludingInactive("BarrierHalfScene")->activeSelf());
    EXPECT_EQ(world.scene().find("ScrollAndPinch")->getComponent<turns::ScrollAndPinch>()->xRightBorder,
              800.0f);
    EXPECT_EQ(m->totalM7BarrelToFind, 5);
    EXPECT_EQ(m->textM2BarrelsCount->text, "0/5");
    EXPECT_TRUE(m->panelMission7Info->activeSelf());
    EXPECT_EQ(m->M7TargetText->text,
              "Sergeant" + std::string(m->gameLanguage == GameLanguage::ENG ? battle::kM7English
                                                                            : battle::kM7Russian));
    for (const Ref<SceneObject>& smoke : m->M8plantSmoke)
        EXPECT_TRUE(smoke->getComponent<platform::ParticleEffect>()->isEmitting()) << smoke->name();
}

// The steps build on each other: the camera must be back from the tip before a tap is aimed, and
// the score is noted before the tap that must not count.
TEST_F(Mission7, TheSearchCountsMission7BarrelsOnceAndTheLastEndsIt) {
    Ref<Scene1Manager> m = startMission7(world);
    ASSERT_TRUE(m);
    m->setState_INTRO_MISSION7_End();
    world.run(0.2);
    ASSERT_EQ(m->gameStatus, GameStatus::MISSION7_SEARCHING_BARRELS_Continue);
    EXPECT_FALSE(m->panelMission7Info->activeSelf());
    EXPECT_TRUE(m->panelM2BarrelsCount->activeSelf());
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCam_Free);
    EXPECT_EQ(m->vCam_Free->transform().position(), glm::vec3(120, 200, -75));

    // The tip shows the first barrel for 3 s, 3 s into the search.
    world.run(3.0);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCamM2B1);
    EXPECT_EQ(m->vCamM2B1->follow, m->M7barrels[0]);
    // The search has now run for 0.2 + 3.0 + 3.1 = 6.3 s, just past the end of the tip at 6 s.
    world.run(3.1);
    ASSERT_EQ(world.engine->cameras().liveCamera(), m->vCam_Free);
    world.run(1.0); // the free camera is back where it was

    // A mission 2 barrel is no target here, even in plain view.
    Ref<SceneObject> m2 = m->M2barrels[0];
    // Placed 30 away from a real target and switched on with its collection, so the tap can reach
    // it. If it counted, the list would shrink or the barrel would be destroyed.
    m2->transform().setPosition(m->M7barrels[0]->transform().position() + glm::vec3(0, 0, 30));
    m->m2barrelsCollection->setActive(true);
    const int score = m->inventoryPlayerScore;
    tap({0}, screenOf(m2));
    EXPECT_TRUE(m2);
    EXPECT_EQ(m->M7barrels.size(), 5u);

    // Two fingers over one barrel find it once.
    Ref<SceneObject> first = m->M7barrels[0];
    // The reference is copied out first, because finding the barrel removes it from the list and
    // index 0 then means another one. With double counting, three barrels would be left and the
    // text would read 2/5.
    tap({0, 1}, screenOf(first));
    EXPECT_EQ(m->M7barrels.size(), 4u);
    EXPECT_EQ(m->textM2BarrelsCount->text, "1/5");
    EXPECT_EQ(m->inventoryPlayerScore - score, 50);
    // Only hours and minutes are compared, since the seconds depend on how long the steps above
    // ran.
    EXPECT_EQ(m->textM2TimeCount->text.substr(0, 6), "00:00:");
    world.run(0.1);
    // A reference to a destroyed object tests as false, so the copy shows that the barrel itself
    // is gone and not just its list entry.
    EXPECT_FALSE(first) << "the barrel is destroyed";

    // Shortens the search by dropping the other barrels from the list. The counter follows what is
    // left out of 5: four left read 1/5, and none left reads 5/5, though only two were tapped.
    m->M7barrels.resize(1);
    tap({0}, screenOf(m->M7barrels[0]));
    world.run(0.1);
    EXPECT_EQ(m->textM2BarrelsCount->text, "5/5");
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION7_COMPLETED_Continue);
    EXPECT_FALSE(m->panelM2BarrelsCount->activeSelf());
    EXPECT_TRUE(m->panelMission7Completed->activeSelf());
}

// The limit itself does not earn the bonus: a clock of 179.99 does, 180.0 does not.
TEST(Mission7Bonus, UnderThreeMinutesEarnsItAtThreeMinutesNot) {
    const struct {
        float clock;
        bool bonus;
    } cases[] = {{179.99f, true}, {180.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        // Each case has its own world, so the reward and the unlocked mission of the first cannot
        // carry over into the second.
        testing_support::TestWorld world;
        Ref<Scene1Manager> m = startMission7(world);
        ASSERT_TRUE(m);
        // Set before the completion begins, because that state already decides whether the reward
        // mark is shown.
        m->missionTimer = c.clock;
        const int score = m->inventoryPlayerScore;
        const int money = m->inventoryPlayerMoney;
        m->gameLanguage = GameLanguage::ENG;
        m->gameStatus = GameStatus::MISSION7_COMPLETED_Begin;
        world.steps(1);
        EXPECT_TRUE(m->panelMission7Completed->activeSelf());
        EXPECT_EQ(m->ImageM7Reward->object().activeSelf(), c.bonus);
        m->gameStatus = GameStatus::MISSION7_COMPLETED_End;
        world.steps(1);
        EXPECT_EQ(m->gameStatus, GameStatus::MISSION_RELOADING);
        EXPECT_FALSE(m->panelMission7Completed->activeSelf());
        // The bonus adds only to the score: 350 + 500 = 850 with it and 350 without, while the
        // money is 200 either way.
        EXPECT_EQ(m->inventoryPlayerScore - score, 350 + (c.bonus ? 500 : 0));
        EXPECT_EQ(m->inventoryPlayerMoney - money, 200);
        EXPECT_EQ(world.store().getInt(progression::missionRewardKey(7)), c.bonus ? 1 : 0);
        // The next mission opens with or without the bonus.
        EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 8);
        EXPECT_EQ(world.store().getInt(progression::kUnlockedMissions), 8);
    }
}

} // namespace
