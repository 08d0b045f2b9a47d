/*
 * Drives the menu from the settings store: start chooses a face by the stored current mission,
 * fills in the returning player's details, moves the sliders to the stored volumes and schedules
 * the backdrop blasts. The scene reaches the methods by the names registered in reflect, and
 * invoke is given the same names for the blasts. setMusicVolume and setSoundsVolume change only
 * the mixers; the values reach the store through saveSettings. Methods that both write the store
 * and start a game write first and call Loader last. Without a store the menu still opens, on the
 * first-play face with both sliders at 0.
 */
#include "frontend/myIntroManager.h"

#include "frontend/AudioManager.h"
#include "frontend/Loader.h"
#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <string>

namespace frontend {

namespace {

using M = myIntroManager;
using ObjectRef = M::ObjectRef;

// applyVolume sets this parameter on either mixer, so both have to expose it under the same name.
constexpr const char* kVolumeParameter = "MyVolume";

// Mission N's badge, caption and (from mission 2) its entries, so each rule is one loop.
constexpr std::array<M::ImageRef M::*, 10> kRewardImages{
    &M::mission1RewardImage, &M::mission2RewardImage, &M::mission3RewardImage, &M::mission4RewardImage,
    &M::mission5RewardImage, &M::mission6RewardImage, &M::mission7RewardImage, &M::mission8RewardImage,
    &M::mission9RewardImage, &M::mission10RewardImage};
constexpr std::array<ObjectRef M::*, 10> kNoRewardTexts{
    &M::mission1NoRewardText, &M::mission2NoRewardText, &M::mission3NoRewardText, &M::mission4NoRewardText,
    &M::mission5NoRewardText, &M::mission6NoRewardText, &M::mission7NoRewardText, &M::mission8NoRewardText,
    &M::mission9NoRewardText, &M::mission10NoRewardText};
// This table and the next start at mission 2, so mission k sits at k - 2: mission 10 is index 8,
// the last of nine.
constexpr std::array<ObjectRef M::*, 9> kRewardEntries{
    &M::panelM2Reward, &M::panelM3Reward, &M::panelM4Reward, &M::panelM5Reward, &M::panelM6Reward,
    &M::panelM7Reward, &M::panelM8Reward, &M::panelM9Reward, &M::panelM10Reward};
constexpr std::array<ObjectRef M::*, 9> kChooseEntries{
    &M::panelM2chooseMission, &M::panelM3chooseMission, &M::panelM4chooseMission,
    &M::panelM5chooseMission, &M::panelM6chooseMission, &M::panelM7chooseMission,
    &M::panelM8chooseMission, &M::panelM9chooseMission, &M::panelM10chooseMission};

} // namespace

// The numbered fields are registered from the tables above, so a table's order decides which
// member a name is bound to: "mission3RewardImage" gets index 2 of kRewardImages.
void myIntroManager::reflect(platform::TypeBuilder<myIntroManager>& t) {
    t.field("myAudioMusic", &M::myAudioMusic)
        .field("myAudioSound", &M::myAudioSound)
        .field("panelFirstPlay", &M::panelFirstPlay)
        .field("panelAlreadyPlayed", &M::panelAlreadyPlayed)
        .field("smallExplosion1", &M::smallExplosion1)
        .field("smallExplosion2", &M::smallExplosion2)
        .field("bigExplosion1", &M::bigExplosion1)
        .field("bigExplosion2", &M::bigExplosion2)
        .field("bigExplosion3", &M::bigExplosion3)
        .field("playerScoreText", &M::playerScoreText)
        .field("playerMoneyText", &M::playerMoneyText)
        .field("playerRankText", &M::playerRankText)
        .field("musicSlider", &M::musicSlider)
        .field("soundsSlider", &M::soundsSlider)
        .field("panelSettings", &M::panelSettings)
        .field("panelRewards", &M::panelRewards)
        .field("panelChooseMission", &M::panelChooseMission)
        .field("panelPromtNewGame", &M::panelPromtNewGame);
    for (int n = 1; n <= 10; ++n) {
        t.field(fmt::format("mission{}RewardImage", n), kRewardImages[n - 1]);
        t.field(fmt::format("mission{}NoRewardText", n), kNoRewardTexts[n - 1]);
    }
    for (int n = 2; n <= 10; ++n) {
        t.field(fmt::format("panelM{}Reward", n), kRewardEntries[n - 2]);
        t.field(fmt::format("panelM{}chooseMission", n), kChooseEntries[n - 2]);
    }
    t.op("firstPlay", &M::firstPlay)
        .op("newGame", &M::newGame)
        .op("continueGame", &M::continueGame)
        .op("chooseMission1ToPlay", &M::chooseMission1ToPlay)
        .op("chooseMission2ToPlay", &M::chooseMission2ToPlay)
        .op("chooseMission3ToPlay", &M::chooseMission3ToPlay)
        .op("chooseMission4ToPlay", &M::chooseMission4ToPlay)
        .op("chooseMission5ToPlay", &M::chooseMission5ToPlay)
        .op("chooseMission6ToPlay", &M::chooseMission6ToPlay)
        .op("chooseMission7ToPlay", &M::chooseMission7ToPlay)
        .op("chooseMission8ToPlay", &M::chooseMission8ToPlay)
        .op("chooseMission9ToPlay", &M::chooseMission9ToPlay)
        .op("chooseMission10ToPlay", &M::chooseMission10ToPlay)
        .op("exitGame", &M::exitGame)
        .op("setMusicVolume", &M::setMusicVolume)
        .op("setSoundsVolume", &M::setSoundsVolume)
        .op("saveSettings", &M::saveSettings)
        .op("playZatvor", &M::playZatvor)
        .op("smallExplosion1Play", &M::smallExplosion1Play)
        .op("smallExplosion2Play", &M::smallExplosion2Play)
        .op("bigExplosion1Play", &M::bigExplosion1Play)
        .op("bigExplosion2Play", &M::bigExplosion2Play)
        .op("bigExplosion3Play", &M::bigExplosion3Play)
        .op("openSettings", &M::openSettings)
        .op("openRewards", &M::openRewards)
        .op("openChooseMission", &M::openChooseMission)
        .op("openPromtNewGame", &M::openPromtNewGame)
        .op("closeSubPanels", &M::closeSubPanels);
}

void myIntroManager::start() {
    platform::SettingsStore* store = engine().store();
    if (!store)
        spdlog::error("MENU: no settings store; the menu shows a first start");
    // A missing store reads as mission 0, like a player who never started, so showReturningPlayer
    // is called only when there is a store.
    const int currentMission = store ? store->getInt(progression::kCurrentMission) : 0;
    // Nothing is written here: the play button writes the fresh game.
    showFace(currentMission == 0);
    if (currentMission != 0)
        showReturningPlayer();

    if (musicSlider)
        musicSlider->setValueWithoutNotify(
            store ? static_cast<float>(store->getInt(progression::kMusicVolume)) : 0.0f);
    if (soundsSlider)
        soundsSlider->setValueWithoutNotify(
            store ? static_cast<float>(store->getInt(progression::kSoundsVolume)) : 0.0f);
    // These have to follow the slider setup: they read the volume from the sliders, which were set
    // without notifying anyone.
    setMusicVolume();
    setSoundsVolume();

    // Game time runs at 0.2 here, so the 0.5 delay lasts 2.5 real seconds and the 4.5 delay of the
    // last two blasts 22.5.
    invoke("smallExplosion1Play", kSmallExplosion1Delay);
    invoke("smallExplosion2Play", kSmallExplosion2Delay);
    invoke("bigExplosion1Play", kBigExplosion1Delay);
    invoke("bigExplosion2Play", kBigExplosion23Delay);
    invoke("bigExplosion3Play", kBigExplosion23Delay);
    // Belongs to the engine, not to this component, so the prelude sets its own value when it
    // starts.
    engine().time().timeScale = kMenuTimeScale;
}

void myIntroManager::showFace(bool firstPlay) {
    game::setActive(panelAlreadyPlayed, !firstPlay);
    game::setActive(panelFirstPlay, firstPlay);
}

// Needs a store, since the pointer is used without a check. It only switches things to their
// earned or unlocked look, so whatever is still locked or unearned keeps the state authored in the
// scene.
void myIntroManager::showReturningPlayer() {
    platform::SettingsStore& store = *engine().store();
    if (playerScoreText)
        playerScoreText->text = std::to_string(store.getInt(progression::kPlayerScore));
    if (playerMoneyText)
        playerMoneyText->text = std::to_string(store.getInt(progression::kPlayerMoney));
    if (playerRankText)
        playerRankText->text = store.getString(progression::kPlayerRank);
    // The tables hold ten missions, so kMissionCount must not exceed 10 in this loop or the next.
    for (int n = 1; n <= progression::kMissionCount; ++n) {
        if (store.getInt(progression::kMissionRewardKeys[n - 1]) == 0)
            continue; // an unearned badge keeps the scene's tint
        if (const ImageRef& badge = this->*kRewardImages[n - 1])
            badge->color = glm::vec4(1.0f);
        game::setActive(this->*kNoRewardTexts[n - 1], false);
    }
    // Mission k's pair shows exactly when k is unlocked.
    const int unlocked = store.getInt(progression::kUnlockedMissions);
    // With 4 missions unlocked, k runs through 2, 3 and 4 and shows indices 0 to 2; with 0 or 1
    // the loop does not run.
    for (int k = 2; k <= progression::kMissionCount && unlocked >= k; ++k) {
        game::setActive(this->*kChooseEntries[k - 2], true);
        game::setActive(this->*kRewardEntries[k - 2], true);
    }
}

void myIntroManager::update() {
    if (engine().input().getKeyDown(platform::Key::Escape))
        closeSubPanels();
}

// Without a store the story still begins; only the writing of the fresh game is left out.
void myIntroManager::firstPlay() {
    if (platform::SettingsStore* store = engine().store())
        progression::writeFreshGame(*store, engine().device().now(),
                                    progression::isRussianOrBelarusian(engine().device().systemLanguage()));
    else
        spdlog::error("MENU: firstPlay: no settings store; the new game is not written");
    Loader::Load(engine(), Loader::Scene::Prelude);
}

void myIntroManager::newGame() {
    // Everything goes, the volumes too; the first-play face then starts the story afresh.
    if (platform::SettingsStore* store = engine().store()) {
        store->deleteAll();
        store->save();
    }
    // The new-game prompt is itself a sub-panel, so it has to go before the other face is shown.
    closeSubPanels();
    showFace(true);
}

void myIntroManager::continueGame() {
    Loader::Load(engine(), Loader::Scene::Level1);
}

// Loads the same scene as continueGame and gives Loader no mission number; the choice is passed on
// only through the store, so it is saved before the load is requested.
void myIntroManager::chooseMission(int mission) {
    if (platform::SettingsStore* store = engine().store()) {
        store->setInt(progression::kCurrentMission, mission);
        store->save();
    }
    Loader::Load(engine(), Loader::Scene::Level1);
}

void myIntroManager::exitGame() {
    engine().quit();
}

// The slider's value goes to the mixer unchanged, so the slider has to work in the mixer's
// decibels: -20 on the slider sets -20. The field name serves only the warning.
void myIntroManager::applyVolume(const platform::AudioMixerRef& mixer,
                                 const platform::Ref<platform::Slider>& slider, const char* field) {
    if (!slider)
        return;
    if (platform::AudioMixer* m = engine().audio().mixer(mixer))
        m->setFloat(kVolumeParameter, slider->value());
    else
        spdlog::warn("MENU: {} names no mixer", field);
}

void myIntroManager::setMusicVolume() {
    applyVolume(myAudioMusic, musicSlider, "myAudioMusic");
}

void myIntroManager::setSoundsVolume() {
    applyVolume(myAudioSound, soundsSlider, "myAudioSound");
}

// nearbyint follows the current rounding mode, by default to the nearest even; std::round would
// turn -20.5 into -21 instead.
int myIntroManager::storedVolume(float sliderValue) {
    return static_cast<int>(std::nearbyint(sliderValue));
}

void myIntroManager::saveSettings() {
    platform::SettingsStore* store = engine().store();
    if (!store)
        return;
    // An unset slider leaves its stored volume as it was.
    if (musicSlider)
        store->setInt(progression::kMusicVolume, storedVolume(musicSlider->value()));
    if (soundsSlider)
        store->setInt(progression::kSoundsVolume, storedVolume(soundsSlider->value()));
    store->save();
}

void myIntroManager::playZatvor() {
    if (platform::Ref<AudioManager> registry = AudioManager::instance())
        registry->Play("zatvor");
}

void myIntroManager::playExplosion(const ObjectRef& explosion, const char* field, const char* sound) {
    platform::ParticleEffect* effect =
        explosion ? explosion->getComponent<platform::ParticleEffect>() : nullptr;
    // Reached with null for an unset object as well as for one without the effect; the sound is
    // then left out too.
    if (!effect) {
        spdlog::warn("MENU: {} has no particle system", field);
        return;
    }
    effect->play();
    if (platform::Ref<AudioManager> registry = AudioManager::instance())
        registry->Play(sound);
}

// Closing all four first means that opening one panel replaces another instead of covering it.
void myIntroManager::openSubPanel(const ObjectRef& panel) {
    closeSubPanels();
    game::setActive(panel, true);
}

void myIntroManager::closeSubPanels() {
    // A new sub-panel has to join this list, or Escape and openSubPanel would leave it open. The
    // list holds pointers so that the references are not copied.
    for (const ObjectRef* panel : {&panelSettings, &panelRewards, &panelChooseMission, &panelPromtNewGame})
        game::setActive(*panel, false);
}

} // namespace frontend
