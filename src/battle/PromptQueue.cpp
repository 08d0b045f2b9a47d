/*
 * Keeps one battle panel visible by sorting the active ones and hiding all but the first. start
 * gives the listed panels the UiGroup that show later writes to. lateUpdate drops closed panels
 * from open_, appends newly active ones, sorts and sets visibility, and shown() then reads the
 * front, so its answer is as fresh as the last full pass.
 */
#include "battle/PromptQueue.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiGroup.h"

#include <algorithm>

namespace battle {

using platform::Ref;
using platform::SceneObject;

void PromptQueue::reflect(platform::TypeBuilder<PromptQueue>& t) {
    t.field("onDemand", &PromptQueue::onDemand)
        .field("messages", &PromptQueue::messages)
        .field("missionPanels", &PromptQueue::missionPanels);
}

void PromptQueue::start() {
    // Empty slots are skipped, and a panel that already has a group keeps it.
    for (const Panels* list : {&onDemand, &messages, &missionPanels})
        for (const Ref<SceneObject>& panel : *list)
            if (panel && !panel->getComponent<platform::UiGroup>())
                panel->addComponent<platform::UiGroup>();
}

void PromptQueue::show(SceneObject& panel, bool visible) {
    if (auto* group = panel.getComponent<platform::UiGroup>())
        group->shown = visible;
}

void PromptQueue::lateUpdate() {
    const std::uint64_t activation = SceneObject::activationStamp();
    const std::uint64_t destroys = platform::Scene::destroyRequestStamp();
    // looked_ forces the first pass, since the stamps could equal the initial zeros.
    if (looked_ && activation == seenActivation_ && destroys == seenDestroys_)
        return;
    looked_ = true;
    seenActivation_ = activation;
    seenDestroys_ = destroys;
    // A closed panel leaves the queue and is shown again for whenever it next opens.
    std::erase_if(open_, [&](const Open& o) {
        if (o.panel && o.panel->activeInHierarchy())
            return false;
        if (o.panel)
            show(*o.panel, true);
        return true;
    });
    // The position here becomes Open::kind, so this order must match the sort below, where 1 means
    // messages.
    const Panels* lists[] = {&onDemand, &messages, &missionPanels};
    for (int kind = 0; kind < 3; ++kind)
        for (const Ref<SceneObject>& panel : *lists[kind])
            if (panel && panel->activeInHierarchy() &&
                std::none_of(open_.begin(), open_.end(), [&](const Open& o) { return o.panel == panel; }))
                open_.push_back({panel, kind, ++arrivals_});
    // With messages at arrivals 3 and 5 and an on-demand panel at 4, the order is 4, 3, 5.
    std::stable_sort(open_.begin(), open_.end(), [](const Open& a, const Open& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        // Messages wait their turn; a newer panel of the other kinds was opened from the older one.
        return a.kind == 1 ? a.arrival < b.arrival : a.arrival > b.arrival;
    });
    for (std::size_t i = 0; i < open_.size(); ++i)
        show(*open_[i].panel, i == 0);
}

const Ref<SceneObject>& PromptQueue::shown() const {
    static const Ref<SceneObject> none;
    return open_.empty() ? none : open_.front().panel;
}

} // namespace battle
