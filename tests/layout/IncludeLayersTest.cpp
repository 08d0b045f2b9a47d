// The include order of the source folders: the engine knows no game folder; the game folders include
// each other only from battle down to turns, units, progression, frontend and services; every other
// folder reaches the director only through its header; src/game is a helper layer any game folder
// may use and that itself stands on the engine alone; the engine's private headers stay in the
// engine; the hosts and the autoplayer stand on everything, and only they know the autoplayer. Includes that
// break the order today are listed below with their reason, and the list only shrinks: an entry that no
// longer matches an include fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kGameFolders = {"battle",   "turns",    "units", "progression",
                                            "frontend", "services", "game"};
const std::set<std::string> kBattleKnows = {"turns", "units", "progression", "frontend", "services"};
// The director's header and the state list it carries.
const std::set<std::string> kDirectorHeaders = {"battle/Scene1Manager.h", "battle/GameStatus.h"};
const std::string kEnginePrivate = "platform/internal/";

struct Allowed {
    const char* file;    // below src/
    const char* include; // as written
    const char* reason;
};

// Existing exceptions; remove an entry when its include goes.
const Allowed kAllowed[] = {
    {"frontend/GameLanguage.cpp", "progression/StoredState.h", "the stored language key"},
    {"frontend/myIntroManager.cpp", "progression/StoredState.h", "stored keys the intro reads"},
    {"frontend/translateIntro.cpp", "progression/StoredState.h", "the language rule of the stored keys"},
    {"frontend/translateLevel1.cpp", "progression/StoredState.h", "the language rule of the stored keys"},
    {"game/GameTypes.cpp", "battle/BattleTypes.h", "registers every folder's component types"},
    {"game/GameTypes.cpp", "frontend/FrontendTypes.h", "registers every folder's component types"},
    {"game/GameTypes.cpp", "turns/TurnTypes.h", "registers every folder's component types"},
    {"game/GameTypes.cpp", "units/UnitTypes.h", "registers every folder's component types"},
    {"game/GameTypes.cpp", "services/ServicesTypes.h", "registers every folder's component types"},
    {"turns/HeatTrap.cpp", "progression/StoredState.h", "the stored heat-trap count"},
    {"turns/PlayerWeapons.cpp", "progression/StoredState.h", "the stored weapon counts"},
    {"units/CrashBuilding.cpp", "turns/EnemyPlaneManager.h",
     "a building an enemy plane flies into crashes it"},
    {"units/Tank2Manager.cpp", "turns/Bomb.h", "a tank reacts to the player's bomb"},
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Why a file below src/ may not include this header, or "" when it may. Headers outside the source
// folders (libraries, the file's own folder by bare name) are not this check's business.
std::string refusal(const std::string& file, const std::string& include) {
    if (include.find("..") != std::string::npos)
        return "climbs out of its folder";
    const std::string from = folderOf(file), to = folderOf(include);
    const bool known = to == "platform" || to == "host" || to == "autoplay" || kGameFolders.count(to) != 0;
    if (!known || to == from)
        return {};
    if (include.rfind(kEnginePrivate, 0) == 0)
        return "the engine's private headers are the engine's";
    if (from == "platform")
        return "the engine knows no game or host folder";
    // The hosts, the autoplayer (a player at the screen) and main.cpp stand on everything.
    if (from == "host" || from == "autoplay" || from.empty())
        return {};
    if (to == "autoplay")
        return "only the hosts know the autoplayer";
    if (to == "platform")
        return {};
    if (to == "host")
        return "the game knows no host";
    if (from == "game")
        return "src/game stands on the engine alone";
    if (to == "game")
        return {};
    if (from == "battle" && kBattleKnows.count(to) != 0)
        return {};
    if (kDirectorHeaders.count(include) != 0)
        return {};
    return to == "battle" ? "reaches the director other than through battle/Scene1Manager.h"
                          : "game folders include each other only from battle down";
}

TEST(IncludeLayersTest, RuleAcceptsTheOrderAndRefusesTheRest) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/Scene.cpp", "platform/internal/SceneInternals.h", true},
        {"platform/Engine.cpp", "battle/Scene1Manager.h", false},
        {"platform/ui/Text.cpp", "game/GameTypes.h", false},
        {"battle/Missions1to5.cpp", "platform/internal/SceneInternals.h", false},
        {"host/Report.cpp", "platform/internal/SceneInternals.h", false},
        {"battle/MissionEnd.cpp", "turns/Crashes.h", true},
        {"battle/MissionEnd.cpp", "services/AdNetwork.h", true},
        {"battle/MissionEnd.cpp", "game/GameTypes.h", true},
        {"turns/PlayerTurn.cpp", "battle/Scene1Manager.h", true},
        {"units/UnitHelpers.h", "battle/GameStatus.h", true},
        {"units/Tank1Manager.cpp", "battle/BattleTypes.h", false},
        {"turns/Bomb.cpp", "units/Tank1Manager.h", false},
        {"progression/Ranks.cpp", "frontend/GameLanguage.h", false},
        {"services/AdNetwork.cpp", "battle/Scene1Manager.h", true},
        {"frontend/Loader.cpp", "host/GameSetup.h", false},
        {"game/GameTypes.cpp", "units/UnitTypes.h", false},
        {"game/Helpers.cpp", "platform/Scene.h", true},
        {"units/Buildings.cpp", "units/../battle/BattleTypes.h", false},
        {"host/GameSetup.cpp", "battle/BattleTypes.h", true},
        {"main.cpp", "host/HeadlessHost.h", true},
        {"autoplay/Eyes.cpp", "battle/TargetMarkers.h", true},
        {"autoplay/Hands.cpp", "host/InputScript.h", true},
        {"battle/Missions.cpp", "autoplay/Eyes.h", false},
        {"host/GameSetup.cpp", "autoplay/Autoplayer.h", true},
        {"turns/Crashes.cpp", "spdlog/spdlog.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.file, c.include).empty(), c.allowed) << c.file << " -> " << c.include;
}

TEST(IncludeLayersTest, SourceTreeFollowsTheOrder) {
    const fs::path src = fs::path(SKYTURN_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u) << "the source tree was not found whole";

    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<bool> used(std::size(kAllowed), false);
    std::vector<std::string> broken;
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, src).generic_string();
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine))
                continue;
            const std::string include = m[1];
            const std::string why = refusal(file, include);
            if (why.empty())
                continue;
            const auto entry = std::find_if(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
                return file == a.file && include == a.include;
            });
            if (entry != std::end(kAllowed))
                used[static_cast<std::size_t>(entry - std::begin(kAllowed))] = true;
            else
                broken.push_back(file + ":" + std::to_string(number) + ": \"" + include + "\": " + why);
        }
    }
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i])
            broken.push_back(std::string("allowed but gone, remove the entry: ") + kAllowed[i].file + " -> " +
                             kAllowed[i].include);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

} // namespace
