/*
 * Sends a wave of light down two rows of lamps, followed by a wave of darkness. Four repeating
 * timers started together each launch a walkRow routine, which switches one lamp and then waits.
 * The timers name their methods by string, matching the names given in reflect, so a rename has to
 * be made in both places.
 */
#include "units/VzletkaLightsManager.h"

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <spdlog/spdlog.h>

namespace units {

namespace {
constexpr const char* kLampLight = "Point Light"; // the child of a lamp that shines
} // namespace

void VzletkaLightsManager::reflect(platform::TypeBuilder<VzletkaLightsManager>& t) {
    t.field("RightLights", &VzletkaLightsManager::RightLights)
        .field("LeftLights", &VzletkaLightsManager::LeftLights)
        .field("delay", &VzletkaLightsManager::delay)
        .op("turnOnRightSoms", &VzletkaLightsManager::turnOnRightSoms)
        .op("turnOnLeftSoms", &VzletkaLightsManager::turnOnLeftSoms)
        .op("turnOffRightSoms", &VzletkaLightsManager::turnOffRightSoms)
        .op("turnOffLeftSoms", &VzletkaLightsManager::turnOffLeftSoms);
}

void VzletkaLightsManager::start() {
    // Only reports the lamp: walkRow looks the child up again and passes over a lamp without it.
    for (const auto* row : {&RightLights, &LeftLights})
        for (const auto& lamp : *row)
            if (lamp && !lamp->transform().find(kLampLight))
                spdlog::warn("CONTENT: runway lamp '{}' has no child '{}'", lamp->name(), kLampLight);
    invokeRepeating("turnOnRightSoms", 0.0f, kRepeatSeconds);
    invokeRepeating("turnOnLeftSoms", 0.0f, kRepeatSeconds);
    // Both waves wait equally long per lamp, so the lag is how long a lamp shines: with a delay of
    // 0.05 s, lamp 10 lights at about 0.5 s and goes dark at about 1.0 s.
    invokeRepeating("turnOffRightSoms", kDarkLagSeconds, kRepeatSeconds);
    invokeRepeating("turnOffLeftSoms", kDarkLagSeconds, kRepeatSeconds);
}

void VzletkaLightsManager::turnOnRightSoms() {
    startRoutine(walkRow(RightLights, true));
}
void VzletkaLightsManager::turnOnLeftSoms() {
    startRoutine(walkRow(LeftLights, true));
}
void VzletkaLightsManager::turnOffRightSoms() {
    startRoutine(walkRow(RightLights, false));
}
void VzletkaLightsManager::turnOffLeftSoms() {
    startRoutine(walkRow(LeftLights, false));
}

// From the first lamp to the last, one every `delay` seconds. The row is read as it is at each lamp,
// so a lamp removed meanwhile is skipped.
platform::Routine VzletkaLightsManager::walkRow(const std::vector<platform::Ref<platform::SceneObject>>& row,
                                                bool on) {
    // The row is held by reference across the waits, so it must outlive the routine; the callers
    // pass member vectors, not temporaries.
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (const platform::SceneObject* lamp = row[i].get())
            if (platform::Transform* light = lamp->transform().find(kLampLight))
                light->object().setActive(on);
        // Outside the check, so an empty entry still takes its turn and the lamps after it keep
        // their timing.
        co_await platform::wait(delay);
    }
}

} // namespace units
