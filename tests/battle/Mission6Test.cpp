// Mission 6 on the real battle scene: the intro's night and its set-up, the next load's day, and a
// convoy whose tanks drive on their own clips, so that a tank destroyed on the road stops there and
// the next one is the one that reaches the tunnel.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/camera/CameraSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/Tank2Manager.h"

#include <gtest/gtest.h>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// The world is a member, so it outlives the references to scene objects that the tests hold in
// local variables.
struct Mission6 : ::testing::Test {
    // Writes the mission and the rank before loading, then takes three steps so that the scene has
    // started. The result can be empty, so the tests check it before use.
    Ref<Scene1Manager> start(int mission = 6) {
        world.store().setInt(progression::kCurrentMission, mission);
        world.store().setString(progression::kPlayerRank, "Sergeant");
        Ref<Scene1Manager> m = testing_support::startLevel1(world);
        world.steps(3);
        return m;
    }
    // Looks the settings up on each call instead of keeping them, because loading a scene replaces
    // them. After the reload below the same call therefore reads the new scene's values.
    platform::RenderSettings& settings() {
        auto* s = world.scene().findObjectOfType<platform::RenderSettings>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Reads the light's own switch, not that of its parents, and a plane without a child of that
    // name counts as dark.
    static bool lightOn(const Ref<SceneObject>& plane) {
        const platform::Transform* light = plane->transform().find("PointLight");
        return light && light->object().activeSelf();
    }
    static std::string material(const Ref<SceneObject>& o) {
        return o->getComponent<platform::MeshRenderer>()->material;
    }
    testing_support::TestWorld world;
};

// Follows one world through both loads, since the question is whether the night set up by the
// first is still there in the second.
TEST_F(Mission6, IntroTurnsTheNightOnAndTheNextLoadHasTheDay) {
    Ref<Scene1Manager> m = start();
    ASSERT_TRUE(m);
    m->gameLanguage = GameLanguage::ENG;
    // The language is set first because the handler for this state writes the briefing text, and
    // the check below expects English.
    m->gameStatus = GameStatus::INTRO_MISSION6_Begin;
    world.steps(1);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION6_Continue);
    EXPECT_FALSE(m->directionalLight->activeSelf());
    EXPECT_FALSE(m->clouds->activeSelf());
    EXPECT_EQ(settings().ambientIntensity, 0.0f);
    EXPECT_EQ(settings().skyMaterial, "nightSky");
    EXPECT_LT(settings().fogColor.x + settings().fogColor.y + settings().fogColor.z, 0.5f)
        << "far things fade to the night, not the day's haze";
    for (const Ref<SceneObject>* water : {&m->water1, &m->water2, &m->water3})
        EXPECT_EQ(material(*water), "nightWater");
    ASSERT_EQ(m->M6StreetLights.size(), 12u);
    for (const Ref<SceneObject>& lamp : m->M6StreetLights) {
        EXPECT_TRUE(lamp->activeInHierarchy()) << lamp->name();
        const auto* light = lamp->getComponent<platform::Light>();
        ASSERT_NE(light, nullptr) << lamp->name();
        EXPECT_EQ(light->type, platform::LightType::Point) << lamp->name();
    }
    EXPECT_TRUE(lightOn(m->playerPlane1));
    EXPECT_TRUE(lightOn(m->playerPlane2));
    const float h = m->playerPlanesAirHeight;
    EXPECT_EQ(m->playerPlane1->transform().position(), glm::vec3(60, h, 0));
    EXPECT_EQ(m->playerPlane2->transform().position(), glm::vec3(60, h, -40));
    EXPECT_EQ(m->vCam_Free->transform().position(), glm::vec3(-200, 200, -71));
    EXPECT_EQ(m->EnemyCharecters,
              (std::vector<Ref<SceneObject>>{m->M6enemyPlane1, m->M6enemyPlane2, m->M6enemyPlane3}));
    EXPECT_EQ(m->PlayerCharecters.size(), 2u);
    EXPECT_TRUE(m->panelMission6Info->activeSelf());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text: the stored rank followed by the briefing.
    EXPECT_EQ(m->M6TargetText->text.rfind("Sergeant, a convoy of tanks was discovered", 0), 0u);

    // The briefing's button: drones, the convoy sets off under its camera, the first turn 7 s later.
    m->setState_INTRO_MISSION6_End();
    world.steps(2);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION6_ANIMATION_Continue);
    EXPECT_FALSE(m->panelMission6Info->activeSelf());
    EXPECT_TRUE(m->M6EnemyVechiclesCollection->activeSelf());
    EXPECT_EQ(world.scene().findAllWithTag("enemyDrone").size(), 6u);
    EXPECT_EQ(m->vCam_Free->transform().position(), glm::vec3(95, 200, -75));
    // Resolving with a time of zero picks the live camera at once, without moving the battle
    // forward.
    world.engine->cameras().resolve(0.0f);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCam_M6Animation);
    // Together with the two steps above this passes the 7 s mark, so the hand-over to the player
    // has happened.
    world.run(7.2);
    EXPECT_EQ(m->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Continue);

    // The next load (here mission 7) starts from the scene's own day.
    world.store().setInt(progression::kCurrentMission, 7);
    std::vector<std::string> errors;
    // The old scene's objects are not used from here on; the manager is looked up again in the new
    // scene.
    ASSERT_TRUE(world.engine->loadSceneNow("Level1", errors));
    world.run(0.1);
    Ref<Scene1Manager> next = Scene1Manager::find(world.scene());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->directionalLight->activeSelf());
    EXPECT_GT(settings().ambientIntensity, 0.0f);
    EXPECT_EQ(settings().skyMaterial, "daySky");
    EXPECT_EQ(material(next->water1), "water");
    for (const Ref<SceneObject>& lamp : next->M6StreetLights)
        EXPECT_FALSE(lamp->activeInHierarchy()) << lamp->name();
    EXPECT_FALSE(lightOn(next->playerPlane1));
}

// The times add up from the convoy's start: 20 s at the wreck, 430 s at the first check and 455 s
// at the second. The first lies between the two arrivals at 420 s and 450 s, the second behind
// both.
TEST_F(Mission6, ATankDestroyedOnTheRoadStopsThereAndTheNextOneReachesTheTunnel) {
    Ref<Scene1Manager> m = start();
    ASSERT_TRUE(m);
    m->setState_INTRO_MISSION6_End();
    world.run(20.0);
    // Taken before the tank is destroyed, as the place the wreck is measured against afterwards.
    const glm::vec3 tank1At = m->M6enemyTank1->transform().position();
    const glm::vec3 tank2At = m->M6enemyTank2->transform().position();
    EXPECT_LT(tank1At.x, 370.0f) << "the convoy drives west";
    EXPECT_NEAR(tank1At.z, -200.0f, 0.01f);
    EXPECT_NEAR(tank2At.x - tank1At.x, 20.0f, 0.5f) << "in column";

    auto* tank1 = m->M6enemyTank1->getComponent<units::Tank2Manager>();
    ASSERT_NE(tank1, nullptr);
    // Both steps are done by hand in place of a hit: the flag marks the tank as dead, and the call
    // then makes it a wreck.
    tank1->isDead = true;
    tank1->crashTank();
    // Tank 1 would have reached the tunnel at 420 s; tank 2 does 30 s later.
    world.run(410.0);
    EXPECT_NE(m->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Continue);
    // The limit leaves room for the wreck to slide. A gap of 20 in 30 s means about 0.67 a second,
    // so a tank still on its clip would have gone some 270 further by now.
    EXPECT_NEAR(m->M6enemyTank1->transform().position().x, tank1At.x, 15.0f)
        << "the wreck stays off the clip";
    world.run(25.0);
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Continue);
    // The focus tells which tank ended the mission, which the state alone does not.
    EXPECT_EQ(m->m_focusedObject, m->M6enemyTank2);
    EXPECT_NEAR(m->M6enemyTank2->transform().position().x, 99.0f, 1.0f);
}

} // namespace
