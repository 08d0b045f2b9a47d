#pragma once
// The fixture every engine and game test starts from: an engine with the registry filled, a log
// capture, a fixed seed and a settings store in a fresh temporary directory.

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Reflection.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// A directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestWorld {
    // contentDir: the content folder scenes and prefabs load from (default: the game's content/).
    explicit TestWorld(std::filesystem::path contentDir = {});
    ~TestWorld();

    platform::Scene& scene() { return engine->scene(); }
    // Runs n physics steps and nothing else.
    void steps(int n);
    // Runs frames of 1/60 s (as the headless host does) for this many game seconds.
    void run(double seconds);
    // Opens the store in the temporary directory (once) and hands it to the engine.
    platform::SettingsStore& store();

    platform::LogCapture log;
    TempDir dataDir;
    std::unique_ptr<platform::Engine> engine;
};

} // namespace testing_support
