/*
 * Holds handles to the enabled players and advances them once per update(), animators first and
 * single clips after them. Players add and remove themselves, possibly from event handlers during
 * a frame, so each frame walks a copy of the list. Clip lookups go through the shared cache, with
 * the problems of a name logged only the first time.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace platform {

// Defined here, where Animator and Animation are complete types; the header only declares them.
AnimationSystem::~AnimationSystem() = default;

namespace {
// Compares by identity, so a repeated add neither doubles the updates nor changes the order.
template <class T> void addOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.emplace_back(&item);
}
template <class T> void removeItem(std::vector<Ref<T>>& list, T& item) {
    // Dead handles go too: a component may be freed without signing out (engine shutdown).
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == &item; });
}
// Walks a copy: events may enable, disable or destroy players, including the one being walked.
template <class T> void advanceAll(const std::vector<Ref<T>>& list, std::vector<Ref<T>>& pass, float dt) {
    pass = list;
    for (const Ref<T>& ref : pass) {
        // Checked right before each update, because handlers of an earlier player may have
        // destroyed or disabled this one since the copy was made.
        T* player = ref.get();
        if (player && player->isActiveAndEnabled() && !player->destroyRequested() &&
            !player->object().destroyRequested())
            player->update(dt);
    }
}
} // namespace

void AnimationSystem::add(Animator& animator) {
    addOnce(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
    removeItem(animators_, animator);
}
void AnimationSystem::add(Animation& animation) {
    addOnce(animations_, animation);
}
void AnimationSystem::remove(Animation& animation) {
    removeItem(animations_, animation);
}

void AnimationSystem::update(float dt) {
    advanceAll(animators_, animatorPass_, dt);
    advanceAll(animations_, animationPass_, dt);
}

std::shared_ptr<const AnimationClip> AnimationSystem::clip(std::string_view name) {
    std::vector<LoadError> errors;
    std::shared_ptr<const AnimationClip> c = clips().load(engine_.content().contentDir(), name, errors);
    // The name is inserted only on failure, and only a first insertion logs.
    if (!c && reported_.insert(std::string(name)).second)
        for (const LoadError& e : errors)
            spdlog::error("CONTENT: {}", e.text());
    return c;
}

} // namespace platform
