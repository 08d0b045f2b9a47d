// The director's mission-end check: after anything that can end a mission (a unit destroyed, a
// rocket hit, the start of the enemy's turn) it decides whether the current mission is won or lost.
// Each mission's rule is one row of a table; a true result tells the caller to stop its own flow.

#include "battle/Scene1Manager.h"

#include "platform/Scene.h"
#include "units/M5RiverBoat.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"
#include "units/Tank2Manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <spdlog/spdlog.h>
#include <string>

namespace battle {

namespace {

// A unit without its component (or an empty reference) counts as alive: a broken scene must not
// hand out a victory.
template <class T> bool unitIsDead(const platform::Ref<platform::SceneObject>& unit, const char* role) {
    const T* c = unit ? unit->getComponent<T>() : nullptr;
    if (!c) {
        spdlog::warn("DIRECTOR: checkIfMissionEnd: {} '{}' has no {}", role, unit ? unit->name() : "(none)",
                     T::typeName);
        return false;
    }
    return c->isDead;
}

bool containsBarrel(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return name.find("barrel") != std::string::npos;
}

// Mission 3's tanks leave the list when destroyed, by a bomb or otherwise.
bool mission3Won(Scene1Manager& m) {
    return m.EnemyCharecters.empty();
}

bool mission5Won(Scene1Manager& m) {
    if (!m.EnemyCharecters.empty())
        return false;
    const auto* boat = m.scene().findObjectOfType<units::M5RiverBoat>();
    if (!boat)
        spdlog::warn("DIRECTOR: checkIfMissionEnd: mission 5 has no {}", units::M5RiverBoat::typeName);
    return boat && boat->isDead;
}

bool mission6Won(Scene1Manager& m) {
    const std::array<const platform::Ref<platform::SceneObject>*, 3> tanks{&m.M6enemyTank1, &m.M6enemyTank2,
                                                                           &m.M6enemyTank3};
    int dead = 0;
    for (const auto* tank : tanks)
        dead += unitIsDead<units::Tank2Manager>(*tank, "mission 6 tank") ? 1 : 0;
    // The bonus: every plane down before any tank. Once earned it stays for the mission.
    if (m.EnemyCharecters.empty() && dead == 0)
        m.M6DoReward = true;
    return m.EnemyCharecters.empty() && dead == static_cast<int>(tanks.size());
}

bool mission8Won(Scene1Manager& m) {
    return std::all_of(m.M8EnemyUnits.begin(), m.M8EnemyUnits.end(), [](const auto& unit) {
        if (unit && containsBarrel(unit->name()))
            return unitIsDead<units::M8BarrelsManager>(unit, "mission 8 barrel");
        return unitIsDead<units::M8TruckManager>(unit, "mission 8 truck");
    });
}

bool mission9Won(Scene1Manager& m) {
    return m.EnemyCharecters.empty();
}

struct MissionEndRule {
    int mission;                   // inventoryCurrentMission the row applies to
    bool (*won)(Scene1Manager&);   // the victory test, asked first
    GameStatus completed;          // written on victory
    bool showFreeCamera;           // victory makes vCam_Free live
    bool endsWhenPlayerPlanesGone; // losing every player plane fails the mission
};

// Missions 1, 2, 4, 7 and 10 end elsewhere when won; here only their loss is checked.
constexpr std::array<MissionEndRule, 5> kRules{{
    {3, mission3Won, GameStatus::MISSION3_COMPLETED_Begin, false, true},
    {5, mission5Won, GameStatus::MISSION5_COMPLETED_Begin, true, true},
    {6, mission6Won, GameStatus::MISSION6_COMPLETED_Begin, true, true},
    // The plant's explosion follows; mission 8 is not lost here.
    {8, mission8Won, GameStatus::MISSION8_PLANT_EXPLOSE_Begin, false, false},
    {9, mission9Won, GameStatus::MISSION9_COMPLETED_Begin, true, true},
}};

} // namespace

bool Scene1Manager::checkIfMissionEnd() {
    const auto rule = std::find_if(kRules.begin(), kRules.end(), [&](const MissionEndRule& r) {
        return r.mission == inventoryCurrentMission;
    });
    if (rule != kRules.end() && rule->won(*this)) {
        if (rule->showFreeCamera) {
            if (vCam_Free)
                vCam_Free->moveToTopOfPrioritySubqueue();
            else
                spdlog::warn("DIRECTOR: checkIfMissionEnd: vCam_Free is not set");
        }
        gameStatus = rule->completed;
        missionComleted = true;
        return true;
    }
    const bool lossCounts = rule == kRules.end() || rule->endsWhenPlayerPlanesGone;
    if (lossCounts && PlayerCharecters.empty()) {
        gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        return true;
    }
    return false;
}

} // namespace battle
