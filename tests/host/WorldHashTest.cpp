// The world hash: what it is robust to (bodies at rest added elsewhere, the order things were made
// in) and what it sees (a moving body a millimetre off, a stored value); and the constant of fixed
// seeded runs of the real binary, so that a change to the simulation across builds is seen.

#include "host/WorldHash.h"

#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <type_traits>
#include <variant>

using namespace platform;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

struct World {
    float fallerHeight = 10.0f; // m
    bool thrownFirst = false;   // the two moving boxes are made in the other order
    bool farCrate = false;      // a crate resting on the ground far away, as content added elsewhere
    int storedScore = 100;
};

// Two boxes falling onto the ground for a second, from a fresh world.
std::string hashOf(const World& s) {
    TestWorld w;
    const auto ground = [&](const char* name, glm::vec3 at) {
        SceneObject& o = w.scene().createObject(name);
        o.transform().setPosition(at + glm::vec3(0, -0.5f, 0));
        o.addComponent<BoxCollider>().setSize(glm::vec3(50, 1, 50));
    };
    const auto box = [&](const char* name, glm::vec3 at, glm::vec3 velocity) {
        SceneObject& o = w.scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>().setVelocity(velocity);
    };
    ground("Ground", glm::vec3(0));
    const auto thrown = [&] { box("Thrown", glm::vec3(-3, 5, 0), glm::vec3(0, 3, 1)); };
    if (s.thrownFirst)
        thrown();
    box("Faller", glm::vec3(1, s.fallerHeight, 2), glm::vec3(2, 0, 0));
    if (!s.thrownFirst)
        thrown();
    if (s.farCrate) {
        ground("FarGround", glm::vec3(900, 0, 900));
        box("FarCrate", glm::vec3(900, 0.5f, 900), glm::vec3(0));
    }
    w.store().setInt("playerScore", s.storedScore);
    host::noteSceneStart(*w.engine);
    w.run(1.0);
    return host::worldHashReport(*w.engine)["hash"].get<std::string>();
}

TEST(WorldHashTest, IgnoresBodiesAtRestAndOrderButSeesTheSimulation) {
    const std::string base = hashOf({});
    ASSERT_EQ(base.size(), 16u);
    EXPECT_EQ(hashOf({}), base) << "the same run gives the same hash";
    struct Case {
        const char* what;
        World world;
        bool same;
    } cases[] = {
        {"a crate resting far away", {.farCrate = true}, true},
        {"the moving boxes made in the other order", {.thrownFirst = true}, true},
        {"one box a millimetre higher", {.fallerHeight = 10.001f}, false},
        {"another stored score", {.storedScore = 101}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hashOf(c.world) == base, c.same) << c.what;
}

// Fixed seeded runs of the real binary end in these hashes. They hold for GCC 12 on x86-64 in the
// default (RelWithDebInfo, -O2) and the sanitizer (Debug, -O0, ASan and UBSan) builds: both do plain
// IEEE arithmetic on SSE2 without contraction, and Bullet is the same system library. A change that
// alters the simulation changes them; if it is meant to, put the new hash here and say why.
TEST(WorldHashTest, FixedSeededRunsEndInTheirKnownHashes) {
    const std::filesystem::path scripts = std::filesystem::path(SKYTURN_SOURCE_DIR) / "tests" / "integration";
    struct Run {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, platform::SettingsStore::Value> store;
        const char* hash;
    } runs[] = {
        {"the plane duel",
         {"--scene", "Level1", "--duel", "--seed", "1", "--seconds", "150", "--input",
          (scripts / "duel.jsonl").string()},
         {{"playerTeplo", 1}},
         "3b4ca4b79a4f5947"},
        {"mission 4 in wave 2",
         {"--mission", "4", "--seed", "7", "--seconds", "150", "--input",
          (scripts / "mission4_win_lightning.jsonl").string()},
         {{"playerTesla", 150},
          {"playerScore", 39500},
          {"playerRank", std::string("Marshal of the squad \"Gods of Wingstorm!\"")}},
         "052b53485c0bb55e"},
    };
    for (const Run& run : runs) {
        TempDir dir;
        const std::filesystem::path data = dir.path() / "data", report = dir.path() / "report.json";
        {
            platform::SettingsStore::OpenResult opened{};
            std::string message;
            auto store = platform::SettingsStore::open(data, opened, message);
            ASSERT_TRUE(store) << message;
            for (const auto& [key, value] : run.store)
                std::visit(
                    [&, k = &key](const auto& v) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
                            store->setInt(*k, v);
                        else
                            store->setString(*k, v);
                    },
                    value);
            ASSERT_TRUE(store->save());
        }
        // The date is fixed: the store keeps the day played.
        std::vector<std::string> args = run.args;
        args.insert(args.end(), {"--headless", "--today", "2026-01-15", "--lang", "en", "--data-dir",
                                 data.string(), "--report", report.string()});
        const testing_support::Outcome o = testing_support::runSkyturn(args, dir.path());
        ASSERT_EQ(o.exitCode, 0) << run.name << ": " << o.err;
        const nlohmann::json r = testing_support::readReport(report);
        EXPECT_EQ(r["worldHash"]["hash"].get<std::string>(), std::string(run.hash)) << run.name;
        EXPECT_GT(r["worldHash"]["bodies"].get<int>(), 0) << run.name;
    }
}

} // namespace
