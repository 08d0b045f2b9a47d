#pragma once
// Where the tracks of a clip write below one animated object, writing a pose there, and calling an
// event's operation on the animated object's components. Shared by Animator and Animation.

#include "platform/Object.h"
#include "platform/animation/AnimationClip.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;

// The object a track path names below root ("" is root itself); empty when there is none.
Ref<SceneObject> resolveTrackPath(SceneObject& root, const std::string& path);

// One target per track of clip, in track order; paths that name nothing stay empty and are added
// to missing (when given).
std::vector<Ref<SceneObject>> bindTracks(const AnimationClip& clip, SceneObject& root,
                                         std::vector<std::string>* missing = nullptr);

// Active flags to set once every transform of a frame is written: switching an object on or off
// runs other components' code, which may change the animators themselves.
using ActiveWrites = std::vector<std::pair<Ref<SceneObject>, bool>>;
void addActiveWrite(ActiveWrites& writes, const Ref<SceneObject>& target, bool active);
void runActiveWrites(const ActiveWrites& writes);

// Writes the local pose of clip at time t (seconds) on targets; active tracks go to activeWrites.
void applyClip(const AnimationClip& clip, const std::vector<Ref<SceneObject>>& targets, float t,
               ActiveWrites& activeWrites);

// Runs operation on every component of object that has it, even if one of them removes another;
// false when none has it.
bool callOnComponents(SceneObject& object, std::string_view operation);

} // namespace platform
