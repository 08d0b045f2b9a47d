#pragma once
// Base of the UI elements the host draws (Image, Text): a colour, and whether the element takes
// the pointer (and so blocks what lies below it).

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>

namespace platform {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};     // RGBA, 0..1
    bool raycastTarget = true; // takes pointer events

protected:
    // The base fields, for the reflect() of each element type.
    template <class T> static void reflectGraphic(TypeBuilder<T>& t) {
        t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

} // namespace platform
