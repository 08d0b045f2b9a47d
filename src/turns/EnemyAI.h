#pragma once
// The enemy's half of the turn cycle (states 136 to 146): choose who acts, patrol or attack with one
// yaw impulse, fly with one forward impulse, leave a trail box, hand back to the player. Also the
// AI's two pure pieces: the signed angle and the attack table.

#include <glm/glm.hpp>

namespace platform {
class Transform;
}

namespace battle {
class DispatchTable;
}

namespace turns {

// Fills the director's slots for the enemy's turn.
void registerEnemyAIHandlers(battle::DispatchTable& table);

// Degrees from the plane's nose to `target`, negative on its left; 0 dead ahead or dead behind.
float signedAngleTo(const platform::Transform& plane, const glm::vec3& target);

// What the attack turn does with a target at signed angle `angle` (degrees) on `side` (AngleDir:
// -1 left, 0 in line, 1 right) in `mission`.
struct AttackChoice {
    float turn = 0.0f;      // degrees of yaw the impulse aims for
    float throttle = 0.0f;  // forward impulse, slider units
    const char* label = ""; // start of the debug line, names the choice
};
// Draws from the shared generator only as the choice needs it.
AttackChoice chooseAttack(float angle, float side, int mission);

} // namespace turns
