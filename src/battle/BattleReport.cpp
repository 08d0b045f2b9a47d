/*
 * Turns the director's live state into JSON and lets a caller read or set that state by name. Each
 * entry point looks the director up again from the engine's scene on every call and keeps nothing
 * between calls, so a change of scene needs no reset here.
 */
#include "battle/BattleReport.h"

#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "units/HelicopterManager.h"

namespace battle {

namespace {
// Names of the planes and units still in the battle, in the director's order.
nlohmann::json namesOf(const std::vector<platform::Ref<platform::SceneObject>>& list) {
    // Made an array explicitly: a default json value is null, and an empty list has to report as
    // [].
    nlohmann::json names = nlohmann::json::array();
    // Empty references are skipped, so the result can be shorter than the list and its positions
    // are not indices into it.
    for (const auto& o : list)
        if (o)
            names.push_back(o->name());
    return names;
}

// Mission 4's counters and the helicopters that have come down (what ends the last wave).
nlohmann::json mission4Of(const Scene1Manager& m) {
    nlohmann::json down = nlohmann::json::array();
    // A helicopter is listed only when its reference is set, it carries a HelicopterManager and
    // isDead is true. With 1 and 3 dead, the array holds those two names in that order.
    for (const auto& heli :
         {m.M4enemyHelicopter1, m.M4enemyHelicopter2, m.M4enemyHelicopter3, m.M4enemyHelicopter4})
        if (const auto* h = heli ? heli->getComponent<units::HelicopterManager>() : nullptr; h && h->isDead)
            down.push_back(heli->name());
    // Each inner pair starts with a string, so the braces build a JSON object, not an array. The
    // first two values are static members of AudioManager, not part of `m`.
    return {{"M4WavesCompleted", frontend::AudioManager::M4WavesCompleted},
            {"M4BulletsUsedForBonus", frontend::AudioManager::M4BulletsUsedForBonus},
            {"M4MissilessUsed", m.M4MissilessUsed},
            {"helicoptersDown", down}};
}
} // namespace

nlohmann::json reportOf(platform::Engine& engine) {
    const Scene1Manager* m = Scene1Manager::find(engine.scene()).get();
    if (!m)
        return nullptr;
    // A status without a name still reports its number; the name then becomes JSON null.
    const std::string_view name = gameStatusName(m->gameStatus);
    return {
        {"gameStatus",
         {{"number", static_cast<int>(m->gameStatus)},
          {"name", name.empty() ? nlohmann::json() : nlohmann::json(name)}}},
        {"missionTimer", m->missionTimer},
        {"missionTime", Scene1Manager::missionTimeText(m->missionTimer)},
        {"gameLanguage", m->gameLanguage == GameLanguage::RUS ? "RUS" : "ENG"},
        {"missionComleted", m->missionComleted},
        {"PlayerCharecters", namesOf(m->PlayerCharecters)},
        {"EnemyCharecters", namesOf(m->EnemyCharecters)},
        {"mission4", mission4Of(*m)},
        {"inventory",
         {{"inventoryCurrentMission", m->inventoryCurrentMission},
          {"inventoryUnlockedMissions", m->inventoryUnlockedMissions},
          {"inventoryPlayerScore", m->inventoryPlayerScore},
          {"inventoryPlayerMoney", m->inventoryPlayerMoney},
          {"inventoryPlayerBullets", m->inventoryPlayerBullets},
          {"inventoryPlayerCommonBombs", m->inventoryPlayerCommonBombs},
          {"inventoryPlayerTesla", m->inventoryPlayerTesla},
          {"inventoryPlayerTeplo", m->inventoryPlayerTeplo},
          {"inventoryPlayerRank", m->inventoryPlayerRank}}},
    };
}

bool setStateByName(platform::Engine& engine, std::string_view name) {
    Scene1Manager* m = Scene1Manager::find(engine.scene()).get();
    GameStatus state{};
    if (!m || !parseEnum(name, state))
        return false;
    // Only the status is written: nothing that the skipped states would have set up is run here.
    m->gameStatus = state;
    return true;
}

// A missing director and an unnamed status both give an empty string, so a caller cannot tell them
// apart.
std::string currentStateName(platform::Engine& engine) {
    const Scene1Manager* m = Scene1Manager::find(engine.scene()).get();
    return m ? std::string(gameStatusName(m->gameStatus)) : std::string();
}

} // namespace battle
