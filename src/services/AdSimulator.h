#pragma once
// The advert simulator: the local implementation of both ad networks. A request loads after a set
// delay (or fails, by profile); a shown advert is a full-screen card made of UI objects (kept across
// scene loads) with the network's name, a countdown and a close control. Watched to the end it
// reports the reward, shows "reward earned" a moment and closes; closed early it reports only the
// close. A click on the card (or, under the click profile, the simulated viewer's click half-way
// through) reports clicked and, for Yandex, left application and a moment later returned to
// application. Every event reaches the game on the main thread, from the clock component's update,
// in the order a real network sends them: loaded; shown, impression (paid); clicked, left and
// returned; rewarded; dismissed.
// Nothing blocks: the card runs on real (unscaled) time, so a paused game does not freeze it.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "services/AdNetwork.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Engine;
class SceneObject;
class Text;
} // namespace platform

namespace services {

// How the simulated networks behave (--ads).
enum class AdProfile {
    Fill,     // every advert loads and shows
    NoFill,   // every load ends without an advert
    Slow,     // adverts load, but only after slowLoadSeconds
    FailShow, // adverts load but fail when shown
    FailLoad, // every load fails with a network error
    Click,    // adverts load and show, and the viewer clicks each one half-way through its countdown
};
std::string_view adProfileName(AdProfile profile);
bool parseAdProfile(std::string_view text, AdProfile& out);

struct AdSimulatorSettings {
    AdProfile profile = AdProfile::Fill;
    double initSeconds = 0.2;              // real seconds until a network reports it is ready
    double loadSeconds = 0.5;              // real seconds from a request to its load result
    double slowLoadSeconds = 30.0;         // the same under the slow profile
    double rewardedWatchSeconds = 5.0;     // countdown of a rewarded advert
    double interstitialWatchSeconds = 3.0; // countdown of an interstitial advert
    double rewardMomentSeconds = 1.0;      // "reward earned" stays this long before the card closes
    double awayAfterClickSeconds = 1.0;    // real seconds a click keeps the viewer out of the game
};

// Names of the card's objects (input scripts and tests find them).
inline constexpr const char* kAdvertCardName = "AdvertCard";
inline constexpr const char* kAdvertCardCloseName = "AdvertCardClose";
inline constexpr const char* kAdvertCardCountdownName = "AdvertCardCountdown";
inline constexpr const char* kAdvertCardRewardName = "AdvertCardReward";
inline constexpr const char* kAdvertCardBodyName = "AdvertCardBackground"; // a click on it opens the advert

class AdSimulatorClock;

class AdSimulator : public AdNetwork {
public:
    AdSimulator(std::string name, AdSimulatorSettings settings, platform::Ref<AdSimulatorClock> clock);

    void initialize(std::function<void(const std::string& status)> done) override;
    void requestRewarded(const std::string& adUnitId, const AdRequest& request) override {
        this->request(AdKind::Rewarded, adUnitId, request);
    }
    void requestInterstitial(const std::string& adUnitId, const AdRequest& request) override {
        this->request(AdKind::Interstitial, adUnitId, request);
    }
    void requestBanner(const std::string& adUnitId, const BannerLayout& layout,
                       const AdRequest& request) override {
        bannerLayout_ = layout;
        this->request(AdKind::Banner, adUnitId, request);
    }
    bool exists(AdKind kind) const override;
    bool isLoaded(AdKind kind) const override;
    bool show(AdKind kind) override;
    void destroy(AdKind kind) override;
    std::string responseInfo(AdKind kind) const override;

    // One frame of real time: due load results and card steps, their events delivered.
    void tick(platform::Engine& engine, double realDt);
    // The card's close control: ends the show now; no reward before the countdown is over.
    void closeCard();
    // A click on the card's advert: the network reports it, and Yandex's viewer leaves the game for
    // a moment. One click per show counts.
    void clickCard();
    bool cardOnScreen() const { return showing_.active; }
    // What the game asked for last: the request of that kind and the banner's layout.
    const AdRequest& lastRequest(AdKind kind) const { return slot(kind).request; }
    const BannerLayout& bannerLayout() const { return bannerLayout_; }
    const AdSimulatorSettings& settings() const { return settings_; }

private:
    struct Advert {
        std::uint64_t id = 0; // 0: none
        bool loaded = false;
        std::string unit;
        AdRequest request; // as the game sent it
    };
    struct Pending {
        double due = 0;            // simulator seconds
        std::function<void()> run; // applies the change and delivers its event
    };
    struct Showing {
        bool active = false;
        AdKind kind = AdKind::Rewarded;
        double elapsed = 0;    // real seconds on screen
        bool rewarded = false; // the reward has been reported
        bool clicked = false;  // the advert has been clicked
        double sceneStart = 0; // the scene the show belongs to (its start time)
        platform::Ref<platform::SceneObject> card;
        platform::Ref<platform::Text> countdown;
        platform::Ref<platform::Text> reward;
    };

    void request(AdKind kind, const std::string& adUnitId, const AdRequest& request);
    // Queues a step for its due time (equal times keep the order they were queued in).
    void schedule(double due, std::function<void()> run);
    Advert& slot(AdKind kind);
    const Advert& slot(AdKind kind) const;
    bool google() const { return name() == kGoogle; }
    void deliver(const AdEvent& e);
    void deliverShowEvent(const AdEvent& e);
    void buildCard(platform::Engine& engine);
    void endShow();

    AdSimulatorSettings settings_;
    platform::Ref<AdSimulatorClock> clock_; // gives the engine; empty once the engine is gone
    Advert rewarded_, interstitial_, banner_;
    BannerLayout bannerLayout_;   // as the game asked for the banner
    std::uint64_t nextId_ = 1;    // advert ids, never reused
    double now_ = 0;              // real seconds this simulator has run
    std::deque<Pending> pending_; // in due order (equal delays keep request order)
    Showing showing_;
};

// Ticks the simulated networks every frame; lives on an object kept across scene loads.
class AdSimulatorClock : public platform::Component {
public:
    static constexpr const char* typeName = "AdSimulatorClock";
    static void reflect(platform::TypeBuilder<AdSimulatorClock>&) {}
    void update() override;
};

// Puts the simulator in place of both networks for this engine (one clock object in its scene).
void installAdSimulator(platform::Engine& engine, const AdSimulatorSettings& settings);
// Back to the local stand-ins (before the engine goes).
void removeAdSimulator();
// The simulator serving that network name, or nullptr.
AdSimulator* adSimulator(std::string_view name);

} // namespace services
