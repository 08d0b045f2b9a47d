/*
 * Imitates an ad network inside the game: requests load after a delay, a shown advert is a
 * full-screen card, and the outcome follows the chosen profile. Each simulator keeps its own
 * clock, a queue of timed callbacks, one slot per advert kind and the state of the card on screen.
 * AdSimulatorClock drives it all by calling tick every frame; without ticks nothing loads, counts
 * down or closes by itself. Events leave through deliverAdEvent, and those of a running show are
 * dropped once the scene that began it has changed.
 */
#include "services/AdSimulator.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace services {

namespace {

constexpr int kCardSortingOrder = 10000; // above every canvas of the game
// Micros are millionths of the currency unit, so 1000 stands for 0.001 USD.
constexpr double kPaidValue = 1000;      // what a simulated impression pays, micros
constexpr const char* kPaidCurrency = "USD";
constexpr const char* kNoFillError = "Ad request completed successfully, but there are no ads available";
constexpr const char* kLoadError = "Network error: the simulated network is unreachable";
constexpr const char* kShowError = "The simulated advert could not be shown";

// Callers pass anchors 0 to 1 with zero size for a part that spans its parent, or one shared
// anchor point with an explicit size for a part placed around it.
platform::SceneObject& uiChild(platform::Scene& scene, const char* name, platform::SceneObject& parent,
                               glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    platform::SceneObject& o = scene.createObject(name, &parent.transform());
    auto& rect = o.addComponent<platform::UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

platform::Text& label(platform::SceneObject& o, std::string text, int size) {
    auto& t = o.addComponent<platform::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = platform::TextAlignment::MiddleCenter;
    t.color = glm::vec4(1.0f);
    // Keeps the text from taking clicks meant for the button it lies on, such as the "X" over the
    // close button.
    t.raycastTarget = false;
    return t;
}

} // namespace

std::string_view adProfileName(AdProfile profile) {
    switch (profile) {
    case AdProfile::Fill:
        return "fill";
    case AdProfile::NoFill:
        return "nofill";
    case AdProfile::Slow:
        return "slow";
    case AdProfile::FailShow:
        return "fail-show";
    case AdProfile::FailLoad:
        return "fail-load";
    case AdProfile::Click:
        return "click";
    }
    return "?";
}

// Compares against the names adProfileName gives, so the two cannot drift apart, but a new profile
// must also be added to this list to be accepted. An unknown text leaves out unchanged.
bool parseAdProfile(std::string_view text, AdProfile& out) {
    for (AdProfile p : {AdProfile::Fill, AdProfile::NoFill, AdProfile::Slow, AdProfile::FailShow,
                        AdProfile::FailLoad, AdProfile::Click})
        if (adProfileName(p) == text) {
            out = p;
            return true;
        }
    return false;
}

AdSimulator::AdSimulator(std::string name, AdSimulatorSettings settings,
                         platform::Ref<AdSimulatorClock> clock)
    : AdNetwork(std::move(name)), settings_(settings), clock_(clock) {}

// Any kind other than rewarded and interstitial falls to the banner slot.
AdSimulator::Advert& AdSimulator::slot(AdKind kind) {
    return kind == AdKind::Rewarded ? rewarded_ : kind == AdKind::Interstitial ? interstitial_ : banner_;
}
const AdSimulator::Advert& AdSimulator::slot(AdKind kind) const {
    return kind == AdKind::Rewarded ? rewarded_ : kind == AdKind::Interstitial ? interstitial_ : banner_;
}

void AdSimulator::initialize(std::function<void(const std::string& status)> done) {
    spdlog::debug("ADS: {} simulator starting (profile {})", name(), adProfileName(settings_.profile));
    // The answer is queued even when the delay is zero, so done runs from a tick and not inside
    // this call. The profile has no influence on it.
    pending_.push_back({now_ + settings_.initSeconds, [done = std::move(done)] {
                            if (done)
                                done("Ready (advert simulator)");
                        }});
}

void AdSimulator::request(AdKind kind, const std::string& adUnitId, const AdRequest& adRequest) {
    Advert& a = slot(kind);
    // The fresh id is what tells this request from the one it replaces; id 0 means an empty slot.
    a = Advert{nextId_++, false, adUnitId, adRequest};
    spdlog::info("ADS: {} {} requested ({})", name(), adKindName(kind),
                 requestText(adUnitId, adRequest, kind == AdKind::Banner ? &bannerLayout_ : nullptr));
    // Slow changes just the waiting time; such an advert still fills.
    const double delay =
        settings_.profile == AdProfile::Slow ? settings_.slowLoadSeconds : settings_.loadSeconds;
    const std::uint64_t id = a.id;
    const bool fills = settings_.profile != AdProfile::NoFill && settings_.profile != AdProfile::FailLoad;
    const std::string error = settings_.profile == AdProfile::NoFill ? kNoFillError : kLoadError;
    schedule(now_ + delay, [this, kind, id, fills, error] {
        Advert& current = slot(kind);
        // If request 7 is replaced by request 8 while loading, the callback of 7 finds id 8 in the
        // slot and stops, and the callback of 8 reports.
        if (current.id != id)
            return; // destroyed or replaced while loading: nobody listens
        AdEvent e;
        e.kind = kind;
        if (fills) {
            current.loaded = true;
            e.type = AdEventType::Loaded;
            e.message = responseInfo(kind);
        } else {
            // A Google advert that fails to load never existed for the game.
            if (google())
                current = Advert{};
            // For a network other than Google the slot keeps its id after the failure, so exists
            // stays true while isLoaded is false.
            e.type = AdEventType::FailedToLoad;
            e.message = error;
        }
        // The banner's events are not the game's business.
        if (kind != AdKind::Banner)
            deliver(e);
    });
}

// Since show clears the loaded flag, a Google advert stops existing once shown, while a Yandex one
// exists until it is destroyed or replaced.
bool AdSimulator::exists(AdKind kind) const {
    const Advert& a = slot(kind);
    // A Google advert is handed to the game only when it has loaded.
    return a.id != 0 && (!google() || a.loaded);
}

bool AdSimulator::isLoaded(AdKind kind) const {
    const Advert& a = slot(kind);
    return a.id != 0 && a.loaded;
}

std::string AdSimulator::responseInfo(AdKind kind) const {
    const Advert& a = slot(kind);
    return fmt::format("{{ network: {}, unit: {}, keywords: {}, advert: {}, adapter: simulator }}", name(),
                       a.unit, keywordsText(a.request), a.id);
}

// A load still in the queue finds another id and reports nothing. A card on screen is held in
// showing_, not in the slot, so it stays.
void AdSimulator::destroy(AdKind kind) {
    slot(kind) = Advert{};
}

bool AdSimulator::show(AdKind kind) {
    Advert& a = slot(kind);
    if (kind == AdKind::Banner || !isLoaded(kind))
        return false;
    // The engine is reached through the clock component; when that is gone there is no scene to
    // build a card in and the advert stays loaded.
    platform::Engine* engine = clock_ ? &clock_->engine() : nullptr;
    if (!engine) {
        spdlog::error("ADS: {}: the simulator has no engine to show an advert in", name());
        return false;
    }
    // An advert is shown once; the game requests the next one.
    a.loaded = false;
    if (settings_.profile == AdProfile::FailShow) {
        // The failure arrives as an event from the tick loop, not during show, which is why show
        // returns true. Due now and put at the front, it runs before anything else waiting.
        pending_.push_front({now_, [this, kind] {
                                 AdEvent e;
                                 e.kind = kind;
                                 e.type = AdEventType::FailedToShow;
                                 e.message = kShowError;
                                 deliver(e);
                             }});
        return true;
    }
    if (showing_.active)
        endShow(); // one card at a time; the older one goes without a word
    showing_ = Showing{};
    showing_.active = true;
    showing_.kind = kind;
    // Must be set before the first event below, because deliverShowEvent compares it with the
    // running scene's start time.
    showing_.sceneStart = engine->time().sceneStartTime;
    buildCard(*engine);
    spdlog::info("ADS: {} {} advert on screen", name(), adKindName(kind));
    AdEvent shown;
    shown.kind = kind;
    shown.type = AdEventType::Shown;
    shown.message = responseInfo(kind);
    deliverShowEvent(shown);
    // The order is Shown, Impression, Paid. Google sends all three, a Yandex rewarded advert the
    // first two, a Yandex interstitial just Shown.
    if (google() || kind == AdKind::Rewarded) {
        AdEvent impression;
        impression.kind = kind;
        impression.type = AdEventType::Impression;
        deliverShowEvent(impression);
    }
    if (google()) {
        AdEvent paid;
        paid.kind = kind;
        paid.type = AdEventType::Paid;
        paid.amount = kPaidValue;
        paid.currency = kPaidCurrency;
        deliverShowEvent(paid);
    }
    return true;
}

void AdSimulator::buildCard(platform::Engine& engine) {
    platform::Scene& scene = engine.scene();
    platform::SceneObject& root = scene.createObject(kAdvertCardName);
    // Keeps the card through a scene change, so the advert runs on although its events are then
    // dropped.
    root.setDontDestroyOnLoad(true);
    root.addComponent<platform::Canvas>().sortingOrder = kCardSortingOrder;
    platform::SceneObject& back =
        uiChild(scene, "AdvertCardBackground", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.addComponent<platform::Image>().color = glm::vec4(0.02f, 0.02f, 0.05f, 0.97f);
    // A press anywhere on the background counts as a click on the advert; the close button is
    // created later as a separate object.
    back.addComponent<platform::Button>().addListener([this] { clickCard(); });
    const bool rewarded = showing_.kind == AdKind::Rewarded;
    // The game asks Yandex on Russian devices and Google elsewhere, so the card speaks as they would.
    const bool russian = !google();
    const std::string title =
        russian ? fmt::format("Реклама {}: {}", name(), rewarded ? "с вознаграждением" : "межстраничная")
                : fmt::format("{} {} advert", name(), rewarded ? "rewarded" : "interstitial");
    label(uiChild(scene, "AdvertCardNetwork", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {1600, 120}), title,
          64);
    // Keeps a reference to the label so that tick can rewrite the number while the card lives.
    showing_.countdown =
        &label(uiChild(scene, kAdvertCardCountdownName, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 160}),
               "", 96);
    platform::SceneObject& reward =
        uiChild(scene, kAdvertCardRewardName, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {1200, 120});
    showing_.reward = &label(reward, russian ? "Награда получена!" : "Reward earned!", 72);
    // Hidden until tick grants the reward and switches it on.
    reward.setActive(false);
    platform::SceneObject& close =
        uiChild(scene, kAdvertCardCloseName, root, {1, 1}, {1, 1}, {-90, -90}, {140, 140});
    close.addComponent<platform::Image>().color = glm::vec4(0.8f, 0.15f, 0.15f, 1.0f);
    close.addComponent<platform::Button>().addListener([this] { closeCard(); });
    label(uiChild(scene, "AdvertCardCloseText", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 72);
    // Has to be set before the next tick, which takes a missing card as the end of the show.
    showing_.card = &root;
    const double watch = rewarded ? settings_.rewardedWatchSeconds : settings_.interstitialWatchSeconds;
    // Rounds up as tick does, so a watch time of 4.5 seconds starts at "5".
    showing_.countdown->text = std::to_string(static_cast<int>(std::ceil(watch)));
}

// Used for load results and the failed show, which have no card: these are delivered whatever
// scene is running. Events of a card go through deliverShowEvent.
void AdSimulator::deliver(const AdEvent& e) {
    platform::Engine* engine = clock_ ? &clock_->engine() : nullptr;
    if (engine)
        deliverAdEvent(*engine, name(), e);
}

void AdSimulator::deliverShowEvent(const AdEvent& e) {
    platform::Engine* engine = clock_ ? &clock_->engine() : nullptr;
    if (!engine)
        return;
    // The game that asked for this advert has gone with its scene; the next one did not ask.
    if (engine->time().sceneStartTime != showing_.sceneStart) {
        spdlog::debug("ADS: {} {} event '{}' after a scene change is dropped", name(), adKindName(e.kind),
                      adEventTypeName(e.type));
        return;
    }
    deliverAdEvent(*engine, name(), e);
}

// Removes the card and resets the state without an event. A caller that still needs the kind or
// the scene start must copy them first.
void AdSimulator::endShow() {
    if (platform::SceneObject* card = showing_.card.get())
        card->scene().destroy(*card);
    showing_ = Showing{};
}

// Ends the show for the close button, for the timers in tick and for a card that vanished. The
// active test makes a second call harmless, so one show gives at most one Dismissed.
void AdSimulator::closeCard() {
    if (!showing_.active)
        return;
    const AdKind kind = showing_.kind;
    const double sceneStart = showing_.sceneStart;
    spdlog::info("ADS: {} {} advert closed{}", name(), adKindName(kind),
                 kind == AdKind::Rewarded && !showing_.rewarded ? " before its reward" : "");
    // Runs before the event, so a handler that shows another advert at once finds no card in the
    // way.
    endShow();
    // endShow has just reset this field; without the copy, deliverShowEvent would compare the
    // running scene with the reset value.
    showing_.sceneStart = sceneStart; // the close still belongs to the show's scene
    AdEvent e;
    e.kind = kind;
    e.type = AdEventType::Dismissed;
    deliverShowEvent(e);
}

void AdSimulator::schedule(double due, std::function<void()> run) {
    pending_.push_back({due, std::move(run)});
    // The tick loop looks at the front alone, so the earliest callback has to stand there. The
    // stable sort keeps callbacks with equal times in the order they were added.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& x, const Pending& y) { return x.due < y.due; });
}

void AdSimulator::clickCard() {
    // One click per show. The click profile relies on this, since tick calls here on each frame
    // after the half-way point.
    if (!showing_.active || showing_.clicked)
        return;
    showing_.clicked = true;
    const AdKind kind = showing_.kind;
    spdlog::info("ADS: {} {} advert clicked", name(), adKindName(kind));
    AdEvent e;
    e.kind = kind;
    e.type = AdEventType::Clicked;
    deliverShowEvent(e);
    if (google())
        return;
    // Yandex: the click opens the advertiser's page outside the game, and the viewer comes back.
    e.type = AdEventType::LeftApplication;
    e.message = responseInfo(kind);
    deliverShowEvent(e);
    // Copied because the card may be closed or replaced before the viewer returns. For the same
    // reason the callback makes its own scene check instead of using deliverShowEvent.
    const double sceneStart = showing_.sceneStart;
    schedule(now_ + settings_.awayAfterClickSeconds, [this, kind, sceneStart] {
        platform::Engine* engine = clock_ ? &clock_->engine() : nullptr;
        if (!engine || engine->time().sceneStartTime != sceneStart)
            return; // the scene that was left has gone meanwhile
        AdEvent back;
        back.kind = kind;
        back.type = AdEventType::ReturnedToApplication;
        deliverAdEvent(*engine, name(), back);
    });
}

// Runs due callbacks first, then advances the card. A rewarded show passes through watching,
// reward and a short pause before it closes; an interstitial closes as soon as its watch time is
// over.
void AdSimulator::tick(platform::Engine& engine, double realDt) {
    (void)engine;
    now_ += realDt;
    // The small tolerance absorbs rounding in the summed frame times, so a callback is not held
    // back a frame by a tiny shortfall.
    while (!pending_.empty() && pending_.front().due <= now_ + 1e-9) {
        // Taken out of the queue before it runs, because the callback may schedule or show
        // something and so change the queue.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        p.run();
    }
    if (!showing_.active)
        return;
    if (!showing_.card) {
        // Something took the card away (a test, a scene tear-down): the show is over, unrewarded.
        closeCard();
        return;
    }
    showing_.elapsed += realDt;
    const bool rewardedKind = showing_.kind == AdKind::Rewarded;
    const double watch = rewardedKind ? settings_.rewardedWatchSeconds : settings_.interstitialWatchSeconds;
    // With 5 seconds to watch and 3.2 elapsed, 1.8 remain and the card shows "2"; the lower bound
    // keeps it at "0" during the reward pause.
    if (platform::Text* t = showing_.countdown.get())
        t->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, watch - showing_.elapsed))));
    // The click profile's viewer clicks every advert half-way through.
    if (settings_.profile == AdProfile::Click && showing_.elapsed + 1e-9 >= watch * 0.5)
        clickCard();
    if (showing_.elapsed + 1e-9 < watch)
        return;
    if (!rewardedKind) {
        closeCard();
        return;
    }
    if (!showing_.rewarded) {
        // Set before the event so that the reward is granted once. Closing the card before this
        // point sends Dismissed without any Rewarded.
        showing_.rewarded = true;
        if (platform::Text* r = showing_.reward.get())
            r->object().setActive(true);
        AdEvent e;
        e.kind = AdKind::Rewarded;
        e.type = AdEventType::Rewarded;
        e.rewardType = "coins";
        e.amount = 50;
        e.message = "Reward { type: coins, amount: 50 }";
        deliverShowEvent(e);
        return;
    }
    // With 5 seconds to watch and a reward moment of 2, the reward comes at 5 and the card closes
    // itself at 7.
    if (showing_.elapsed + 1e-9 >= watch + settings_.rewardMomentSeconds)
        closeCard();
}

void AdSimulatorClock::update() {
    // Unscaled time keeps adverts running at normal speed when the game slows or stops its own
    // time.
    const double dt = engine().time().unscaledDeltaTime;
    for (const char* name : {kYandex, kGoogle})
        if (AdSimulator* sim = adSimulator(name))
            sim->tick(engine(), dt);
}

// Both networks share one clock component on an object that outlives scene changes; it supplies
// their ticks and their way to the engine.
void installAdSimulator(platform::Engine& engine, const AdSimulatorSettings& settings) {
    platform::SceneObject& holder = engine.scene().createObject("AdvertSimulator");
    holder.setDontDestroyOnLoad(true);
    const platform::Ref<AdSimulatorClock> clock(&holder.addComponent<AdSimulatorClock>());
    for (const char* name : {kYandex, kGoogle})
        setAdNetwork(name, std::make_unique<AdSimulator>(name, settings, clock));
    spdlog::debug("ADS: advert simulator in place (profile {})", adProfileName(settings.profile));
}

void removeAdSimulator() {
    for (const char* name : {kYandex, kGoogle})
        setAdNetwork(name, nullptr);
}

AdSimulator* adSimulator(std::string_view name) {
    return dynamic_cast<AdSimulator*>(&adNetwork(name));
}

} // namespace services
