#pragma once
// Advances the enabled animators and single-clip animations once a frame (after lateUpdate) and
// keeps the clip cache. Components sign in when enabled and out when disabled, so a frame touches
// only what plays.

#include "platform/Object.h"
#include "platform/animation/AnimationClips.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animation;
class Animator;
class Engine;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Evaluates every playing animator and animation by dt game seconds and fires their events.
    void update(float dt);

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Animation& animation);
    void remove(Animation& animation);
    // Animators and animations signed in.
    std::size_t playerCount() const { return animators_.size() + animations_.size(); }

    AnimationClips& clips() { return AnimationClips::shared(); }
    // The clip of content/clips/<name>.json in the engine's content folder; nullptr when it is
    // missing or wrong (logged once per clip as "CONTENT: ...").
    std::shared_ptr<const AnimationClip> clip(std::string_view name);

private:
    Engine& engine_;                              // for its content folder
    std::set<std::string, std::less<>> reported_; // clips whose problems are logged already
    std::vector<Ref<Animator>> animators_;        // in the order they were enabled
    std::vector<Ref<Animation>> animations_;      // likewise
    std::vector<Ref<Animator>> animatorPass_;     // the copy a frame walks, reused
    std::vector<Ref<Animation>> animationPass_;   // likewise
};

} // namespace platform
