// Mission 4 headless, the way its integration runs play it: the three waves of the airport defence
// fought at the gun through the input script's follow (waves 1 and 2 won, wave 3 on its clock),
// with every reload between them. Reports wall seconds per 100 s of game time (the goal is under 1).

#include "host/CommandLine.h"
#include "host/GameSetup.h"
#include "host/HeadlessHost.h"
#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr double kGameSeconds = 370.0; // the three waves with their fly-ins: 60 + 120 + 150 s of fighting

// The three waves at the gun: each follow keeps the sight on the nearest drone still flying.
constexpr const char* kScript =
    R"({"after": "INTRO_MISSION4_WAVE1_Continue", "button": "playMission4Wave1Intro"}
{"after": "MISSION4_WAVE1_Continue", "wait": 5, "follow": "enemyDrone", "layer": "Drones", "sight": "M4TurretAim", "from": "turretGun", "seconds": 58, "lead": 0.25, "fire": "buttonM4TurretShoot", "every": 0.25}
{"after": "MISSION_RELOADING", "advert": "close"}
{"after": "MISSION4_WAVE2_Continue", "wait": 5, "follow": "enemyDrone", "layer": "Drones", "sight": "M4TurretAim", "from": "turretGun", "seconds": 118, "lead": 0.25, "fire": "buttonM4TurretShoot", "every": 0.25}
{"after": "MISSION_RELOADING", "advert": "close"}
{"after": "MISSION4_WAVE3_Continue", "wait": 3, "follow": "enemyDrone", "layer": "Drones", "sight": "M4TurretAim", "from": "turretGun", "seconds": 150, "lead": 0.25, "fire": "buttonM4TurretShoot", "every": 0.25}
)";

void BM_Mission4ThreeWavesHeadless(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skyturn-bench-mission4-" + std::to_string(getpid()));
    double wall = 0, game = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        const host::CommandLine line = host::parseCommandLine(
            {"--headless", "--mission", "4", "--seed", "7", "--lang", "en", "--data-dir", data.string(),
             "--log-level", "error", "--seconds", std::to_string(kGameSeconds)});
        if (line.action != host::CommandAction::Run)
            throw std::runtime_error(line.text);
        host::GameSetup setup;
        if (setup.start(line.options) != 0)
            throw std::runtime_error(setup.error());
        // A stored rank: the first drone's score opens no rank prompt.
        setup.engine().store()->setString(progression::kPlayerRank, "Rookie");
        setup.engine().input().setMouseAsTouch(false);
        host::InputScript script;
        std::string error;
        if (!host::InputScript::parse(kScript, "mission4.jsonl", script, error))
            throw std::runtime_error(error);
        state.ResumeTiming();
        const host::RunStats stats =
            host::HeadlessHost(setup.engine()).run(host::HeadlessHost::frameBudget(line.options), &script);
        state.PauseTiming();
        if (!stats.error.empty())
            throw std::runtime_error(stats.error);
        wall += stats.wallSeconds;
        game += setup.engine().time().unscaledTime;
        setup.finish(stats, 0);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    state.counters["wall_s_per_100_game_s"] = game > 0 ? wall / game * 100.0 : 0.0;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mission4ThreeWavesHeadless)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
