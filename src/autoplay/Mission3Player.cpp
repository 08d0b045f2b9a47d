#include "autoplay/Mission3Player.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <algorithm>
#include <limits>

namespace autoplay {

Ammo Mission3Player::needs() const {
    Ammo a;
    a.bombs = 4; // one a tank, and one more for each in case of a miss
    return a;
}

ObjectRef Mission3Player::chooseTarget(const Eyes& eyes, ObjectRef& plane) const {
    std::vector<ObjectRef> tanks = eyes.targets();
    const std::vector<ObjectRef> planes = eyes.playerPlanes();
    if (tanks.empty() || planes.empty())
        return {};
    // How far a tank still has to go to the building it drives at: the nearest is the most urgent.
    const auto toGo = [&](const ObjectRef& tank) {
        const ObjectRef building = facedBuilding(eyes, *tank);
        return building ? groundDistance(tank->transform().position(), building->transform().position())
                        : std::numeric_limits<float>::max();
    };
    std::stable_sort(tanks.begin(), tanks.end(),
                     [&](const ObjectRef& a, const ObjectRef& b) { return toGo(a) < toGo(b); });
    for (const ObjectRef& tank : tanks)
        for (const ObjectRef& p : planes)
            if (attack(eyes, *p, *tank)) {
                plane = p;
                return tank;
            }
    const ObjectRef& urgent = tanks.front();
    const auto distance = [](const ObjectRef& a, const ObjectRef& b) {
        return groundDistance(a->transform().position(), b->transform().position());
    };
    if (tanks.size() >= 2 && planes.size() >= 2) {
        // Two tanks, two planes: pair them the way with the shorter flights in all.
        const ObjectRef& other = tanks[1];
        const bool straight = distance(planes[0], urgent) + distance(planes[1], other) <=
                              distance(planes[1], urgent) + distance(planes[0], other);
        plane = straight ? planes[0] : planes[1];
    } else {
        plane = *std::min_element(planes.begin(), planes.end(), [&](const ObjectRef& a, const ObjectRef& b) {
            return distance(a, urgent) < distance(b, urgent);
        });
    }
    return tanks.front();
}

Move Mission3Player::moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                                 const platform::SceneObject& target) const {
    return moveAgainstUnit(eyes, plane, target);
}

} // namespace autoplay
