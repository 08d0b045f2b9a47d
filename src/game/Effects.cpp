/*
 * Plays particle effects in two ways: from a fresh copy of a template placed in the scene, or from
 * a child already attached to an object. A missing template, child or component leads to nothing
 * being played.
 */
#include "game/Effects.h"

#include "platform/Scene.h"
#include "platform/effects/ParticleEffect.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {
platform::ParticleEffect* childEffect(platform::SceneObject& owner, std::string_view child) {
    platform::Transform* t = owner.transform().find(child);
    return t ? t->object().getComponent<platform::ParticleEffect>() : nullptr;
}
} // namespace

platform::SceneObject* playEffectAt(platform::Scene& scene,
                                    const platform::Ref<platform::SceneObject>& effect, const glm::vec3& at,
                                    float lifetime, std::string_view what) {
    if (!effect) {
        spdlog::warn("CONTENT: no effect template for {}", what);
        return nullptr;
    }
    platform::SceneObject& copy = scene.instantiate(*effect, at, effect->transform().rotation());
    // The copy is switched on before play, since a template may be kept switched off.
    copy.setActive(true);
    if (auto* fx = copy.getComponentInChildren<platform::ParticleEffect>())
        fx->play();
    // Removal is only scheduled here; a caller that keeps the returned pointer must not use it
    // once lifetime has passed.
    if (lifetime > 0.0f)
        scene.destroy(copy, lifetime);
    return &copy;
}

void playChildEffect(platform::SceneObject& owner, std::string_view child) {
    if (auto* fx = childEffect(owner, child))
        fx->play();
}

void stopChildEffect(platform::SceneObject& owner, std::string_view child) {
    if (auto* fx = childEffect(owner, child))
        fx->stop();
}

} // namespace game
