#pragma once
// The plain way through a mission whose targets stand on the ground or fly: take the plane nearest
// to the nearest marked target, fly at it, and when over it drop a bomb, or when it is ahead and
// in range, fire. Missions with more to them build on it.

#include "autoplay/MissionPlayer.h"
#include "autoplay/Pilot.h"

#include <string>

namespace autoplay {

class TargetPlayer : public MissionPlayer {
public:
    // m from a target's footprint within which the bomb sight is worked out during a flight
    float bombRadius = 4.0f;
    // m a flight at a target is planned past its middle: the plane then crosses it slowly, and the
    // bomb sight passes over it on some frame of the flight
    float overshoot = 3.0f;
    // The targets fall to bullets: shots go while a flight has the target in the gun sight, at most
    // `burst` a flight.
    bool bulletsHit = false;
    int burst = 3;

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;
    // Drops a bomb on the frame the bomb sight lies on this turn's target; fires while it is in
    // the gun sight (when bullets hit it).
    bool whileFlying(const Eyes& eyes, Hands& hands) override;
    bool dropBomb(const Eyes& eyes, Hands& hands, const platform::SceneObject& plane,
                  const platform::SceneObject& target);
    bool fireGun(const Eyes& eyes, Hands& hands, const platform::SceneObject& plane,
                 const platform::SceneObject& target);
    // The target this turn aims at (the nearest marked one to any plane); empty: none.
    virtual ObjectRef chooseTarget(const Eyes& eyes, ObjectRef& plane) const;
    // The move that takes `plane` to `target` (or acts on it when it is close).
    virtual Move moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                             const platform::SceneObject& target) const;

    // The move that flies over `target` and bombs it on the way (from rest when it is under the
    // plane already); nullopt when it is out of this flight's reach or every way there is blocked.
    std::optional<Move> attack(const Eyes& eyes, const platform::SceneObject& plane,
                               const platform::SceneObject& target) const;
    // The move towards a point, around what is in the way (a turn on the spot when all is blocked).
    Move flyTowards(const Eyes& eyes, const platform::SceneObject& plane, const glm::vec3& goal,
                    float stopShort = 0.0f) const;
    // Where a ground unit making for one of our buildings is met: `standOff` m before the building
    // it faces, on its way there; the unit itself when it faces none of them.
    glm::vec3 meetingPoint(const Eyes& eyes, const platform::SceneObject& unit) const;
    // The building of ours a unit faces (within a cone off its nose), nearest first; empty: none.
    static ObjectRef facedBuilding(const Eyes& eyes, const platform::SceneObject& unit);
    // Against a unit on the move: bomb it when this flight reaches it; near it, fly at it; far
    // from it, fly to the place it is met.
    Move moveAgainstUnit(const Eyes& eyes, const platform::SceneObject& plane,
                         const platform::SceneObject& unit) const;
    // m before a building's walls a unit driving at it is waited for
    float standOff = 30.0f;

    // Whether the player still has a bomb to drop.
    static bool hasBomb(const Eyes& eyes);

    // The target the current move bombs in flight ("" for none).
    std::string bombTarget;

private:
    bool bombed_ = false; // this flight's bomb has gone
    int shots_ = 0;       // bullets fired this flight
};

} // namespace autoplay
