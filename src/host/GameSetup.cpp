#include "host/GameSetup.h"

#include "battle/BattleReport.h"
#include "battle/GameStatus.h"
#include "frontend/AudioManager.h"
#include "frontend/Loader.h"
#include "game/GameTypes.h"
#include "host/InputScript.h"
#include "host/WorldHash.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "services/AdSimulator.h"
#include "services/LocalNotifications.h"
#include "services/MobileNotification.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

namespace host {

namespace {

// What the recording notification service holds (the desktop's scheduler keeps its own).
nlohmann::json notificationsReport() {
    const services::RecordingNotifications* recorded = services::recordedNotifications();
    if (!recorded)
        return {{"service", "desktop"}};
    nlohmann::json channels = nlohmann::json::array(), scheduled = nlohmann::json::array();
    for (const auto& c : recorded->channels())
        channels.push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const auto& n : recorded->scheduled())
        scheduled.push_back({{"title", n.title},
                             {"text", n.text},
                             {"largeIcon", n.largeIcon},
                             {"fireTime", fmt::format("{}T{:02}:{:02}:{:02}", n.fireTime.isoDate(),
                                                      n.fireTime.hour, n.fireTime.minute, n.fireTime.second)},
                             {"repeatDays", n.repeatDays},
                             {"channel", n.channel}});
    return {{"service", "recording"}, {"channels", channels}, {"scheduled", scheduled}};
}

// What the battle adds to the report and to input scripts; nothing when the scene has no director.
void connectBattle() {
    const auto field = [](const char* name) {
        return [name](platform::Engine& e) {
            const nlohmann::json r = battle::reportOf(e);
            return r.is_null() ? nlohmann::json() : r[name];
        };
    };
    for (const char* name : {"gameStatus", "missionTimer", "missionTime", "gameLanguage", "missionComleted",
                             "PlayerCharecters", "EnemyCharecters", "mission4"})
        Report::addSection(name, field(name));
    Report::addSection("inventoryFields", [](platform::Engine& e) {
        const nlohmann::json r = battle::reportOf(e);
        return r.is_null() ? nlohmann::json() : r["inventory"];
    });
    // The daily gift and the shop pause the sound registry by disabling it.
    Report::addSection("soundRegistryEnabled", [](platform::Engine&) {
        const auto registry = frontend::AudioManager::instance();
        return registry ? nlohmann::json(registry->enabled()) : nlohmann::json();
    });
    InputScript::setStateProbe([](platform::Engine& e) { return battle::currentStateName(e); });
    InputScript::setStateCheck([](std::string_view name) {
        battle::GameStatus status{};
        return battle::parseEnum(name, status);
    });
}

std::uint64_t seedFromClock() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // 53 bits: the report's seed must survive JSON readers that hold numbers as doubles.
    return static_cast<std::uint64_t>(ns) & ((std::uint64_t{1} << 53) - 1);
}

// What the start line of a recording sets, where the command line left it open: the store, the seed,
// the language, the date, the first scene; the screen always (the touches' pixels are on it).
void startAsRecorded(const ScriptStart& recorded, Options& options) {
    options.startStore = recorded.store;
    if (!options.seed)
        options.seed = recorded.seed;
    if (options.language.empty())
        options.language = recorded.language;
    if (!options.today)
        options.today = recorded.today;
    if (options.scene.empty()) {
        options.scene = recorded.scene;
        options.duel = options.duel || recorded.duel;
    }
    options.windowWidth = recorded.width;
    options.windowHeight = recorded.height;
    if (options.ads == "fill")
        options.ads = recorded.ads;
}

} // namespace

GameSetup::GameSetup() = default;

GameSetup::~GameSetup() {
    // The simulated networks drop their adverts before the engine they show them in.
    services::removeAdSimulator();
    // The engine's components may still log while they go.
    engine_.reset();
    if (logCounter_) {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), logCounter_), sinks.end());
    }
}

int GameSetup::start(const Options& given, const Prepare& prepare) {
    // A recording is replayed from where it began, unless the command line says otherwise.
    Options options = given;
    if (!options.inputScript.empty()) {
        std::optional<ScriptStart> recorded;
        if (!InputScript::readStart(options.inputScript, recorded, error_))
            return kBadInput;
        if (recorded)
            startAsRecorded(*recorded, options);
    }
    options_ = options;
    if (!platform::initLogging(options.logLevel, options.logFile.string(), error_))
        return kBadInput;
    // The report counts warnings even when the chosen level hides them: the sinks filter what is
    // shown, the logger lets warnings through to the counter.
    auto logger = spdlog::default_logger();
    const auto shown = logger->level();
    for (auto& sink : logger->sinks())
        sink->set_level(shown);
    logger->set_level(std::min(shown, spdlog::level::warn));
    logCounter_ = std::make_shared<LogCounter>();
    logger->sinks().push_back(logCounter_);

    game::registerAllTypes();
    connectBattle();
    // What the loading bar showed, load by load, so a run can check the bar really fills.
    Report::addSection("loadingBar",
                       [](platform::Engine&) { return frontend::Loader::shownProgressReport(); });
    Report::addSection("notifications", [](platform::Engine&) { return notificationsReport(); });
    Report::addSection("worldHash", worldHashReport);
    seed_ = options.seed.value_or(seedFromClock());
    platform::random().reseed(seed_);

    platform::Engine::Options engineOptions;
    engineOptions.contentDir = options.contentDir;
    // The synthesised sounds: installed beside the content, else in the build tree.
    const std::filesystem::path installed = installedDataDir();
    engineOptions.extraSoundDirs.push_back(
        installed.empty() ? std::filesystem::path(SKYTURN_GENERATED_SOUNDS_DIR) : installed / "sounds");
    engine_ = std::make_unique<platform::Engine>(engineOptions);
    if (!options.language.empty())
        engine_->device().setSystemLanguage(options.language);
    if (options.today)
        engine_->device().setToday(*options.today);
    engine_->setScreenSize(options.windowWidth, options.windowHeight);
    // Both ad networks are served by the simulator; its clock object outlives scene loads.
    services::AdSimulatorSettings ads;
    services::parseAdProfile(options.ads, ads.profile);
    services::installAdSimulator(*engine_, ads);

    // The store logs its own failures and recoveries; a recovered store is a fresh one and the run
    // goes on.
    platform::SettingsStore::OpenResult opened{};
    std::string message;
    const auto dataDir =
        options.dataDir.empty() ? platform::SettingsStore::defaultDataDir() : options.dataDir;
    auto store = platform::SettingsStore::open(dataDir, opened, message);
    if (opened == platform::SettingsStore::OpenResult::LockedByOtherProcess) {
        error_ = message;
        return kDataDirLocked;
    }
    if (opened == platform::SettingsStore::OpenResult::NewerVersion) {
        error_ = message;
        return kNewerStore;
    }
    if (!store) {
        error_ = message;
        return kBadInput;
    }
    // Keys whose rows were unreadable start again from their fresh values; every other key stays.
    progression::restoreFreshValues(*store, store->droppedKeys(), engine_->device().now(),
                                    progression::isRussianOrBelarusian(engine_->device().systemLanguage()));
    if (options.startStore) {
        if (!store->keys().empty() && store->snapshot() != *options.startStore) {
            error_ = fmt::format("the input script starts from its own store, and {} already holds another "
                                 "game; replay it into an empty data folder",
                                 store->databasePath().string());
            return kBadInput;
        }
        for (const auto& [key, value] : *options.startStore) {
            if (const int* i = std::get_if<int>(&value))
                store->setInt(key, *i);
            else
                store->setString(key, std::get<std::string>(value));
        }
        store->save();
    }
    if (options.mission) {
        // The battle reads the mission to play from the store when it starts.
        store->setInt(progression::kCurrentMission, *options.mission);
        store->save();
    }
    if (options.reminders) {
        store->setInt(services::kRemindersKey, *options.reminders ? 1 : 0);
        store->save();
    }
    engine_->setStore(std::move(store));
    if (prepare)
        prepare(*engine_);

    const std::string scene = options.scene.empty() ? engine_->buildList().front() : options.scene;
    std::vector<std::string> errors;
    if (!engine_->loadSceneNow(scene, errors)) {
        error_ = fmt::format("cannot load scene '{}': {}", scene,
                             errors.empty() ? std::string("unknown error")
                                            : fmt::format("{}", fmt::join(errors, "; ")));
        return kBadInput;
    }
    spdlog::debug("HOST: scene '{}' loaded from {}, seed {}", scene, options.contentDir.string(), seed_);
    return 0;
}

int GameSetup::finish(const RunStats& stats, int exitCode) {
    if (platform::SettingsStore* store = engine_->store(); store && !store->save()) {
        const std::vector<std::string> lost = store->unsavedKeys();
        error_ = fmt::format("progress could not be saved to {} ({}); {} change(s) lost: {}",
                             store->databasePath().string(), store->saveStatus().detail, lost.size(),
                             fmt::join(lost, ", "));
        spdlog::error("HOST: {}", error_);
        if (exitCode == 0)
            exitCode = kSaveFailed;
    }
    if (options_.reportFile.empty())
        return exitCode;
    RunSummary run;
    run.frames = stats.frames;
    run.wallSeconds = stats.wallSeconds;
    run.seed = seed_;
    run.exitCode = exitCode;
    run.warnings = logCounter_->warnings();
    run.errors = logCounter_->errors();
    run.pendingInput = stats.pendingInput;
    run.listObjects = options_.reportObjects;
    std::string reportError;
    if (!Report::write(options_.reportFile, Report::build(*engine_, run), reportError)) {
        error_ = error_.empty() ? reportError : error_ + "; " + reportError;
        return kBadInput;
    }
    return exitCode;
}

} // namespace host
