#include "autoplay/Mission1Player.h"

namespace autoplay {

Ammo Mission1Player::needs() const {
    Ammo a;
    a.bombs = 2; // one for the jeep, one more for a miss
    return a;
}

Move Mission1Player::moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                                 const platform::SceneObject& target) const {
    return moveAgainstUnit(eyes, plane, target);
}

} // namespace autoplay
