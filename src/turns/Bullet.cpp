/*
 * Moves the bullet by speed times frame time: at 100 units per second, a 0.02 s frame adds 2
 * units.
 */
#include "turns/Bullet.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace turns {

void Bullet::reflect(platform::TypeBuilder<Bullet>& t) {
    t.field("bulletSpeed", &Bullet::bulletSpeed);
}

void Bullet::lateUpdate() {
    platform::Transform& tr = object().transform();
    tr.setPosition(tr.position() + tr.forward() * bulletSpeed * engine().time().deltaTime);
}

} // namespace turns
