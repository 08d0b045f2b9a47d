#pragma once
// The outside ad networks the battle asks for adverts ("Yandex", "Google"). The game reaches each by
// name through adNetwork(); a host or a test may put another implementation in place. Until the
// advert simulator arrives, every name is served by LocalAdNetwork, which logs each request and never
// has an advert ready.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace services {

enum class AdKind { Rewarded, Interstitial, Banner };
std::string_view adKindName(AdKind kind); // "rewarded", "interstitial", "banner"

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
    virtual void requestRewarded(const std::string& adUnitId) = 0;
    virtual void requestInterstitial(const std::string& adUnitId) = 0;
    virtual void requestBanner(const std::string& adUnitId) = 0;
    // Whether an advert of this kind has loaded and can be shown.
    virtual bool isLoaded(AdKind kind) const = 0;

private:
    std::string name_; // "Yandex" or "Google", as log lines name it
};

// Logs each request ("ADS: Yandex rewarded requested (unit <id>)"), initialises at once and never
// loads anything.
class LocalAdNetwork : public AdNetwork {
public:
    using AdNetwork::AdNetwork;
    void initialize(std::function<void(const std::string& status)> done) override;
    void requestRewarded(const std::string& adUnitId) override { logRequest(AdKind::Rewarded, adUnitId); }
    void requestInterstitial(const std::string& adUnitId) override {
        logRequest(AdKind::Interstitial, adUnitId);
    }
    void requestBanner(const std::string& adUnitId) override { logRequest(AdKind::Banner, adUnitId); }
    bool isLoaded(AdKind) const override { return false; }

private:
    void logRequest(AdKind kind, const std::string& adUnitId) const;
};

// The network of this name; a LocalAdNetwork of that name until one is set.
AdNetwork& adNetwork(std::string_view name);
// Replaces the network of that name (nullptr: back to the local stand-in).
void setAdNetwork(std::string_view name, std::unique_ptr<AdNetwork> network);

} // namespace services
