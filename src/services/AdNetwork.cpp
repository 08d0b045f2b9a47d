#include "services/AdNetwork.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <spdlog/spdlog.h>

namespace services {

namespace {
// A function-local static is built on the first call, so the table exists whenever it is asked
// for. The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<AdNetwork>, std::less<>>& networks() {
    static std::map<std::string, std::unique_ptr<AdNetwork>, std::less<>> all;
    return all;
}

AdEventRouter& router() {
    static AdEventRouter r;
    return r;
}
} // namespace

std::string_view adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Rewarded:
        return "rewarded";
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Banner:
        return "banner";
    }
    // Reached just by a value outside the enumeration, such as a cast integer; the other name
    // functions end the same way.
    return "?";
}

std::string_view adEventTypeName(AdEventType type) {
    switch (type) {
    case AdEventType::FailedToLoad:
        return "failed to load";
    case AdEventType::Loaded:
        return "loaded";
    case AdEventType::Shown:
        return "shown";
    case AdEventType::Impression:
        return "impression";
    case AdEventType::FailedToShow:
        return "failed to show";
    case AdEventType::Rewarded:
        return "rewarded";
    case AdEventType::Dismissed:
        return "dismissed";
    case AdEventType::ReturnedToApplication:
        return "returned to application";
    case AdEventType::LeftApplication:
        return "left application";
    case AdEventType::Paid:
        return "paid";
    case AdEventType::Clicked:
        return "clicked";
    }
    return "?";
}

std::string_view bannerPositionName(BannerPosition position) {
    switch (position) {
    case BannerPosition::TopLeft:
        return "top-left";
    case BannerPosition::TopCenter:
        return "top-center";
    case BannerPosition::TopRight:
        return "top-right";
    case BannerPosition::BottomLeft:
        return "bottom-left";
    case BannerPosition::BottomCenter:
        return "bottom-center";
    case BannerPosition::BottomRight:
        return "bottom-right";
    }
    return "?";
}

std::string bannerLayoutText(const BannerLayout& layout) {
    return fmt::format("{}{}x{} at {}", layout.flexible ? "flexible " : "", layout.width, layout.height,
                       bannerPositionName(layout.position));
}

std::string keywordsText(const AdRequest& request) {
    return request.keywords.empty() ? "none" : fmt::format("{}", fmt::join(request.keywords, ", "));
}

// Empty keywords are left out here, whereas keywordsText alone would say "none"; a null layout
// adds nothing.
std::string requestText(const std::string& adUnitId, const AdRequest& request, const BannerLayout* layout) {
    std::string text = "unit " + adUnitId;
    if (!request.keywords.empty())
        text += ", keywords " + keywordsText(request);
    if (layout)
        text += ", " + bannerLayoutText(*layout);
    return text;
}

// Calls done before returning, so the caller must be ready for the answer during its own call.
void LocalAdNetwork::initialize(std::function<void(const std::string& status)> done) {
    spdlog::info("ADS: {} initialised (local stand-in)", name());
    if (done)
        done("local stand-in ready");
}

void LocalAdNetwork::logRequest(AdKind kind, const std::string& what) const {
    spdlog::info("ADS: {} {} requested ({})", name(), adKindName(kind), what);
}

AdNetwork& adNetwork(std::string_view name) {
    auto& all = networks();
    auto it = all.find(name);
    if (it == all.end())
        it = all.emplace(std::string(name), std::make_unique<LocalAdNetwork>(std::string(name))).first;
    return *it->second;
}

// Replacing destroys the earlier network, so references obtained from adNetwork for this name must
// not be used afterwards.
void setAdNetwork(std::string_view name, std::unique_ptr<AdNetwork> network) {
    auto& all = networks();
    if (!network)
        network = std::make_unique<LocalAdNetwork>(std::string(name));
    all.insert_or_assign(std::string(name), std::move(network));
}

// Passing an empty function uninstalls the router.
AdEventRouter setAdEventRouter(AdEventRouter r) {
    AdEventRouter old = std::move(router());
    router() = std::move(r);
    return old;
}

void deliverAdEvent(platform::Engine& engine, const std::string& network, const AdEvent& event) {
    // Calling an empty std::function would throw, so an event without a router is dropped here.
    if (router())
        router()(engine, network, event);
}

} // namespace services
