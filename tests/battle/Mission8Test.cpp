// Mission 8 on the real battle scene: the intro's set-up, and the plant's explosion after the last
// target, timed blast by blast, up to the completion and what it pays and stores.

#include "battle/Scene1Manager.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Takes over as the live sound registry and notes each sound with the game time it was asked for.
class SoundSpy : public game::SoundRegistry {
public:
    // The name is copied into a string of its own, since a string_view gives no promise of
    // outliving the call. The time is the engine's running clock, so a test subtracts its own
    // start from it.
    struct Played {
        std::string name;
        double at;
    };
    void awake() override { becomeLive(*this); }
    void Play(std::string_view sound) override {
        played.push_back({std::string(sound), engine().time().time});
    }
    // Stopping leaves the list alone: it counts what was asked for, even if the sound is cut short
    // later.
    void Stop(std::string_view) override {}
    void stopAll() override {}
    // Gives the times in the order of the requests. A sound never asked for gives an empty vector,
    // so callers assert the size before they index.
    std::vector<double> times(std::string_view sound) const {
        std::vector<double> out;
        for (const Played& p : played)
            if (p.name == sound)
                out.push_back(p.at);
        return out;
    }
    std::vector<Played> played;
};

struct Mission8 : ::testing::Test {
    // Mission and rank go into the store before the level starts, because the intro is chosen and
    // worded from them. A fatal failure here makes gtest skip the test body, so the tests use the
    // director unchecked.
    void SetUp() override {
        world.store().setInt(progression::kCurrentMission, 8);
        world.store().setString(progression::kPlayerRank, "Sergeant");
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        director->gameLanguage = GameLanguage::ENG;
        world.steps(3);
    }
    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
};

TEST_F(Mission8, TheIntroPutsBothPlanesUpAgainstFourAndShowsThePlant) {
    Scene1Manager& m = *director;
    ASSERT_EQ(m.gameStatus, GameStatus::INTRO_MISSION8_Continue);
    const float h = m.playerPlanesAirHeight;
    EXPECT_EQ(m.playerPlane1->transform().position(), glm::vec3(60.0f, h, 0.0f));
    EXPECT_EQ(m.playerPlane2->transform().position(), glm::vec3(60.0f, h, -40.0f));
    for (const Ref<SceneObject>& plane : {m.playerPlane1, m.playerPlane2}) {
        EXPECT_TRUE(plane->activeSelf());
        EXPECT_FALSE(plane->transform().find("PointLight")->object().activeSelf()) << "a day mission";
    }
    EXPECT_EQ(m.PlayerCharecters.size(), 2u);
    EXPECT_EQ(m.EnemyCharecters, (Scene1Manager::ObjectList{m.M8enemyPlane1, m.M8enemyPlane2, m.M8enemyPlane3,
                                                            m.M8enemyPlane4}));
    for (const Ref<SceneObject>& smoke : m.M8plantSmoke)
        EXPECT_TRUE(smoke->getComponent<platform::ParticleEffect>()->isPlaying());
    EXPECT_TRUE(m.panelMission8Info->activeSelf());
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" test. The first word is the rank stored in SetUp.
    EXPECT_EQ(m.M8TargetText->text.rfind("Sergeant, reconnaissance of the territory", 0), 0u);
    EXPECT_FALSE(m.M8EnemyVechiclesCollection->activeSelf());

    m.setState_INTRO_MISSION8_End();
    world.run(0.1);
    EXPECT_TRUE(m.M8EnemyVechiclesCollection->activeSelf());
    EXPECT_TRUE(m.vCam_M8Plant->isLive());
    EXPECT_EQ(m.gameStatus, GameStatus::INTRO_MISSION8_ANIMATION_Continue);
    // 0.1 + 4.8 = 4.9 s, still short of the five seconds; the 0.2 s after it crosses them at 5.1
    // s.
    world.run(4.8);
    EXPECT_EQ(m.gameStatus, GameStatus::INTRO_MISSION8_ANIMATION_Continue) << "the plant shown for 5 s";
    world.run(0.2);
    EXPECT_EQ(m.gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Continue);
}

TEST_F(Mission8, ThePlantBlowsUpFifteenTimesHalfASecondApartThenTheCompletionPays) {
    Scene1Manager& m = *director;
    auto& spy = world.scene().createObject("spy").addComponent<SoundSpy>();
    // This test jumps over the end of the intro, which is what switches the collection on, so it
    // is done by hand.
    m.M8EnemyVechiclesCollection->setActive(true);
    const Ref<SceneObject> shakePoint = world.scene().find("M8PlantShakePoint");
    ASSERT_TRUE(shakePoint);
    const glm::vec3 rest = shakePoint->transform().position();

    m.gameStatus = GameStatus::MISSION8_PLANT_EXPLOSE_Begin;
    const double start = world.engine->time().time;
    // -1 marks a blast not seen yet. The checks below read entries 0 to 14, so the scene's list
    // must hold at least fifteen.
    std::vector<double> blastAt(m.M8PlantExplosion.size(), -1.0);
    bool shook = false;
    // One frame at a time, so a blast is noticed at most about 0.017 s late, inside the 0.05 s
    // tolerance. Only the first sighting is written down. The loop ends just short of the 12 s at
    // which the panel is due.
    while (world.engine->time().time - start < 11.9) {
        world.run(1.0 / 60.0);
        for (std::size_t i = 0; i < blastAt.size(); ++i)
            if (blastAt[i] < 0 &&
                m.M8PlantExplosion[i]->getComponent<platform::ParticleEffect>()->isPlaying())
                blastAt[i] = world.engine->time().time - start;
        // Kept once true, as a trembling point may be back at its rest position on the last frame.
        shook = shook || shakePoint->transform().position() != rest;
    }
    EXPECT_FALSE(m.M8Kran->getComponent<platform::Animator>()->enabled()) << "the crane stops";
    EXPECT_TRUE(m.vCam_M8PlantShake->isLive());
    EXPECT_TRUE(shook) << "the shaking camera's view trembles";
    // Blast 0 is due at 0.5 s and blast 14 at 0.5 * 15 = 7.5 s, the moment also expected of the
    // one big sound.
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_NEAR(blastAt[i], 0.5 * static_cast<double>(i + 1), 0.05) << "blast " << i;
    const std::vector<double> big = spy.times("vzrivBig1");
    ASSERT_EQ(big.size(), 15u);
    const std::vector<double> mega = spy.times("megaVzriv");
    ASSERT_EQ(mega.size(), 1u);
    EXPECT_NEAR(mega[0] - start, 7.5, 0.05) << "with the fifteenth";
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION8_PLANT_EXPLOSE_Continue) << "12 s to the panel";

    // About 0.1 s is left before the completion begins, so the flag has to be set here, ahead of
    // the run that crosses 12 s.
    m.M3bothPlanesWasChoosed = false; // one plane did it: the bonus
    world.run(0.2);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION8_COMPLETED_Continue);
    EXPECT_TRUE(m.panelMission8Completed->activeSelf());
    EXPECT_TRUE(m.ImageM8Reward->object().activeSelf());
    EXPECT_FALSE(m.panelInfoBottom->activeSelf());
    for (const Ref<SceneObject>& smoke : m.M8plantSmoke)
        EXPECT_FALSE(smoke->getComponent<platform::ParticleEffect>()->isEmitting());
    ASSERT_TRUE(m.myMediumFlamesChurch) << "the plant burns";
    EXPECT_EQ(m.myMediumFlamesChurch->transform().position(), glm::vec3(410.0f, 32.0f, 394.0f));
    EXPECT_EQ(m.m_focusedObject, m.M8PlantPivot) << "the orbit circles the plant";

    // Read just before the end state, so the differences hold this payment alone. The 850 is the
    // score with the bonus, which the flag cleared above has earned.
    const int money = m.inventoryPlayerMoney, score = m.inventoryPlayerScore;
    m.gameStatus = GameStatus::MISSION8_COMPLETED_End;
    world.steps(1);
    EXPECT_EQ(m.inventoryPlayerMoney - money, 200);
    EXPECT_EQ(m.inventoryPlayerScore - score, 850);
    EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 9);
    EXPECT_EQ(world.store().getInt("mission8Reward"), 1);
}

// Enters the completion directly, without the explosion. The panel must still open, since the flag
// decides only about the reward marks on it.
TEST_F(Mission8, BothPlanesFlownMeansNoBonusMarks) {
    Scene1Manager& m = *director;
    m.M3bothPlanesWasChoosed = true;
    m.gameStatus = GameStatus::MISSION8_COMPLETED_Begin;
    world.steps(1);
    EXPECT_TRUE(m.panelMission8Completed->activeSelf());
    EXPECT_FALSE(m.ImageM8Reward->object().activeSelf());
    EXPECT_FALSE(m.ImageM8ScoreReward->object().activeSelf());
}

} // namespace
