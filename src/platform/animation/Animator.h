#pragma once
// A state machine of clips on one object. Each state names a clip; each layer plays one state at a
// time, and a higher layer overrides the properties its clip animates. States change by play(), by
// triggers through the transition table, and by a state's next state when its clip ends.
//
//     "components": [{"type": "Animator", "defaultState": "Idle",
//         "states": [{"name": "Idle", "clip": "jeep_idle", "loop": true},
//                    {"name": "Hammer1 HOD1", "clip": "jeep_HOD1", "nextState": "Idle"}],
//         "transitions": [{"from": "*", "trigger": "drive", "to": "Hammer1 HOD1"}]}]
//
// The engine advances every enabled animator once a frame, after lateUpdate; update(dt) advances
// one by hand (update(0) right after play applies the first pose at once).

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/animation/ClipBinding.h"
#include "platform/animation/ClipPlayhead.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AnimatorState {
    std::string name;      // what play() and transitions use ("Hammer1 HOD1")
    std::string clip;      // content/clips/<clip>.json; "" a state without motion
    float speed = 1.0f;    // playback rate; below 0 counts as 0
    bool loop = false;     // starts over at the end (so does a clip whose file says loop)
    std::string nextState; // played when the clip ends; "" holds the last pose
};

struct AnimatorLayer {
    std::string name;         // for reading the file
    std::string defaultState; // what the layer plays at start and after rebind; "" nothing
};

struct AnimatorTransition {
    std::string from = "*"; // the state it leaves; "*" any state (also none)
    std::string trigger;    // setTrigger name that fires it
    std::string to;         // the state it plays, from its start
    int layer = 0;          // the layer it acts on
};

template <> struct FieldTraits<AnimatorState> {
    static constexpr const char* kind = "animator state";
    static bool read(const json& v, AnimatorState& out, const RefResolver&, std::string& err);
    static json write(const AnimatorState& v);
};
template <> struct FieldTraits<AnimatorLayer> {
    static constexpr const char* kind = "animator layer";
    static bool read(const json& v, AnimatorLayer& out, const RefResolver&, std::string& err);
    static json write(const AnimatorLayer& v);
};
template <> struct FieldTraits<AnimatorTransition> {
    static constexpr const char* kind = "animator transition";
    static bool read(const json& v, AnimatorTransition& out, const RefResolver&, std::string& err);
    static json write(const AnimatorTransition& v);
};

class Animator : public Component {
public:
    static constexpr const char* typeName = "Animator";
    static void reflect(TypeBuilder<Animator>& t);

    // As normalizedTime of play(): keep going when the layer already plays that state, otherwise
    // start it from the beginning.
    static constexpr float kContinue = -1.0f;

    std::vector<AnimatorState> states;           // by name; clips are loaded when the animator first runs
    std::string defaultState;                    // layer 0's first state (when layers does not name one)
    std::vector<AnimatorLayer> layers;           // all layers, base first; empty: just the base layer
    std::vector<AnimatorTransition> transitions; // checked in order; the first that matches is taken
    float speed = 1.0f;                          // rate of every layer; 0 holds them

    // Plays a state on a layer from normalizedTime (0 start, 1 end; kContinue above).
    void play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // A trigger stays set until a transition takes it or resetTrigger clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Re-reads the states, finds the child paths again, puts back the pose captured when the
    // animator first ran and starts every layer over in its default state.
    void rebind();
    // Advances by dt seconds: transitions, time, events, then the pose. Does nothing when disabled or
    // when its object is inactive.
    // The animation system, not the update pass, advances players (after lateUpdate).
    using Component::update; // the frame callback stays Component's own (empty)
    void update(float dt);

    std::string currentStateName(int layer = 0) const; // "" when the layer plays nothing
    float normalizedTime(int layer = 0) const;         // 0 to 1 within the clip (its current round)
    bool isPlaying() const;                            // some layer plays a clip that has not ended
    bool isPlaying(int layer) const;
    int layerCount() const { return layers.empty() ? 1 : static_cast<int>(layers.size()); }
    bool hasState(std::string_view name) const { return stateIndex(name) >= 0; }

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct StateRuntime {
        std::shared_ptr<const AnimationClip> clip; // nullptr when its file is missing or wrong
        std::vector<Ref<SceneObject>> targets;     // one per track of the clip
    };
    struct LayerRuntime {
        int state = -1;    // index into states; -1 nothing
        ClipPlayhead head; // time and events of the state's clip
    };
    struct PoseEntry {
        std::string path;       // as in the clips' tracks
        TrackProperty property; // what of that object
        glm::vec4 value{0.0f};  // as in a key: position, scale, quaternion or 0/1
        bool captured = false;  // the path named an object when it was taken
    };

    static constexpr int kMaxStateHops = 16; // next-state chains followed in one step
    static constexpr int kMaxNesting = 8;    // update() called from its own events

    void ensureReady();
    void buildStates();
    void capturePose();
    void restorePose(ActiveWrites& activeWrites);
    void resetLayers();
    void startState(std::size_t layer, int state, float normalizedTime);
    int stateIndex(std::string_view name) const;
    bool layerInRange(int layer, std::string_view what) const;
    void takeTransitions();
    // False when the animator must not be touched any more (destroyed, disabled or switched off by
    // an event handler).
    bool advanceLayer(std::size_t layer, float seconds);
    struct LayerEventGuard;
    static bool fireLayerEvent(LayerEventGuard& guard, const AnimationEvent& e);
    // Destroyed, disabled or on an inactive object: no time, no events, no pose.
    bool halted() const;
    void warnOnce(const std::string& key, const std::string& message);

    bool ready_ = false;                // states built and pose captured
    int nesting_ = 0;                   // depth of update() calls on the stack
    std::vector<StateRuntime> runtime_; // parallel to states as of the last build
    std::vector<LayerRuntime> layers_;  // what each layer plays, base first
    std::vector<PoseEntry> pose_;       // the default pose of everything the states animate
    std::vector<std::string> triggers_; // set and not taken yet
    std::vector<std::string> warned_;   // problems already logged once
};

} // namespace platform
