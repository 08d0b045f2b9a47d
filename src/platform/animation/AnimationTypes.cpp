#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClips.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentChecks.h"

#include <fmt/format.h>

namespace platform {

namespace {

// A clip a scene names must be a good file when the scene loads: found only when played, a bad
// clip would leave whatever waits for its events waiting for good. The parsed clip stays in the
// shared cache for the players.
bool clipUsable(const std::filesystem::path& contentDir, const std::string& clip, std::string& error) {
    std::vector<LoadError> problems;
    if (AnimationClips::shared().load(contentDir, clip, problems))
        return true;
    error = fmt::format("clip '{}' cannot be played", clip);
    for (const LoadError& p : problems)
        error += " (" + p.text() + ")";
    return false;
}

} // namespace

void registerAnimationTypes() {
    Registry& r = Registry::instance();
    const TypeInfo& animator = r.add<Animator>();
    const TypeInfo& animation = r.add<Animation>();
    // The field's own reading has run: the value is an array of well-formed states.
    addContentCheck(animator, "states",
                    [](const std::filesystem::path& contentDir, const json& value, std::string& error) {
                        for (const json& state : value) {
                            const auto clip = state.find("clip");
                            if (clip == state.end() || clip->get_ref<const std::string&>().empty())
                                continue;
                            if (!clipUsable(contentDir, clip->get_ref<const std::string&>(), error)) {
                                error = fmt::format("state '{}': {}",
                                                    state["name"].get_ref<const std::string&>(), error);
                                return false;
                            }
                        }
                        return true;
                    });
    addContentCheck(animation, "clip",
                    [](const std::filesystem::path& contentDir, const json& value, std::string& error) {
                        const std::string& clip = value.get_ref<const std::string&>();
                        return clip.empty() || clipUsable(contentDir, clip, error);
                    });
}

} // namespace platform
