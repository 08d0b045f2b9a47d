#pragma once
// The falling common bomb: noses over along its path and, at its first landing, tells the director
// what it hit by writing the matching bomb outcome state.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/physics/Rigidbody.h"

namespace battle {
class Scene1Manager;
}

namespace turns {

class Bomb : public platform::Component {
public:
    static constexpr const char* typeName = "Bomb";
    static void reflect(platform::TypeBuilder<Bomb>& t);

    void start() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    platform::Ref<platform::Rigidbody> rb;    // its own body, taken at start
    platform::Ref<battle::Scene1Manager> scm; // the director, found at start
    bool hasCollision = false;                // the landing was reported; later contacts are ignored
};

} // namespace turns
