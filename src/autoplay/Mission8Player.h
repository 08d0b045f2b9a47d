#pragma once
// Mission 8, the chemical plant: its trucks are bombed and its yellow barrels, up on the loading
// gantry at flight height, are shot. One plane does it all while it lives (the mission's bonus asks
// for one plane only); the other takes over if it is lost. Against a rocket homing on the plane the
// heat trap is fired.

#include "autoplay/TargetPlayer.h"

#include <glm/glm.hpp>

namespace autoplay {

// Where a plane stops to shoot at a target: `standOff` metres short of it on the line it comes in
// on, at the plane's height.
glm::vec3 firingPoint(const glm::vec3& plane, const glm::vec3& target, float standOff);

class Mission8Player : public TargetPlayer {
public:
    Ammo needs() const override;

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;
    // The first plane while it lives; the trucks before the barrels, the nearest of each.
    ObjectRef chooseTarget(const Eyes& eyes, ObjectRef& plane) const override;
    // A truck is bombed as any ground target; a barrel is shot from close by.
    Move moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                     const platform::SceneObject& target) const override;
    bool inEnemyTurn(const Eyes& eyes, Hands& hands) override;

private:
    // The move against one of the gantry's barrels.
    Move shootAt(const Eyes& eyes, const platform::SceneObject& plane,
                 const platform::SceneObject& barrel) const;
    double trapFiredAt_ = -1.0; // scene time of the last heat trap
};

} // namespace autoplay
