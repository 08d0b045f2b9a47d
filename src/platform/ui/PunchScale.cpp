/*
 * Animates an object's scale by adding a fading sine to the scale saved when the punch began.
 * play() saves it, update() writes each frame from it rather than from the current scale, so no
 * error builds up, and finish() puts it back.
 */
#include "platform/ui/PunchScale.h"

#include "platform/Engine.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace platform {

float PunchScale::curve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f)
        return 0.0f;
    // Half waves of a sine under a linear fade; the swings below the start are cut by elasticity.
    const float halfWaves = static_cast<float>(std::max(vibrato, 0) + 1);
    // With vibrato 1 there are two half waves: t 0.25 gives 1 * 0.75 = 0.75, and t 0.75 with
    // elasticity 0.5 gives -0.5 * 0.25 = -0.125.
    float s = std::sin(t * halfWaves * glm::pi<float>());
    if (s < 0.0f)
        s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1.0f - t);
}

void PunchScale::play() {
    // A restart keeps the saved scale; reading it in mid-punch would make the swollen scale
    // permanent.
    if (!playing_)
        original_ = transform().localScale();
    elapsed_ = 0.0f;
    playing_ = duration > 0.0f;
    transform().setLocalScale(original_);
}

void PunchScale::update() {
    if (!playing_)
        return;
    const Time& time = engine().time();
    elapsed_ += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    if (elapsed_ >= duration) {
        finish();
        return;
    }
    transform().setLocalScale(original_ + punch * curve(elapsed_ / duration, vibrato, elasticity));
}

void PunchScale::onDisable() {
    if (playing_)
        finish();
}

void PunchScale::finish() {
    playing_ = false;
    transform().setLocalScale(original_);
}

Ref<PunchScale> punchScale(SceneObject& target, glm::vec3 punch, float duration, int vibrato,
                           float elasticity) {
    PunchScale* p = target.getComponent<PunchScale>();
    if (!p)
        p = &target.addComponent<PunchScale>();
    p->punch = punch;
    p->duration = duration;
    p->vibrato = vibrato;
    p->elasticity = elasticity;
    p->play();
    return Ref<PunchScale>(p);
}

} // namespace platform
