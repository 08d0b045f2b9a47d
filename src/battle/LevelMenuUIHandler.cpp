#include "battle/LevelMenuUIHandler.h"

#include "platform/Scene.h"

#include <spdlog/spdlog.h>

namespace battle {

void LevelMenuUIHandler::start() {
    scm = Scene1Manager::find(scene());
}

Scene1Manager* LevelMenuUIHandler::director() {
    if (!scm)
        scm = Scene1Manager::find(scene());
    return scm.get();
}

void LevelMenuUIHandler::ClosePanelGiftMoney100() {
    if (Scene1Manager* m = director()) {
        m->addPlayerScore(150);
        m->addPlayerMoney(100);
    } else
        spdlog::warn("DIRECTOR: ClosePanelGiftMoney100: there is no {} in the scene",
                     Scene1Manager::kObjectName);
    if (panelGiftMoney100)
        panelGiftMoney100->setActive(false);
    else
        spdlog::warn("DIRECTOR: ClosePanelGiftMoney100: panelGiftMoney100 is not set");
}

} // namespace battle
