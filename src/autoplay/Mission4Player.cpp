#include "autoplay/Mission4Player.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace autoplay {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

// When a drone is this many seconds out and the gun is not already on it, only the lightning is
// quick enough.
constexpr float kLightningNow = 2.0f;
// A second drone this soon after the first leaves the gun no time for both.
constexpr float kSecondTooClose = 1.5f;
// So many drones arriving within so many seconds: one charge downs them all.
constexpr std::size_t kClusterSize = 3;
constexpr float kClusterSeconds = 8.0f;
// With so few bullets left of the bonus's allowance, a charge for two drones or more keeps the bonus.
constexpr int kBulletsReserve = 20;
// The bonus allows this many gun bullets over the three waves (its bonus panel says so).
constexpr int kBonusBullets = 200;
// A missile takes the sight away from the drones for this long at most.
constexpr float kMissileClear = 5.0f;

constexpr double kGunLook = 0.5;     // s of gun aiming between two looks
constexpr double kMissileLook = 1.0; // s of missile aiming between two looks
// s between shots: about a bullet's flight to a drone, so the next one does not chase a drone
// already hit
constexpr double kGunEvery = 0.4;
constexpr double kBulletSpeed = 400.0; // m/s a turret bullet flies (what tracers show)
constexpr double kMissileSpeed = 40.0; // m/s a missile flies
constexpr double kMissileReload = 4.0; // s the launch button stays away after a launch
constexpr double kMissileFlight = 7.0; // s a missile may still be on its way to what it was aimed at

// s of the briefing left to the common flow's shopping before the battle is begun
constexpr double kShopSeconds = 5.0;

// What can come at the airfield and takes missiles: the jeeps and tanks on the roads and the
// helicopters. A tank takes two hits.
constexpr std::array<const char*, 10> kMissileUnits{"M4Hammer1",
                                                    "M4Hammer2",
                                                    "M4Tank1",
                                                    "M4Tank2",
                                                    "M4Tank3",
                                                    "M4Tank4",
                                                    "M4EnemyHelicopter1",
                                                    "M4EnemyHelicopter2",
                                                    "M4EnemyHelicopter3",
                                                    "M4EnemyHelicopter4"};
// The new rank's prompt: look at the rank, then close it.
constexpr std::array<const char*, 2> kRankPrompt{"showNewRankPanel", "closeNewRankPromt"};

int hitsToStop(const std::string& unit) {
    return unit.starts_with("M4Tank") ? 2 : 1;
}

bool inWave(const std::string& state) {
    return state == "MISSION4_WAVE1_Continue" || state == "MISSION4_WAVE2_Continue" ||
           state == "MISSION4_WAVE3_Continue";
}

// A unit driven along its road or flight path moves as its clip says; once hit for good it is a wreck
// thrown about by its own weight.
bool wrecked(const platform::SceneObject& unit) {
    const auto* body = unit.getComponent<platform::Rigidbody>();
    return body && !body->isKinematic;
}

int counter(const std::string& text) {
    int n = -1;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

} // namespace

float secondsToEnter(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& lo,
                     const glm::vec3& hi) {
    float enter = 0.0f, leave = kNever;
    for (int axis = 0; axis < 3; ++axis) {
        const float p = position[axis], v = velocity[axis];
        if (std::abs(v) < 1e-6f) {
            if (p < lo[axis] || p > hi[axis])
                return kNever;
            continue;
        }
        float t0 = (lo[axis] - p) / v, t1 = (hi[axis] - p) / v;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave && leave >= 0.0f ? enter : kNever;
}

AirfieldAction chooseAirfieldAction(const AirfieldView& view) {
    std::vector<float> arrivals = view.droneArrivals;
    std::sort(arrivals.begin(), arrivals.end());
    if (view.lightning > 0 && !arrivals.empty()) {
        const bool lastMoment =
            arrivals[0] < kLightningNow &&
            (!view.gunShown || (arrivals.size() > 1 && arrivals[1] < arrivals[0] + kSecondTooClose));
        const auto soon =
            std::count_if(arrivals.begin(), arrivals.end(), [](float t) { return t < kClusterSeconds; });
        const bool savesBullets = view.bulletsLeft < kBulletsReserve && arrivals.size() > 1;
        if (lastMoment || static_cast<std::size_t>(soon) >= kClusterSize || savesBullets)
            return {AirfieldAction::Lightning, {}};
    }
    const bool droneNear = !arrivals.empty() && arrivals[0] <= kMissileClear;
    const bool target = !view.missileTargets.empty();
    const AirfieldAction missile =
        view.gunShown ? AirfieldAction{AirfieldAction::ToMissile, {}}
                      : AirfieldAction{AirfieldAction::Missile, target ? view.missileTargets.front() : ""};
    // The missile when it is ready (or its sight already up) and no drone needs the gun first.
    if (target && (view.missileReady || !view.gunShown) && !droneNear)
        return missile;
    if (!arrivals.empty())
        return {view.gunShown ? AirfieldAction::Gun : AirfieldAction::ToGun, {}};
    if (target)
        return missile;
    return {};
}

std::vector<std::string> Mission4Player::missileTargets(const Eyes& eyes, const glm::vec3& airfield) const {
    const double now = eyes.sceneTime();
    std::vector<std::pair<float, std::string>> found;
    for (const char* name : kMissileUnits) {
        const ObjectRef unit = eyes.find(name);
        if (!unit || wrecked(*unit))
            continue;
        // Enough missiles are on their way to it already.
        const auto launches = missiles_.launchesAt.find(name);
        const auto last = missiles_.lastLaunchAt.find(name);
        if (launches != missiles_.launchesAt.end() && now - last->second < kMissileFlight &&
            launches->second >= hitsToStop(name))
            continue;
        found.emplace_back(groundDistance(unit->transform().position(), airfield), name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [distance, name] : found)
        names.push_back(std::move(name));
    return names;
}

AirfieldView Mission4Player::look(const Eyes& eyes) {
    AirfieldView view;
    const double now = eyes.sceneTime();
    view.gunShown = eyes.shown("panelM4AirportTurretControl");
    view.lightning = eyes.stored("playerTesla");
    if (const int used = counter(eyes.label("textM4BulletsCount")); used >= 0)
        view.bulletsLeft = kBonusBullets - used;
    // The missile counter goes up with each launch: the launcher reloads, and what the sight was on
    // has a missile coming.
    Missiles& m = missiles_;
    if (const int used = counter(eyes.label("textM4MissilesCount")); used >= 0) {
        if (m.seen >= 0 && used > m.seen) {
            m.lastLaunch = now;
            if (!m.aimedAt.empty()) {
                int& launches = m.launchesAt[m.aimedAt];
                double& last = m.lastLaunchAt[m.aimedAt];
                launches = (now - last > kMissileFlight ? 0 : launches) + used - m.seen;
                last = now;
            }
        }
        m.seen = used;
    }
    view.missileReady =
        view.gunShown ? now - m.lastLaunch >= kMissileReload : eyes.shown("M4buttonMissileLaunch");

    const ObjectRef field = eyes.find("M4playerAirportDeathTarget");
    const auto* box = field ? field->getComponent<platform::Collider>() : nullptr;
    if (!box)
        return view;
    const platform::Bounds b = box->bounds();
    const int flying = eyes.engine().physics().layerFromName("Drones");
    for (const ObjectRef& drone : eyes.tagged("enemyDrone")) {
        const auto* body = drone->getComponent<platform::Rigidbody>();
        if (!body || drone->layer() != flying)
            continue; // a downed drone has left the fight
        view.droneArrivals.push_back(
            secondsToEnter(drone->transform().position(), body->velocity(), b.min(), b.max()));
    }
    view.missileTargets = missileTargets(eyes, field->transform().position());
    return view;
}

bool Mission4Player::noteState(const std::string& state) {
    if (state == lastState_)
        return false;
    const bool ended = inWave(lastState_) && !inWave(state);
    // Held to its end, a wave (but the last) reloads the battle into the next.
    if (state == "MISSION_RELOADING" &&
        (inWave(lastState_) || lastState_ == "MISSION4_WAVE1_End" || lastState_ == "MISSION4_WAVE2_End"))
        waveWon_ = true;
    lastState_ = state;
    return ended;
}

bool Mission4Player::interrupts(const Eyes& eyes) {
    // The aiming or a click waiting for a turret's control has nothing more to do once the wave is over.
    if (noteState(eyes.state()))
        return true;
    return !answering_ && std::any_of(kRankPrompt.begin(), kRankPrompt.end(),
                                      [&](const char* op) { return eyes.buttonShown(op); });
}

bool Mission4Player::continuesAfterReload() {
    if (!waveWon_)
        return false;
    waveWon_ = false;
    missiles_ = {}; // the counter starts again with the new wave's scene
    return true;
}

bool Mission4Player::play(const Eyes& eyes, Hands& hands) {
    const std::string state = eyes.state();
    noteState(state);
    // A new rank stops the game until its prompt is seen and closed, mid-wave too.
    answering_ = false;
    for (const char* op : kRankPrompt)
        if (eyes.buttonShown(op)) {
            hands.button(op);
            answering_ = true;
            return true;
        }
    // The briefing: the common flow may first buy what `needs` asks for in the shop; then to battle.
    const bool shopping = eyes.stored("playerTesla") < kLightningWanted && eyes.sceneTime() < kShopSeconds;
    if (state == "INTRO_MISSION4_WAVE1_Continue" && !shopping &&
        eyes.buttonShown("setState_INTRO_MISSION4_WAVE1_End")) {
        hands.button("setState_INTRO_MISSION4_WAVE1_End", 0.3);
        return true;
    }
    // This mission's completion panel stays up through the advert and the reload: the advert's
    // reward panel on top of it is the one to close.
    if (state == "MISSION_RELOADING" && eyes.buttonShown("closePanelShowRewardedMoney")) {
        hands.button("closePanelShowRewardedMoney", 0.3);
        return true;
    }
    if (!inWave(state))
        return false;
    const AirfieldView view = look(eyes);
    const AirfieldAction action = chooseAirfieldAction(view);
    // A sight shows with its turret's controls; with neither on screen there is nothing to aim.
    if (!eyes.find(view.gunShown ? "M4TurretAim" : "M4MissileAim"))
        return true;
    switch (action.kind) {
    case AirfieldAction::Wait:
        break;
    case AirfieldAction::Lightning:
        hands.click(view.gunShown ? "buttonM4TurretTesla" : "buttonM4MissileTesla");
        break;
    case AirfieldAction::ToGun:
        hands.click("buttonM4SwitchToGun");
        break;
    case AirfieldAction::ToMissile:
        hands.click("buttonM4SwitchToMissile");
        break;
    case AirfieldAction::Gun:
        hands.event({{"follow", "enemyDrone"},
                     {"layer", "Drones"},
                     {"sight", "M4TurretAim"},
                     {"from", "turretGun"},
                     {"shotSpeed", kBulletSpeed},
                     {"seconds", kGunLook},
                     {"fire", "buttonM4TurretShoot"},
                     {"every", kGunEvery}});
        break;
    case AirfieldAction::Missile:
        missiles_.aimedAt = action.target;
        hands.event({{"follow", action.target},
                     {"sight", "M4MissileAim"},
                     {"from", "M4missleLaunchBase"},
                     {"shotSpeed", kMissileSpeed},
                     {"seconds", kMissileLook},
                     {"fire", "M4buttonMissileLaunch"},
                     {"every", kMissileReload}});
        break;
    }
    return true;
}

} // namespace autoplay
