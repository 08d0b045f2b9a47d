#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClips.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentChecks.h"

#include <algorithm>
#include <fmt/format.h>

namespace platform {

namespace {

// A clip a scene names must be a good file when the scene loads, and each of its events must reach a
// component of the object that plays it: found only when played, a bad clip or a misspelt event would
// leave whatever waits for the event waiting for good. The parsed clip stays in the shared cache for
// the players.
bool clipUsable(const ContentCheckContext& at, const std::string& clip, std::string& error) {
    std::vector<LoadError> problems;
    const std::shared_ptr<const AnimationClip> parsed =
        AnimationClips::shared().load(at.contentDir, clip, problems);
    if (!parsed) {
        error = fmt::format("clip '{}' cannot be played", clip);
        for (const LoadError& p : problems)
            error += " (" + p.text() + ")";
        return false;
    }
    for (const AnimationEvent& e : parsed->events) {
        const bool heard = std::any_of(at.objectComponents.begin(), at.objectComponents.end(),
                                       [&](const TypeInfo* t) { return t->operation(e.operation); });
        if (!heard) {
            error =
                fmt::format("clip '{}': the event at {} s calls '{}', which no component of this object has",
                            clip, e.time, e.operation);
            return false;
        }
    }
    return true;
}

} // namespace

void registerAnimationTypes() {
    Registry& r = Registry::instance();
    const TypeInfo& animator = r.add<Animator>();
    const TypeInfo& animation = r.add<Animation>();
    // The field's own reading has run: the value is an array of well-formed states.
    addContentCheck(
        animator, "states", [](const ContentCheckContext& at, const json& value, std::string& error) {
            for (const json& state : value) {
                const auto clip = state.find("clip");
                if (clip == state.end() || clip->get_ref<const std::string&>().empty())
                    continue;
                if (!clipUsable(at, clip->get_ref<const std::string&>(), error)) {
                    error = fmt::format("state '{}': {}", state["name"].get_ref<const std::string&>(), error);
                    return false;
                }
            }
            return true;
        });
    addContentCheck(animation, "clip",
                    [](const ContentCheckContext& at, const json& value, std::string& error) {
                        const std::string& clip = value.get_ref<const std::string&>();
                        return clip.empty() || clipUsable(at, clip, error);
                    });
}

} // namespace platform
