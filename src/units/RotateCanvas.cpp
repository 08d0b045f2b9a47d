/*
 * Turns its object by -10 degrees a second, a full turn in 36 s.
 */
#include "units/RotateCanvas.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace units {

void RotateCanvas::reflect(platform::TypeBuilder<RotateCanvas>&) {}

void RotateCanvas::update() {
    transform().rotate({0.0f, kDegreesPerSecond * engine().time().deltaTime, 0.0f});
}

} // namespace units
