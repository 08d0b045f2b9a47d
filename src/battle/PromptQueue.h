#pragma once
// One prompt on the battle screen at a time. The panels come in three kinds: those the player opens
// (the in-level menu, the shop, the bonus page...), where the newest is on top because it was opened
// from the one below; messages that arrive by themselves (a reward, a gift, the new-rank prompt),
// shown in the order they came; and the mission's own panels (briefings, results), which give way to
// both and, like the player's, put the newest (the next page) on top. The first open panel in that order is
// shown, every other open one waits hidden behind it (a UiGroup hides it) and shows when its turn comes.
// Nothing is opened or closed here: each panel does exactly what it did, the waiting ones only cannot be seen
// or pressed.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <cstdint>
#include <vector>

namespace battle {

class PromptQueue : public platform::Component {
public:
    static constexpr const char* typeName = "PromptQueue";
    static void reflect(platform::TypeBuilder<PromptQueue>& t);

    using Panels = std::vector<platform::Ref<platform::SceneObject>>;
    Panels onDemand;      // opened by the player; the latest opened comes first
    Panels messages;      // arrive by themselves; first come, first shown
    Panels missionPanels; // briefings and results; wait for the others, the latest opened first

    void start() override;
    // Runs before the frame is drawn and after every step and update that may open a panel.
    void lateUpdate() override;

    // The panel shown now; empty when none is open.
    const platform::Ref<platform::SceneObject>& shown() const;

private:
    struct Open {
        platform::Ref<platform::SceneObject> panel;
        int kind = 0;     // 0 on demand, 1 message, 2 mission panel
        long arrival = 0; // when it was first seen open
    };
    void show(platform::SceneObject& panel, bool visible);

    std::vector<Open> open_; // in showing order
    long arrivals_ = 0;
    // The queue follows only the panels' activity: while no activity changed and nothing was
    // destroyed, another pass would find what the last one did.
    std::uint64_t seenActivation_ = 0, seenDestroys_ = 0;
    bool looked_ = false;
};

} // namespace battle
