#pragma once
// The plain way through a mission whose targets stand on the ground or fly: take the plane nearest
// to the nearest marked target, fly at it, and when over it drop a bomb, or when it is ahead and
// in range, fire. Missions with more to them build on it.

#include "autoplay/MissionPlayer.h"

namespace autoplay {

class TargetPlayer : public MissionPlayer {
public:
    // m on the ground within which a bomb let go from a plane at rest lands on the target
    float bombRadius = 4.0f;

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;
    // The target this turn aims at (the nearest marked one to any plane); empty: none.
    virtual ObjectRef chooseTarget(const Eyes& eyes, ObjectRef& plane) const;
    // The move that takes `plane` to `target` (or acts on it when it is close).
    virtual Move moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                             const platform::SceneObject& target) const;
};

} // namespace autoplay
