// The player's half of the turn cycle (states 108 to 122): pick a plane, turn it with one torque
// impulse, fly it with one forward impulse, leave a trail box over the path flown, hand over to the
// enemy. Also the director operations the other turn code shares.

#include "turns/PlayerTurn.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/TrailEffect.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "turns/PlayerPlane1Manager.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace turns {

namespace {

constexpr float kTorquePerSliderUnit = 15.0f; // N m s of yaw impulse per unit of sliderRotate
constexpr float kForcePerSliderUnit = 20.0f;  // N s of forward impulse per unit of sliderMove
constexpr float kSettledSpin = 0.5f;          // rad/s: below this the turn is over
constexpr float kSettledSpeed = 0.5f;         // m/s: at or below this the flight is over
constexpr float kEngineSoundThrust = 10.0f;   // thrust above this plays the engine sound
constexpr float kTrailHiddenSeconds = 0.0f;   // lifetime that wipes the old trail at once
constexpr float kTrailKeptSeconds = 3600.0f;  // lifetime that keeps the trail for the whole cycle
constexpr float kTrailBoxWidth = 3.0f;        // m across the path
constexpr float kTrailBoxHeight = 10.0f;      // m, well above and below the flight height
constexpr float kRayLength = 1.0e6f;          // m: a tap ray has no practical limit
constexpr const char* kPickedAnimation = "SOM_Spitfire_play";

platform::Input& input(Scene1Manager& m) {
    return m.engine().input();
}

bool anyTouchIn(Scene1Manager& m, platform::TouchPhase phase) {
    const auto& touches = input(m).touches();
    return std::any_of(touches.begin(), touches.end(), [&](const auto& t) { return t.phase == phase; });
}

// Every tap test uses the first touch's position, whichever finger triggered it.
glm::vec2 tapPosition(Scene1Manager& m) {
    return input(m).touch(0).position;
}

// A press the UI gave to another panel or control (the shop's exit button closing over the panel,
// a weapon button) is theirs, not the slider's; one on the control panel or off the UI counts.
bool pressIsForControlPanel(Scene1Manager& m, int pointerId) {
    const Ref<SceneObject> on = m.engine().ui().pressedElement(pointerId);
    return !on || (m.panelControl &&
                   (on == m.panelControl || on->transform().isChildOf(m.panelControl->transform())));
}

bool pressOnPanel(Scene1Manager& m) {
    if (auto* rect = m.panelControl ? m.panelControl->getComponent<platform::UiRect>() : nullptr)
        for (const auto& t : input(m).touches())
            if (t.phase == platform::TouchPhase::Began && rect->screenRect().contains(t.position) &&
                pressIsForControlPanel(m, t.fingerId))
                return true;
    const int mouse =
        input(m).mouseAsTouch() ? platform::Input::kMouseFingerId : platform::Input::kMousePointerId;
    return m.doMouseInput && input(m).getMouseButtonDown(platform::kMouseLeft) &&
           pressIsForControlPanel(m, mouse);
}

// Casts the main camera's ray through a screen point; a hit on a live player plane picks it.
void tryPick(Scene1Manager& m, glm::vec2 screenPoint) {
    Ref<platform::Camera> cam = m.engine().cameras().mainCamera();
    if (!cam) {
        spdlog::warn("TURN: no main camera to pick a plane with");
        return;
    }
    platform::RaycastHit hit;
    if (!m.engine().physics().raycast(cam->screenPointToRay(screenPoint), kRayLength, hit) || !hit.object)
        return;
    spdlog::debug("TURN: the tap hits '{}'", hit.object->name());
    const auto& planes = m.PlayerCharecters;
    if (std::find(planes.begin(), planes.end(), hit.object) == planes.end())
        return;
    m.activePlayerPlane = hit.object;
    m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_End;
}

void setTrailLifetime(const Ref<SceneObject>& plane, float seconds) {
    if (!plane)
        return;
    if (auto* trail = plane->getComponentInChildren<platform::TrailEffect>())
        trail->time = seconds;
}

void onTurnStart(Scene1Manager& m) {
    m.activeEnemyPlane.reset();
    m.activePlayerPlane.reset();
    m.playerPlaneIsPaused = false;
    m.enemyPlaneIsPaused = false;
    if (m.missionComleted) {
        m.skipClockTick();
        return;
    }
    m.switchToVcam_Free_Camera();
    game::setActive(m.panelInfoBottom, true);
    game::setActive(m.buttonMenuIcon, true);
    m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Continue;
}

void onChoosingPlane(Scene1Manager& m) {
    for (const auto& t : input(m).touches())
        if (t.phase == platform::TouchPhase::Ended)
            tryPick(m, tapPosition(m));
    if (input(m).getMouseButtonDown(platform::kMouseLeft))
        tryPick(m, input(m).mousePosition());
}

void onPlanePicked(Scene1Manager& m) {
    m.planeTransformInAirNormalization(m.activePlayerPlane);
    m.moveCameraToChosenUser(m.activePlayerPlane);
    if (m.activePlayerPlane)
        if (auto* anim = m.activePlayerPlane->getComponent<platform::Animation>())
            anim->play(kPickedAnimation);
    game::setActive(m.panelInfoBottom, false);
    game::setActive(m.panelControl, true);
    game::setActive(m.sliderRotate, true);
    game::setActive(m.shturval, true); // hidden with the thrust at 120; each turn shows it again
    game::setActive(m.sliderMove, false);
    game::setActive(m.buttonBombThrower, true);
    game::setActive(m.buttonBulletsShoot, true);
    game::setActive(m.buttonLightningShoot, m.inventoryPlayerTesla >= 1);
    if (!m.M3firstChosenPlane)
        m.M3firstChosenPlane = m.activePlayerPlane;
    if (m.M3firstChosenPlane != m.activePlayerPlane)
        m.M3bothPlanesWasChoosed = true;
    m.gameStatus = GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin;
}

// 111 and 117: the slider starts from 0 on every step until the press.
void waitForPress(Scene1Manager& m, const Ref<platform::Slider>& slider, GameStatus next) {
    game::setActive(m.panelControl, true);
    if (slider)
        slider->setValue(0.0f);
    if (pressOnPanel(m))
        m.gameStatus = next;
}

void onRotateRelease(Scene1Manager& m) {
    // The mouse counts here only when the scene allows mouse input (unlike the thrust slider).
    if (anyTouchIn(m, platform::TouchPhase::Ended) ||
        (m.doMouseInput && input(m).getMouseButtonUp(platform::kMouseLeft)))
        m.gameStatus = GameStatus::PLAYER_SLIDERROTATE_MOVE_End;
}

void onMoveRelease(Scene1Manager& m) {
    if (anyTouchIn(m, platform::TouchPhase::Ended) || input(m).getMouseButtonUp(platform::kMouseLeft))
        m.gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_End;
}

void onTurnImpulse(Scene1Manager& m) {
    game::setActive(m.panelControl, true);
    setTrailLifetime(m.activePlayerPlane, kTrailHiddenSeconds);
    if (m.activePlayerPlane) {
        auto boxes = m.activePlayerPlane->getComponents<platform::BoxCollider>();
        if (boxes.size() > 1)
            m.scene().destroy(*boxes[1]); // the trail box of the previous flight
    }
    const float v = m.sliderRotate ? m.sliderRotate->value() : 0.0f;
    if (auto* body = game::bodyOf(m.activePlayerPlane))
        body->addTorque(glm::vec3(0, 1, 0) * v * kTorquePerSliderUnit, platform::ForceMode::Impulse);
    else
        spdlog::warn("TURN: the active player plane has no rigid body to turn");
    m.gameStatus = GameStatus::PLAYER_PLANE_ROTATE_Continue;
}

void onTurning(Scene1Manager& m) {
    auto* body = game::bodyOf(m.activePlayerPlane);
    if (!body || glm::length(body->angularVelocity()) < kSettledSpin)
        m.gameStatus = GameStatus::PLAYER_PLANE_ROTATE_End;
}

void onTurnDone(Scene1Manager& m) {
    game::setActive(m.sliderRotate, false);
    game::setActive(m.sliderMove, true);
    m.gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin;
}

void onThrustImpulse(Scene1Manager& m) {
    game::setActive(m.panelControl, false);
    if (m.activePlayerPlane)
        m.positionBeforePlayerPlaneMove = m.activePlayerPlane->transform().position();
    setTrailLifetime(m.activePlayerPlane, kTrailKeptSeconds);
    const float v = m.sliderMove ? m.sliderMove->value() : 0.0f;
    m.rb = Ref<platform::Rigidbody>(game::bodyOf(m.activePlayerPlane));
    if (m.rb)
        m.rb->addRelativeForce(glm::vec3(0, 0, 1) * v * kForcePerSliderUnit, platform::ForceMode::Impulse);
    else
        spdlog::warn("TURN: the active player plane has no rigid body to fly");
    m.lastPlayerMoveForce = v;
    if (v > kEngineSoundThrust) {
        game::playSound("playerAirplaneForward");
    }
    if (m.sliderMove)
        m.sliderMove->setValue(0.0f);
    game::setActive(m.sliderMove, false);
    game::setActive(m.shturval, false);
    m.gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
}

void onFlying(Scene1Manager& m) {
    // A paused plane has no speed but has not landed its move; a vanished body cannot finish it.
    if (!m.rb || (glm::length(m.rb->velocity()) <= kSettledSpeed && !m.playerPlaneIsPaused))
        m.gameStatus = GameStatus::PLAYER_PLANE_MOVE_End;
}

void onFlightEnd(Scene1Manager& m) {
    ++m.mission1PlayerHODCount;
    game::setActive(m.panelControl, false);
    game::setActive(m.buttonBombThrower, false);
    game::setActive(m.buttonBulletsShoot, false);
    game::setActive(m.buttonLightningShoot, false);
    if (Ref<SceneObject> plane = m.activePlayerPlane) {
        auto* manager = plane->getComponent<PlayerPlane1Manager>();
        if (!manager || !manager->planeIsCrashed) {
            const float d = glm::distance(m.positionBeforePlayerPlaneMove, plane->transform().position());
            spdlog::debug("Самолет пролетел дистанцию: {}", d);
            addTrailBox(*plane, d);
        }
    }
    m.planeTransformInAirNormalization(m.activePlayerPlane);
    m.gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
}

} // namespace

platform::BoxCollider& addTrailBox(SceneObject& plane, float length) {
    auto& box = plane.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    box.setCenter(glm::vec3(0.0f, 0.0f, -length / 2.0f));
    box.setSize(glm::vec3(kTrailBoxWidth, kTrailBoxHeight, length));
    return box;
}

void registerPlayerTurnHandlers(battle::DispatchTable& table) {
    using S = GameStatus;
    table.add(S::PLAYER_CHOOSING_PLANE_Begin, onTurnStart);
    table.add(S::PLAYER_CHOOSING_PLANE_Continue, onChoosingPlane);
    table.add(S::PLAYER_CHOOSING_PLANE_End, onPlanePicked);
    table.add(S::PLAYER_SLIDERROTATE_MOVE_Begin, [](Scene1Manager& m) {
        waitForPress(m, m.sliderRotate, S::PLAYER_SLIDERROTATE_MOVE_Continue);
    });
    table.add(S::PLAYER_SLIDERROTATE_MOVE_Continue, onRotateRelease);
    table.add(S::PLAYER_SLIDERROTATE_MOVE_End, [](Scene1Manager& m) {
        game::setActive(m.sliderRotate, false);
        m.gameStatus = S::PLAYER_PLANE_ROTATE_Begin;
    });
    table.add(S::PLAYER_PLANE_ROTATE_Begin, onTurnImpulse);
    table.add(S::PLAYER_PLANE_ROTATE_Continue, onTurning);
    table.add(S::PLAYER_PLANE_ROTATE_End, onTurnDone);
    table.add(S::PLAYER_SLIDERMOVE_MOVE_Begin,
              [](Scene1Manager& m) { waitForPress(m, m.sliderMove, S::PLAYER_SLIDERMOVE_MOVE_Continue); });
    table.add(S::PLAYER_SLIDERMOVE_MOVE_Continue, onMoveRelease);
    table.add(S::PLAYER_SLIDERMOVE_MOVE_End,
              [](Scene1Manager& m) { m.gameStatus = S::PLAYER_PLANE_MOVE_Begin; });
    table.add(S::PLAYER_PLANE_MOVE_Begin, onThrustImpulse);
    table.add(S::PLAYER_PLANE_MOVE_Continue, onFlying);
    table.add(S::PLAYER_PLANE_MOVE_End, onFlightEnd);
}

} // namespace turns

namespace battle {

void Scene1Manager::planeTransformInAirNormalization(Ref<SceneObject> activePlane) {
    if (!activePlane)
        return;
    platform::Transform& t = activePlane->transform();
    const glm::vec3 p = t.position();
    t.setPosition({p.x, playerPlanesAirHeight, p.z});
    const glm::quat r = t.rotation();
    glm::quat yawOnly(r.w, 0.0f, r.y, 0.0f);
    // A plane flipped end over end has no yaw left to keep: it faces the default way.
    t.setRotation(glm::length(yawOnly) > 0.0f ? glm::normalize(yawOnly) : glm::quat(1, 0, 0, 0));
}

float Scene1Manager::AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up) {
    const float s = glm::dot(glm::cross(fwd, targetDir), up);
    return s > 0.0f ? 1.0f : (s < 0.0f ? -1.0f : 0.0f);
}

void Scene1Manager::moveCameraToChosenUser(Ref<SceneObject> chosenUser) {
    if (!chosenUser)
        return;
    using Cam = Ref<platform::VirtualCamera> Scene1Manager::*;
    struct Row {
        int mission;      // 0: any mission
        bool exact;       // the name must equal `text`; else it must contain it
        const char* text; // name, or the part of it that picks the camera
        Cam camera;       // the camera made live
    };
    // First match wins; within a mission the digits go in ascending order.
    static constexpr std::array kRows{
        Row{0, true, "PlayerPlane1", &Scene1Manager::vCam_PlayerPlane1},
        Row{0, true, "PlayerPlane2", &Scene1Manager::vCam_PlayerPlane2},
        Row{5, false, "1", &Scene1Manager::vCam_EnemyPlane1},
        Row{5, false, "2", &Scene1Manager::vCam_EnemyPlane2},
        Row{5, false, "3", &Scene1Manager::vCam_EnemyPlane3},
        Row{6, false, "1", &Scene1Manager::vCam_M6EnemyPlane1},
        Row{6, false, "2", &Scene1Manager::vCam_M6EnemyPlane2},
        Row{6, false, "3", &Scene1Manager::vCam_M6EnemyPlane3},
        Row{6, false, "4", &Scene1Manager::vCam_M6EnemyPlane4},
        Row{8, false, "1", &Scene1Manager::vCam_M8EnemyPlane1},
        Row{8, false, "2", &Scene1Manager::vCam_M8EnemyPlane2},
        Row{8, false, "3", &Scene1Manager::vCam_M8EnemyPlane3},
        Row{8, false, "4", &Scene1Manager::vCam_M8EnemyPlane4},
        Row{9, false, "1", &Scene1Manager::vCam_M9EnemyHeli1},
        Row{9, false, "2", &Scene1Manager::vCam_M9EnemyHeli2},
        Row{9, false, "3", &Scene1Manager::vCam_M9EnemyHeli3},
        Row{9, false, "4", &Scene1Manager::vCam_M9EnemyHeli4},
        Row{10, false, "39_1", &Scene1Manager::vCam_M10EnemyL39_1},
        Row{10, false, "39_2", &Scene1Manager::vCam_M10EnemyL39_2},
        Row{10, false, "39_3", &Scene1Manager::vCam_M10EnemyL39_3},
        Row{10, false, "39_4", &Scene1Manager::vCam_M10EnemyL39_4},
        Row{10, false, "39_5", &Scene1Manager::vCam_M10EnemyL39_5},
        Row{10, false, "39_6", &Scene1Manager::vCam_M10EnemyL39_6},
        Row{10, false, "39_7", &Scene1Manager::vCam_M10EnemyL39_7},
        Row{10, false, "39_8", &Scene1Manager::vCam_M10EnemyL39_8},
    };
    const std::string& name = chosenUser->name();
    for (const Row& row : kRows) {
        if (row.mission != 0 && row.mission != inventoryCurrentMission)
            continue;
        if (row.exact ? name != row.text : name.find(row.text) == std::string::npos)
            continue;
        if (const Ref<platform::VirtualCamera>& cam = this->*row.camera)
            cam->moveToTopOfPrioritySubqueue();
        else
            spdlog::warn("TURN: the camera for '{}' is not in the scene", name);
        return;
    }
}

} // namespace battle
