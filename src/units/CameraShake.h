#pragma once
// Shakes the point a virtual camera looks at while that camera is live, so the shot trembles (the
// ground shaking under the plant's explosions). The jitter is a sum of sines of game time: no draw
// from the shared generator, so a seeded battle replays the same.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

#include <glm/glm.hpp>

namespace units {

class CameraShake : public platform::Component {
public:
    static constexpr const char* typeName = "CameraShake";
    static void reflect(platform::TypeBuilder<CameraShake>& t);

    platform::Ref<platform::VirtualCamera> camera; // the shot that shakes; it looks at this object
    float amplitude = 1.5f;                        // m, the largest offset on each axis
    float frequency = 9.0f;                        // Hz of the fastest sine

    void start() override;
    void lateUpdate() override;

    // The offset at game time t, within amplitude on each axis.
    glm::vec3 offsetAt(double t) const;

private:
    glm::vec3 rest_{0.0f}; // local position when the component started
};

} // namespace units
