#include "platform/animation/AnimationSystem.h"
namespace platform {
AnimationSystem::~AnimationSystem() = default;
void AnimationSystem::update(float) {}
} // namespace platform
