#pragma once
// Effects from templates: a copy of an effect template, switched on and playing where it is needed.

#include "platform/Object.h"

#include <glm/glm.hpp>
#include <string_view>

namespace platform {
class Scene;
class SceneObject;
} // namespace platform

namespace game {

// A copy of an effect template at that point (turned as the template is), switched on and playing
// its first particle effect; removed after lifetime seconds (0: it stays). nullptr, logged naming
// `what`, without a template.
platform::SceneObject* playEffectAt(platform::Scene& scene,
                                    const platform::Ref<platform::SceneObject>& effect, const glm::vec3& at,
                                    float lifetime, std::string_view what);

// Plays / stops the particle effect of the direct child of that name; nothing when it is missing.
void playChildEffect(platform::SceneObject& owner, std::string_view child);
void stopChildEffect(platform::SceneObject& owner, std::string_view child);

} // namespace game
