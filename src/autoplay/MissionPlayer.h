#pragma once
// One mission as the autoplayer plays it. The common turn is here: pick a plane, steer, give
// thrust (or fire a weapon first); each mission says which move to make and what to do while a
// plane flies and while the enemy moves. A mission with its own kind of play (the airfield's
// defence) takes over `play` whole.

#include "autoplay/Eyes.h"
#include "autoplay/Hands.h"

#include <memory>
#include <optional>
#include <string>

namespace autoplay {

// A weapon button of the control panel.
enum class Weapon { None, Bomb, Bullets, Lightning };
const char* weaponButton(Weapon weapon);

// Ammunition counts (the shop's four goods).
struct Ammo {
    int bullets = 0;
    int bombs = 0;
    int heatTraps = 0; // "playerTeplo"
    int lightning = 0; // "playerTesla"
};

struct Move {
    std::string plane;                // the plane tapped
    Weapon fireFirst = Weapon::None;  // fired once picked, before steering
    float rotate = 0.0f;              // steering value
    Weapon fireTurned = Weapon::None; // fired after the turn, before the thrust
    float thrust = 0.0f;              // thrust value (0: stay put)
};

class MissionPlayer {
public:
    virtual ~MissionPlayer() = default;

    // Called on each frame of this mission's battle while the hands are free. True when it gave
    // input or wants the frame left alone; false hands the screen to the common flow (briefings,
    // the end panels, adverts).
    virtual bool play(const Eyes& eyes, Hands& hands);

    // Called on each frame while the hands are still busy: true when what the screen shows now
    // (a prompt that stops the game) wants the input under way dropped, so `play` can answer it.
    virtual bool interrupts(const Eyes&) { return false; }

    // The battle has reloaded: true when that goes on with this try (mission 4's next wave), so this
    // player plays on and no new try is counted.
    virtual bool continuesAfterReload() { return false; }

    // Player turns begun in this try (for the report).
    int turns() const { return turns_; }
    // What a player should carry into this mission; the common flow buys what is missing in the
    // shop before the first move, as far as the money goes.
    virtual Ammo needs() const { return {}; }

protected:
    // The player's move for this turn; none: the player has nothing to do (the common flow waits).
    virtual std::optional<Move> planMove(const Eyes& eyes) = 0;
    // Each frame the chosen plane flies (a bomb dropped on the way). True when it gave input.
    virtual bool whileFlying(const Eyes& eyes, Hands& hands);
    // Each frame of the enemy's turn (the heat trap against a homing rocket). True when it gave input.
    virtual bool inEnemyTurn(const Eyes& eyes, Hands& hands);

    // The move being made this turn.
    const std::optional<Move>& move() const { return move_; }

private:
    enum class Step { Choose, Steer, Thrust, Flying };
    std::optional<Move> move_;
    Step step_ = Step::Choose;
    int turns_ = 0;
    bool counted_ = false; // the move being made is in turns_
};

// The player for a mission (1 to 10).
std::unique_ptr<MissionPlayer> makeMissionPlayer(int mission);

} // namespace autoplay
