// The switches that bring mission 4's tanks and helicopters into their wave: each one activates the
// object it names, and the unit's clips and components take over from there.

#include "battle/Scene1Manager.h"

#include <spdlog/spdlog.h>
#include <string_view>

namespace battle {

namespace {
// The null test lets a scene with an unassigned unit carry on with a warning instead of a crash.
// The operation's name is passed in as text because an empty reference cannot tell which unit was
// meant.
void switchOn(const platform::Ref<platform::SceneObject>& unit, std::string_view operation) {
    if (unit)
        unit->setActive(true);
    else
        spdlog::warn("DIRECTOR: {}: the unit is not set", operation);
}
} // namespace

void Scene1Manager::M4Tank1Enable() {
    switchOn(M4Tank1, "M4Tank1Enable");
}
void Scene1Manager::M4Tank2Enable() {
    switchOn(M4Tank2, "M4Tank2Enable");
}
void Scene1Manager::M4Tank3Enable() {
    switchOn(M4Tank3, "M4Tank3Enable");
}
void Scene1Manager::M4Tank4Enable() {
    switchOn(M4Tank4, "M4Tank4Enable");
}
// The helicopter fields carry "enemy" in their names but the operations do not; the warning prints
// the operation, so look for M4enemyHelicopter1 when it names M4Helicopter1Enable.
void Scene1Manager::M4Helicopter1Enable() {
    switchOn(M4enemyHelicopter1, "M4Helicopter1Enable");
}
void Scene1Manager::M4Helicopter2Enable() {
    switchOn(M4enemyHelicopter2, "M4Helicopter2Enable");
}
void Scene1Manager::M4Helicopter3Enable() {
    switchOn(M4enemyHelicopter3, "M4Helicopter3Enable");
}
void Scene1Manager::M4Helicopter4Enable() {
    switchOn(M4enemyHelicopter4, "M4Helicopter4Enable");
}

// Adds this group of switches to the builder of the whole Scene1Manager. A new switch needs its
// own entry here before it can be reached by name.
void Scene1Manager::reflectM4WaveUnits(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("M4Tank1Enable", &Scene1Manager::M4Tank1Enable)
        .op("M4Tank2Enable", &Scene1Manager::M4Tank2Enable)
        .op("M4Tank3Enable", &Scene1Manager::M4Tank3Enable)
        .op("M4Tank4Enable", &Scene1Manager::M4Tank4Enable)
        .op("M4Helicopter1Enable", &Scene1Manager::M4Helicopter1Enable)
        .op("M4Helicopter2Enable", &Scene1Manager::M4Helicopter2Enable)
        .op("M4Helicopter3Enable", &Scene1Manager::M4Helicopter3Enable)
        .op("M4Helicopter4Enable", &Scene1Manager::M4Helicopter4Enable);
}

} // namespace battle
