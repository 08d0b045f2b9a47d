#pragma once
// A director a test builds by code instead of loading the battle scene: the scene always gives it
// the labels its start-up and its mission clock write (required references), so such a test gives
// it them too, before its start-up runs. Labels the test set itself are kept.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"

#include <utility>

namespace testing_support {

inline void giveDirectorLabels(battle::Scene1Manager& director) {
    using Label = platform::Ref<platform::Text> battle::Scene1Manager::*;
    static const std::pair<Label, const char*> kLabels[] = {
        {&battle::Scene1Manager::textMissionTime, "textMissionTime"},
        {&battle::Scene1Manager::playerScoreText, "playerScoreText"},
        {&battle::Scene1Manager::playerMoneyText, "playerMoneyText"},
        {&battle::Scene1Manager::playerBulletsCountText, "playerBulletsCountText"},
        {&battle::Scene1Manager::playerCommonBombsCountText, "playerCommonBombsCountText"},
        {&battle::Scene1Manager::playerTeslaCountText, "playerTeslaCountText"},
        {&battle::Scene1Manager::playerTeploCountText, "playerTeploCountText"},
    };
    for (const auto& [member, name] : kLabels)
        if (!(director.*member))
            director.*member = director.scene().createObject(name).addComponent<platform::Text>();
}

} // namespace testing_support
