// Registration of the front end's component types; the game calls it once with the others.

#include "frontend/FrontendTypes.h"

#include "frontend/AudioManager.h"
#include "frontend/Loader.h"
#include "frontend/LoaderCallback.h"
#include "frontend/LoadingProgressBar.h"
#include "frontend/PreludeManager.h"
#include "frontend/SaveFailurePanel.h"
#include "frontend/myIntroManager.h"
#include "frontend/translateIntro.h"
#include "frontend/translateLevel1.h"
#include "frontend/translateLoading.h"
#include "platform/Reflection.h"

namespace frontend {

// Adds each component class to the single shared registry. A new front end component needs its
// include and its own line here.
void registerFrontendTypes() {
    auto& registry = platform::Registry::instance();
    registry.add<AudioManager>();
    // LoadingRunner is nested in Loader, and it is this inner class that is the component; Loader
    // itself isn't registered here.
    registry.add<Loader::LoadingRunner>();
    registry.add<LoaderCallback>();
    registry.add<LoadingProgressBar>();
    registry.add<PreludeManager>();
    registry.add<SaveFailurePanel>();
    registry.add<myIntroManager>();
    registry.add<translateIntro>();
    registry.add<translateLevel1>();
    registry.add<translateLoading>();
}

} // namespace frontend
