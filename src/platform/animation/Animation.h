#pragma once
// Plays one clip on its object, without states: what the planes use for their propeller run-up.
// Once the clip ends (or stop() is called) it lets go of the pose, so code may move the parts again.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/animation/ClipPlayhead.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animation : public Component {
public:
    static constexpr const char* typeName = "Animation";
    static void reflect(TypeBuilder<Animation>& t);

    std::string clip;              // content/clips/<clip>.json
    bool playAutomatically = true; // plays from the start each time the object is switched on

    // The clip from its start.
    void play();
    // Another clip from its start; it becomes `clip`.
    void play(std::string_view clipName);
    // Holds the pose where it is.
    void stop();
    bool isPlaying() const { return head_.isPlaying(); }
    float time() const { return head_.time(); } // seconds into the clip

    // Advances by dt seconds: time, events, then the pose. The engine calls it once a frame; it does
    // nothing when disabled or when its object is inactive.
    // The animation system, not the update pass, advances players (after lateUpdate).
    using Component::update; // the frame callback stays Component's own (empty)
    void update(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    struct EventGuard;
    static bool fireEvent(EventGuard& guard, const AnimationEvent& e);

    ClipPlayhead head_;                     // time and events of the clip playing
    std::vector<Ref<SceneObject>> targets_; // one per track of the playing clip
    std::vector<std::string> warned_;       // problems already logged once
};

} // namespace platform
