#pragma once
// What the battle tells the host: the director's state for the run report, and the current state's
// name for input scripts that wait for a state. The battle includes no host header; the host calls
// these.

#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Engine;
}

namespace battle {

// {"gameStatus": {"number", "name"}, "missionTimer", "missionTime", "gameLanguage", "missionComleted",
// "PlayerCharecters", "EnemyCharecters" (names of those still in the battle), "inventory": {...}};
// null when the scene has no director.
nlohmann::json reportOf(platform::Engine& engine);
// The current state's name; "" when there is no director (or the value is outside 0..210).
std::string currentStateName(platform::Engine& engine);
// Writes the director's state by name, as a button would; false when there is no director or no
// state of that name. For test runs that start in the middle of a mission.
bool setStateByName(platform::Engine& engine, std::string_view name);
// The plane duel for test runs and for trying the combat by hand: both player planes and mission
// 5's three enemy planes at flight height over the gorge, the player to choose a plane. False when
// there is no director or a plane is missing.
bool startDuel(platform::Engine& engine);

} // namespace battle
