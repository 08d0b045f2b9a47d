/*
 * Registers the particle and trail effect components, so that the type registry knows them.
 */
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailEffect.h"

namespace platform {

void registerEffectsTypes() {
    Registry::instance().add<ParticleEffect>();
    Registry::instance().add<TrailEffect>();
}

} // namespace platform
