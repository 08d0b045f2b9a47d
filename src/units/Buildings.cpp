#include "units/Buildings.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace units {

namespace {

constexpr float kSmallExplosionSeconds = 7.0f;       // a hit's small explosion is cleared after this long
constexpr glm::vec3 kHammerPush{10.0f, 10.0f, 0.0f}; // N s on each barrier part broken by a jeep
constexpr glm::vec3 kTankPush{-10.0f, 10.0f, 0.0f};  // N s on each barrier part broken by anything else

using Effect = Ref<SceneObject> Scene1Manager::*;

// One building under fire. Positions are world coordinates of the battle scene.
struct Target {
    const char* what;                                 // for the log
    int Scene1Manager::*hits;                         // its hit counter
    int hitsItStands;                                 // one more destroys it
    Ref<SceneObject> Scene1Manager::*building;        // the failure camera's focus
    bool smallExplosion;                              // each hit shows one at smallAt, at a random height
    glm::vec3 smallAt;                                // x and z; y unused
    int smallLow, smallHigh;                          // random integer height, low inclusive, high exclusive
    Effect smoke;                                     // made on the first hit
    glm::vec3 smokeAt;                                // where the smoke stands
    Effect bigExplosion, blackSmoke, flames;          // made when it falls
    glm::vec3 bigExplosionAt, blackSmokeAt, flamesAt; // where those stand
    Ref<platform::VirtualCamera> Scene1Manager::*fallCamera; // made live when it falls; nullptr none
    float backToPlayer;                                      // s until the player's turn while it stands
    GameStatus wait;                                         // the state that waits for that call
    void (*standing)(Scene1Manager&); // the unit's status, so that its last turn comes again
};

// The effect once: the slot keeps the copy, so a later hit does not make another. True when made now.
bool once(Scene1Manager& m, Effect slot, const Ref<SceneObject>& effect, const glm::vec3& at,
          const char* what) {
    if (m.*slot)
        return false;
    if (SceneObject* copy = game::playEffectAt(m.object().scene(), effect, at, 0.0f, what))
        m.*slot = *copy;
    return true;
}

void buildingHit(Scene1Manager& m, const Target& t) {
    if (t.smallExplosion) {
        const glm::vec3 at{t.smallAt.x, static_cast<float>(platform::random().range(t.smallLow, t.smallHigh)),
                           t.smallAt.z};
        game::playEffectAt(m.object().scene(), m.mySmallExplosion, at, kSmallExplosionSeconds, t.what);
        game::playSound("vzrivSmall1");
    }
    once(m, t.smoke, m.mySmokeWhiteLight, t.smokeAt, t.what);
    ++(m.*t.hits);
    if (m.*t.hits > t.hitsItStands) {
        if (t.fallCamera)
            game::makeLive(m.*t.fallCamera);
        if (once(m, t.bigExplosion, m.myBigExplosion, t.bigExplosionAt, t.what))
            game::playSound("vzrivStarogoDoma");
        once(m, t.blackSmoke, m.myBlackSmokeEffect, t.blackSmokeAt, t.what);
        once(m, t.flames, m.myMediumFlames, t.flamesAt, t.what);
        m.m_focusedObject = m.*t.building;
        m.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        m.skipClockTick();
        return;
    }
    t.standing(m);
    m.invoke("setState_PLAYER_CHOOSING_PLANE_Begin", t.backToPlayer);
    m.gameStatus = t.wait;
}

using M = Scene1Manager;
const Target kHotel{.what = "the hotel",
                    .hits = &M::hotelWasShootedCount,
                    .hitsItStands = 6,
                    .building = &M::holelBuilding,
                    .smallExplosion = false,
                    .smallAt = {},
                    .smallLow = 0,
                    .smallHigh = 0,
                    .smoke = &M::smokeHotel,
                    .smokeAt = {-330, 58, 285},
                    .bigExplosion = &M::bigExplosionHotel,
                    .blackSmoke = &M::blackSmokeEdffectHotel,
                    .flames = &M::myMediumFlamesHotel,
                    .bigExplosionAt = {-355, 58, 294},
                    .blackSmokeAt = {-330, 62, 289},
                    .flamesAt = {-348, 58, 285},
                    .fallCamera = nullptr,
                    .backToPlayer = 2.0f,
                    .wait = GameStatus::HOTEL_WAS_FIRED_BY_HAMMER1_Continue,
                    .standing = [](M& m) { m.hammer1Status = battle::HAMMER1Status::HOD5_done; }};
const Target kChurch{.what = "the church",
                     .hits = &M::churchWasShootedCount,
                     .hitsItStands = 3,
                     .building = &M::churchBuilding,
                     .smallExplosion = true,
                     .smallAt = {-216, 0, 151},
                     .smallLow = 53,
                     .smallHigh = 55,
                     .smoke = &M::smokeChurch,
                     .smokeAt = {-213, 51, 155},
                     .bigExplosion = &M::bigExplosionChurch,
                     .blackSmoke = &M::blackSmokeEdffectChurch,
                     .flames = &M::myMediumFlamesChurch,
                     .bigExplosionAt = {-213, 51, 155},
                     .blackSmokeAt = {-213, 51, 182},
                     .flamesAt = {-213, 51, 168},
                     .fallCamera = &M::vCam_Church,
                     .backToPlayer = 3.0f,
                     .wait = GameStatus::CHURCH_WAS_FIRED_BY_TANK_Continue,
                     .standing = [](M& m) { m.tank1Status = battle::TANK1Status::HOD3_done; }};
// The house's height is drawn from a range of one value: the draw still moves the shared sequence.
const Target kHouse{.what = "the landowner's house",
                    .hits = &M::domPomeshekaWasShootedCount,
                    .hitsItStands = 3,
                    .building = &M::domPomeshekaBilding,
                    .smallExplosion = true,
                    .smallAt = {-274, 0, -264},
                    .smallLow = 54,
                    .smallHigh = 55,
                    .smoke = &M::smokeDomPomesheka,
                    .smokeAt = {-269, 69, -262},
                    .bigExplosion = &M::bigExplosionDomPomesheka,
                    .blackSmoke = &M::blackSmokeEdffectDomPomesheka,
                    .flames = &M::myMediumFlamesDomPomesheka,
                    .bigExplosionAt = {-269, 69, -262},
                    .blackSmokeAt = {-269, 69, -262},
                    .flamesAt = {-262, 70, -266},
                    .fallCamera = nullptr,
                    .backToPlayer = 3.0f,
                    .wait = GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue,
                    .standing = [](M& m) { m.tank2Status = battle::TANK2Status::HOD4_done; }};

} // namespace

void registerBuildingHandlers(battle::DispatchTable& table) {
    table.add(GameStatus::HOTEL_WAS_FIRED_BY_HAMMER1_begin, [](M& m) { buildingHit(m, kHotel); });
    table.add(GameStatus::CHURCH_WAS_FIRED_BY_TANK_begin, [](M& m) { buildingHit(m, kChurch); });
    table.add(GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin, [](M& m) { buildingHit(m, kHouse); });
}

} // namespace units

namespace battle {

void Scene1Manager::crashShlakbaum(platform::Ref<platform::SceneObject> shlakbaum,
                                   platform::Ref<platform::SceneObject> vinovnik) {
    if (!shlakbaum || !vinovnik) {
        spdlog::warn("DIRECTOR: crashShlakbaum needs a barrier and the unit that breaks it");
        return;
    }
    const glm::vec3 push = game::contains(vinovnik->name(), "Hammer") ? units::kHammerPush : units::kTankPush;
    for (platform::Rigidbody* part : shlakbaum->getComponentsInChildren<platform::Rigidbody>()) {
        part->isKinematic = false; // the parts fall under physics from now on
        part->addForce(push, platform::ForceMode::Impulse);
    }
}

} // namespace battle
