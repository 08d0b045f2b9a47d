/*
 * Plays a single clip on the component's object: play() fetches the clip, binds its tracks to
 * objects and starts the playhead, and update() advances that playhead, fires the events it passes
 * and then writes the pose. The animation system holds the component between onEnable() and
 * onDisable(). An event handler may destroy, disable or restart the component in the middle of a
 * step, so an EventGuard on the stack records what happened and the pose is written only if the
 * step ran through.
 */
#include "platform/animation/Animation.h"

#include "platform/Engine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ClipBinding.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace platform {

void Animation::reflect(TypeBuilder<Animation>& t) {
    // play is overloaded, so the cast picks the one without arguments.
    t.field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .op("play", static_cast<void (Animation::*)()>(&Animation::play))
        .op("stop", &Animation::stop);
}

void Animation::onEnable() {
    engine().animation().add(*this);
    if (playAutomatically && !clip.empty())
        play();
}

void Animation::onDisable() {
    engine().animation().remove(*this);
}

void Animation::play() {
    if (clip.empty()) {
        spdlog::warn("ANIMATION: '{}': its Animation has no clip to play", name());
        return;
    }
    std::shared_ptr<const AnimationClip> c = engine().animation().clip(clip);
    if (!c) {
        // A clip that fails to load clears the playhead and the targets together, so nothing of
        // the previous clip goes on.
        head_.reset();
        targets_.clear();
        return;
    }
    std::vector<std::string> missing;
    targets_ = bindTracks(*c, object(), &missing);
    for (const std::string& path : missing)
        if (std::find(warned_.begin(), warned_.end(), "path:" + path) == warned_.end()) {
            warned_.push_back("path:" + path);
            spdlog::warn("ANIMATION: '{}': no object '{}' below it to animate", name(), path);
        }
    // Copied out first: c is moved from in the next statement, where arguments have no fixed order
    // of evaluation.
    const bool loop = c->loop;
    head_.start(std::move(c), 0.0f, loop);
}

void Animation::play(std::string_view clipName) {
    clip = std::string(clipName);
    play();
}

void Animation::stop() {
    head_.stop();
}

struct Animation::EventGuard {
    Ref<Animation> self;
    Ref<SceneObject> owner;
    std::uint64_t generation; // of the playhead when the step began
    bool gone = false;        // destroyed, disabled or switched off by a handler
};

bool Animation::fireEvent(EventGuard& guard, const AnimationEvent& e) {
    SceneObject* o = guard.owner.get();
    const bool handled = o && callOnComponents(*o, e.operation);
    // Fetched again through the handle after the handler ran, since it may have destroyed the
    // component.
    Animation* a = guard.self.get();
    if (!a || !a->isActiveAndEnabled() || a->destroyRequested() || a->object().destroyRequested()) {
        guard.gone = true;
        return false;
    }
    if (!handled &&
        std::find(a->warned_.begin(), a->warned_.end(), "op:" + e.operation) == a->warned_.end()) {
        a->warned_.push_back("op:" + e.operation);
        spdlog::warn("ANIMATION: '{}': no component has the operation '{}' of clip '{}'", a->name(),
                     e.operation, a->clip);
    }
    // A handler that called play() has changed the generation, which ends the old clip's step.
    return a->head_.generation() == guard.generation;
}

void Animation::update(float dt) {
    if (!isActiveAndEnabled() || destroyRequested() || object().destroyRequested() || !head_.isPlaying())
        return;
    EventGuard guard{Ref<Animation>(this), Ref<SceneObject>(object()), head_.generation()};
    const ClipPlayhead::Step step =
        head_.advance(std::max(0.0f, dt), [&guard](const AnimationEvent& e) { return fireEvent(guard, e); });
    if (guard.gone || step.stopped)
        return;
    ActiveWrites activeWrites;
    applyClip(*head_.clip(), targets_, head_.time(), activeWrites);
    runActiveWrites(activeWrites); // last: it runs other components' code
}

} // namespace platform
