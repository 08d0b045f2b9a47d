#pragma once
// Sits on the fade panel: the last frame of the fade animation calls closePanel, which hides it.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class ClosePanelDarkOut : public platform::Component {
public:
    static constexpr const char* typeName = "ClosePanelDarkOut";
    static void reflect(platform::TypeBuilder<ClosePanelDarkOut>& t) {
        t.field("panel", &ClosePanelDarkOut::panel).op("closePanel", &ClosePanelDarkOut::closePanel);
    }

    platform::Ref<platform::SceneObject> panel; // the fade panel to hide

    void closePanel();
};

} // namespace battle
