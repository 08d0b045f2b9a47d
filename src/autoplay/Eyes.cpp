#include "autoplay/Eyes.h"

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "battle/TargetMarkers.h"
#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace autoplay {

const std::string& Eyes::scene() const {
    return engine_.activeSceneName();
}

std::string Eyes::state() const {
    return battle::currentStateName(engine_);
}

double Eyes::sceneTime() const {
    return engine_.time().sceneTime();
}

int Eyes::mission() const {
    const battle::Scene1Manager* m = director();
    return m ? m->inventoryCurrentMission : 0;
}

int Eyes::stored(std::string_view key, int fallback) const {
    const platform::SettingsStore* store = engine_.store();
    return store ? store->getInt(key, fallback) : fallback;
}

ObjectRef Eyes::find(std::string_view name) const {
    ObjectRef o = engine_.scene().find(name);
    return o && o->activeInHierarchy() ? o : ObjectRef();
}

std::optional<glm::vec3> Eyes::position(std::string_view name) const {
    if (ObjectRef o = find(name))
        return o->transform().position();
    return std::nullopt;
}

bool Eyes::shown(std::string_view control) const {
    return host::InputScript::controlShown(engine_, control);
}

bool Eyes::buttonShown(std::string_view operation) const {
    return host::InputScript::buttonShown(engine_, operation);
}

std::string Eyes::label(std::string_view name) const {
    const ObjectRef o = find(name);
    const auto* text = o ? o->getComponent<platform::Text>() : nullptr;
    return text ? text->text : std::string();
}

std::vector<ObjectRef> Eyes::tagged(std::string_view tag) const {
    std::vector<ObjectRef> out;
    for (const ObjectRef& o : engine_.scene().findAllWithTag(tag))
        if (o && o->activeInHierarchy())
            out.push_back(o);
    return out;
}

const battle::Scene1Manager* Eyes::director() const {
    return battle::Scene1Manager::find(engine_.scene()).get();
}

namespace {

std::vector<ObjectRef> alive(const std::vector<ObjectRef>& list) {
    std::vector<ObjectRef> out;
    for (const ObjectRef& o : list)
        if (o && o->activeInHierarchy())
            out.push_back(o);
    return out;
}

} // namespace

std::vector<ObjectRef> Eyes::playerPlanes() const {
    const battle::Scene1Manager* m = director();
    return m ? alive(m->PlayerCharecters) : std::vector<ObjectRef>{};
}

std::vector<ObjectRef> Eyes::enemyPlanes() const {
    const battle::Scene1Manager* m = director();
    return m ? alive(m->EnemyCharecters) : std::vector<ObjectRef>{};
}

std::vector<ObjectRef> Eyes::targets() const {
    battle::Scene1Manager* m = battle::Scene1Manager::find(engine_.scene()).get();
    return m ? alive(battle::missionTargets(*m)) : std::vector<ObjectRef>{};
}

float headingOf(const platform::SceneObject& object) {
    const glm::vec3 forward = object.transform().rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float bearing(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float wrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0.0f ? degrees + 360.0f : degrees) - 180.0f;
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace autoplay
