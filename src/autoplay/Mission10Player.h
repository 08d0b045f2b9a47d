#pragma once
// Mission 10: fly a plane to the enemy base's coordinates on the far side, pick them up by flying
// through them, and carry them home onto the own runway; nothing else ends it. Both jet groups come
// after the carrier; a rocket aimed at a plane is answered with a heat trap.

#include "autoplay/Dogfight.h"
#include "autoplay/MissionPlayer.h"

#include <functional>
#include <glm/glm.hpp>

namespace autoplay {

struct Steer {
    float rotate = 0.0f;
    float thrust = 0.0f;
};

// The slider values that bring a plane at `from`, facing `heading` (compass degrees), nearest to
// `to` in one move, ending `beyond` m past it when it is in reach; `clear(from, landing)` says
// whether a flight is free of obstacles, `risk(from, landing)` what else it costs, in metres (none
// when empty). A point round behind gets a turn on the spot first; with every way blocked, or none
// worth its risk, the plane turns towards it without moving.
Steer steerTowards(const glm::vec3& from, float heading, const glm::vec3& to, float beyond,
                   const std::function<bool(const glm::vec3&, const glm::vec3&)>& clear,
                   const std::function<float(const glm::vec3&, const glm::vec3&)>& risk = {});

class Mission10Player : public MissionPlayer {
public:
    Mission10Player();
    // A rocket homing on a plane is answered first, whatever else is going on.
    bool play(const Eyes& eyes, Hands& hands) override;
    Ammo needs() const override;

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;

private:
    Dogfight dogfight_; // its heat trap, its crossings and its foresight of the jets' flights
    int holds_ = 0;     // turns in a row the carrier has waited
    float lane_ = 0.0f; // m north of the runway's middle the carrier aims at
};

} // namespace autoplay
