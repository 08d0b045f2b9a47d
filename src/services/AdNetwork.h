#pragma once
// The outside ad networks the battle asks for adverts ("Yandex", "Google"). The game reaches each by
// name through adNetwork(); the host puts the advert simulator in place (AdSimulator.h), a test may
// put its own. With nothing installed a name is served by LocalAdNetwork, which logs each request and
// never has an advert ready.
//
// A network keeps at most one advert of each kind, as the game uses them: a request replaces the
// one before it. Everything an advert reports comes back as an AdEvent, on the main thread, through
// the one event router the game installs (setAdEventRouter).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace services {

inline constexpr const char* kYandex = "Yandex";
inline constexpr const char* kGoogle = "Google";

enum class AdKind { Rewarded, Interstitial, Banner };
std::string_view adKindName(AdKind kind); // "rewarded", "interstitial", "banner"

// What an advert reports. The Yandex names and the Google names of the same moment share a value
// (Shown is Google's full-screen-opened, Dismissed its full-screen-closed, FailedToShow its
// full-screen-failed, Impression its impression-recorded).
enum class AdEventType {
    FailedToLoad,
    Loaded,
    Shown,
    Impression,
    FailedToShow,
    Rewarded,
    Dismissed,
    ReturnedToApplication,
    LeftApplication,
    Paid,
    Clicked,
};
std::string_view adEventTypeName(AdEventType type);

// What a request carries besides its ad unit: the keywords that target it (each Google request
// carries the build's keyword for its kind; Yandex's default requests carry none).
struct AdRequest {
    std::vector<std::string> keywords;
};

// Where the banner stands on the screen, and how large it is.
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };
std::string_view bannerPositionName(BannerPosition position); // "bottom-left", ...
struct BannerLayout {
    int width = 320;      // density-independent pixels
    int height = 50;      // the same
    bool flexible = true; // the network may fit the height to the screen
    BannerPosition position = BannerPosition::BottomLeft;
};
std::string bannerLayoutText(const BannerLayout& layout); // "flexible 320x50 at bottom-left"
std::string keywordsText(const AdRequest& request);       // "a, b" ("none" without keywords)
// How a request is logged: "unit <id>", then ", keywords a, b" when it has some and the banner's
// layout when one is given ("unit <id>, flexible 320x50 at bottom-left").
std::string requestText(const std::string& adUnitId, const AdRequest& request, const BannerLayout* layout);

struct AdEvent {
    AdKind kind = AdKind::Rewarded;
    AdEventType type = AdEventType::Loaded;
    std::string message;    // error text (failures), event argument or response information
    std::string rewardType; // Rewarded: the reward's type text
    double amount = 0;      // Rewarded: the reward amount; Paid: the value paid
    std::string currency;   // Paid: currency code
};

class AdNetwork {
public:
    explicit AdNetwork(std::string name) : name_(std::move(name)) {}
    virtual ~AdNetwork() = default;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const std::string& name() const { return name_; }

    // Starts the network; `done` gets the status text on the main thread once it is ready (a
    // caller that can go away must check that it still exists when `done` runs).
    virtual void initialize(std::function<void(const std::string& status)> done) = 0;
    // Replaces the advert of that kind by a new one for the unit and starts loading it with the
    // request; a banner also gets its size and place on the screen.
    virtual void requestRewarded(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual void requestInterstitial(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual void requestBanner(const std::string& adUnitId, const BannerLayout& layout,
                               const AdRequest& request) = 0;
    // Whether an advert of this kind exists (was requested and not destroyed). Yandex adverts exist
    // from their request on; Google adverts only once they have loaded.
    virtual bool exists(AdKind kind) const = 0;
    // Whether it has loaded and can be shown.
    virtual bool isLoaded(AdKind kind) const = 0;
    // Puts it on screen; its events follow. False (and nothing happens) when it is not loaded.
    virtual bool show(AdKind kind) = 0;
    // Drops the advert of that kind. One on screen stays there until closed and still reports.
    virtual void destroy(AdKind kind) = 0;
    // The network's description of the last loaded advert of that kind, as text.
    virtual std::string responseInfo(AdKind) const { return {}; }

private:
    std::string name_; // "Yandex" or "Google", as log lines name it
};

// Logs each request ("ADS: Yandex rewarded requested (unit <id>)"), initialises at once and never
// loads anything.
class LocalAdNetwork : public AdNetwork {
public:
    using AdNetwork::AdNetwork;
    void initialize(std::function<void(const std::string& status)> done) override;
    void requestRewarded(const std::string& adUnitId, const AdRequest& request) override {
        logRequest(AdKind::Rewarded, requestText(adUnitId, request, nullptr));
    }
    void requestInterstitial(const std::string& adUnitId, const AdRequest& request) override {
        logRequest(AdKind::Interstitial, requestText(adUnitId, request, nullptr));
    }
    void requestBanner(const std::string& adUnitId, const BannerLayout& layout,
                       const AdRequest& request) override {
        logRequest(AdKind::Banner, requestText(adUnitId, request, &layout));
    }
    bool exists(AdKind) const override { return false; }
    bool isLoaded(AdKind) const override { return false; }
    bool show(AdKind) override { return false; }
    void destroy(AdKind) override {}

private:
    void logRequest(AdKind kind, const std::string& what) const;
};

// The network of this name; a LocalAdNetwork of that name until one is set.
AdNetwork& adNetwork(std::string_view name);
// Replaces the network of that name (nullptr: back to the local stand-in).
void setAdNetwork(std::string_view name, std::unique_ptr<AdNetwork> network);

// Where networks deliver their events: the game's handler for the scene that is running.
using AdEventRouter =
    std::function<void(platform::Engine& engine, const std::string& network, const AdEvent&)>;
// Returns the router it replaces, so a test can put it back.
AdEventRouter setAdEventRouter(AdEventRouter router);
// Hands one event to the router (nothing when none is set). Networks call it on the main thread.
void deliverAdEvent(platform::Engine& engine, const std::string& network, const AdEvent& event);

} // namespace services
