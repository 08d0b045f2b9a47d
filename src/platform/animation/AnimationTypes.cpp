#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace platform {

void registerAnimationTypes() {
    Registry::instance().add<Animator>();
    Registry::instance().add<Animation>();
}

} // namespace platform
