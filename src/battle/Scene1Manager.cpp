/*
 * Runs a battle as a state machine held in one field, gameStatus. Animations, buttons and other
 * components change that field through the setters or writeStateFor, and on each fixed step
 * runStep reads it once, runs the handler registered for it and then advances the mission clock. A
 * state written between steps therefore acts at the next step, and the last write wins. The rest
 * supports that loop: locating the director for other components, pausing sound or time, and
 * turning the camera around a focus object.
 */
#include "battle/Scene1Manager.h"

#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace battle {

namespace {

// Two digits with the sign in front, as a time span's components print.
std::string twoDigits(long long v) {
    // The sign is written apart from the padded magnitude, so -5 gives "-05"; padding the signed
    // number to width two would give "-5".
    return fmt::format("{}{:02d}", v < 0 ? "-" : "", std::llabs(v));
}

// The sound registry's type, named in the log.
constexpr const char* kSoundRegistryType = "AudioManager";

constexpr float kOrbitDegreesPerSecond = 5.0f; // completion and failure camera orbit

enum class ReferenceRule { Required, Optional };

// One reference row of the director's field list: registered, and refused at load when required
// and left out.
template <class V>
void reflectReference(platform::TypeBuilder<Scene1Manager>& t, const char* name, V Scene1Manager::*member,
                      ReferenceRule rule) {
    t.field(name, member);
    // required() takes no name and applies to the field registered just before it, so it has to
    // follow field().
    if (rule == ReferenceRule::Required)
        t.required();
}

} // namespace

void Scene1Manager::reflect(platform::TypeBuilder<Scene1Manager>& t) {
// The field list is expanded with two macros, one for plain values and one for references with
// their rule. The registered name is the member's own spelling, so renaming a member also renames
// its field in stored scene data.
#define SKYTURN_DIRECTOR_REFLECT_VALUE(type, name, init) t.field(#name, &Scene1Manager::name);
#define SKYTURN_DIRECTOR_REFLECT_REF(type, name, rule)                                                       \
    reflectReference(t, #name, &Scene1Manager::name, ReferenceRule::rule);
    SKYTURN_DIRECTOR_FIELDS(SKYTURN_DIRECTOR_REFLECT_VALUE, SKYTURN_DIRECTOR_REFLECT_REF)
#undef SKYTURN_DIRECTOR_REFLECT_VALUE
#undef SKYTURN_DIRECTOR_REFLECT_REF

    t.op("setState_INTRO_MISSION1_End", &Scene1Manager::setState_INTRO_MISSION1_End);
    // The operations are registered under text names, so a caller that binds by name depends on
    // this spelling and the compiler cannot check it.
    t.op("setState_INTRO_MISSION2_End", &Scene1Manager::setState_INTRO_MISSION2_End);
    t.op("setState_INTRO_MISSION3_End", &Scene1Manager::setState_INTRO_MISSION3_End);
    t.op("setState_INTRO_MISSION4_WAVE1_End", &Scene1Manager::setState_INTRO_MISSION4_WAVE1_End);
    t.op("setState_INTRO_MISSION4_WAVE2_End", &Scene1Manager::setState_INTRO_MISSION4_WAVE2_End);
    t.op("setState_INTRO_MISSION5_End", &Scene1Manager::setState_INTRO_MISSION5_End);
    t.op("setState_INTRO_MISSION6_End", &Scene1Manager::setState_INTRO_MISSION6_End);
    t.op("setState_INTRO_MISSION7_End", &Scene1Manager::setState_INTRO_MISSION7_End);
    t.op("setState_INTRO_MISSION8_End", &Scene1Manager::setState_INTRO_MISSION8_End);
    t.op("setState_INTRO_MISSION9_End", &Scene1Manager::setState_INTRO_MISSION9_End);
    t.op("setState_INTRO_MISSION10_End", &Scene1Manager::setState_INTRO_MISSION10_End);
    t.op("setState_INTRO_MISSION1_ANIMATION1_End", &Scene1Manager::setState_INTRO_MISSION1_ANIMATION1_End);
    t.op("setState_MISSION8_COMPLETED_Begin", &Scene1Manager::setState_MISSION8_COMPLETED_Begin);
    t.op("setState_PLAYER_CHOOSING_PLANE_Begin", &Scene1Manager::setState_PLAYER_CHOOSING_PLANE_Begin);
    t.op("setState_ENEMY_CHOOSING_AI_Begin", &Scene1Manager::setState_ENEMY_CHOOSING_AI_Begin);
    t.op("setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin",
         &Scene1Manager::setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin);
    t.op("setState_MISSION_UNIVERSAL_FAILED_Begin", &Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_Begin);
    t.op("setState_MISSION_UNIVERSAL_FAILED_End", &Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_End);
    t.op("pauseGame", &Scene1Manager::pauseGame);
    t.op("unpauseGame", &Scene1Manager::unpauseGame);
    t.op("pauseFullGame", &Scene1Manager::pauseFullGame);
    t.op("unpauseFullGame", &Scene1Manager::unpauseFullGame);
    t.op("StartScene", &Scene1Manager::StartScene);
    t.op("switchToVcam_Free_Camera", &Scene1Manager::switchToVcam_Free_Camera);
    reflectScoreAndRanks(t);
    reflectContacts(t);
    reflectWeapons(t);
    reflectHeatTrap(t);
    reflectMissions1to5(t);
    reflectMission7(t);
    reflectMission10(t);
    reflectM4WaveUnits(t);
    reflectMissionEnd(t);
    reflectAirportDefence(t);
}

platform::Ref<Scene1Manager> Scene1Manager::find(const platform::Scene& scene) {
    // The input script and the report ask every frame: the director found last is checked, not
    // searched for among all the scene's objects (there is one per scene).
    static platform::Ref<Scene1Manager> last;
    // The remembered director is reused only while it belongs to the asked scene, has no pending
    // destruction, is live and active, and still has the expected name. If one of these fails, the
    // search below runs again, for instance after another scene is loaded.
    if (const Scene1Manager* m = last.get(); m && &m->scene() == &scene && !m->destroyRequested() &&
                                             platform::Scene::isLive(m->object()) &&
                                             m->object().activeInHierarchy() && m->name() == kObjectName)
        return last;
    platform::Ref<platform::SceneObject> holder = scene.find(kObjectName);
    if (!holder)
        return {};
    last = platform::Ref<Scene1Manager>(holder->getComponent<Scene1Manager>());
    return last;
}

namespace {
// The caller's own reference is filled on first use and then kept. While it is still set, find and
// its checks on activity and name are not run again.
Scene1Manager* lookUp(const platform::Component& caller, platform::Ref<Scene1Manager>& scm) {
    if (!scm)
        scm = Scene1Manager::find(caller.scene());
    return scm.get();
}
} // namespace

Scene1Manager* Scene1Manager::findFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                                      std::string_view what) {
    // The result may be null, so callers must test it; the warning carries their own description
    // of what they were trying to do.
    Scene1Manager* m = lookUp(caller, scm);
    if (!m)
        spdlog::warn("DIRECTOR: {}: no director in the scene", what);
    return m;
}

void Scene1Manager::writeStateFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                                  GameStatus state) {
    // Only the field is written. No handler runs inside this call, so the caller may use it in the
    // middle of its own update.
    if (Scene1Manager* m = lookUp(caller, scm))
        m->gameStatus = state;
    else
        spdlog::warn("DIRECTOR: {}: no director to move to {}", caller.name(), gameStatusName(state));
}

// ---- dispatch ---------------------------------------------------------------------------------------

void Scene1Manager::fixedUpdate() {
    runStep();
}

void Scene1Manager::runStep() {
    // Cleared before anything else runs, so a request to skip the clock lasts for one step only.
    skipClockTick_ = false;
    // This comes before the status is read, so a change it makes to gameStatus already counts in
    // this step.
    holdFlowUnderShop();
    // A copy is kept because a handler may change gameStatus. The log, the lookup and the warning
    // then all speak of the state this step began with, and the new one is handled a step later.
    const GameStatus s = gameStatus;
    // The flow as it goes, with the real seconds since the start, for whoever follows a battle in
    // the log (and tools replaying one).
    if (static_cast<int>(s) != loggedStatus_) {
        loggedStatus_ = static_cast<int>(s);
        spdlog::debug("DIRECTOR: state {} at {:.3f} s", gameStatusName(s), engine().time().unscaledTime);
    }
    // The range test comes first because the later calls and the warning's index rely on a valid
    // value. An out-of-range state, or one that returns to the player's turn, is only replaced
    // here; the handler of the replacement runs on the next step.
    if (!detail::inRange(s) || returnsToPlayerTurn(s))
        gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    else if (gameStatusHasHandler(s)) {
        // States for which gameStatusHasHandler is false do nothing and simply wait for someone to
        // write another state.
        if (const Handler* h = dispatch_->find(s))
            (*h)(*this);
        else
            warnMissingHandler(s);
    }
    // The clock advances after the handler, which gives the handler the chance to hold it for this
    // step.
    if (!skipClockTick_)
        tickMissionClock();
}

void Scene1Manager::warnMissingHandler(GameStatus state) {
    const auto i = static_cast<std::size_t>(state);
    // Each state is reported once, as the step repeats many times a second while a state lasts.
    // The index is valid because runStep has already rejected out-of-range states.
    if (warnedNoHandler_.test(i))
        return;
    warnedNoHandler_.set(i);
    spdlog::warn("DIRECTOR: state {} {} has no handler yet", static_cast<int>(state), gameStatusName(state));
}

// ---- mission clock ------------------------------------------------------------------------------------

namespace {
// Whole seconds of a time span, its milliseconds rounded half away from zero; beyond a few thousand
// years (or not a number) the clock shows zero rather than overflow.
long long missionClockSeconds(float seconds) {
    const double s = static_cast<double>(seconds);
    // The limit also keeps the conversion below valid: 1e11 seconds is 1e14 milliseconds, well
    // within a long long.
    if (!std::isfinite(s) || std::fabs(s) > 1e11)
        return 0;
    // The cast truncates toward zero, so half a unit is added with the sign of the value. For
    // example 59.9996 s becomes 60000 ms and shows 60 seconds, while 59.9994 s becomes 59999 ms
    // and shows 59.
    const long long ms = static_cast<long long>(s * 1000.0 + (s >= 0 ? 0.5 : -0.5));
    return ms / 1000;
}
} // namespace

std::string Scene1Manager::missionTimeText(float seconds) {
    const long long totalSeconds = missionClockSeconds(seconds);
    // 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05". Hours wrap
    // after a day: 90000 seconds shows "01:00:00". For a negative time each non-zero part carries
    // its own sign, so -65 gives "00:-01:-05".
    return twoDigits(totalSeconds / 3600 % 24) + ":" + twoDigits(totalSeconds / 60 % 60) + ":" +
           twoDigits(totalSeconds % 60);
}

void Scene1Manager::tickMissionClock() {
    // Time is counted in fixed steps, so a step that skips the clock is left out of the mission
    // time for good.
    missionTimer += platform::Time::kFixedDeltaTime;
    // The label changes once a second: it is written again only then, or when something else has
    // written it since.
    const long long shown = missionClockSeconds(missionTimer);
    // Both tests are needed: the seconds catch the passing of time, the text catches another
    // writer. Comparing seconds first avoids formatting a string on each step.
    if (shown == clockShownSeconds_ && textMissionTime->text == clockShownText_)
        return;
    clockShownSeconds_ = shown;
    clockShownText_ = missionTimeText(missionTimer);
    textMissionTime->text = clockShownText_;
}

// ---- state writers ------------------------------------------------------------------------------------

void Scene1Manager::setState_INTRO_MISSION1_End() {
    // Like most of the setters below, this only stores the state; its handler runs when runStep
    // next reads it.
    gameStatus = GameStatus::INTRO_MISSION1_End;
}
void Scene1Manager::setState_INTRO_MISSION2_End() {
    gameStatus = GameStatus::INTRO_MISSION2_End;
}
void Scene1Manager::setState_INTRO_MISSION3_End() {
    gameStatus = GameStatus::INTRO_MISSION3_End;
}
void Scene1Manager::setState_INTRO_MISSION4_WAVE1_End() {
    gameStatus = GameStatus::INTRO_MISSION4_WAVE1_End;
}
void Scene1Manager::setState_INTRO_MISSION4_WAVE2_End() {
    gameStatus = GameStatus::INTRO_MISSION4_WAVE2_End;
}
void Scene1Manager::setState_INTRO_MISSION5_End() {
    gameStatus = GameStatus::INTRO_MISSION5_End;
}
void Scene1Manager::setState_INTRO_MISSION6_End() {
    gameStatus = GameStatus::INTRO_MISSION6_End;
}
void Scene1Manager::setState_INTRO_MISSION7_End() {
    gameStatus = GameStatus::INTRO_MISSION7_End;
}
void Scene1Manager::setState_INTRO_MISSION8_End() {
    gameStatus = GameStatus::INTRO_MISSION8_End;
}
void Scene1Manager::setState_INTRO_MISSION9_End() {
    gameStatus = GameStatus::INTRO_MISSION9_End;
}
void Scene1Manager::setState_INTRO_MISSION10_End() {
    gameStatus = GameStatus::INTRO_MISSION10_End;
}
void Scene1Manager::setState_INTRO_MISSION1_ANIMATION1_End() {
    gameStatus = GameStatus::INTRO_MISSION1_ANIMATION1_End;
}
void Scene1Manager::setState_MISSION8_COMPLETED_Begin() {
    gameStatus = GameStatus::MISSION8_COMPLETED_Begin;
}

void Scene1Manager::setState_PLAYER_CHOOSING_PLANE_Begin() {
    // Mission 9's take-off cut-scene ends here: its vehicles stop where the animation left them.
    if (!M9EnemyVechiclesCollection)
        spdlog::warn("DIRECTOR: setState_PLAYER_CHOOSING_PLANE_Begin: M9EnemyVechiclesCollection is not set");
    else if (auto* animator = M9EnemyVechiclesCollection->getComponent<platform::Animator>())
        animator->setEnabled(false);
    // Reached on every path, so a missing collection or animator does not stop the player's turn
    // from starting.
    gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
}

void Scene1Manager::setState_ENEMY_CHOOSING_AI_Begin() {
    gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
}
void Scene1Manager::setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin() {
    gameStatus = GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin;
}
void Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_Begin() {
    gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
}
void Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_End() {
    gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_End;
}

// ---- pauses -------------------------------------------------------------------------------------------

void Scene1Manager::setSoundRegistryEnabled(bool enabled, const char* operation) {
    // Disabled counts: unpauseGame must find the one pauseGame turned off.
    if (platform::Ref<game::SoundRegistry> registry = game::SoundRegistry::live())
        registry->setEnabled(enabled);
    else
        spdlog::warn("DIRECTOR: {}: there is no {} in the scene", operation, kSoundRegistryType);
}

// Affects the sound registry alone. The time scale is untouched, so this pause and pauseFullGame
// are independent and each needs its own counterpart to end it.
void Scene1Manager::pauseGame() {
    setSoundRegistryEnabled(false, "pauseGame");
}
void Scene1Manager::unpauseGame() {
    setSoundRegistryEnabled(true, "unpauseGame");
}
void Scene1Manager::pauseFullGame() {
    // The scale belongs to the engine's clock, so it acts on everything that runs on scaled time,
    // not just the director.
    engine().time().timeScale = 0.0f;
}
void Scene1Manager::unpauseFullGame() {
    // Sets normal speed rather than the scale from before the pause. Pauses do not nest: one call
    // here ends any number of pauseFullGame calls.
    engine().time().timeScale = 1.0f;
}
void Scene1Manager::StartScene() {
    engine().loadScene(0);
}

// ---- camera orbit -------------------------------------------------------------------------------------

void Scene1Manager::orbitCamera(platform::Ref<platform::SceneObject> focus) {
    if (!cameraRotationPivot || !focus) {
        // One flag covers both missing objects, so only the first problem met is logged, however
        // often the orbit is asked for.
        if (!warnedOrbit_)
            spdlog::warn("DIRECTOR: camera orbit without {}",
                         cameraRotationPivot ? "a focus object" : "cameraRotationPivot");
        warnedOrbit_ = true;
        return;
    }
    platform::Transform& pivot = cameraRotationPivot->transform();
    // The pivot is placed on the focus again at each call, so the orbit follows an object that
    // moves.
    pivot.setPosition(focus->transform().position());
    // The camera is found by its child name. Moving it to the top puts it ahead of others of equal
    // priority; without it the pivot still turns.
    if (platform::Transform* child = pivot.find("VcamRotate"))
        if (auto* cam = child->object().getComponent<platform::VirtualCamera>())
            cam->moveToTopOfPrioritySubqueue();
    // The angle is for one fixed step, so this must be called once per step to keep the speed. At
    // 5 degrees a second a full circle takes 72 seconds.
    pivot.rotate(glm::vec3(0.0f, kOrbitDegreesPerSecond * platform::Time::kFixedDeltaTime, 0.0f), true);
}

// Score, money and ranks live in ScoreAndRanks.cpp, the mission-end check in MissionEndCheck.cpp.

} // namespace battle
