#pragma once
// Mission 5, the gorge: three enemy planes, and an armed boat on the river that only the stone on
// the crag can sink (a burst into the barrel up there lets it fall). One plane fights the three
// (both planes picked would lose the bonus), keeping out of the boat's gun, then flies to a spot in
// front of the barrel and shoots it.

#include "autoplay/Dogfight.h"
#include "autoplay/MissionPlayer.h"

namespace autoplay {

class Mission5Player : public MissionPlayer {
public:
    bool play(const Eyes& eyes, Hands& hands) override;
    Ammo needs() const override;

    // m from the barrel at which a burst hits it, and the slack either way
    static constexpr float kShotRange = 24.0f;
    static constexpr float kShotSlack = 5.0f;
    // Where a plane at `plane` facing `heading` moves to shoot a barrel at `barrel`: the turn that
    // faces it (fire when `shoot`) or the thrust along the line that stops in range.
    struct Shot {
        float rotate = 0.0f;
        float thrust = 0.0f;
        bool shoot = false;
    };
    static Shot shotAt(const glm::vec3& plane, float heading, const glm::vec3& barrel);

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;
    bool whileFlying(const Eyes& eyes, Hands& hands) override;
    bool inEnemyTurn(const Eyes& eyes, Hands& hands) override;

private:
    std::optional<Move> againstBarrel(const Eyes& eyes, const platform::SceneObject& plane) const;

    Dogfight dogfight_;
    bool boatSeen_ = false;
    double shotAt_ = -100.0; // scene time of the last burst at the barrel
};

} // namespace autoplay
