/*
 * Turns its object 40 degrees a second, so a full sweep takes 9 s.
 */
#include "units/RotateAntenna.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace units {

void RotateAntenna::reflect(platform::TypeBuilder<RotateAntenna>&) {}

void RotateAntenna::update() {
    transform().rotate({0.0f, 0.0f, kDegreesPerSecond * engine().time().deltaTime});
}

} // namespace units
