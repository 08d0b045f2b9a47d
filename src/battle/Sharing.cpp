// Sharing the game with friends from the battle: the share sheet, its answer, and the money a
// share earns once per visit.

#include "battle/MissionEnd.h"
#include "battle/Scene1Manager.h"

#include "game/SceneSteps.h"
#include "progression/EarnedMoney.h"
#include "services/ShareSheet.h"

#include <cctype>
#include <spdlog/spdlog.h>

namespace battle {

void Scene1Manager::giveMoneyForSharedLink() {
    if (!shareRewardWaiting)
        return; // nothing shared to pay for, or paid already
    shareRewardWaiting = false;
    // A share neither pauses the battle nor uses an advert: only the money changes.
    addPlayerMoney(progression::kSharedLinkMoney);
    // At a mission end the reward panel holds the reload back (an advert closed meanwhile waits
    // for it): its button leads on to the next mission, as after an advert's reward.
    if (gameStatus == GameStatus::MISSION_RELOADING && !isInvoking(kRestartOperation))
        invoke(kRestartOperation, progression::kRestartAfterReward);
}

void Scene1Manager::shareLinkToGameWithFriends() {
    const progression::ShareTexts texts = progression::shareTexts(gameLanguage);
    services::ShareRequest request{std::string(texts.subject), std::string(texts.text),
                                   services::buildConfig().storePageUrl};
    const platform::Ref<Scene1Manager> self(this);
    services::shareSheet().share(request, [self](services::ShareResult result, const std::string& target) {
        if (Scene1Manager* m = self.get())
            m->OnUserShareLinkToGameCallback(static_cast<int>(result), target);
        else
            spdlog::debug("User Share link to Game result after the battle scene went: {}",
                          services::shareResultName(result));
    });
}

void Scene1Manager::OnUserShareLinkToGameCallback(int result, const std::string& shareTarget) {
    const auto outcome = static_cast<services::ShareResult>(result);
    const std::string name(services::shareResultName(outcome));
    spdlog::debug("User Share link to Game result: {}, selected app: {}", name, shareTarget);
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "shared")
        return;
    // Once per visit, whichever control opened the sheet (the battle's share button, the shop's).
    if (linkSharedThisVisit) {
        spdlog::debug("DIRECTOR: the game was shared already during this visit: no second reward");
        return;
    }
    linkSharedThisVisit = true;
    shareRewardWaiting = true;
    game::setActive(button_ShareLinkToGame, false);
    game::setText(textShareLinkOrViewAd, std::string(progression::onlyAdvertQuestion(gameLanguage)));
    game::setActive(panelShowRewardedMoney, true);
}

} // namespace battle
