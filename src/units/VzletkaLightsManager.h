#pragma once
// The runway's running lights: every few seconds both rows light up one lamp after the other from
// the first, and half a second later go dark in the same order, so a light runs along the runway.
// Each lamp is an object whose child "Point Light" is switched on and off.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

#include <vector>

namespace platform {
class Routine;
}

namespace units {

class VzletkaLightsManager : public platform::Component {
public:
    static constexpr const char* typeName = "VzletkaLightsManager";
    static void reflect(platform::TypeBuilder<VzletkaLightsManager>& t);

    static constexpr float kRepeatSeconds = 5.0f;  // one run of the light every this many seconds
    static constexpr float kDarkLagSeconds = 0.5f; // the dark wave starts this long after the light

    std::vector<platform::Ref<platform::SceneObject>> RightLights; // in running order
    std::vector<platform::Ref<platform::SceneObject>> LeftLights;
    float delay = 0.05f; // s between two neighbouring lamps

    void start() override;

    void turnOnRightSoms();
    void turnOnLeftSoms();
    void turnOffRightSoms();
    void turnOffLeftSoms();

private:
    platform::Routine walkRow(const std::vector<platform::Ref<platform::SceneObject>>& row, bool on);
};

} // namespace units
