#pragma once
// Mission 9: four helicopters over the enemy base, downed only by crossing the trail each leaves
// behind after its move (the rocket that fires does the rest), and two bonus tanks on the ground
// worth bombing on the way. Both planes alive at the end earns the bonus, so rockets aimed at a
// plane are answered with heat traps.

#include "autoplay/Dogfight.h"
#include "autoplay/TargetPlayer.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>

namespace autoplay {

// A straight flight that crosses a trail: the slider values, and where and how far along the
// flight the trail is met.
struct Crossing {
    float rotate = 0.0f;
    float thrust = 0.0f;
    glm::vec3 at{0.0f};    // where the flight meets the trail
    float distance = 0.0f; // m flown before it
};

// The flight from `from` (facing `heading`, compass degrees) that crosses the trail from `tail` to
// `head` well inside its length, early enough in the flight that the plane still flies fast, at an
// angle steep enough that it does not graze along it; the nearest such crossing that `accept`
// takes (any, when empty). None when no such flight exists.
std::optional<Crossing> planCrossing(const glm::vec3& from, float heading, const glm::vec3& tail,
                                     const glm::vec3& head,
                                     const std::function<bool(const Crossing&)>& accept = {});

class Mission9Player : public TargetPlayer {
public:
    Mission9Player();
    // A rocket homing on a plane is answered first, whatever else is going on.
    bool play(const Eyes& eyes, Hands& hands) override;
    Ammo needs() const override;

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;

private:
    // The best trail crossing for any plane this turn, with a clear way.
    std::optional<Move> crossTrail(const Eyes& eyes) const;
    // A bonus tank still standing, nearest to a plane, while bombs last.
    ObjectRef bonusTank(const Eyes& eyes, ObjectRef& plane) const;
    // Bring a plane within the nearest helicopter's reach, so that it comes at it and leaves its
    // trail close by.
    std::optional<Move> closeIn(const Eyes& eyes) const;

    Dogfight dogfight_; // its heat trap and its way through the enemies
};

} // namespace autoplay
