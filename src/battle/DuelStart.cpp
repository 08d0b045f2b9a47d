// The plane duel: a test start that skips the missions' intros and puts the battle straight into
// the player's turn, with every plane of mission 5 in the air over the gorge.

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace battle {

namespace {
constexpr int kDuelMission = 5; // the cameras and the enemy's rules of the gorge mission
constexpr glm::vec3 kFreeCamera{-225.0f, 200.0f, -75.0f};
} // namespace

bool startDuel(platform::Engine& engine) {
    Scene1Manager* m = Scene1Manager::find(engine.scene()).get();
    if (!m)
        return false;
    const float h = m->playerPlanesAirHeight;
    struct Placement {
        platform::Ref<platform::SceneObject> plane;
        glm::vec3 at;
    };
    const Placement planes[] = {
        {m->playerPlane1, {-287.0f, h, 0.0f}},   {m->playerPlane2, {-287.0f, h, -40.0f}},
        {m->M5enemyPlane1, {-120.0f, h, 40.0f}}, {m->M5enemyPlane2, {-84.0f, h, -5.0f}},
        {m->M5enemyPlane3, {-61.0f, h, -51.0f}},
    };
    for (const Placement& p : planes) {
        if (!p.plane) {
            spdlog::error("DIRECTOR: the duel needs both player planes and mission 5's enemy planes");
            return false;
        }
        p.plane->transform().setPosition(p.at);
        p.plane->setActive(true);
    }
    m->inventoryCurrentMission = kDuelMission;
    m->PlayerCharecters = {m->playerPlane1, m->playerPlane2};
    m->EnemyCharecters = {m->M5enemyPlane1, m->M5enemyPlane2, m->M5enemyPlane3};
    if (m->vCam_Free)
        m->vCam_Free->transform().setPosition(kFreeCamera);
    m->switchToVcam_Free_Camera();
    m->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    spdlog::info("DIRECTOR: plane duel: 2 player planes against 3 enemy planes");
    return true;
}

} // namespace battle
