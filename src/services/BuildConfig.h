#pragma once
// Values the build decides (CMake cache variables, compiled into BuildConfig.cpp only): the ad unit
// ids, the Google request keywords and the game's store page address. Nothing secret lives here;
// the defaults are the networks' demo units.

#include <string>

namespace services {

struct BuildConfig {
    std::string adUnitIdRewardedYandex;     // Yandex rewarded unit
    std::string adUnitIdInterstitialYandex; // Yandex interstitial unit
    std::string adUnitIdBannerYandex;       // Yandex banner unit
    std::string adUnitIdRewardedGoogle;     // Google rewarded unit
    std::string adUnitIdInterstitialGoogle; // Google interstitial unit
    std::string rewardedKeyword;            // keyword of every Google rewarded request
    std::string interstitialKeyword;        // keyword of every Google interstitial request
    std::string storePageUrl;               // the link a share sends
};

const BuildConfig& buildConfig();

} // namespace services
