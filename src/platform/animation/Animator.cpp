/*
 * Runs a state machine over clips: each layer holds one state with its own playhead, and triggers
 * or the end of a clip move a layer to another state. The first use builds the runtime data,
 * records the objects' default pose and starts the layers' first states. An update then takes
 * transitions, advances each layer and fires its events, and writes the poses in layer order.
 * Handlers may restart, disable or destroy the animator meanwhile, so steps are watched by
 * generation and handle, and on/off changes are saved for the end.
 */
#include "platform/animation/Animator.h"

#include "platform/Engine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>
#include <spdlog/spdlog.h>

namespace platform {

// ---- reading the small records of the animator's fields ------------------------------------------

namespace {

// Comes first in each reader, because the helpers after it count on an object. It stops at the
// first unknown key.
bool onlyKeys(const json& v, std::initializer_list<std::string_view> allowed, std::string& err) {
    if (!v.is_object())
        return err = "expected an object", false;
    for (const auto& item : v.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            return err = "unknown key '" + item.key() + "'", false;
    return true;
}

// An absent optional key leaves out at its default and counts as success. A required key must be
// there and must not be empty.
bool readString(const json& v, const char* key, std::string& out, bool required, std::string& err) {
    if (!v.contains(key))
        return required ? (err = fmt::format("key '{}': missing", key), false) : true;
    if (!v[key].is_string() || (required && v[key].get<std::string>().empty()))
        return err = fmt::format("key '{}': expected a {}string", key, required ? "non-empty " : ""), false;
    out = v[key].get<std::string>();
    return true;
}

// Reads through the field traits of V and puts the key in front of their message, so the error
// tells which member of the record was wrong.
template <class V>
bool readOptional(const json& v, const char* key, V& out, const RefResolver& refs, std::string& err) {
    if (!v.contains(key))
        return true;
    if (!FieldTraits<V>::read(v[key], out, refs, err))
        return err = fmt::format("key '{}': {}", key, err), false;
    return true;
}

} // namespace

bool FieldTraits<AnimatorState>::read(const json& v, AnimatorState& out, const RefResolver& refs,
                                      std::string& err) {
    // Read into a local and moved out at the end, so a failure halfway leaves the caller's state
    // unchanged.
    AnimatorState s;
    if (!onlyKeys(v, {"name", "clip", "speed", "loop", "nextState"}, err) ||
        !readString(v, "name", s.name, true, err) || !readString(v, "clip", s.clip, false, err) ||
        !readOptional(v, "speed", s.speed, refs, err) || !readOptional(v, "loop", s.loop, refs, err) ||
        !readString(v, "nextState", s.nextState, false, err))
        return false;
    out = std::move(s);
    return true;
}

// Writes every key, defaults included, under the names that read() accepts.
json FieldTraits<AnimatorState>::write(const AnimatorState& v) {
    return json{
        {"name", v.name}, {"clip", v.clip}, {"speed", v.speed}, {"loop", v.loop}, {"nextState", v.nextState}};
}

bool FieldTraits<AnimatorLayer>::read(const json& v, AnimatorLayer& out, const RefResolver&,
                                      std::string& err) {
    AnimatorLayer l;
    if (!onlyKeys(v, {"name", "defaultState"}, err) || !readString(v, "name", l.name, false, err) ||
        !readString(v, "defaultState", l.defaultState, false, err))
        return false;
    out = std::move(l);
    return true;
}

json FieldTraits<AnimatorLayer>::write(const AnimatorLayer& v) {
    return json{{"name", v.name}, {"defaultState", v.defaultState}};
}

bool FieldTraits<AnimatorTransition>::read(const json& v, AnimatorTransition& out, const RefResolver& refs,
                                           std::string& err) {
    AnimatorTransition t;
    if (!onlyKeys(v, {"from", "trigger", "to", "layer"}, err) || !readString(v, "from", t.from, false, err) ||
        !readString(v, "trigger", t.trigger, true, err) || !readString(v, "to", t.to, true, err) ||
        !readOptional(v, "layer", t.layer, refs, err))
        return false;
    // The layer is used as an index later. Its upper end is not checked here, since the number of
    // layers is not known to a single transition; takeTransitions() never matches a layer that
    // does not exist.
    if (t.layer < 0)
        return err = "key 'layer': expected 0 or more", false;
    // An absent or empty "from" means any state, and is stored as the "*" that buildStates() and
    // takeTransitions() test for.
    if (t.from.empty())
        t.from = "*";
    out = std::move(t);
    return true;
}

json FieldTraits<AnimatorTransition>::write(const AnimatorTransition& v) {
    return json{{"from", v.from}, {"trigger", v.trigger}, {"to", v.to}, {"layer", v.layer}};
}

// ---- the animator -------------------------------------------------------------------------------------

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("layers", &Animator::layers)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed)
        .op("rebind", &Animator::rebind);
}

// Readies the animator before anything else asks for it; play(), rebind() and update() do the same
// on demand if they come first.
void Animator::start() {
    ensureReady();
}
void Animator::onEnable() {
    engine().animation().add(*this);
}
void Animator::onDisable() {
    engine().animation().remove(*this);
}

// The key identifies the problem and the message is only for the log. Prefixes such as "path:" or
// "to:" keep a state and an object of the same name from silencing each other.
void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    spdlog::warn("ANIMATION: '{}': {}", name(), message);
}

// With duplicate names the first state wins. An empty name gives -1, so an empty nextState or
// default state reads as "none" without a special case at the callers.
int Animator::stateIndex(std::string_view stateName) const {
    if (stateName.empty())
        return -1;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

bool Animator::layerInRange(int layer, std::string_view what) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size()))
        return true;
    spdlog::warn("ANIMATION: '{}': no layer {} for '{}' (it has {})", name(), layer, what, layers_.size());
    return false;
}

// The order matters: capturePose() goes through the tracks of the clips that buildStates()
// fetched, and the pose has to be read before a playing layer writes over it.
void Animator::ensureReady() {
    if (ready_)
        return;
    ready_ = true;
    buildStates();
    capturePose();
    resetLayers();
}

void Animator::buildStates() {
    // runtime_ runs parallel to states, with the same index for the same state; all old clips and
    // targets are dropped.
    runtime_.assign(states.size(), StateRuntime{});
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.clip.empty())
            continue; // a state without motion
        // A clip that cannot be loaded leaves a null entry. The state can still be entered, but it
        // moves nothing and never ends by itself.
        runtime_[i].clip = engine().animation().clip(s.clip);
        if (runtime_[i].clip)
            runtime_[i].targets = bindTracks(*runtime_[i].clip, object(), &missing);
    }
    // Several clips may miss the same path; warnOnce() reduces the repeats to one line.
    for (const std::string& path : missing)
        warnOnce("path:" + path, fmt::format("no object '{}' below it to animate", path));
    // Bad transitions are only reported here. They stay in the list, where takeTransitions()
    // passes over them.
    for (const AnimatorTransition& t : transitions) {
        if (stateIndex(t.to) < 0)
            warnOnce("to:" + t.to, fmt::format("a transition leads to the unknown state '{}'", t.to));
        if (t.from != "*" && stateIndex(t.from) < 0)
            warnOnce("from:" + t.from, fmt::format("a transition leaves the unknown state '{}'", t.from));
    }
}

namespace {
glm::vec4 readProperty(const SceneObject& o, TrackProperty property) {
    const Transform& t = o.transform();
    switch (property) {
    case TrackProperty::Position:
        return glm::vec4(t.localPosition(), 0.0f);
    case TrackProperty::Rotation:
        return vec4FromQuat(t.localRotation());
    case TrackProperty::Scale:
        return glm::vec4(t.localScale(), 0.0f);
    case TrackProperty::Active:
        // The object's own switch, not whether its parents are on too, because that is what a
        // restore has to put back.
        return glm::vec4(o.activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    case TrackProperty::Color:
        // White stands in when the object has no graphic; restorePose() then finds none to write
        // to either.
        if (const Graphic* g = o.getComponent<Graphic>())
            return g->color;
        return glm::vec4(1.0f);
    }
    return glm::vec4(0.0f);
}
} // namespace

// Adds an entry for each path and property the clips touch, then reads the values not captured
// yet. Entries captured earlier keep their first value, so calling this again after a rebuild does
// not take an animated pose for the default one. A path that did not resolve is tried again on the
// next call.
void Animator::capturePose() {
    for (const StateRuntime& rt : runtime_) {
        if (!rt.clip)
            continue;
        for (const AnimationTrack& track : rt.clip->tracks) {
            const bool known = std::any_of(pose_.begin(), pose_.end(), [&](const PoseEntry& e) {
                return e.path == track.path && e.property == track.property;
            });
            if (!known)
                pose_.push_back({track.path, track.property});
        }
    }
    for (PoseEntry& e : pose_) {
        if (e.captured)
            continue;
        if (Ref<SceneObject> target = resolveTrackPath(object(), e.path)) {
            e.value = readProperty(*target, e.property);
            e.captured = true;
        }
    }
}

// Writes the captured values back, finding each object by path again, since it may have been
// replaced or removed since the capture. On/off changes are only collected; the caller runs them
// when its own state is consistent.
void Animator::restorePose(ActiveWrites& activeWrites) {
    for (const PoseEntry& e : pose_) {
        if (!e.captured)
            continue;
        const Ref<SceneObject> target = resolveTrackPath(object(), e.path);
        if (!target)
            continue;
        Transform& t = target->transform();
        switch (e.property) {
        case TrackProperty::Position:
            t.setLocalPosition(glm::vec3(e.value));
            break;
        case TrackProperty::Rotation:
            t.setLocalRotation(quatFromVec4(e.value));
            break;
        case TrackProperty::Scale:
            t.setLocalScale(glm::vec3(e.value));
            break;
        case TrackProperty::Active:
            addActiveWrite(activeWrites, target, e.value.x > 0.5f);
            break;
        case TrackProperty::Color:
            if (Graphic* g = target->getComponent<Graphic>())
                g->color = e.value;
            break;
        }
    }
}

// Sends each layer to its starting state. The first layer falls back to the animator's
// defaultState when its own is empty; a higher layer without one stays without a state and
// animates nothing until it is told to play.
void Animator::resetLayers() {
    layers_.resize(static_cast<std::size_t>(layerCount()));
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        std::string first = li < layers.size() ? layers[li].defaultState : std::string();
        if (first.empty() && li == 0)
            first = defaultState;
        const int state = stateIndex(first);
        // An empty name is a valid choice and stays quiet; only a name that matches no state is
        // reported.
        if (!first.empty() && state < 0)
            warnOnce("default:" + first, fmt::format("no state '{}' to start in", first));
        if (state < 0) {
            layers_[li].state = -1;
            layers_[li].head.reset();
        } else {
            startState(li, state, 0.0f);
        }
    }
}

// Puts the layer in the given state and starts its playhead, which gives it a new generation and
// so ends any step in progress on that layer. The state must be a valid index into states, and the
// layer into layers_.
void Animator::startState(std::size_t layer, int state, float normalizedTime) {
    // With 3 states but only 2 runtime entries, index 2 would read past the end, so the tables are
    // rebuilt first.
    if (runtime_.size() != states.size()) { // states changed by code since the last build
        buildStates();
        capturePose();
    }
    LayerRuntime& l = layers_[layer];
    l.state = state;
    const StateRuntime& rt = runtime_[static_cast<std::size_t>(state)];
    // Either side can ask for looping: a state cannot switch off the loop of its clip.
    const bool loop = states[static_cast<std::size_t>(state)].loop || (rt.clip && rt.clip->loop);
    // Normalized time counts in clip lengths: 0.5 of a 4 second clip starts at 2 seconds. Without
    // a clip there is no length, so it starts at 0.
    const float seconds = rt.clip ? std::max(0.0f, normalizedTime) * rt.clip->length : 0.0f;
    l.head.start(rt.clip, seconds, loop);
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    // Must come before the range check, because layers_ is empty until the animator is ready.
    ensureReady();
    if (!layerInRange(layer, stateName))
        return;
    const int state = stateIndex(stateName);
    if (state < 0) {
        spdlog::warn("ANIMATION: '{}' has no state '{}' to play", name(), stateName);
        return;
    }
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    // A negative time leaves a layer alone if it is already in the state; for a different state it
    // is raised to 0 below and the state starts from the beginning.
    if (normalizedTime < 0.0f && l.state == state)
        return; // kContinue: it is already this state
    startState(static_cast<std::size_t>(layer), state, std::max(0.0f, normalizedTime));
}

void Animator::setTrigger(std::string_view trigger) {
    const bool used = std::any_of(transitions.begin(), transitions.end(),
                                  [&](const AnimatorTransition& t) { return t.trigger == trigger; });
    if (!used)
        warnOnce("trigger:" + std::string(trigger),
                 fmt::format("no transition takes the trigger '{}'", trigger));
    // A trigger is either set or not: setting it twice before an update allows one transition, not
    // two. It stays set until a transition takes it or it is reset.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end())
        triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

void Animator::rebind() {
    if (!ready_) {
        ensureReady(); // never ran: what the objects show now is the default pose
        // Triggers set before the first run are dropped too, so both paths of rebind() end with
        // none pending.
        triggers_.clear();
        return;
    }
    // On/off changes are gathered here so that no other component's code runs while states, layers
    // and triggers are only partly reset.
    ActiveWrites activeWrites;
    restorePose(activeWrites);
    buildStates();
    capturePose();
    resetLayers();
    triggers_.clear();
    runActiveWrites(activeWrites); // last: it runs other components' code
}

// Each layer takes at most one transition per step, the first in the list that fits. A taken
// trigger is used up: if layers 0 and 1 both wait for "fire", layer 0 gets it and layer 1 sees it
// only when layer 0 had no fitting transition. Triggers that fit nothing now stay set for later
// updates.
void Animator::takeTransitions() {
    for (std::size_t li = 0; li < layers_.size() && !triggers_.empty(); ++li) {
        for (const AnimatorTransition& t : transitions) {
            if (t.layer != static_cast<int>(li))
                continue;
            const auto trigger = std::find(triggers_.begin(), triggers_.end(), t.trigger);
            if (trigger == triggers_.end())
                continue;
            const int current = layers_[li].state;
            // A named "from" never fits a layer without a state, while "*" does and can bring such
            // a layer to life.
            if (t.from != "*" && (current < 0 || states[static_cast<std::size_t>(current)].name != t.from))
                continue;
            const int to = stateIndex(t.to);
            if (to < 0)
                continue;
            triggers_.erase(trigger);
            startState(li, to, 0.0f);
            break;
        }
    }
}

bool Animator::halted() const {
    return !isActiveAndEnabled() || destroyRequested() || object().destroyRequested();
}

// Stands between a layer's events and their handlers: after each handler it tells whether the
// layer may go on (false: the handler played something else there, or the animator stopped).
struct Animator::LayerEventGuard {
    Ref<Animator> self;
    Ref<SceneObject> owner;
    const AnimationClip* clip; // kept alive by the playhead for the whole step
    std::uint64_t generation;  // of the layer's playhead when the step began
    // An index and not a reference, because a handler that calls rebind() may resize layers_.
    std::size_t layer;
    bool gone = false; // the animator was destroyed, disabled or switched off
};

// Static and working only through the guard, since the animator may be gone once the handlers
// return. A false result stops the playhead from firing further events of this step.
bool Animator::fireLayerEvent(LayerEventGuard& guard, const AnimationEvent& e) {
    SceneObject* o = guard.owner.get();
    const bool handled = o && callOnComponents(*o, e.operation);
    Animator* a = guard.self.get();
    if (!a || a->halted()) {
        guard.gone = true;
        return false;
    }
    if (!handled)
        a->warnOnce("op:" + e.operation, fmt::format("no component has the operation '{}' of clip '{}'",
                                                     e.operation, guard.clip->name));
    // The size is tested first because a handler may have left fewer layers. A changed generation
    // means that this layer was started anew, so the old clip's remaining events no longer count.
    return guard.layer < a->layers_.size() && a->layers_[guard.layer].head.generation() == guard.generation;
}

// Advances one layer by seconds of animator time, following nextState when a clip ends within the
// step. It returns false only if the animator was destroyed or halted by a handler; the caller
// must then not touch its members.
bool Animator::advanceLayer(std::size_t li, float seconds) {
    // The limit keeps very short states that lead to each other from holding up the frame without
    // end; time left over after the last hop is dropped.
    for (int hop = 0; hop < kMaxStateHops; ++hop) {
        LayerRuntime& l = layers_[li];
        // A state without a clip has no end, so its nextState is not followed and the layer waits
        // there.
        if (l.state < 0 || static_cast<std::size_t>(l.state) >= states.size() || !l.head.clip())
            return true;
        const int state = l.state;
        // Negative speeds count as 0, so clips hold still and never run backwards.
        const float rate = std::max(0.0f, states[static_cast<std::size_t>(state)].speed);
        LayerEventGuard guard{Ref<Animator>(this), Ref<SceneObject>(object()), l.head.clip().get(),
                              l.head.generation(), li};
        // One captured reference: small enough for std::function to keep without allocating.
        const ClipPlayhead::Step step = l.head.advance(
            seconds * rate, [&guard](const AnimationEvent& e) { return fireLayerEvent(guard, e); });
        if (guard.gone)
            return false;
        // A stopped step leaves the layer as the handler set it, without following the old state's
        // nextState.
        if (step.stopped || !step.ended)
            return true;
        const int next = stateIndex(states[static_cast<std::size_t>(state)].nextState);
        if (next < 0)
            return true;
        // The rest of the step goes to the next state, so its events keep their timing.
        seconds = rate > 0.0f ? step.overshoot / rate : 0.0f;
        // Overshoot is in clip seconds and was divided by the rate. At rate 2 a step of 0.5 s
        // covers 1 s of clip; with 0.6 s of clip left, the overshoot is 0.4 and 0.2 s of the step
        // remain, which the next hop scales by the new state's own speed.
        startState(li, next, 0.0f);
    }
    return true;
}

void Animator::update(float dt) {
    if (halted())
        return;
    ensureReady();
    // A handler may call update() on this same animator, which would fire events again inside the
    // first call; the count stops such recursion before it exhausts the stack.
    if (nesting_ >= kMaxNesting) {
        spdlog::error("ANIMATION: '{}': its events call update() too deep; step skipped", name());
        return;
    }
    const Ref<Animator> self(this);
    ++nesting_;
    // Before the layers advance, so a state entered by a trigger already gets this step's time.
    takeTransitions();
    const float seconds = std::max(0.0f, dt) * std::max(0.0f, speed);
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        // On false the animator may no longer exist, so the nesting count is lowered through the
        // handle, and only if it is still there.
        if (!advanceLayer(li, seconds)) {
            if (Animator* a = self.get())
                --a->nesting_;
            return;
        }
    }
    // Layers in order: a higher one overrides what it animates.
    ActiveWrites activeWrites;
    for (const LayerRuntime& l : layers_) {
        // Checked anew because handlers may have changed the states or layers while the layers
        // advanced.
        if (l.state < 0 || static_cast<std::size_t>(l.state) >= runtime_.size() || !l.head.clip())
            continue;
        applyClip(*l.head.clip(), runtime_[static_cast<std::size_t>(l.state)].targets, l.head.time(),
                  activeWrites);
    }
    // Lowered before the on/off changes run, because the code they call may destroy this animator
    // and no member may be used after that.
    --nesting_;
    runActiveWrites(activeWrites); // last: it runs other components' code
}

// Empty for a layer out of range, for a layer without a state and before the animator is ready,
// when no layers exist yet.
std::string Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()))
        return {};
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    return state >= 0 && static_cast<std::size_t>(state) < states.size()
               ? states[static_cast<std::size_t>(state)].name
               : std::string();
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()))
        return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].head.normalizedTime();
}

bool Animator::isPlaying(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()))
        return false;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    // A state alone is not enough: the layer counts as playing only while its playhead runs.
    return l.state >= 0 && l.head.isPlaying();
}

// True as soon as one layer plays.
bool Animator::isPlaying() const {
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li)
        if (isPlaying(li))
            return true;
    return false;
}

} // namespace platform
