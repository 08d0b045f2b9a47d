#include "host/InputScript.h"

#include "platform/Engine.h"
#include "platform/Printable.h"
#include "platform/Scene.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "services/AdSimulator.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <spdlog/spdlog.h>
#include <sstream>
#include <variant>

namespace host {

namespace {

InputScript::StateProbe& stateProbe() {
    static InputScript::StateProbe probe;
    return probe;
}
InputScript::StateCheck& stateCheck() {
    static InputScript::StateCheck check;
    return check;
}

constexpr std::size_t kShownFileBytes = 200; // of a script's path in messages

constexpr int kFinger = 0;    // scripted taps and drags use the first finger
constexpr int kPanDrags = 12; // a pan gives up after this many drags (the view is at its border)

// The scripted first finger; each move is in the debug log with its pixel (origin bottom-left) and
// the real seconds since the start (they run on through pauses and adverts), so a run can be
// replayed elsewhere with a real mouse (tools/mouse-replay).
enum class Finger { Down, Moved, Up };
void finger(platform::Engine& engine, Finger what, glm::vec2 at) {
    const glm::vec2 p = glm::round(at); // whole pixels, as a mouse or a screen reports them
    static constexpr const char* kWhat[] = {"down", "moved", "up"};
    spdlog::debug("INPUT: finger {} at ({:.1f}, {:.1f}) at {:.3f} s", kWhat[static_cast<int>(what)], p.x, p.y,
                  engine.time().unscaledTime);
    switch (what) {
    case Finger::Down:
        engine.input().pointerDown(kFinger, p);
        break;
    case Finger::Moved:
        engine.input().pointerMoved(kFinger, p);
        break;
    case Finger::Up:
        engine.input().pointerUp(kFinger, p);
        break;
    }
}

struct EventKey {
    const char* key;
    ScriptEvent::Kind kind;
};
const EventKey kEventKeys[] = {{"tap", ScriptEvent::Kind::Tap},       {"click", ScriptEvent::Kind::Click},
                               {"button", ScriptEvent::Kind::Button}, {"slider", ScriptEvent::Kind::Slider},
                               {"touch", ScriptEvent::Kind::Touch},   {"key", ScriptEvent::Kind::Key},
                               {"advert", ScriptEvent::Kind::Advert}, {"pan", ScriptEvent::Kind::Pan},
                               {"drag", ScriptEvent::Kind::Drag},     {"follow", ScriptEvent::Kind::Follow}};

// A number that fits a float (positions and slider values); false for anything else.
bool floatValue(const nlohmann::json& v, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

// A name from the script as a message shows it: quoted, escaped and cut.
std::string shownName(std::string_view name) {
    return "'" + platform::printable(name) + "'";
}

bool parseEvent(const nlohmann::json& j, ScriptEvent& e, std::string& error) {
    if (!j.is_object())
        return error = "an event is a JSON object", false;
    if (j.contains("t") && j.contains("after"))
        return error = R"(an event needs either "t" (game seconds) or "after" (a state name), not both)",
               false;
    if (!j.contains("t") && !j.contains("after") && !j.contains("scene") && !j.contains("clock"))
        return error =
                   R"(an event needs either "t" (game seconds) or "after" (a state name), or a "scene" or "clock")",
               false;
    if (j.contains("scene")) {
        if (!j["scene"].is_string() || j["scene"].get<std::string>().empty())
            return error = R"("scene" must be a scene name)", false;
        e.scene = j["scene"].get<std::string>();
    }
    if (j.contains("t")) {
        if (!j["t"].is_number() || j["t"].get<double>() < 0)
            return error = R"("t" must be a number of seconds, 0 or more)", false;
        e.t = j["t"].get<double>();
    } else if (j.contains("after")) {
        if (!j["after"].is_string() || j["after"].get<std::string>().empty())
            return error = R"("after" must be a state name)", false;
        e.after = j["after"].get<std::string>();
    }
    if (j.contains("clock")) {
        if (!j["clock"].is_number() || j["clock"].get<double>() < 0)
            return error = R"("clock" must be a number of seconds, 0 or more)", false;
        e.clock = j["clock"].get<double>();
    }
    if (j.contains("wait")) {
        if (!j["wait"].is_number() || j["wait"].get<double>() < 0)
            return error = R"("wait" must be a number of seconds, 0 or more)", false;
        e.wait = j["wait"].get<double>();
    }
    if (j.contains("shown")) {
        if (!j["shown"].is_boolean() || !(j.contains("click") || j.contains("button")))
            return error = R"("shown" is true or false, and only for a click or a button)", false;
        e.shown = j["shown"].get<bool>();
    }
    int kinds = 0;
    for (const EventKey& k : kEventKeys)
        if (j.contains(k.key)) {
            e.kind = k.kind;
            ++kinds;
        }
    if (kinds != 1)
        return error = "an event needs exactly one of tap, click, button, slider, touch, key, advert, pan, "
                       "drag, follow",
               false;

    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        static const char* known[] = {"t",      "after", "scene", "tap",    "click",     "button", "slider",
                                      "touch",  "key",   "value", "phase",  "with",      "wait",   "shown",
                                      "advert", "pan",   "drag",  "follow", "seconds",   "sight",  "lead",
                                      "fire",   "every", "layer", "from",   "shotSpeed", "clock"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            return error = "unknown key " + shownName(key), false;
    }
    if (j.contains("value") && e.kind != ScriptEvent::Kind::Slider)
        return error = R"("value" is for a slider only)", false;
    if (j.contains("phase") && e.kind != ScriptEvent::Kind::Touch)
        return error = R"("phase" is for a touch only)", false;

    const bool follow = e.kind == ScriptEvent::Kind::Follow;
    for (const char* key : {"seconds", "sight", "lead", "fire", "every", "layer", "from", "shotSpeed"})
        if (j.contains(key) && !follow)
            return error = fmt::format(R"("{}" is for a follow only)", key), false;
    auto seconds = [&](const char* key, double& out) {
        if (!j.contains(key))
            return true;
        if (!j[key].is_number() || j[key].get<double>() < 0)
            return error = fmt::format(R"("{}" must be a number of seconds, 0 or more)", key), false;
        out = j[key].get<double>();
        return true;
    };
    auto name = [&](const char* key, std::string& out) {
        if (!j.contains(key))
            return true;
        if (!j[key].is_string() || j[key].get<std::string>().empty())
            return error = fmt::format(R"("{}" must name an object)", key), false;
        out = j[key].get<std::string>();
        return true;
    };
    if (follow) {
        if (!j.contains("seconds"))
            return error = R"(a follow needs "seconds")", false;
        if (j.contains("shotSpeed") && (!j["shotSpeed"].is_number() || j["shotSpeed"].get<double>() <= 0))
            return error = R"("shotSpeed" must be a speed in m/s, more than 0)", false;
        e.shotSpeed = j.value("shotSpeed", 0.0);
        if (!seconds("seconds", e.seconds) || !seconds("lead", e.lead) || !seconds("every", e.every) ||
            !name("sight", e.sight) || !name("fire", e.fire) || !name("layer", e.layer) ||
            !name("from", e.from))
            return false;
        if (e.every <= 0)
            return error = R"("every" must be more than 0 seconds)", false;
    }

    switch (e.kind) {
    case ScriptEvent::Kind::Drag: {
        const auto& d = j["drag"];
        if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number())
            return error = R"("drag" must be [dx, dy] in pixels)", false;
        e.drag = glm::vec2(d[0].get<float>(), d[1].get<float>());
        break;
    }
    case ScriptEvent::Kind::Touch: {
        const auto& pts = j["touch"];
        if (!pts.is_array() || pts.empty())
            return error = R"("touch" must be a list of [x, y] positions)", false;
        for (const auto& p : pts) {
            glm::vec2 at;
            if (!p.is_array() || p.size() != 2 || !floatValue(p[0], at.x) || !floatValue(p[1], at.y))
                return error = R"("touch" must be a list of [x, y] positions)", false;
            e.points.push_back(at);
        }
        const auto phase = j.find("phase");
        if (phase != j.end() && phase->is_string())
            e.phase = phase->get<std::string>();
        if (e.phase != "began" && e.phase != "moved" && e.phase != "ended" && e.phase != "canceled")
            return error = R"("phase" must be began, moved, ended or canceled)", false;
        break;
    }
    case ScriptEvent::Kind::Slider:
        if (!j.contains("value") || !floatValue(j["value"], e.value))
            return error = R"(a slider event needs a number "value")", false;
        [[fallthrough]];
    default: {
        const char* key = "tap";
        for (const EventKey& k : kEventKeys)
            if (k.kind == e.kind)
                key = k.key;
        if (!j[key].is_string() || j[key].get<std::string>().empty())
            return error = fmt::format(R"("{}" must name an object)", key), false;
        e.target = j[key].get<std::string>();
    }
    }
    if (j.contains("with")) {
        if (e.kind != ScriptEvent::Kind::Tap || j["with"] != "mouse")
            return error = R"("with": "mouse" is for taps only)", false;
        e.mouse = true;
    }
    if (e.kind == ScriptEvent::Kind::Advert && e.target != "watch" && e.target != "close")
        return error = R"("advert" is "watch" or "close")", false;
    if (e.kind == ScriptEvent::Kind::Key) {
        platform::Key key;
        if (!platform::parseEnum(e.target, key))
            return error = "unknown key " + shownName(e.target), false;
    }
    return true;
}

// Where a control is on screen, or nothing when it is hidden.
std::optional<glm::vec2> controlPosition(const platform::SceneObject& o) {
    if (!o.activeInHierarchy())
        return std::nullopt;
    const auto* rect = o.getComponent<platform::UiRect>();
    if (!rect)
        return std::nullopt;
    return rect->screenRect().center();
}

// What a press on the control would reach instead of it (an advert card or a prompt over it);
// empty when the control itself, or something of its own, is on top there.
platform::Ref<platform::SceneObject> coverOf(platform::Engine& engine, const platform::SceneObject& o,
                                             glm::vec2 at) {
    platform::Ref<platform::SceneObject> top = engine.ui().hitTest(at);
    for (const platform::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (&t->object() == &o)
            return nullptr;
    return top;
}

// The first visible button bound to that operation; nullptr for none.
platform::Button* boundButton(platform::Scene& scene, std::string_view operation) {
    for (platform::Button* b : scene.findObjectsOfType<platform::Button>()) {
        const bool bound = std::any_of(b->onClick.begin(), b->onClick.end(),
                                       [&](const platform::Call& c) { return c.operation == operation; });
        if (bound && controlPosition(b->object()))
            return b;
    }
    return nullptr;
}

constexpr int kDragMoves = 8;         // moves a scripted drag is made of, one per frame
constexpr float kFollowGain = 0.5f;   // share of the gap to the target a follow's move closes
constexpr float kFingerMargin = 0.1f; // share of the screen at its edges a following finger avoids
constexpr float kFollowStep = 0.05f;  // share of the screen's height a following finger moves per frame
constexpr float kMissDistance = 1.0f; // m a shot through the sight may pass the target by and still fire
constexpr float kOnTarget = 0.01f;    // share of the screen's height a sight may be off and still fire

glm::vec2 screenMiddle(platform::Engine& engine) {
    return glm::vec2(static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())) *
           0.5f;
}

// Where the sight is on screen: the named object, else the middle (the view looks at what it aims).
std::optional<glm::vec2> sightOf(platform::Engine& engine, const std::string& sight) {
    if (sight.empty())
        return screenMiddle(engine);
    platform::Ref<platform::SceneObject> o = engine.scene().find(sight);
    platform::Ref<platform::Camera> camera = platform::Camera::main(engine);
    if (!o || !camera)
        return std::nullopt;
    const glm::vec3 s = camera->worldToScreenPoint(o->transform().position());
    if (s.z <= 0)
        return std::nullopt;
    return glm::vec2(s.x, s.y);
}

// The active object of that name (or, failing any, of that tag) in front of the camera whose
// screen point is nearest the sight (off the screen's edge too: the drag then turns the view
// towards it), on that layer unless it is -1; nothing when none is in front.
platform::Ref<platform::SceneObject> nearestOnScreen(platform::Engine& engine, const std::string& nameOrTag,
                                                     std::optional<glm::vec2> sight, int layer) {
    platform::Ref<platform::Camera> camera = platform::Camera::main(engine);
    if (!camera || !sight)
        return nullptr;
    std::vector<platform::Ref<platform::SceneObject>> candidates =
        engine.scene().findAll([&](const platform::SceneObject& o) { return o.name() == nameOrTag; });
    if (candidates.empty())
        candidates = engine.scene().findAllWithTag(nameOrTag);
    platform::Ref<platform::SceneObject> best;
    float bestDistance = 0;
    for (const platform::Ref<platform::SceneObject>& o : candidates) {
        if (!o || !o->activeInHierarchy() || (layer >= 0 && o->layer() != layer))
            continue;
        const glm::vec3 s = camera->worldToScreenPoint(o->transform().position());
        if (s.z <= 0)
            continue; // behind the view
        const float d = glm::distance(glm::vec2(s.x, s.y), *sight);
        if (!best || d < bestDistance)
            best = o, bestDistance = d;
    }
    return best;
}

// Whether a shot from the muzzle towards the point would reach the target before anything else
// (a person holds fire while a house is in the way): the middle and three rays a shot's width beside
// and above it (not below: the ground under a vehicle). What lies within a metre of the muzzle, as
// its own turret, does not count, nor anything but the world's default layer and the target's.
bool lineOfFireIsClear(platform::Engine& engine, const glm::vec3& muzzle, const glm::vec3& at,
                       const platform::SceneObject& target) {
    constexpr float kMuzzleClearance = 1.0f; // m
    constexpr float kShotWidth = 0.4f;       // m beside and above the line a shot needs
    const float distance = glm::distance(muzzle, at);
    if (distance <= kMuzzleClearance)
        return true;
    const glm::vec3 direction = (at - muzzle) / distance;
    const glm::vec3 side = glm::length(glm::cross(direction, glm::vec3(0, 1, 0))) > 1e-3f
                               ? glm::normalize(glm::cross(direction, glm::vec3(0, 1, 0)))
                               : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(side, direction);
    // The world (houses, the ground) and things of the target's kind block; shots in flight do not.
    const int blockers = 1 | (1 << target.layer());
    for (const glm::vec3 offset : {glm::vec3(0.0f), side, -side, up}) {
        const glm::vec3 from = muzzle + offset * kShotWidth;
        const glm::vec3 to = at + offset * kShotWidth;
        const glm::vec3 d = glm::normalize(to - from);
        const platform::Ray ray{from + d * kMuzzleClearance, d};
        platform::RaycastHit hit;
        if (!engine.physics().raycast(ray, glm::distance(from, to) - kMuzzleClearance, hit, blockers))
            continue;
        bool onTarget = false;
        for (const platform::Transform* t = hit.object ? &hit.object->transform() : nullptr; t && !onTarget;
             t = t->parent())
            onTarget = &t->object() == &target;
        if (!onTarget)
            return false;
    }
    return true;
}

} // namespace

void InputScript::setStateProbe(StateProbe probe) {
    stateProbe() = std::move(probe);
}

void InputScript::setStateCheck(StateCheck check) {
    stateCheck() = std::move(check);
}

bool InputScript::load(const std::filesystem::path& file, InputScript& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read input script " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), out, error);
}

nlohmann::json InputScript::startJson(const ScriptStart& start) {
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : start.store)
        std::visit([&, k = &key](const auto& v) { store[*k] = v; }, value);
    nlohmann::json j = {{"seed", start.seed},     {"scene", start.scene},
                        {"lang", start.language}, {"window", {start.width, start.height}},
                        {"ads", start.ads},       {"store", store}};
    if (start.mission)
        j["mission"] = *start.mission;
    if (start.today)
        j["today"] = start.today->isoDate();
    if (start.duel)
        j["duel"] = true;
    return {{"start", j}};
}

namespace {

bool parseStart(const nlohmann::json& j, ScriptStart& out, std::string& error) {
    const auto& s = j["start"];
    if (j.size() != 1 || !s.is_object())
        return error = R"(a start line is {"start": {...}} alone)", false;
    auto fail = [&](const std::string& what) { return error = "start: " + what, false; };
    if (!s.contains("seed") || !s["seed"].is_number_unsigned())
        return fail(R"("seed" must be a whole number)");
    out.seed = s["seed"].get<std::uint64_t>();
    if (!s.contains("scene") || !s["scene"].is_string() || s["scene"].get<std::string>().empty())
        return fail(R"("scene" must be a scene name)");
    out.scene = s["scene"].get<std::string>();
    if (s.contains("mission")) {
        if (!s["mission"].is_number_integer() || s["mission"].get<int>() < 1 || s["mission"].get<int>() > 10)
            return fail(R"("mission" must be a mission, 1 to 10)");
        out.mission = s["mission"].get<int>();
    }
    if (s.contains("lang")) {
        if (!s["lang"].is_string())
            return fail(R"("lang" must be a language code)");
        out.language = s["lang"].get<std::string>();
    }
    if (s.contains("today")) {
        out.today = s["today"].is_string() ? platform::LocalDateTime::parse(s["today"].get<std::string>())
                                           : std::nullopt;
        if (!out.today)
            return fail(R"("today" must be a date, YYYY-MM-DD)");
    }
    const auto& w = s.contains("window") ? s["window"] : nlohmann::json();
    if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() || !w[1].is_number_integer() ||
        w[0].get<int>() <= 0 || w[1].get<int>() <= 0)
        return fail(R"("window" must be [width, height] in pixels)");
    out.width = w[0].get<int>();
    out.height = w[1].get<int>();
    out.ads = s.value("ads", std::string("fill"));
    out.duel = s.value("duel", false);
    if (s.contains("store")) {
        if (!s["store"].is_object())
            return fail(R"("store" must be an object of keys)");
        for (const auto& item : s["store"].items()) {
            if (item.value().is_number_integer())
                out.store[item.key()] = item.value().get<int>();
            else if (item.value().is_string())
                out.store[item.key()] = item.value().get<std::string>();
            else
                return fail("store key " + shownName(item.key()) + " must be a whole number or a text");
        }
    }
    return true;
}

} // namespace

bool InputScript::readStart(const std::filesystem::path& file, std::optional<ScriptStart>& out,
                            std::string& error) {
    out.reset();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read input script " + file.string();
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("start"))
            return true; // the full read reports what is wrong with it
        std::string what;
        if (ScriptStart start; parseStart(j, start, what)) {
            out = std::move(start);
            return true;
        }
        error = fmt::format("{}:{}: {}", platform::printable(file.string(), kShownFileBytes), number, what);
        return false;
    }
    return true;
}

bool InputScript::addLine(const std::string& line, int number, std::string& error) {
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return true;
    ScriptEvent e;
    e.line = number;
    e.source = line;
    std::string what;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded())
        what = "not valid JSON";
    else if (j.is_object() && j.contains("start")) {
        if (!events_.empty() || start_)
            what = "a start line comes first, once";
        else if (ScriptStart start; parseStart(j, start, what))
            start_ = std::move(start);
        if (what.empty())
            return true;
    } else if (parseEvent(j, e, what) && !e.after.empty() && !stateProbe())
        what = R"("after" needs a scene with a battle director)";
    else if (what.empty() && !e.after.empty() && stateCheck() && !stateCheck()(e.after))
        what = R"("after": )" + shownName(e.after) + " is not a state of the battle";
    if (!what.empty()) {
        error = fmt::format("{}:{}: {}", platform::printable(fileName_, kShownFileBytes), number, what);
        return false;
    }
    events_.push_back(std::move(e));
    return true;
}

bool InputScript::parse(const std::string& text, const std::string& fileName, InputScript& out,
                        std::string& error) {
    out = InputScript();
    out.fileName_ = fileName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
        if (!out.addLine(line, ++number, error))
            return false;
    return true;
}

bool InputScript::append(const std::string& line, std::string& error) {
    return addLine(line, ++linesAppended_, error);
}

void InputScript::clear(platform::Engine& engine) {
    events_.clear();
    steps_.clear();
    readySince_.reset();
    const auto& touches = engine.input().touches();
    if (std::any_of(touches.begin(), touches.end(), [](const platform::Touch& t) {
            return t.fingerId == kFinger && t.phase != platform::TouchPhase::Ended &&
                   t.phase != platform::TouchPhase::Canceled;
        }))
        engine.input().pointerCanceled(kFinger);
}

bool InputScript::due(const ScriptEvent& e, platform::Engine& engine) {
    // A wait begun in the scene before counts again in the new one: scene time starts over there.
    if (engine.scenesLoaded().size() != scenesSeen_) {
        scenesSeen_ = engine.scenesLoaded().size();
        readySince_.reset();
    }
    if (!e.scene.empty() && engine.activeSceneName() != e.scene)
        return false;
    if (e.clock && engine.time().unscaledTime + 1e-9 < *e.clock)
        return false;
    const double now = engine.time().sceneTime();
    if (!readySince_) {
        const bool ready =
            e.t ? now + 1e-9 >= *e.t : e.after.empty() || (stateProbe() && stateProbe()(engine) == e.after);
        if (!ready)
            return false;
        readySince_ = now;
    }
    if (now + 1e-9 < *readySince_ + e.wait)
        return false;
    if (!e.shown)
        return true;
    // A person waits until the control shows and nothing covers it.
    return e.kind == ScriptEvent::Kind::Button ? buttonShown(engine, e.target)
                                               : controlShown(engine, e.target);
}

bool InputScript::controlShown(platform::Engine& engine, std::string_view control) {
    const platform::Ref<platform::SceneObject> o = engine.scene().find(control);
    const auto p = o ? controlPosition(*o) : std::nullopt;
    return p && !coverOf(engine, *o, *p);
}

bool InputScript::buttonShown(platform::Engine& engine, std::string_view operation) {
    const platform::Button* b = boundButton(engine.scene(), operation);
    return b && !coverOf(engine, b->object(), *controlPosition(b->object()));
}

bool InputScript::start(const ScriptEvent& e, platform::Engine& engine, std::string& error) {
    platform::Scene& scene = engine.scene();
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}:{}: {}", platform::printable(fileName_, kShownFileBytes), e.line, what);
        return false;
    };
    auto pressAndRelease = [this](glm::vec2 p) {
        steps_.push_back([p](platform::Engine& en) { finger(en, Finger::Down, p); });
        steps_.push_back([p](platform::Engine& en) { finger(en, Finger::Up, p); });
    };

    switch (e.kind) {
    case ScriptEvent::Kind::Tap: {
        platform::Ref<platform::SceneObject> o = scene.find(e.target);
        if (!o)
            return fail("no active object " + shownName(e.target) + " to tap");
        platform::Ref<platform::Camera> camera = platform::Camera::main(engine);
        if (!camera)
            return fail("no camera to tap " + shownName(e.target) + " through");
        // Aim at the middle of what the ray test hits: the collider, else the object's origin.
        glm::vec3 aim = o->transform().position();
        if (const auto* c = o->getComponentInChildren<platform::Collider>())
            aim = c->bounds().center;
        const glm::vec3 s = camera->worldToScreenPoint(aim);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= engine.screenWidth() || s.y >= engine.screenHeight())
            return fail(shownName(e.target) + " is not on screen");
        const glm::vec2 p(s.x, s.y);
        spdlog::info("INPUT: line {}: tap {} at ({:.0f}, {:.0f}){}", e.line, shownName(e.target), p.x, p.y,
                     e.mouse ? " with the mouse" : "");
        if (e.mouse) {
            steps_.push_back(
                [p](platform::Engine& en) { en.input().mouseButton(platform::kMouseLeft, true, p); });
            steps_.push_back(
                [p](platform::Engine& en) { en.input().mouseButton(platform::kMouseLeft, false, p); });
        } else {
            pressAndRelease(p);
        }
        return true;
    }
    case ScriptEvent::Kind::Click: {
        platform::Ref<platform::SceneObject> o = scene.find(e.target);
        const auto p = o ? controlPosition(*o) : std::nullopt;
        if (!p)
            return fail("no visible control " + shownName(e.target) + " to click");
        if (const auto cover = coverOf(engine, *o, *p))
            return fail(shownName(e.target) + " is covered by " + shownName(cover->name()));
        spdlog::info("INPUT: line {}: click {}", e.line, shownName(e.target));
        pressAndRelease(*p);
        return true;
    }
    case ScriptEvent::Kind::Button: {
        if (platform::Button* b = boundButton(scene, e.target)) {
            if (const auto cover = coverOf(engine, b->object(), *controlPosition(b->object())))
                return fail(shownName(b->name()) + " is covered by " + shownName(cover->name()));
            spdlog::info("INPUT: line {}: press {} for {}", e.line, shownName(b->name()),
                         shownName(e.target));
            pressAndRelease(*controlPosition(b->object()));
            return true;
        }
        return fail("no visible button runs " + shownName(e.target));
    }
    case ScriptEvent::Kind::Slider: {
        platform::Ref<platform::SceneObject> o = scene.find(e.target);
        auto* slider = o ? o->getComponent<platform::Slider>() : nullptr;
        if (!slider || !controlPosition(*o))
            return fail("no visible slider " + shownName(e.target));
        if (e.value < slider->minValue || e.value > slider->maxValue)
            return fail(fmt::format("{} is outside the slider's range {} to {}", e.value, slider->minValue,
                                    slider->maxValue));
        const platform::ScreenRect r = o->getComponent<platform::UiRect>()->screenRect();
        // Along the slider's own direction, from its current value to the wanted one.
        auto at = [&](float value) {
            const float span = slider->maxValue - slider->minValue;
            const float n = span == 0 ? 0 : (value - slider->minValue) / span;
            switch (slider->direction) {
            case platform::SliderDirection::RightToLeft:
                return glm::vec2(r.x + r.w * (1 - n), r.y + r.h * 0.5f);
            case platform::SliderDirection::BottomToTop:
                return glm::vec2(r.x + r.w * 0.5f, r.y + r.h * n);
            case platform::SliderDirection::TopToBottom:
                return glm::vec2(r.x + r.w * 0.5f, r.y + r.h * (1 - n));
            default:
                return glm::vec2(r.x + r.w * n, r.y + r.h * 0.5f);
            }
        };
        const glm::vec2 from = at(slider->value()), to = at(e.value);
        spdlog::info("INPUT: line {}: drag {} to {}", e.line, shownName(e.target), e.value);
        steps_.push_back([from](platform::Engine& en) { finger(en, Finger::Down, from); });
        steps_.push_back([from, to](platform::Engine& en) { finger(en, Finger::Moved, (from + to) * 0.5f); });
        steps_.push_back([to](platform::Engine& en) { finger(en, Finger::Moved, to); });
        steps_.push_back([to](platform::Engine& en) { finger(en, Finger::Up, to); });
        return true;
    }
    case ScriptEvent::Kind::Touch: {
        const std::vector<glm::vec2> points = e.points;
        const std::string phase = e.phase;
        spdlog::info("INPUT: line {}: touch {} ({} fingers)", e.line, phase, points.size());
        steps_.push_back([points, phase](platform::Engine& en) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                const int finger = static_cast<int>(i);
                if (phase == "began")
                    en.input().pointerDown(finger, points[i]);
                else if (phase == "moved")
                    en.input().pointerMoved(finger, points[i]);
                else if (phase == "ended")
                    en.input().pointerUp(finger, points[i]);
                else
                    en.input().pointerCanceled(finger);
            }
        });
        return true;
    }
    case ScriptEvent::Kind::Advert: {
        // What a person does with the advert card on screen: let it run, or press its close control.
        platform::Ref<platform::SceneObject> card = scene.find(services::kAdvertCardName);
        platform::Ref<platform::SceneObject> close = scene.find(services::kAdvertCardCloseName);
        const auto p = card && close ? controlPosition(*close) : std::nullopt;
        if (!p)
            return fail("no advert on screen to " + e.target);
        spdlog::info("INPUT: line {}: advert {}", e.line, e.target);
        if (e.target == "close")
            pressAndRelease(*p);
        return true;
    }
    case ScriptEvent::Kind::Pan:
        if (!scene.find(e.target))
            return fail("no active object " + shownName(e.target) + " to pan to");
        spdlog::info("INPUT: line {}: pan to {}", e.line, shownName(e.target));
        queuePan(e.target, kPanDrags);
        return true;
    case ScriptEvent::Kind::Drag: {
        // From the middle of the screen, in even moves over a few frames, as a swipe.
        const glm::vec2 from = screenMiddle(engine), by = e.drag;
        spdlog::info("INPUT: line {}: drag by ({:.0f}, {:.0f})", e.line, by.x, by.y);
        steps_.push_back([from](platform::Engine& en) { finger(en, Finger::Down, from); });
        for (int i = 1; i <= kDragMoves; ++i) {
            const glm::vec2 p = from + by * (static_cast<float>(i) / kDragMoves);
            steps_.push_back([p](platform::Engine& en) { finger(en, Finger::Moved, p); });
        }
        steps_.push_back([to = from + by](platform::Engine& en) { finger(en, Finger::Up, to); });
        return true;
    }
    case ScriptEvent::Kind::Follow: {
        const int layer = e.layer.empty() ? -1 : engine.physics().layerFromName(e.layer);
        if (!e.layer.empty() && layer < 0)
            return fail("no collision layer '" + e.layer + "'");
        // What is followed may come into view later; it has to exist.
        if (!scene.find(e.target) && scene.findAllWithTag(e.target).empty())
            return fail("no active object or tag '" + e.target + "' to follow");
        if (!e.sight.empty() && !scene.find(e.sight))
            return fail("no active object '" + e.sight + "' to bring onto '" + e.target + "'");
        if (!e.from.empty() && (e.sight.empty() || !scene.find(e.from)))
            return fail("\"from\" needs an active object '" + e.from + "' and a \"sight\"");
        spdlog::info("INPUT: line {}: follow '{}' for {} s", e.line, e.target, e.seconds);
        const double now = engine.time().sceneTime();
        queueFollow(e, now + e.seconds, now, false, screenMiddle(engine));
        return true;
    }
    case ScriptEvent::Kind::Key: {
        platform::Key key{};
        platform::parseEnum(e.target, key);
        spdlog::info("INPUT: line {}: key {}", e.line, e.target);
        steps_.push_back([key](platform::Engine& en) { en.input().key(key, true); });
        steps_.push_back([key](platform::Engine& en) { en.input().key(key, false); });
        return true;
    }
    }
    return true;
}

// What a person does to bring something into view: one-finger drags over the map, each from where
// the object shows (or from the screen's edge on its side) to the middle of the screen, until it
// is in the middle half. The drags are planned one at a time, from where the last one left the view.
void InputScript::queuePan(std::string target, int dragsLeft) {
    steps_.push_back([this, target = std::move(target), dragsLeft](platform::Engine& en) {
        platform::Ref<platform::SceneObject> o = en.scene().find(target);
        platform::Ref<platform::Camera> camera = platform::Camera::main(en);
        if (!o || !camera || dragsLeft == 0)
            return;
        const glm::vec3 aim = o->transform().position();
        const glm::vec3 s = camera->worldToScreenPoint(aim);
        const glm::vec2 size(static_cast<float>(en.screenWidth()), static_cast<float>(en.screenHeight()));
        const glm::vec2 middle = size * 0.5f;
        glm::vec2 at(s.x, s.y);
        if (s.z > 0 && glm::all(glm::lessThanEqual(glm::abs(at - middle), size * 0.25f)))
            return;
        if (s.z <= 0) {
            // Behind the view: drag from the edge on the side where the ground leads towards it.
            const platform::Ray ray = camera->screenPointToRay(middle);
            if (ray.direction.y >= -1e-3f)
                return; // the view does not look down at the ground
            const glm::vec3 ground = ray.origin + ray.direction * ((aim.y - ray.origin.y) / ray.direction.y);
            const glm::vec3 towards = aim - ground;
            if (glm::length(towards) < 1e-3f)
                return;
            const glm::vec3 near = camera->worldToScreenPoint(ground + glm::normalize(towards));
            at = middle + glm::normalize(glm::vec2(near.x, near.y) - middle + glm::vec2(1e-6f)) * size.x;
        }
        // The finger goes down beside the object, not on it (a press on a plane picks it), and on
        // the map, not on a control; the drag is the one that brings the object to the middle.
        const glm::vec2 aimAt = glm::clamp(at, size * 0.1f, size * 0.9f);
        const float side = size.y * 0.12f;
        glm::vec2 offset(0.0f, -side);
        for (const glm::vec2 step :
             {glm::vec2(0, -side), glm::vec2(0, side), glm::vec2(-side, 0), glm::vec2(side, 0)}) {
            const glm::vec2 p = aimAt + step;
            if (glm::all(glm::greaterThanEqual(p, size * 0.05f)) &&
                glm::all(glm::lessThanEqual(p, size * 0.95f)) && !en.ui().hitTest(p)) {
                offset = step;
                break;
            }
        }
        const glm::vec2 from = aimAt + offset, to = middle + offset;
        steps_.push_back([from](platform::Engine& e) { finger(e, Finger::Down, from); });
        for (const float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
            const glm::vec2 p = from + (to - from) * f;
            steps_.push_back([p](platform::Engine& e) { finger(e, Finger::Moved, p); });
        }
        steps_.push_back([to](platform::Engine& e) { finger(e, Finger::Up, to); });
        queuePan(target, dragsLeft - 1);
    });
}

// What a person does to keep a moving target in the sights: the finger stays down and, each frame,
// moves by a part of the gap between the sight and where the target (led by its velocity) shows.
// When the finger nears the screen's edge it is lifted and put down again in the middle. On target
// it taps the fire control in between (one finger, so a mouse can play the same).
void InputScript::queueFollow(const ScriptEvent& e, double until, double nextFire, bool down, glm::vec2 at) {
    steps_.push_back([this, e, until, nextFire, down, at](platform::Engine& en) {
        const double now = en.time().sceneTime();
        if (now + 1e-9 >= until) {
            if (down)
                finger(en, Finger::Up, at);
            return;
        }
        const glm::vec2 size(static_cast<float>(en.screenWidth()), static_cast<float>(en.screenHeight()));
        const std::optional<glm::vec2> sight = sightOf(en, e.sight);
        const int layer = e.layer.empty() ? -1 : en.physics().layerFromName(e.layer);
        platform::Ref<platform::SceneObject> target = nearestOnScreen(en, e.target, sight, layer);
        platform::Ref<platform::Camera> camera = platform::Camera::main(en);
        std::optional<glm::vec2> gap; // from the sight to where it should be, pixels
        bool clear = true;            // nothing stands between the muzzle and the target
        float missesBy = 0;           // m a shot from the muzzle through the sight passes the target by
        if (target && camera && sight) {
            // Halfway up the upper half of what can be hit (its collider), clear of the ground a
            // vehicle stands on; else its origin.
            glm::vec3 aim = target->transform().position();
            if (const auto* c = target->getComponentInChildren<platform::Collider>()) {
                const platform::Bounds b = c->bounds();
                aim = b.center + glm::vec3(0.0f, b.extents.y * 0.5f, 0.0f);
            }
            float lead = static_cast<float>(e.lead);
            if (platform::Ref<platform::SceneObject> from =
                    e.from.empty() ? nullptr : en.scene().find(e.from);
                from && e.shotSpeed > 0)
                lead = glm::distance(from->transform().position(), aim) / static_cast<float>(e.shotSpeed);
            if (const auto* body = target->getComponent<platform::Rigidbody>())
                aim += body->velocity() * lead;
            // Seen from the muzzle, the sight belongs on the line to the target at its own distance
            // (what tracers teach a person), not on the target as the camera sees it.
            platform::Ref<platform::SceneObject> muzzle = e.from.empty() ? nullptr : en.scene().find(e.from);
            platform::Ref<platform::SceneObject> sightObject =
                e.sight.empty() ? nullptr : en.scene().find(e.sight);
            if (muzzle && sightObject) {
                const glm::vec3 g = muzzle->transform().position();
                const float reach = glm::distance(sightObject->transform().position(), g);
                const glm::vec3 toSight = sightObject->transform().position() - g;
                if (glm::distance(aim, g) > 1e-3f && glm::length(toSight) > 1e-3f) {
                    clear = lineOfFireIsClear(en, g, aim, *target);
                    // The screen does not show how deep the sight sits: a shot goes where the sight
                    // is, so it must pass the target within a metre.
                    missesBy = glm::length(glm::cross(glm::normalize(toSight), aim - g));
                    aim = g + glm::normalize(aim - g) * reach;
                }
            }
            const glm::vec3 s = camera->worldToScreenPoint(aim);
            if (s.z > 0)
                gap = glm::vec2(s.x, s.y) - *sight;
        }
        // The trigger is pulled only with the target in the sights, at most once per "every": the
        // finger leaves the view, taps the fire control and comes back (one pointer, as with a mouse).
        if (!e.fire.empty() && now + 1e-9 >= nextFire && gap && clear && missesBy <= kMissDistance &&
            glm::length(*gap) <= size.y * kOnTarget) {
            platform::Ref<platform::SceneObject> control = en.scene().find(e.fire);
            if (const auto p = control ? controlPosition(*control) : std::nullopt) {
                if (down)
                    finger(en, Finger::Up, at);
                const glm::vec2 q = *p;
                steps_.push_back([q](platform::Engine& e2) { finger(e2, Finger::Down, q); });
                steps_.push_back([q](platform::Engine& e2) { finger(e2, Finger::Up, q); });
                queueFollow(e, until, now + e.every, false, screenMiddle(en));
                return;
            }
        }
        // A hand moves so far in a frame; a target far off is reached over several.
        glm::vec2 move = gap ? *gap * kFollowGain : glm::vec2(0.0f);
        if (const float most = size.y * kFollowStep; glm::length(move) > most)
            move *= most / glm::length(move);
        const glm::vec2 to = at + move;
        const bool nearEdge = glm::any(glm::lessThan(to, size * kFingerMargin)) ||
                              glm::any(glm::greaterThan(to, size * (1.0f - kFingerMargin)));
        if (!down) {
            finger(en, Finger::Down, at);
            queueFollow(e, until, nextFire, true, at);
        } else if (nearEdge) {
            finger(en, Finger::Up, at);
            queueFollow(e, until, nextFire, false, screenMiddle(en));
        } else {
            finger(en, Finger::Moved, to);
            queueFollow(e, until, nextFire, true, to);
        }
    });
}

bool InputScript::beforeFrame(platform::Engine& engine, std::string& error) {
    if (!events_.empty() && !events_.front().scene.empty()) {
        const ScriptEvent& e = events_.front();
        const auto& list = engine.buildList();
        if (std::find(list.begin(), list.end(), e.scene) == list.end()) {
            error = fmt::format("{}:{}: {} is not a scene of the game",
                                platform::printable(fileName_, kShownFileBytes), e.line, shownName(e.scene));
            return false;
        }
    }
    // The next event starts once the previous one has fed all its input.
    if (steps_.empty() && !events_.empty() && due(events_.front(), engine)) {
        const ScriptEvent e = std::move(events_.front());
        events_.pop_front();
        readySince_.reset();
        if (!start(e, engine, error))
            return false;
    }
    if (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(engine);
    }
    return true;
}

nlohmann::json InputScript::pending() const {
    nlohmann::json list = nlohmann::json::array();
    for (const ScriptEvent& e : events_)
        list.push_back({{"line", e.line}, {"event", e.source}});
    return list;
}

} // namespace host
