#include "units/TriggerEventRelay.h"

#include "platform/Engine.h"

namespace units {

namespace {

struct Direction {
    bool oneShot;
    float cooldown;
    const std::vector<platform::Call>& calls;
    bool& triggered;
    float& timer;
};

void raise(const Direction& d) {
    if ((d.oneShot && d.triggered) || d.cooldown > d.timer)
        return;
    // Mark first: a binding may end the scene object, and a copy outlives a binding that rebinds.
    d.triggered = true;
    d.timer = 0.0f;
    const std::vector<platform::Call> calls = d.calls;
    for (const platform::Call& call : calls)
        call(); // a binding that cannot run logs itself
}

} // namespace

void TriggerEventRelay::reflect(platform::TypeBuilder<TriggerEventRelay>& t) {
    t.field("enterIsOneShot", &TriggerEventRelay::enterIsOneShot)
        .field("enterEventCooldown", &TriggerEventRelay::enterEventCooldown)
        .field("onEnterEvent", &TriggerEventRelay::onEnterEvent)
        .field("exitIsOneShot", &TriggerEventRelay::exitIsOneShot)
        .field("exitEventCooldown", &TriggerEventRelay::exitEventCooldown)
        .field("onExitEvent", &TriggerEventRelay::onExitEvent);
}

// The first entry and the first leaving raise at once, whatever the cooldown.
void TriggerEventRelay::start() {
    m_EnterTimer = enterEventCooldown;
    m_ExitTimer = exitEventCooldown;
}

void TriggerEventRelay::update() {
    const float dt = engine().time().deltaTime;
    if (m_EnterHasBeenTriggered)
        m_EnterTimer += dt;
    if (m_ExitHasBeenTriggered)
        m_ExitTimer += dt;
}

void TriggerEventRelay::onTriggerEnter(platform::Collider&) {
    raise({enterIsOneShot, enterEventCooldown, onEnterEvent, m_EnterHasBeenTriggered, m_EnterTimer});
}

void TriggerEventRelay::onTriggerExit(platform::Collider&) {
    raise({exitIsOneShot, exitEventCooldown, onExitEvent, m_ExitHasBeenTriggered, m_ExitTimer});
}

} // namespace units
