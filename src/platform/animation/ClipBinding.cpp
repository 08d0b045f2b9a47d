/*
 * Turns the track paths of a clip into object handles and writes sampled poses through them.
 * bindTracks resolves the paths in track order, and applyClip pairs track i with handle i, so both
 * must be given the same clip. Transforms and colors are written at once, while active flags only
 * gather in a list that the caller hands to runActiveWrites afterwards. callOnComponents stands
 * apart and runs a named operation on an object's components.
 */
#include "platform/animation/ClipBinding.h"

#include "platform/Reflection.h"
#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

Ref<SceneObject> resolveTrackPath(SceneObject& root, const std::string& path) {
    if (path.empty())
        return Ref<SceneObject>(root);
    Transform* t = root.transform().find(path);
    return t ? Ref<SceneObject>(t->object()) : Ref<SceneObject>();
}

std::vector<Ref<SceneObject>> bindTracks(const AnimationClip& clip, SceneObject& root,
                                         std::vector<std::string>* missing) {
    std::vector<Ref<SceneObject>> targets;
    targets.reserve(clip.tracks.size());
    for (const AnimationTrack& track : clip.tracks) {
        // An unresolved path still takes a slot; skipping it would shift every later track onto
        // the wrong object.
        targets.push_back(resolveTrackPath(root, track.path));
        if (!targets.back() && missing &&
            std::find(missing->begin(), missing->end(), track.path) == missing->end())
            missing->push_back(track.path);
    }
    return targets;
}

void addActiveWrite(ActiveWrites& writes, const Ref<SceneObject>& target, bool active) {
    // A later write to the same object (a higher layer) replaces the earlier one.
    for (auto& w : writes)
        if (w.first == target) {
            // The entry keeps its first place: A off, B on, A on ends as A on, B on.
            w.second = active;
            return;
        }
    writes.emplace_back(target, active);
}

void runActiveWrites(const ActiveWrites& writes) {
    // Each handle is looked up just before its write, since an earlier setActive may have led to a
    // later target's destruction.
    for (const auto& [target, active] : writes)
        if (SceneObject* o = target.get(); o && !o->destroyRequested())
            o->setActive(active);
}

void applyClip(const AnimationClip& clip, const std::vector<Ref<SceneObject>>& targets, float t,
               ActiveWrites& activeWrites) {
    const std::size_t n = std::min(clip.tracks.size(), targets.size());
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* target = targets[i].get();
        if (!target)
            continue;
        const AnimationTrack& track = clip.tracks[i];
        const glm::vec4 v = track.sample(t);
        Transform& tr = target->transform();
        switch (track.property) {
        case TrackProperty::Position:
            tr.setLocalPosition(glm::vec3(v));
            break;
        case TrackProperty::Rotation:
            tr.setLocalRotation(quatFromVec4(v));
            break;
        case TrackProperty::Scale:
            tr.setLocalScale(glm::vec3(v));
            break;
        case TrackProperty::Active:
            // Exactly 0.5 counts as off.
            addActiveWrite(activeWrites, targets[i], v.x > 0.5f);
            break;
        case TrackProperty::Color:
            if (Graphic* g = target->getComponent<Graphic>())
                g->color = v;
            break;
        }
    }
}

bool callOnComponents(SceneObject& object, std::string_view operation) {
    // Handles first: a handler may add, remove or destroy components of this object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.components())
        if (!c->destroyRequested() && c->typeInfo() && c->typeInfo()->operation(operation))
            receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get(); c && !c->destroyRequested())
            c->callOperation(operation);
    // Tells whether a receiver was found at the start, even if a handler destroyed it before its
    // turn.
    return !receivers.empty();
}

} // namespace platform
