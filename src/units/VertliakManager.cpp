/*
 * Turns a propeller at a steady rate and mutes its sound while the scene's director reports the
 * player's plane paused.
 */
#include "units/VertliakManager.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace units {

void VertliakManager::reflect(platform::TypeBuilder<VertliakManager>& t) {
    t.field("propeller", &VertliakManager::propeller);
}

void VertliakManager::start() {
    audioSource = platform::Ref<platform::AudioSource>(getComponent<platform::AudioSource>());
    scm = battle::Scene1Manager::find(scene());
}

void VertliakManager::fixedUpdate() {
    const bool paused = scm && scm->playerPlaneIsPaused;
    // Written on every step and before the return below, so the sound also comes back when the
    // pause ends.
    if (audioSource)
        audioSource->mute = paused;
    if (paused)
        return;
    if (propeller)
        propeller->transform().rotate({0.0f, 0.0f, kDegreesPerSecond * engine().time().deltaTime});
}

} // namespace units
