#pragma once
// The main menu. It shows one of two faces: the first-play panel for a player who never started a
// game, and the returning player's panel with score, money, rank, the earned rewards and the
// missions unlocked for choice. It starts the game through the loader, keeps the music and sound
// volumes, and stages a slow-motion backdrop of explosions (the menu runs at a time scale of 0.2).
//
// Opening the menu writes nothing: a player who only looked at it stays a first-time player. The
// fresh game is written by the play button, and the new-game prompt's OK erases everything and
// turns the menu to the first-play face.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace frontend {

class myIntroManager : public platform::Component {
public:
    static constexpr const char* typeName = "myIntroManager";
    static void reflect(platform::TypeBuilder<myIntroManager>& t);

    using ObjectRef = platform::Ref<platform::SceneObject>;
    using ImageRef = platform::Ref<platform::Image>;

    // The volume range of both sliders, in the mixers' decibels: 0 is full volume, -80 silence.
    static constexpr float kMinVolume = -80.0f;
    static constexpr float kMaxVolume = 0.0f;
    // The delays of the backdrop explosions, game seconds (five times longer in real time).
    static constexpr float kSmallExplosion1Delay = 0.5f, kSmallExplosion2Delay = 1.5f,
                           kBigExplosion1Delay = 3.0f, kBigExplosion23Delay = 4.5f;
    static constexpr float kMenuTimeScale = 0.2f;

    platform::AudioMixerRef myAudioMusic; // "MyVolume" of each follows its slider
    platform::AudioMixerRef myAudioSound;
    ObjectRef panelFirstPlay;
    ObjectRef panelAlreadyPlayed;
    ObjectRef smallExplosion1, smallExplosion2, bigExplosion1, bigExplosion2, bigExplosion3;
    platform::Ref<platform::Text> playerScoreText, playerMoneyText, playerRankText;
    ImageRef mission1RewardImage, mission2RewardImage, mission3RewardImage, mission4RewardImage,
        mission5RewardImage, mission6RewardImage, mission7RewardImage, mission8RewardImage,
        mission9RewardImage, mission10RewardImage;
    ObjectRef mission1NoRewardText, mission2NoRewardText, mission3NoRewardText, mission4NoRewardText,
        mission5NoRewardText, mission6NoRewardText, mission7NoRewardText, mission8NoRewardText,
        mission9NoRewardText, mission10NoRewardText;
    // Entries of missions 2 to 10 on the rewards panel and the mission choice (mission 1's always shows).
    ObjectRef panelM2Reward, panelM3Reward, panelM4Reward, panelM5Reward, panelM6Reward, panelM7Reward,
        panelM8Reward, panelM9Reward, panelM10Reward;
    ObjectRef panelM2chooseMission, panelM3chooseMission, panelM4chooseMission, panelM5chooseMission,
        panelM6chooseMission, panelM7chooseMission, panelM8chooseMission, panelM9chooseMission,
        panelM10chooseMission;
    platform::Ref<platform::Slider> musicSlider, soundsSlider;
    // The panels opened over a face; Escape closes whichever is open.
    ObjectRef panelSettings, panelRewards, panelChooseMission, panelPromtNewGame;

    void start() override;
    void update() override;

    void firstPlay();
    void newGame();
    void continueGame();
    void chooseMission1ToPlay() { chooseMission(1); }
    void chooseMission2ToPlay() { chooseMission(2); }
    void chooseMission3ToPlay() { chooseMission(3); }
    void chooseMission4ToPlay() { chooseMission(4); }
    void chooseMission5ToPlay() { chooseMission(5); }
    void chooseMission6ToPlay() { chooseMission(6); }
    void chooseMission7ToPlay() { chooseMission(7); }
    void chooseMission8ToPlay() { chooseMission(8); }
    void chooseMission9ToPlay() { chooseMission(9); }
    void chooseMission10ToPlay() { chooseMission(10); }
    void exitGame();
    void setMusicVolume();
    void setSoundsVolume();
    void saveSettings();
    void playZatvor();
    void smallExplosion1Play() { playExplosion(smallExplosion1, "smallExplosion1", kSmallBlast); }
    void smallExplosion2Play() { playExplosion(smallExplosion2, "smallExplosion2", kSmallBlast); }
    void bigExplosion1Play() { playExplosion(bigExplosion1, "bigExplosion1", kBigBlast); }
    void bigExplosion2Play() { playExplosion(bigExplosion2, "bigExplosion2", kBigBlast); }
    void bigExplosion3Play() { playExplosion(bigExplosion3, "bigExplosion3", kBigBlast); }

    void openSettings() { openSubPanel(panelSettings); }
    void openRewards() { openSubPanel(panelRewards); }
    void openChooseMission() { openSubPanel(panelChooseMission); }
    void openPromtNewGame() { openSubPanel(panelPromtNewGame); }
    // Closes every sub-panel: the cancel buttons, the rewards panel's back button and Escape.
    void closeSubPanels();

    // Slider value → stored integer: to the nearest, a half to the even one (-20.5 → -20, -21.5 → -22).
    static int storedVolume(float sliderValue);

private:
    void showReturningPlayer();
    void showFace(bool firstPlay);
    void chooseMission(int mission);
    void applyVolume(const platform::AudioMixerRef& mixer, const platform::Ref<platform::Slider>& slider,
                     const char* field);
    // The backdrop's blasts are heard too, through the sound registry (and so the sounds mixer).
    static constexpr const char* kSmallBlast = "vzrivSmall1";
    static constexpr const char* kBigBlast = "vzrivBig1";
    void playExplosion(const ObjectRef& explosion, const char* field, const char* sound);
    void openSubPanel(const ObjectRef& panel);
};

} // namespace frontend
