#include "platform/Engine.h"

#include "platform/Random.h"
#include "platform/Reflection.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <spdlog/spdlog.h>

namespace platform {

namespace {
// Adds the wall time of its scope to `into`; reads no clock when off.
class Stopwatch {
public:
    Stopwatch(double& into, bool on) : into_(on ? &into : nullptr) {
        if (into_)
            start_ = std::chrono::steady_clock::now();
    }
    ~Stopwatch() {
        if (into_)
            *into_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double* into_; // null: off
    std::chrono::steady_clock::time_point start_;
};

// Objects built per frame by a background load: a few milliseconds of work, so a loading bar keeps
// moving without the load taking many more frames than the work needs (Level1 builds in about six).
constexpr std::size_t kAsyncObjectsPerFrame = 512;
} // namespace

Engine::Engine(Options options)
    : options_(std::move(options)), scene_(std::make_unique<Scene>(*this)),
      assets_(std::make_unique<Scene>(*this)),
      content_(std::make_unique<ContentLoader>(*this, options_.contentDir)),
      input_(std::make_unique<Input>()), physics_(std::make_unique<PhysicsWorld>(*this)),
      animation_(std::make_unique<AnimationSystem>(*this)), cameras_(std::make_unique<CameraSystem>(*this)),
      ui_(std::make_unique<UiSystem>(*this)), audio_(std::make_unique<AudioSystem>(*this)) {
    soundDirs_.push_back(options_.contentDir / "sounds");
    soundDirs_.insert(soundDirs_.end(), options_.extraSoundDirs.begin(), options_.extraSoundDirs.end());
}

Engine::~Engine() {
    // Components may reach subsystems in onDisable / onDestroy: the scenes go first.
    for (auto& a : asyncLoads_)
        if (a.plan)
            a.plan->discard(*scene_);
    asyncLoads_.clear();
    scene_->clearAll();
    assets_->clearAll();
    for (auto& r : routines_)
        destroyRoutine(r);
    routines_.clear();
}

void Engine::setStore(std::unique_ptr<SettingsStore> store) {
    store_ = std::move(store);
}

// ---- the frame ----------------------------------------------------------------------------------------

void Engine::frame(double realDt) {
    realDt = std::clamp(realDt, 0.0, static_cast<double>(Time::kMaxFrameTime));
    profile_ = {};
    Stopwatch total(profile_.total, profiling_);

    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    input_->beginFrame(); // the frame's view of input takes the events fed since the last frame
    {
        Stopwatch t(profile_.sceneLoad, profiling_);
        switchToBuiltLoad();
    }
    {
        Stopwatch t(profile_.starts, profiling_);
        scene_->runPendingStarts();
    }
    {
        // The UI takes this frame's pointer first: a slider let go in this frame already holds its
        // last value when the steps below read it.
        Stopwatch t(profile_.update, profiling_);
        ui_->processPointer();
    }
    // Physics steps for the game time this frame adds.
    accumulator_ += realDt * time_.timeScale;
    while (accumulator_ >= Time::kFixedDeltaTime - 1e-9) {
        accumulator_ -= Time::kFixedDeltaTime;
        fixedStep();
    }

    time_.deltaTime = static_cast<float>(realDt * time_.timeScale);
    time_.time += realDt * time_.timeScale; // in double: long runs must not drift
    {
        Stopwatch t(profile_.update, profiling_);
        scene_->callUpdate();
    }
    {
        Stopwatch t(profile_.invokes, profiling_);
        runInvokes();
    }
    {
        Stopwatch t(profile_.routines, profiling_);
        runRoutines();
    }
    {
        Stopwatch t(profile_.lateUpdate, profiling_);
        scene_->callLateUpdate();
    }
    {
        Stopwatch t(profile_.animation, profiling_);
        animation_->update(time_.deltaTime);
    }
    {
        Stopwatch t(profile_.cameras, profiling_);
        cameras_->resolve(time_.deltaTime);
    }
    {
        Stopwatch t(profile_.audio, profiling_);
        audio_->update();
    }
    {
        Stopwatch t(profile_.destroy, profiling_);
        scene_->processDestroyQueue(time_.time);
    }
    {
        Stopwatch t(profile_.sceneLoad, profiling_);
        advanceSceneLoads();
    }
    input_->endFrame();
    ++time_.frameCount;
}

void Engine::fixedStep() {
    // Inside fixedUpdate, deltaTime is the step.
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = Time::kFixedDeltaTime;
    input_->beginStep();
    {
        Stopwatch t(profile_.fixedUpdate, profiling_);
        scene_->callFixedUpdate();
    }
    {
        Stopwatch t(profile_.physics, profiling_);
        physics_->step(Time::kFixedDeltaTime);
    }
    {
        Stopwatch t(profile_.contacts, profiling_);
        physics_->deliverEvents();
    }
    input_->endStep();
    time_.fixedTime += Time::kFixedDeltaTime;
    ++time_.physicsSteps;
    ++profile_.physicsSteps;
    time_.deltaTime = frameDelta;
    // Objects made by this step start before the next one.
    scene_->runPendingStarts();
}

void Engine::step() {
    scene_->runPendingStarts();
    fixedStep();
}

// ---- delayed calls ------------------------------------------------------------------------------------

void Engine::invoke(Component& target, std::string_view operation, float delaySeconds) {
    invokeRepeating(target, operation, delaySeconds, 0.0f);
}

void Engine::invokeRepeating(Component& target, std::string_view operation, float delaySeconds,
                             float repeatSeconds) {
    if (!target.typeInfo() || !target.typeInfo()->operation(operation)) {
        spdlog::error("ENGINE: '{}' ({}) has no operation '{}' to call later", target.name(),
                      target.typeName(), operation);
        return;
    }
    invocations_.push_back({Ref<Component>(&target), std::string(operation),
                            time_.time + std::max(0.0f, delaySeconds), std::max(0.0f, repeatSeconds),
                            invocationCounter_++});
}

void Engine::cancelInvoke(Component& target, std::string_view operation) {
    std::erase_if(invocations_,
                  [&](const Invocation& i) { return i.target == &target && i.operation == operation; });
}

void Engine::cancelInvoke(Component& target) {
    std::erase_if(invocations_, [&](const Invocation& i) { return i.target == &target; });
}

bool Engine::isInvoking(const Component& target, std::string_view operation) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
        return i.target.get() == &target && i.operation == operation;
    });
}

bool Engine::isInvoking(const Component& target) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.target.get() == &target; });
}

void Engine::runInvokes() {
    // The calls due now, earliest first; calls they schedule wait at least until the next frame.
    std::vector<Invocation> due;
    for (auto it = invocations_.begin(); it != invocations_.end();) {
        if (it->due <= time_.time + 1e-9) {
            due.push_back(std::move(*it));
            it = invocations_.erase(it);
        } else
            ++it;
    }
    std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return std::tie(a.due, a.order) < std::tie(b.due, b.order);
    });
    for (Invocation& call : due) {
        Component* c = call.target.get();
        if (!c || c->destroyRequested())
            continue;
        if (call.repeat > 0) {
            // Re-armed before the call, so that the call can cancel itself.
            invocations_.push_back(
                {call.target, call.operation, call.due + call.repeat, call.repeat, call.order});
        }
        c->callOperation(call.operation);
    }
}

// ---- routines ------------------------------------------------------------------------------------------

void Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid())
        return;
    if (!owner.object().activeInHierarchy() || owner.destroyRequested()) {
        spdlog::warn("ENGINE: routine of '{}' not started: the object is inactive", owner.name());
        return;
    }
    routines_.push_back({Ref<Component>(&owner), routine.release()});
    // Runs to its first wait now. Index, not reference: the routine may start others.
    const std::size_t index = routines_.size() - 1;
    if (!resumeRoutine(index))
        destroyRoutine(routines_[index]);
}

void Engine::stopRoutinesOf(Component& owner) {
    for (RoutineEntry& e : routines_) {
        if (e.owner.get() != &owner || e.stopped)
            continue;
        e.stopped = true;
        // A routine stopping itself is freed once it has suspended.
        if (!e.running)
            destroyRoutine(e);
    }
}

std::size_t Engine::runningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.stopped && e.handle; }));
}

void Engine::destroyRoutine(RoutineEntry& e) {
    e.stopped = true;
    if (!e.handle)
        return;
    // Destroy the chain from the innermost child out; each frame owns only itself here.
    std::vector<Routine::Handle> chain{e.handle};
    while (chain.back().promise().child)
        chain.push_back(chain.back().promise().child);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
    e.handle = {};
}

bool Engine::resumeRoutine(std::size_t index) {
    // Resume the innermost routine; when it finishes, its parent goes on at once. The entry is
    // looked up by index after each resume: the routine may start others and move the list.
    for (;;) {
        Routine::Handle h = routines_[index].handle;
        while (h.promise().child)
            h = h.promise().child;
        routines_[index].running = true;
        h.promise().wait = Routine::WaitKind::None;
        h.resume();
        RoutineEntry& e = routines_[index];
        e.running = false;
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                spdlog::error("ENGINE: a routine of '{}' failed: {}",
                              e.owner ? e.owner->name() : std::string("?"), ex.what());
            } catch (...) {
                spdlog::error("ENGINE: a routine failed");
            }
            return false;
        }
        if (e.stopped)
            return false;
        if (!h.done()) {
            if (h.promise().wait == Routine::WaitKind::Child)
                continue; // a routine it awaits starts at once
            scheduleRoutine(e);
            return true;
        }
        if (h == e.handle)
            return false; // the outermost routine has finished
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        parent.promise().child = {};
    }
}

void Engine::scheduleRoutine(RoutineEntry& e) {
    Routine::Handle h = e.handle;
    while (h.promise().child)
        h = h.promise().child;
    const auto& p = h.promise();
    e.nextFrame = p.wait == Routine::WaitKind::NextFrame || p.wait == Routine::WaitKind::None;
    e.realTime = p.wait == Routine::WaitKind::RealSeconds;
    e.due = (e.realTime ? time_.unscaledTime : time_.time) + p.seconds;
}

void Engine::runRoutines() {
    // Only routines present now run this frame; new ones have already run to their first wait.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || !e.handle)
            continue;
        Component* owner = e.owner.get();
        if (!owner || owner->destroyRequested()) {
            destroyRoutine(routines_[i]);
            continue;
        }
        // Next-frame waits go on while the game is paused, timed waits only in their own clock.
        if (!e.nextFrame) {
            const double now = e.realTime ? time_.unscaledTime : time_.time;
            if (now + 1e-9 < e.due)
                continue;
        }
        if (!resumeRoutine(i))
            destroyRoutine(routines_[i]);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Engine::componentGone(Component& c) {
    cancelInvoke(c);
    stopRoutinesOf(c);
}

// ---- scenes -----------------------------------------------------------------------------------------------

bool Engine::knownScene(std::string_view name) const {
    return std::find(options_.buildList.begin(), options_.buildList.end(), name) != options_.buildList.end();
}

int Engine::activeSceneIndex() const {
    auto it = std::find(options_.buildList.begin(), options_.buildList.end(), scene_->name());
    return it == options_.buildList.end() ? -1 : static_cast<int>(it - options_.buildList.begin());
}

bool Engine::loadScene(std::string_view name) {
    if (!knownScene(name)) {
        spdlog::error("ENGINE: scene '{}' is not in the build list", name);
        return false;
    }
    pendingSceneLoad_ = std::string(name);
    return true;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(options_.buildList.size())) {
        spdlog::error("ENGINE: there is no scene with build index {}", buildIndex);
        return false;
    }
    return loadScene(options_.buildList[static_cast<std::size_t>(buildIndex)]);
}

bool Engine::switchToPlan(ScenePlan& plan) {
    // The old scene goes at once, then the new one wakes.
    scene_->clearForLoad();
    std::erase_if(invocations_, [](const Invocation& i) { return !i.target; });
    while (!plan.build(*scene_, SIZE_MAX)) {
    }
    scene_->setName(plan.sceneName());
    time_.sceneStartTime = time_.time;
    tellSceneChange();
    scenesLoaded_.push_back(plan.sceneName());
    // Real seconds since the start, as the director's state lines: tools/mouse-replay times by both.
    spdlog::info("ENGINE: scene {} loaded at {:.3f} s", plan.sceneName(), time_.unscaledTime);
    // Every scene starts the shared generator afresh from its seed, so that a mission plays the same
    // for a seed and the same input whatever was played before it in the same run.
    random().reseed(random().seed());
    plan.wake(*scene_);
    return true;
}

void Engine::onSceneChange(Component& owner, std::function<void()> changed) {
    sceneChangeListeners_.emplace_back(Ref<Component>(&owner), std::move(changed));
}

void Engine::tellSceneChange() {
    std::erase_if(sceneChangeListeners_, [](const auto& l) { return !l.first; });
    // A copy: a listener may add another.
    const auto listeners = sceneChangeListeners_;
    for (const auto& [owner, changed] : listeners)
        if (owner)
            changed();
}

bool Engine::loadSceneNow(std::string_view name, std::vector<std::string>& errors) {
    std::vector<LoadError> loadErrors;
    std::unique_ptr<ScenePlan> plan = content_->planScene(name, loadErrors);
    if (!plan) {
        for (const LoadError& e : loadErrors)
            errors.push_back(e.text());
        return false;
    }
    return switchToPlan(*plan);
}

std::shared_ptr<const AsyncSceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto status = std::make_shared<AsyncSceneLoad>();
    status->sceneName = std::string(name);
    if (!knownScene(name)) {
        spdlog::error("ENGINE: scene '{}' is not in the build list", name);
        status->failed = true;
        status->isDone = true;
        return status;
    }
    asyncLoads_.push_back({status, nullptr});
    return status;
}

void Engine::advanceSceneLoads() {
    if (!pendingSceneLoad_.empty()) {
        const std::string name = std::exchange(pendingSceneLoad_, {});
        std::vector<std::string> errors;
        if (!loadSceneNow(name, errors)) {
            for (const auto& e : errors)
                spdlog::error("CONTENT: {}", e);
            spdlog::error("ENGINE: scene '{}' not loaded; '{}' stays", name, scene_->name());
        }
    }
    // Background loads: validate in the first frame, then build a few objects a frame.
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        AsyncState& a = *it;
        if (!a.plan) {
            std::vector<LoadError> errors;
            a.plan = content_->planScene(a.status->sceneName, errors);
            if (!a.plan) {
                for (const LoadError& e : errors)
                    spdlog::error("CONTENT: {}", e.text());
                a.status->failed = true;
                a.status->isDone = true;
                it = asyncLoads_.erase(it);
                continue;
            }
            a.status->progress = 0.05f;
            ++it;
            continue;
        }
        if (a.framesBuilt > 0) {
            ++a.framesBuilt; // complete: waits for the switch at the start of a frame
            ++it;
            continue;
        }
        const bool built = a.plan->build(*scene_, kAsyncObjectsPerFrame);
        // Building is most of the work; the switch itself is the last step. A complete load shows
        // 1 for a whole frame (its bar drawn full) and switches at the start of the frame after.
        a.status->progress = built ? 1.0f : 0.05f + 0.9f * a.plan->progress();
        a.framesBuilt = built ? 1 : 0;
        ++it;
    }
}

void Engine::switchToBuiltLoad() {
    auto ready = std::find_if(asyncLoads_.begin(), asyncLoads_.end(),
                              [](const AsyncState& a) { return a.framesBuilt >= 2; });
    if (ready == asyncLoads_.end())
        return;
    auto status = ready->status;
    auto plan = std::move(ready->plan);
    asyncLoads_.erase(ready);
    // A second background load in flight would be woken into a scene that is about to go.
    for (auto& other : asyncLoads_)
        if (other.plan)
            other.plan->discard(*scene_);
    asyncLoads_.clear();
    switchToPlan(*plan);
    status->isDone = true;
}

} // namespace platform
