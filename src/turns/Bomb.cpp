#include "turns/Bomb.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collision.h"
#include "turns/Crashes.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <spdlog/spdlog.h>

using battle::GameStatus;

namespace turns {

namespace {
constexpr float kTurnRate = 2.0f;     // 1/s: share of the gap to the flight path closed per second
constexpr float kAtRestSpeed = 1e-5f; // m/s: slower than this the bomb keeps its heading
} // namespace

void Bomb::reflect(platform::TypeBuilder<Bomb>& t) {
    t.field("hasCollision", &Bomb::hasCollision);
}

void Bomb::start() {
    rb = platform::Ref<platform::Rigidbody>(getComponent<platform::Rigidbody>());
    scm = battle::Scene1Manager::find(object().scene());
}

void Bomb::update() {
    if (!rb)
        return;
    const glm::vec3 v = rb->velocity();
    if (glm::length(v) <= kAtRestSpeed)
        return;
    platform::Transform& tr = object().transform();
    const float t = std::clamp(kTurnRate * engine().time().deltaTime, 0.0f, 1.0f);
    const glm::quat full = glm::rotation(tr.forward(), glm::normalize(v));
    tr.setRotation(glm::normalize(glm::slerp(glm::quat(1, 0, 0, 0), full, t) * tr.rotation()));
}

void Bomb::onCollisionEnter(const platform::Collision& collision) {
    const platform::Ref<platform::SceneObject>& other = collision.gameObject;
    if (!other || other->compareTag("Player") || hasCollision)
        return;
    if (!scm)
        scm = battle::Scene1Manager::find(object().scene());
    if (!scm) {
        spdlog::warn("PHYSICS: bomb landed with no director in the scene");
        return;
    }
    hasCollision = true;
    // The target's own contact may already have won the mission with this bomb (mission 8's last
    // truck): the bomb's outcome must not write over that.
    if (scm->missionComleted)
        return;
    const std::string& name = other->name();
    if (name == "Hammer1")
        scm->gameStatus = GameStatus::PLAYER_PLANE_BOMB_ENEMYHUMMER1_End;
    else if (name == "EnemyTank1")
        scm->gameStatus = GameStatus::PLAYER_PLANE_BOMB_ENEMYTANK1_End;
    else if (name == "EnemyTank2")
        scm->gameStatus = GameStatus::PLAYER_PLANE_BOMB_ENEMYTANK2_End;
    else
        // A building's own contact code takes the hit; the ground outcome still clears the bomb away
        // and gives the player their plane back, so the turn never hangs on 125.
        scm->gameStatus = GameStatus::PLAYER_PLANE_BOMB_ATTACK_GROUND_End;
}

} // namespace turns
