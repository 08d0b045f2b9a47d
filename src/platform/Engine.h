#pragma once
// The engine: one scene, the frame loop, delayed calls, routines, scene loading and the
// subsystems (physics, animation, cameras, input, user interface, audio). One main thread.

#include "platform/Device.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AnimationSystem;
class AudioSystem;
class CameraSystem;
class ContentLoader;
class Input;
class PhysicsWorld;
class ScenePlan;
class SettingsStore;
class UiSystem;

// Time spent in each phase of the last frame, seconds of wall time.
struct FrameProfile {
    double starts = 0, fixedUpdate = 0, physics = 0, contacts = 0, update = 0, invokes = 0, routines = 0,
           lateUpdate = 0, animation = 0, cameras = 0, audio = 0, destroy = 0, sceneLoad = 0, total = 0;
    int physicsSteps = 0;
};

// A background scene load: progress from 0 to 1, done once the new scene is live. Progress reaches 1
// one frame before the switch, so that a loading bar is drawn full once.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    struct Options {
        std::filesystem::path contentDir; // content/ of the game
        std::vector<std::string> buildList{"Intro", "Loading", "Prelude", "Level1"};
        // Where sounds are looked for after contentDir/sounds (the build writes synthesised ones).
        std::vector<std::filesystem::path> extraSoundDirs;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of realDt seconds of real time (capped at Time::kMaxFrameTime).
    void frame(double realDt);
    // Runs exactly one physics step and nothing else, for tests that drive the world step by step.
    void step();

    Scene& scene() { return *scene_; }
    // Never-woken template objects (prefabs) that instantiate copies from; kept across loads.
    Scene& assets() { return *assets_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Device& device() { return device_; }
    // Time per phase of the last frame, measured only while profiling is on (the clock reads cost
    // a headless run several percent).
    const FrameProfile& profile() const { return profile_; }
    void setProfiling(bool on) { profiling_ = on; }
    bool profiling() const { return profiling_; }
    // Whether anything draws particles. Headless nothing does: effects then keep their particles'
    // count and ages (what the game asks of them) but not where they fly or their colours.
    void setParticlesDrawn(bool drawn) { particlesDrawn_ = drawn; }
    bool particlesDrawn() const { return particlesDrawn_; }
    // Whether anything draws the frames. Headless nothing does: what only shows (aiming aids, screen
    // marks) need not be worked out.
    void setFramesDrawn(bool drawn) { framesDrawn_ = drawn; }
    bool framesDrawn() const { return framesDrawn_; }

    PhysicsWorld& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    CameraSystem& cameras() { return *cameras_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    ContentLoader& content() { return *content_; }
    // Folders searched for <sound>.wav, in order.
    const std::vector<std::filesystem::path>& soundDirs() const { return soundDirs_; }

    // The settings store the game keeps its progress in (the host opens it).
    void setStore(std::unique_ptr<SettingsStore> store);
    SettingsStore* store() { return store_.get(); }

    // ---- delayed calls, by operation name, in game time ----
    void invoke(Component& target, std::string_view operation, float delaySeconds);
    void invokeRepeating(Component& target, std::string_view operation, float delaySeconds,
                         float repeatSeconds);
    void cancelInvoke(Component& target, std::string_view operation);
    void cancelInvoke(Component& target);
    bool isInvoking(const Component& target, std::string_view operation) const;
    bool isInvoking(const Component& target) const;

    // ---- routines ----
    void startRoutine(Component& owner, Routine routine);
    void stopRoutinesOf(Component& owner);
    std::size_t runningRoutineCount() const;

    // ---- scenes ----
    const std::vector<std::string>& buildList() const { return options_.buildList; }
    // Replaces the scene at the end of this frame. False (and logged) for a name or index not in the
    // build list. A scene file that fails to load leaves the current scene as it was.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads now, for hosts and tests; errors are returned, the current scene stays on failure.
    bool loadSceneNow(std::string_view name, std::vector<std::string>& errors);
    // Builds the scene over the next frames; the old one stays until the new one is complete.
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return scene_->name(); }
    int activeSceneIndex() const;
    // Runs `changed` at every scene switch, reloads of the same scene included, once the old scene
    // has gone and before the new one wakes: how something kept across loads (the sound registry)
    // hears of it. It ends with its owner.
    void onSceneChange(Component& owner, std::function<void()> changed);
    // Every scene that went live since the engine started, in order (a reload counts again).
    const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }

    // Size of the window (or of the headless host's virtual screen) in pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called by the scene when a component is destroyed: its calls and routines end with it.
    void componentGone(Component& c);

private:
    struct Invocation {
        Ref<Component> target;
        std::string operation;
        double due;
        double repeat; // seconds; 0 for a single call
        std::uint64_t order;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Routine::Handle handle; // the outermost routine; owns its child chain
        double due = 0;         // game or real seconds, by the innermost routine's wait
        bool realTime = false;
        bool nextFrame = false;
        bool running = false;
        bool stopped = false;
    };

    void fixedStep();
    void runInvokes();
    void runRoutines();
    // Resumes the innermost routine of the entry; false when the whole chain has finished.
    bool resumeRoutine(std::size_t index);
    void scheduleRoutine(RoutineEntry& e);
    void destroyRoutine(RoutineEntry& e);
    void advanceSceneLoads();
    // Switches to a background load built in an earlier frame; runs at the start of a frame.
    void switchToBuiltLoad();
    bool switchToPlan(ScenePlan& plan);
    void tellSceneChange();
    bool knownScene(std::string_view name) const;

    Options options_;
    std::vector<std::filesystem::path> soundDirs_;
    Time time_;
    Device device_;
    FrameProfile profile_;
    bool profiling_ = false;
    bool particlesDrawn_ = true;
    bool framesDrawn_ = true;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    int screenWidth_ = 1280, screenHeight_ = 720;

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> assets_;
    std::unique_ptr<ContentLoader> content_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<CameraSystem> cameras_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;

    std::vector<Invocation> invocations_;
    std::uint64_t invocationCounter_ = 0;
    std::vector<RoutineEntry> routines_;
    std::vector<std::pair<Ref<Component>, std::function<void()>>> sceneChangeListeners_;

    std::string pendingSceneLoad_;
    std::vector<std::string> scenesLoaded_;
    struct AsyncState {
        std::shared_ptr<AsyncSceneLoad> status;
        std::unique_ptr<ScenePlan> plan;
        int framesBuilt = 0; // frames ended since the plan was complete
    };
    std::vector<AsyncState> asyncLoads_;
};

} // namespace platform
