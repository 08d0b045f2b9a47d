/*
 * Offsets this object's local position from a stored rest point while the camera is live, and puts
 * it back otherwise. The offset depends on time alone, so nothing accumulates between frames.
 */
#include "units/CameraShake.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

#include <cmath>

namespace units {

void CameraShake::reflect(platform::TypeBuilder<CameraShake>& t) {
    t.field("camera", &CameraShake::camera)
        .field("amplitude", &CameraShake::amplitude)
        .field("frequency", &CameraShake::frequency);
}

void CameraShake::start() {
    rest_ = transform().localPosition();
}

glm::vec3 CameraShake::offsetAt(double t) const {
    // Two sines per axis at unrelated rates, each half the amplitude: their sum stays within it.
    const auto axis = [&](double a, double b) {
        constexpr double kTwoPi = 6.283185307179586;
        const double w = kTwoPi * frequency;
        // With amplitude 1.5 each sine gives at most 0.75, so the sum stays within 1.5. At t = 0
        // it is 0.75 * sin(1.3), about 0.72.
        return static_cast<float>(0.5 * amplitude * (std::sin(w * a * t) + std::sin(w * b * t + 1.3)));
    };
    return {axis(1.0, 0.61), axis(0.83, 0.47), axis(0.71, 0.37)};
}

void CameraShake::lateUpdate() {
    const bool shaking = camera && camera->isLive();
    transform().setLocalPosition(shaking ? rest_ + offsetAt(engine().time().time) : rest_);
}

} // namespace units
