/*
 * Fires bullets on a repeating timer. beginShoot schedules Shoot by name and stopShoot cancels it
 * by the same name, which must also match the one registered in reflect.
 */
#include "units/TankBulletShoot.h"

#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"

#include <spdlog/spdlog.h>

namespace units {

void TankBulletShoot::reflect(platform::TypeBuilder<TankBulletShoot>& t) {
    t.field("bulletTemplate", &TankBulletShoot::bulletTemplate)
        .field("bulletSpeed", &TankBulletShoot::bulletSpeed)
        .op("beginShoot", &TankBulletShoot::beginShoot)
        .op("Shoot", &TankBulletShoot::Shoot);
}

// Started at 0 s, the shots fall at 0.5, 0.7, 0.9 s and so on, until stopShoot.
void TankBulletShoot::beginShoot() {
    invokeRepeating("Shoot", kFirstShotDelay, kShotInterval);
}

void TankBulletShoot::stopShoot() {
    cancelInvoke("Shoot");
}

void TankBulletShoot::Shoot() {
    if (!bulletTemplate) {
        spdlog::warn("CONTENT: gun '{}' has no bulletTemplate", name());
        return;
    }
    platform::Scene& s = scene();
    platform::SceneObject& bullet =
        s.instantiate(*bulletTemplate, transform().position(), transform().rotation());
    bullet.setActive(true);
    // The force is given in the bullet's own axes, so local z follows the muzzle's rotation.
    if (auto* body = bullet.getComponent<platform::Rigidbody>())
        body->addRelativeForce(glm::vec3(0.0f, 0.0f, bulletSpeed), platform::ForceMode::Impulse);
    game::playSound("bulletShoot2");
    s.destroy(bullet, kBulletSeconds);
}

} // namespace units
