/*
 * Turns the build's preprocessor values into one BuildConfig that the program reads through
 * buildConfig(). Each macro has its own guard, so a build may define some of them and leave the
 * others to their defaults. A value passed in must keep its quotes, since it initialises a
 * std::string.
 */
#include "services/BuildConfig.h"

// The build passes each value in; a build without them (an IDE indexing the file) gets the defaults.
#ifndef SKYTURN_AD_UNIT_REWARDED_YANDEX
#define SKYTURN_AD_UNIT_REWARDED_YANDEX "demo-rewarded-yandex"
#endif
#ifndef SKYTURN_AD_UNIT_INTERSTITIAL_YANDEX
#define SKYTURN_AD_UNIT_INTERSTITIAL_YANDEX "demo-interstitial-yandex"
#endif
#ifndef SKYTURN_AD_UNIT_BANNER_YANDEX
#define SKYTURN_AD_UNIT_BANNER_YANDEX "demo-banner-yandex"
#endif
#ifndef SKYTURN_AD_UNIT_REWARDED_GOOGLE
#define SKYTURN_AD_UNIT_REWARDED_GOOGLE "ca-app-pub-3940256099942544/5224354917"
#endif
#ifndef SKYTURN_AD_UNIT_INTERSTITIAL_GOOGLE
#define SKYTURN_AD_UNIT_INTERSTITIAL_GOOGLE "ca-app-pub-3940256099942544/1033173712"
#endif
#ifndef SKYTURN_AD_KEYWORD_REWARDED
#define SKYTURN_AD_KEYWORD_REWARDED "air war game"
#endif
#ifndef SKYTURN_AD_KEYWORD_INTERSTITIAL
#define SKYTURN_AD_KEYWORD_INTERSTITIAL "air war game"
#endif
#ifndef SKYTURN_STORE_PAGE_URL
#define SKYTURN_STORE_PAGE_URL "https://example.com/skyturn"
#endif

namespace services {

const BuildConfig& buildConfig() {
    // Built once, on the first call. The values are matched to the fields by position, and as all
    // are strings, a swapped pair would still compile.
    static const BuildConfig config{
        SKYTURN_AD_UNIT_REWARDED_YANDEX,     SKYTURN_AD_UNIT_INTERSTITIAL_YANDEX,
        SKYTURN_AD_UNIT_BANNER_YANDEX,       SKYTURN_AD_UNIT_REWARDED_GOOGLE,
        SKYTURN_AD_UNIT_INTERSTITIAL_GOOGLE, SKYTURN_AD_KEYWORD_REWARDED,
        SKYTURN_AD_KEYWORD_INTERSTITIAL,     SKYTURN_STORE_PAGE_URL,
    };
    return config;
}

} // namespace services
