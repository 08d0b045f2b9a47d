// The enemy's half of the turn cycle (states 136 to 146). The AI is a few distance thresholds, the
// signed angle to the player, draws from the shared generator (so a seed replays a battle) and a
// per-mission difficulty rule. The debug lines are the game's own and are written verbatim.

#include "turns/EnemyAI.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/effects/TrailEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/PlayerTurn.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <spdlog/spdlog.h>
#include <string>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace turns {

namespace {

constexpr float kCloseDistance = 100.0f;   // m: an enemy this near a player plane acts first / attacks
constexpr float kFarDistance = 150.0f;     // m: a patrolling enemy turns back to a player beyond this
constexpr float kNoDistance = 10000.0f;    // m: start of the nearest-plane searches
constexpr float kTorquePerDegree = 15.0f;  // N m s of yaw impulse per degree of turn
constexpr float kForcePerThrottle = 10.0f; // N s of forward impulse per throttle unit
constexpr float kMaxTurn = 90.0f;          // degrees: the largest single turn
constexpr float kAttackError = 30.0f;      // degrees of random aim error either side
constexpr float kFullThrottle = 100.0f;    // throttle of a return, attack or flight
constexpr float kDefendThrottle = 5.0f;    // throttle of a defensive swing before mission 9
constexpr int kDefendPercent = 30;         // chance of defending against a target behind, percent
constexpr int kHardMission = 9;            // from this mission on the enemy always defends at full power
constexpr float kSlowPlayerForce = 7.0f;   // a player thrust below this freezes the enemy in missions 9, 10
constexpr float kCrawlThrottle = 1.0f;     // the enemy's throttle against a slow player
constexpr float kEngineSoundThrottle = 10.0f; // throttle above this plays the engine sound
constexpr float kPatrolSettledSpin = 0.05f;   // rad/s: the patrol turn is over below this
constexpr float kAttackSettledSpin = 0.2f;    // rad/s: the attack turn is over below this
constexpr float kSettledSpeed = 0.5f;         // m/s: at or below this the flight is over
constexpr float kTrailHiddenSeconds = 0.0f;   // lifetime that wipes the old trail at once
constexpr float kTrailKeptSeconds = 3600.0f;  // lifetime that keeps the trail for the whole cycle

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

bool isHelicopter(const SceneObject& o) {
    return lowerCase(o.name()).find("heli") != std::string::npos;
}

// How an object reads in a debug line.
std::string textForm(const SceneObject& o) {
    return o.name() + " (SceneObject)";
}

float distance(const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
    return glm::distance(a->transform().position(), b->transform().position());
}

// A plane without the component is taken as flying.
bool planeIsCrashed(const SceneObject& enemy) {
    const auto* manager = enemy.getComponent<EnemyPlaneManager>();
    return manager && manager->planeIsCrashed;
}

// Wipes the plane's old trail and removes the trail box of its previous flight.
void clearTrail(Scene1Manager& m, const Ref<SceneObject>& plane) {
    if (!plane)
        return;
    if (auto* trail = plane->getComponentInChildren<platform::TrailEffect>())
        trail->time = kTrailHiddenSeconds;
    auto boxes = plane->getComponents<platform::BoxCollider>();
    if (boxes.size() > 1)
        m.scene().destroy(*boxes[1]);
}

void addYawImpulse(const Ref<SceneObject>& plane, float turn) {
    if (auto* body = game::bodyOf(plane))
        body->addTorque(glm::vec3(0, 1, 0) * turn * kTorquePerDegree, platform::ForceMode::Impulse);
    else
        spdlog::warn("TURN: the active enemy plane has no rigid body to turn");
}

// ---- 136 ----

void chooseActingPlane(Scene1Manager& m) {
    if (m.checkIfMissionEnd()) {
        m.skipClockTick();
        return;
    }
    if (m.EnemyCharecters.empty()) {
        m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        m.skipClockTick();
        return;
    }
    for (std::size_t i = 0; i < m.EnemyCharecters.size(); ++i) {
        const Ref<SceneObject> e = m.EnemyCharecters[i];
        if (!e)
            continue;
        if (planeIsCrashed(*e)) {
            spdlog::debug("Что то пошло не так, {} разбился, но попал в выборку ENEMY_CHOOSING_AI_Begin",
                          textForm(*e));
            m.m_focusedObject = e;
            m.crashEnemyPlane();
            m.EnemyCharecters.erase(m.EnemyCharecters.begin() + static_cast<std::ptrdiff_t>(i));
            m.skipClockTick();
            return;
        }
        for (const Ref<SceneObject>& p : m.PlayerCharecters) {
            if (p && distance(e, p) < kCloseDistance) {
                m.activeEnemyPlane = e;
                m.gameStatus = GameStatus::ENEMY_PLANE_SCENARIO_CHOOSE;
                m.skipClockTick();
                return;
            }
        }
    }
    const int n = static_cast<int>(m.EnemyCharecters.size());
    m.activeEnemyPlane = m.EnemyCharecters[static_cast<std::size_t>(platform::random().range(0, n))];
    m.gameStatus = GameStatus::ENEMY_PLANE_SCENARIO_CHOOSE;
}

void onEnemyTurnStart(Scene1Manager& m) {
    m.activeEnemyPlane.reset();
    m.activePlayerPlane.reset();
    m.playerPlaneIsPaused = false;
    m.enemyPlaneIsPaused = false;
    if (m.panelMissionFailed && m.panelMissionFailed->activeSelf())
        m.setState_MISSION_UNIVERSAL_FAILED_Begin(); // the steps below may still write another state
    game::setActive(m.panelControl, false);
    game::setActive(m.buttonBombThrower, false);
    game::setActive(m.buttonBulletsShoot, false);
    game::setActive(m.buttonLightningShoot, false);
    if (m.missionComleted) {
        m.skipClockTick();
        return;
    }
    switch (m.inventoryCurrentMission) {
    case 1:
        m.gameStatus = GameStatus::ENEMY_HAMMER1_SCENARIO;
        break;
    case 3: {
        const int n = static_cast<int>(m.EnemyCharecters.size());
        if (n == 0) {
            // The last tank's end finishes the mission first; should it not, the player goes on.
            spdlog::warn("TURN: mission 3 has no enemy left to act");
            m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
            break;
        }
        const Ref<SceneObject>& e =
            m.EnemyCharecters[static_cast<std::size_t>(platform::random().range(0, n))];
        const bool first = e && e->name().find('1') != std::string::npos;
        m.gameStatus = first ? GameStatus::ENEMY_TANK1_SCENARIO : GameStatus::ENEMY_TANK2_SCENARIO;
        break;
    }
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
        chooseActingPlane(m);
        break;
    default:
        break; // no enemy acts in missions 2, 4 and 7
    }
}

// ---- 137 ----

void onScenarioChoose(Scene1Manager& m) {
    m.planeTransformInAirNormalization(m.activeEnemyPlane);
    const Ref<SceneObject> e = m.activeEnemyPlane;
    if (!e) {
        spdlog::warn("TURN: no active enemy plane to choose a scenario for");
        m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        return;
    }
    float dmin = kNoDistance;
    for (const Ref<SceneObject>& p : m.PlayerCharecters)
        if (p)
            dmin = std::min(dmin, distance(e, p));
    if (dmin > kCloseDistance) {
        spdlog::debug("{}: До игрока {}. Режим патрулирования/взврата к игроку", e->name(), dmin);
        m.gameStatus = GameStatus::ENEMY_PLANE_PATROL_ROTATE_Begin;
    } else {
        spdlog::debug("{}: Режим атаки. Дистанция между противниками: {}", textForm(*e), dmin);
        m.gameStatus = GameStatus::ENEMY_PLANE_ATTACK_ROTATE_Begin;
    }
}

// ---- 138 to 140 ----

void onPatrolTurn(Scene1Manager& m) {
    const Ref<SceneObject> e = m.activeEnemyPlane;
    m.moveCameraToChosenUser(e);
    clearTrail(m, e);
    if (!e) {
        m.gameStatus = GameStatus::ENEMY_PLANE_PATROL_ROTATE_Continue;
        return;
    }
    for (const Ref<SceneObject>& p : m.PlayerCharecters) {
        if (!p || distance(e, p) <= kFarDistance)
            continue;
        const float a = signedAngleTo(e->transform(), p->transform().position());
        const float t = std::clamp(a, -kMaxTurn, kMaxTurn);
        spdlog::debug("Возвращаюсь к игроку. Угол до игрока: {}. Буду поворачиваться на угол: {}", a, t);
        addYawImpulse(e, t);
        m.enemyPlaneThrottleValue = kFullThrottle;
        m.gameStatus = GameStatus::ENEMY_PLANE_PATROL_ROTATE_Continue;
        m.skipClockTick();
        return;
    }
    const int t = platform::random().range(-static_cast<int>(kMaxTurn), static_cast<int>(kMaxTurn));
    addYawImpulse(e, static_cast<float>(t));
    m.enemyPlaneThrottleValue = static_cast<float>(platform::random().range(10, 100));
    spdlog::debug("Патрулирую. Буду поворачиваться на угол: {}", t);
    m.gameStatus = GameStatus::ENEMY_PLANE_PATROL_ROTATE_Continue;
}

void onPatrolSpin(Scene1Manager& m) {
    auto* body = game::bodyOf(m.activeEnemyPlane);
    if ((!body || glm::length(body->angularVelocity()) < kPatrolSettledSpin) && !m.enemyPlaneIsPaused)
        m.gameStatus = GameStatus::ENEMY_PLANE_PATROL_ROTATE_End;
}

// ---- 141 to 143 ----

void onAttackTurn(Scene1Manager& m) {
    const Ref<SceneObject> e = m.activeEnemyPlane;
    if (!e) {
        spdlog::warn("TURN: no active enemy plane to attack with");
        m.gameStatus = GameStatus::ENEMY_PLANE_ATTACK_ROTATE_Continue;
        return;
    }
    float best = kNoDistance;
    for (const Ref<SceneObject>& p : m.PlayerCharecters) {
        if (p && distance(e, p) < best) {
            best = distance(e, p);
            m.m_focusedObject = p;
        }
    }
    // Aim at the middle of the target's last flight when it left a trail box.
    glm::vec3 aim = e->transform().position();
    if (const Ref<SceneObject> target = m.m_focusedObject) {
        auto boxes = target->getComponents<platform::BoxCollider>();
        aim = boxes.size() > 1 ? boxes[1]->bounds().center : target->transform().position();
    }
    const platform::Transform& t = e->transform();
    const float a = signedAngleTo(t, aim);
    spdlog::debug("Режим атаки/защиты/убегания! Угол до игрока: {}", a);
    const float side = Scene1Manager::AngleDir(t.forward(), aim - t.position(), t.up());
    const AttackChoice choice = chooseAttack(a, side, m.inventoryCurrentMission);
    spdlog::debug("{}{}. Буду поворачиваться на угол: {}", choice.label, a, choice.turn);
    m.enemyPlaneThrottleValue = choice.throttle;
    m.moveCameraToChosenUser(e);
    clearTrail(m, e);
    addYawImpulse(e, choice.turn);
    m.gameStatus = GameStatus::ENEMY_PLANE_ATTACK_ROTATE_Continue;
}

void onAttackSpin(Scene1Manager& m) {
    // Unlike the patrol spin, a pause does not hold this one.
    auto* body = game::bodyOf(m.activeEnemyPlane);
    if (!body || glm::length(body->angularVelocity()) < kAttackSettledSpin)
        m.gameStatus = GameStatus::ENEMY_PLANE_ATTACK_ROTATE_End;
}

// ---- 144 to 146 ----

void onThrust(Scene1Manager& m) {
    const Ref<SceneObject> e = m.activeEnemyPlane;
    if (e) {
        m.positionBeforeEnemyPlaneMove = e->transform().position();
        if (auto* trail = e->getComponentInChildren<platform::TrailEffect>())
            trail->time = kTrailKeptSeconds;
    }
    m.rb = Ref<platform::Rigidbody>(game::bodyOf(e));
    // Difficulty: mission 10 flies twice as far, and the last two missions copy a cautious player.
    if (m.inventoryCurrentMission > kHardMission)
        m.enemyPlaneThrottleValue *= 2.0f;
    if (m.inventoryCurrentMission >= kHardMission && m.lastPlayerMoveForce < kSlowPlayerForce)
        m.enemyPlaneThrottleValue = kCrawlThrottle;
    if (m.rb)
        m.rb->addRelativeForce(glm::vec3(0, 0, 1) * m.enemyPlaneThrottleValue * kForcePerThrottle,
                               platform::ForceMode::Impulse);
    else
        spdlog::warn("TURN: the active enemy plane has no rigid body to fly");
    if (e && m.enemyPlaneThrottleValue > kEngineSoundThrottle && !isHelicopter(*e)) {
        game::playSound(e->name().find("L39") != std::string::npos ? "istrFwd" : "playerAirplaneForward");
    }
    m.gameStatus = GameStatus::ENEMY_PLANE_MOVE_Continue;
}

void onEnemyFlying(Scene1Manager& m) {
    if (!m.activeEnemyPlane) {
        spdlog::debug("Странная ситуация в ENEMY_PLANE_MOVE_Continue! activeEnemyPlane = null");
        m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        return;
    }
    auto* body = game::bodyOf(m.activeEnemyPlane);
    if ((!body || glm::length(body->velocity()) <= kSettledSpeed) && !m.enemyPlaneIsPaused)
        m.gameStatus = GameStatus::ENEMY_PLANE_MOVE_End;
}

void onEnemyFlightEnd(Scene1Manager& m) {
    if (const Ref<SceneObject> e = m.activeEnemyPlane; e && !planeIsCrashed(*e)) {
        const float d = glm::distance(m.positionBeforeEnemyPlaneMove, e->transform().position());
        spdlog::debug("Враг пролетел дистанцию: {}", d);
        addTrailBox(*e, d);
    }
    m.planeTransformInAirNormalization(m.activeEnemyPlane);
    m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
}

// The attack table. A target behind (beyond 90 degrees on its side) makes the plane either swing
// towards it and hold (defend) or turn away and run (flee); a target ahead is attacked with some aim
// error.
enum class Reaction { Defend, Flee, Attack };
struct AttackRow {
    bool left;         // the target is on the plane's left (AngleDir -1); else right or in line
    Reaction reaction; // what the plane does
    float turn;        // degrees, for a defence; the others draw theirs
    const char* label; // start of the debug line
};
constexpr std::array kAttackTable{
    AttackRow{true, Reaction::Defend, -kMaxTurn, "1. Защищаемся. Угол до игрока: "},
    AttackRow{true, Reaction::Flee, 0.0f, "2. Убегаем. Угол до игрока: "},
    AttackRow{true, Reaction::Attack, 0.0f, "3. Атакую. Угол до игрока: "},
    AttackRow{false, Reaction::Defend, kMaxTurn, "4. Защищаемся. Угол до игрока: "},
    AttackRow{false, Reaction::Flee, 0.0f, "5. Убегаем. Угол до игрока: "},
    AttackRow{false, Reaction::Attack, 0.0f, "6. Атакую. Угол до игрока: "},
};

} // namespace

float signedAngleTo(const platform::Transform& plane, const glm::vec3& target) {
    const glm::vec3 f = plane.forward();
    const glm::vec3 g = target - plane.position();
    const float denom = std::sqrt(glm::dot(f, f) * glm::dot(g, g));
    if (denom < 1e-15f)
        return 0.0f;
    const float angle = std::acos(std::clamp(glm::dot(f, g) / denom, -1.0f, 1.0f)) * 57.29578f;
    return angle * Scene1Manager::AngleDir(f, g, plane.up());
}

AttackChoice chooseAttack(float angle, float side, int mission) {
    platform::Random& rng = platform::random();
    const bool left = side < 0.0f;
    const bool behind = left ? angle < -kMaxTurn : angle > kMaxTurn;
    Reaction reaction = Reaction::Attack;
    if (behind) {
        const int r = rng.range(0, 100);
        reaction = (r < kDefendPercent || mission >= kHardMission) ? Reaction::Defend : Reaction::Flee;
    }
    const auto row = std::find_if(kAttackTable.begin(), kAttackTable.end(), [&](const AttackRow& r) {
        return r.left == left && r.reaction == reaction;
    });
    AttackChoice c;
    c.label = row->label;
    c.throttle = kFullThrottle;
    switch (reaction) {
    case Reaction::Defend:
        c.turn = row->turn;
        c.throttle = mission < kHardMission ? kDefendThrottle : kFullThrottle;
        break;
    case Reaction::Flee:
        c.turn = static_cast<float>(rng.range(0, static_cast<int>(kMaxTurn)));
        break;
    case Reaction::Attack:
        c.turn = rng.range(angle - kAttackError, angle + kAttackError);
        break;
    }
    return c;
}

void registerEnemyAIHandlers(battle::DispatchTable& table) {
    using S = GameStatus;
    table.add(S::ENEMY_CHOOSING_AI_Begin, onEnemyTurnStart);
    table.add(S::ENEMY_PLANE_SCENARIO_CHOOSE, onScenarioChoose);
    table.add(S::ENEMY_PLANE_PATROL_ROTATE_Begin, onPatrolTurn);
    table.add(S::ENEMY_PLANE_PATROL_ROTATE_Continue, onPatrolSpin);
    table.add(S::ENEMY_PLANE_PATROL_ROTATE_End,
              [](Scene1Manager& m) { m.gameStatus = S::ENEMY_PLANE_MOVE_Begin; });
    table.add(S::ENEMY_PLANE_ATTACK_ROTATE_Begin, onAttackTurn);
    table.add(S::ENEMY_PLANE_ATTACK_ROTATE_Continue, onAttackSpin);
    table.add(S::ENEMY_PLANE_ATTACK_ROTATE_End,
              [](Scene1Manager& m) { m.gameStatus = S::ENEMY_PLANE_MOVE_Begin; });
    table.add(S::ENEMY_PLANE_MOVE_Begin, onThrust);
    table.add(S::ENEMY_PLANE_MOVE_Continue, onEnemyFlying);
    table.add(S::ENEMY_PLANE_MOVE_End, onEnemyFlightEnd);
}

} // namespace turns
