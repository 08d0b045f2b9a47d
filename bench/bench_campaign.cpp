// The whole campaign played by the autoplayer, as `skyturn --headless --autoplay --seed N` plays it from
// an empty data folder: the main menu, the prelude, missions 1 to 10 and the credits, for the seeds 1 to
// 10. Each seed prints its missions (won, tries, turns, game and wall seconds) before its benchmark row;
// the row's time is the wall time of the whole campaign (the goal: under 60 s a seed). Counters: game
// seconds played, missions won, whether the credits were reached.

#include "autoplay/Autoplayer.h"
#include "host/GameSetup.h"
#include "host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFirstSeed = 1;
constexpr int kLastSeed = 10;

// A fresh data folder per campaign: every seed starts as a first play.
class DataDir {
public:
    explicit DataDir(std::int64_t seed)
        : path_(std::filesystem::temp_directory_path() /
                ("skyturn-bench-campaign-" + std::to_string(getpid()) + "-" + std::to_string(seed))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataDir() { std::filesystem::remove_all(path_); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void printCampaign(std::int64_t seed, const nlohmann::json& report, double wallSeconds) {
    std::printf("seed %lld: %s in %.1f s wall%s%s\n", static_cast<long long>(seed),
                report.value("credits", false) ? "credits reached" : "credits NOT reached", wallSeconds,
                report.value("gaveUp", "").empty() ? "" : "; gave up: ", report.value("gaveUp", "").c_str());
    std::printf("  mission  won  tries  turns  game s  wall s\n");
    for (const nlohmann::json& m : report["missions"])
        std::printf("  %7d  %3s  %5d  %5d  %6.1f  %6.2f\n", m.value("mission", 0),
                    m.value("completed", false) ? "yes" : "no", m.value("tries", 0), m.value("turns", 0),
                    m.value("gameSeconds", 0.0), m.value("wallSeconds", 0.0));
    std::fflush(stdout);
}

void BM_Campaign(benchmark::State& state) {
    const std::int64_t seed = state.range(0);
    for (auto _ : state) {
        DataDir data(seed);
        host::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = static_cast<std::uint64_t>(seed);
        options.language = "en";
        options.dataDir = data.path();
        options.contentDir = SKYTURN_CONTENT_DIR;
        options.logLevel = "warning";
        options.logFile = data.path() / "run.log";
        host::GameSetup game;
        if (game.start(options) != 0)
            throw std::runtime_error("the game did not start: " + game.error());
        game.engine().input().setMouseAsTouch(false);
        autoplay::Autoplayer player;
        const auto start = std::chrono::steady_clock::now();
        const host::RunStats stats =
            host::HeadlessHost(game.engine()).run(host::HeadlessHost::frameBudget(options), &player);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!stats.error.empty())
            throw std::runtime_error("the autoplayer's input failed: " + stats.error);
        game.finish(stats, 0);
        const nlohmann::json report = player.report();
        printCampaign(seed, report, wall);
        int won = 0;
        for (const nlohmann::json& m : report["missions"])
            won += m.value("completed", false) ? 1 : 0;
        state.counters["gameSeconds"] =
            static_cast<double>(stats.frames) / host::HeadlessHost::kFramesPerSecond;
        state.counters["missionsWon"] = won;
        state.counters["credits"] = report.value("credits", false) ? 1 : 0;
    }
}

BENCHMARK(BM_Campaign)
    ->DenseRange(kFirstSeed, kLastSeed)
    ->ArgName("seed")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
