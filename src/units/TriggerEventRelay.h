#pragma once
// Raises the operations bound in the scene when something enters or leaves its trigger volume, with
// an optional one-shot and a cooldown per direction. It does not look at what entered or left.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <vector>

namespace units {

class TriggerEventRelay : public platform::Component {
public:
    static constexpr const char* typeName = "TriggerEventRelay";
    static void reflect(platform::TypeBuilder<TriggerEventRelay>& t);

    bool enterIsOneShot = false;
    float enterEventCooldown = 0.0f;          // s: at least this long between two enter raises
    std::vector<platform::Call> onEnterEvent; // run in order on an entry that raises
    bool exitIsOneShot = false;
    float exitEventCooldown = 0.0f;
    std::vector<platform::Call> onExitEvent;

    bool m_EnterHasBeenTriggered = false;
    bool m_ExitHasBeenTriggered = false;
    float m_EnterTimer = 0.0f; // s since the last enter raise
    float m_ExitTimer = 0.0f;

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};

} // namespace units
