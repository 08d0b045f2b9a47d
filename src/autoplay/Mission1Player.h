#pragma once
// Mission 1: one plane against the jeep that drives through the town at the hotel. The plane waits
// for it in front of the hotel and bombs it on the way over, so that the win comes early enough for
// the mission's bonus.

#include "autoplay/TargetPlayer.h"

namespace autoplay {

class Mission1Player : public TargetPlayer {
public:
    Ammo needs() const override;

protected:
    Move moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                     const platform::SceneObject& target) const override;
};

} // namespace autoplay
