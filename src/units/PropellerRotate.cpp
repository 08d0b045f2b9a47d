/*
 * Turns its object by time, not by frame: 0.02 s adds 10 degrees.
 */
#include "units/PropellerRotate.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace units {

void PropellerRotate::reflect(platform::TypeBuilder<PropellerRotate>&) {}

void PropellerRotate::update() {
    transform().rotate({0.0f, kDegreesPerSecond * engine().time().deltaTime, 0.0f});
}

} // namespace units
