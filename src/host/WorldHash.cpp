#include "host/WorldHash.h"

#include "battle/BattleReport.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

namespace {

constexpr double kLengthStep = 1e-4;   // m, m/s, rad/s
constexpr double kRotationStep = 1e-5; // of a unit quaternion
constexpr float kMoved = 0.01f;        // m from its start a body must be to count as moved

// Where each body of the running scene was when the scene started.
struct SceneStart {
    const platform::Engine* engine = nullptr;
    std::size_t load = 0;    // scenes loaded when it was noted
    std::uint64_t frame = 0; // the engine's frame then
    std::vector<std::pair<platform::Ref<platform::Rigidbody>, glm::vec3>> bodies;
};
SceneStart& sceneStart() {
    static SceneStart start;
    return start;
}

// Whether the body is where it was when its scene started (false for one made since).
bool atItsStart(const platform::Rigidbody& body) {
    for (const auto& [ref, at] : sceneStart().bodies)
        if (ref.get() == &body)
            return glm::distance(body.object().transform().position(), at) <= kMoved;
    return false;
}

std::int64_t rounded(double v, double step) {
    return std::llround(v / step);
}

// Every floating-point number in it rounded to the length step, as whole numbers.
nlohmann::json roundedNumbers(const nlohmann::json& j) {
    if (j.is_number_float())
        return rounded(j.get<double>(), kLengthStep);
    if (j.is_array() || j.is_object()) {
        nlohmann::json out = j;
        for (auto it = out.begin(); it != out.end(); ++it)
            *it = roundedNumbers(*it);
        return out;
    }
    return j;
}

nlohmann::json vec(const glm::vec3& v, double step) {
    return {rounded(v.x, step), rounded(v.y, step), rounded(v.z, step)};
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

void noteSceneStart(platform::Engine& engine) {
    SceneStart& start = sceneStart();
    auto& noted = start.bodies;
    // An engine made where an earlier one was (tests) is told apart by its bodies being gone.
    bool gone = false;
    while (!noted.empty() && !noted.front().first) {
        noted.erase(noted.begin());
        gone = noted.empty();
    }
    if (start.engine == &engine && start.load == engine.scenesLoaded().size() && !gone &&
        start.frame <= engine.time().frameCount)
        return;
    start.frame = engine.time().frameCount;
    start.engine = &engine;
    start.load = engine.scenesLoaded().size();
    start.bodies.clear();
    for (const platform::Rigidbody* body : engine.scene().findObjectsOfType<platform::Rigidbody>(true))
        start.bodies.emplace_back(platform::Ref<platform::Rigidbody>(*body),
                                  body->object().transform().position());
}

nlohmann::json worldState(platform::Engine& engine) {
    const nlohmann::json battle = battle::reportOf(engine);
    std::set<std::string> cast; // the director's own planes and vehicles
    for (const char* list : {"PlayerCharecters", "EnemyCharecters"})
        if (battle.is_object() && battle.contains(list))
            for (const auto& name : battle[list])
                if (name.is_string())
                    cast.insert(name.get<std::string>());

    std::vector<std::string> bodies;
    for (const platform::Rigidbody* body : engine.scene().findObjectsOfType<platform::Rigidbody>()) {
        const platform::SceneObject& o = body->object();
        const bool noted =
            sceneStart().engine == &engine && sceneStart().load == engine.scenesLoaded().size();
        if (noted && atItsStart(*body) && !endsWith(o.name(), "(Clone)") && !cast.count(o.name()))
            continue;
        const platform::Transform& t = o.transform();
        const glm::quat q = t.rotation();
        bodies.push_back(nlohmann::json{{"name", o.name()},
                                        {"position", vec(t.position(), kLengthStep)},
                                        {"rotation",
                                         {rounded(q.w, kRotationStep), rounded(q.x, kRotationStep),
                                          rounded(q.y, kRotationStep), rounded(q.z, kRotationStep)}},
                                        {"velocity", vec(body->velocity(), kLengthStep)},
                                        {"spin", vec(body->angularVelocity(), kLengthStep)}}
                             .dump());
    }
    // Scene order follows creation, which a change elsewhere may shift: sorted, it does not matter.
    std::sort(bodies.begin(), bodies.end());

    nlohmann::json store = nlohmann::json::object();
    if (const platform::SettingsStore* s = engine.store())
        for (const auto& [key, value] : s->snapshot())
            std::visit([&store, k = &key](const auto& v) { store[*k] = v; }, value);

    nlohmann::json state;
    state["scene"] = engine.activeSceneName();
    state["gameTime"] = rounded(engine.time().time, kLengthStep);
    state["battle"] = roundedNumbers(battle);
    state["store"] = roundedNumbers(store);
    state["bodies"] = nlohmann::json::array();
    for (const std::string& b : bodies)
        state["bodies"].push_back(nlohmann::json::parse(b));
    return state;
}

std::uint64_t worldHash(platform::Engine& engine) {
    return fnv1a(worldState(engine).dump());
}

nlohmann::json worldHashReport(platform::Engine& engine) {
    const nlohmann::json state = worldState(engine);
    return {{"hash", fmt::format("{:016x}", fnv1a(state.dump()))}, {"bodies", state["bodies"].size()}};
}

} // namespace host
