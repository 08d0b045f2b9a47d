#pragma once
// Mission 4, the airfield's defence, as a person plays it in real time: the gun for the drones, the
// missile turret for the jeeps, tanks and helicopters, and the lightning when drones come too close
// or too many at once. Each moment it looks at what flies and drives towards the airfield, picks
// the most pressing thing to do, and does it for a moment (a short "follow" that keeps the turret's
// sight on the target and pulls the trigger when it is on), then looks again.

#include "autoplay/MissionPlayer.h"

#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace autoplay {

// Seconds until a body at `position` moving at `velocity` enters the box [lo, hi] (0 when inside);
// infinity when its course misses the box or it does not move.
float secondsToEnter(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& lo,
                     const glm::vec3& hi);

// What the defence sees at one moment, boiled down for the choice of what to do.
struct AirfieldView {
    std::vector<float> droneArrivals;        // seconds until each drone in the air reaches the airfield
    std::vector<std::string> missileTargets; // vehicles and helicopters to hit, most pressing first
    int lightning = 0;                       // charges the counter shows
    int bulletsLeft = 200;     // gun bullets the bonus still allows (the counter shows those used)
    bool gunShown = true;      // the gun's controls are on screen (else the missile's)
    bool missileReady = false; // the launch button is back since the last missile
};

struct AirfieldAction {
    enum Kind { Wait, Lightning, ToGun, ToMissile, Gun, Missile };
    Kind kind = Wait;
    std::string target; // for Missile: what to aim at
    bool operator==(const AirfieldAction&) const = default;
};

// The rule: the lightning when a drone is about to arrive and the gun is not on it or a second one
// is close behind, when several come at once, or when the bonus's bullets run short with more than
// one drone up; a missile while no drone is near; else the gun on the drones; else the missile's
// sight onto the next target while the launcher reloads.
AirfieldAction chooseAirfieldAction(const AirfieldView& view);

class Mission4Player : public MissionPlayer {
public:
    bool play(const Eyes& eyes, Hands& hands) override;
    // A new rank's prompt stops the game mid-wave: the aiming under way would wait for ever. And
    // once a wave is over, what was under way for it is dropped.
    bool interrupts(const Eyes& eyes) override;
    // A won wave reloads the battle into the next one.
    bool continuesAfterReload() override;
    // A charge of lightning for a moment the gun cannot cover (the gun alone holds the waves as a
    // rule, and the shop money is wanted for the later missions).
    Ammo needs() const override { return {.lightning = kLightningWanted}; }

    static constexpr int kLightningWanted = 1;

protected:
    std::optional<Move> planMove(const Eyes&) override { return std::nullopt; } // no turns here

private:
    // Keeps the battle's state; true when a wave has just ended.
    bool noteState(const std::string& state);
    AirfieldView look(const Eyes& eyes);
    // Vehicles and helicopters still in the fight, nearest the airfield first, leaving out for a
    // while what a missile already flies at.
    std::vector<std::string> missileTargets(const Eyes& eyes, const glm::vec3& airfield) const;

    std::string lastState_;  // the battle's state at the last look
    bool waveWon_ = false;   // the battle reloads after a wave held to its end
    bool answering_ = false; // the hands are on the rank prompt
    // What it knows of this wave's missiles.
    struct Missiles {
        int seen = -1;                         // the missile counter when last looked at
        double lastLaunch = -1e9;              // scene time of the last launch seen
        std::string aimedAt;                   // what the missile's sight followed last
        std::map<std::string, int> launchesAt; // missiles launched at each target lately
        std::map<std::string, double> lastLaunchAt;
    } missiles_;
};

} // namespace autoplay
