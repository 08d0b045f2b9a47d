#pragma once
// Registration of the engine's own component types. Each subsystem registers its types in its own
// function; registerPlatformTypes calls them all (once).

namespace platform {
void registerPlatformTypes();
void registerPhysicsTypes();
void registerAnimationTypes();
void registerCameraTypes();
void registerUiTypes();
void registerAudioTypes();
void registerEffectsTypes();
void registerRenderTypes();
} // namespace platform
