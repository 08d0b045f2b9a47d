/*
 * Builds the engine on registered types and a fixed random seed, then lets a test advance it by
 * bare physics steps or by whole frames. The settings store is opened only at the first call of
 * store(), inside a temporary folder that goes with the fixture.
 */
#include "support/TestWorld.h"

#include "game/GameTypes.h"
#include "platform/store/SettingsStore.h"

#include <cmath>
#include <random>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = std::filesystem::temp_directory_path() / ("skyturn-test-" + std::to_string(rd()));
        // False means the name is taken, so another is tried; an existing folder is not adopted.
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(std::filesystem::path contentDir) {
    game::registerAllTypes();
    platform::random().reseed(12345);
    platform::Engine::Options options;
    options.contentDir = contentDir.empty() ? std::filesystem::path(SKYTURN_CONTENT_DIR) : contentDir;
    options.extraSoundDirs.push_back(SKYTURN_GENERATED_SOUNDS_DIR);
    engine = std::make_unique<platform::Engine>(options);
}

TestWorld::~TestWorld() = default;

void TestWorld::steps(int n) {
    for (int i = 0; i < n; ++i)
        engine->step();
}

void TestWorld::run(double seconds) {
    // Rounds up to whole frames: 0.06 s is 3.6 frames, so 4 run. The 1e-9 keeps a rounding error
    // just above a whole number from adding one.
    const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
    for (int i = 0; i < frames; ++i)
        engine->frame(1.0 / 60.0);
}

platform::SettingsStore& TestWorld::store() {
    if (!engine->store()) {
        platform::SettingsStore::OpenResult result;
        std::string message;
        auto s = platform::SettingsStore::open(dataDir.path(), result, message);
        if (!s)
            throw std::runtime_error("store: " + message);
        engine->setStore(std::move(s));
    }
    return *engine->store();
}

} // namespace testing_support
