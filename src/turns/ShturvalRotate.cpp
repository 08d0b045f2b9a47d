#include "turns/ShturvalRotate.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace turns {

void ShturvalRotate::reflect(platform::TypeBuilder<ShturvalRotate>& t) {
    t.field("slider", &ShturvalRotate::slider);
    t.field("degreesPerUnit", &ShturvalRotate::degreesPerUnit);
}

float ShturvalRotate::wheelDegrees() const {
    return slider ? slider->value() * degreesPerUnit : 0.0f;
}

void ShturvalRotate::update() {
    // The interface turns an element by its rotation about z, counter-clockwise on screen.
    transform().setLocalRotation(glm::angleAxis(glm::radians(-wheelDegrees()), glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace turns
