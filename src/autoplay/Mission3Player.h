#pragma once
// Mission 3: two planes against two tanks that drive at the church and the landowner's house. Each
// plane has its own tank (the pairing with the shorter flights); each turn the plane whose tank is
// nearest its building flies, so that neither plane's flights are wasted when the tanks take turns
// unevenly. A plane that can bomb a tank on this flight always does.

#include "autoplay/TargetPlayer.h"

namespace autoplay {

class Mission3Player : public TargetPlayer {
public:
    Ammo needs() const override;

protected:
    ObjectRef chooseTarget(const Eyes& eyes, ObjectRef& plane) const override;
    Move moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                     const platform::SceneObject& target) const override;
};

} // namespace autoplay
