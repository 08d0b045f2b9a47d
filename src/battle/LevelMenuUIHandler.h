#pragma once
// The in-level menu's buttons. For now only the daily gift panel's: it pays the gift and hides the
// panel.

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class LevelMenuUIHandler : public platform::Component {
public:
    static constexpr const char* typeName = "LevelMenuUIHandler";
    static void reflect(platform::TypeBuilder<LevelMenuUIHandler>& t) {
        t.field("panelGiftMoney100", &LevelMenuUIHandler::panelGiftMoney100)
            .op("ClosePanelGiftMoney100", &LevelMenuUIHandler::ClosePanelGiftMoney100);
    }

    platform::Ref<platform::SceneObject> panelGiftMoney100; // the daily gift panel

    void start() override;
    // +150 score and +100 money, then hides the panel. The sound registry stays paused until an
    // advert closes.
    void ClosePanelGiftMoney100();

private:
    // The director, looked up when this component starts (or at first use, if it starts later).
    Scene1Manager* director();

    platform::Ref<Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace battle
