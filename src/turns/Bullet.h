#pragma once
// A machine-gun bullet: flies straight along its own forward axis on top of its physics motion.
// Targets recognise it by the word "Bullet" in its name.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace turns {

class Bullet : public platform::Component {
public:
    static constexpr const char* typeName = "Bullet";
    static void reflect(platform::TypeBuilder<Bullet>& t);

    void lateUpdate() override;

    float bulletSpeed = 0.0f; // units per second along its own forward axis, set in the prefab
};

} // namespace turns
