#pragma once
// A short "punch" of an object's scale: it grows by `punch`, swings back and forth a few times with
// a shrinking swing, and ends exactly at the scale it started from. Runs in game time (or real time
// for menus shown while the game is paused), so a run repeats frame for frame.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>

namespace platform {

class PunchScale : public Component {
public:
    static constexpr const char* typeName = "PunchScale";
    static void reflect(TypeBuilder<PunchScale>& t) {
        t.field("punch", &PunchScale::punch)
            .field("duration", &PunchScale::duration)
            .field("vibrato", &PunchScale::vibrato)
            .field("elasticity", &PunchScale::elasticity)
            .field("unscaledTime", &PunchScale::unscaledTime)
            .op("play", &PunchScale::play);
    }

    glm::vec3 punch{0.2f};     // added to the scale at the first peak
    float duration = 0.3f;     // seconds
    int vibrato = 10;          // swings in the duration beyond the first
    float elasticity = 1.0f;   // 0: never below the start scale, 1: swings below as far as above
    bool unscaledTime = false; // run in real time (goes on while the game is paused)

    // Starts (or restarts) the punch from the scale the object has when no punch is running.
    void play();
    bool isPlaying() const { return playing_; }
    // Share of punch added at t (0..1 of the duration); 0 at both ends.
    static float curve(float t, int vibrato, float elasticity);

    void update() override;
    void onDisable() override; // a hidden object does not keep a half-punched scale

private:
    void finish();

    glm::vec3 original_{1.0f}; // scale before the punch
    float elapsed_ = 0.0f;     // seconds into the punch
    bool playing_ = false;
};

// Punches target's scale (adds a PunchScale to it when it has none) and returns the tween.
Ref<PunchScale> punchScale(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);

} // namespace platform
