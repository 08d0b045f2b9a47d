#pragma once
// Moving between scenes through the loading scene: Load replaces the current scene by "Loading" at
// once and leaves it the work of starting the target's background load, which the loading scene's
// LoaderCallback runs on its first frame. The load itself starts one frame later, after the bar has
// been drawn once, and the bar follows the engine's real progress until the target takes over.
// The loader's state is process-wide: it outlives every scene it moves between.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
struct AsyncSceneLoad;
} // namespace platform

namespace frontend {

class Loader {
public:
    // Each value is named after the scene it stands for; the values are not build indices.
    enum class Scene : int { GameScene = 0, Loading = 1, Intro = 2, Level1 = 3, Prelude = 4 };
    static std::string_view sceneName(Scene scene);

    // Owns the loading routine; lives on "Loading Game Object" in the loading scene and goes with it.
    class LoadingRunner : public platform::Component {
    public:
        static constexpr const char* typeName = "LoadingRunner";
        static void reflect(platform::TypeBuilder<LoadingRunner>&) {}
    };

    // Shows the loading scene now and leaves it the load of `scene`. A second Load before the
    // loading scene has run its first frame replaces the target.
    static void Load(platform::Engine& engine, Scene scene);
    // The progress of the current (or last) background load, 0 to 1; 1 when there has been none.
    static float GetLoadingProgress();
    // Runs the pending work once; nothing when there is none (a loading scene opened directly stays).
    static void LoaderCallback(platform::Engine& engine);

    // What the bar drew during each load since the process started (the last few), for the report:
    // the target, the values shown once its background load had begun, and whether they started
    // below one half, never fell and ended full.
    static void noteShownProgress(float value);
    static nlohmann::json shownProgressReport();
    // Forgets the pending work, the handle and the record (tests start from a fresh process state).
    static void reset();

private:
    static platform::Routine LoadSceneAsync(platform::Engine& engine, Scene scene);

    struct LoadRecord {
        std::string target;
        bool started = false;     // the background load has begun: values are recorded from then on
        std::vector<float> shown; // what the bar drew, one value a frame
    };

    static inline std::function<void(platform::Engine&)> onLoaderCallback;
    static inline std::shared_ptr<const platform::AsyncSceneLoad> loadingAsyncOperation;
    static inline std::vector<LoadRecord> records_;
};

} // namespace frontend
