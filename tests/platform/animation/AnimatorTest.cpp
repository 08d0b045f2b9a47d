// Animators and single-clip animations: events once each and in order whatever the step, states,
// triggers, layers, rebinding, and event handlers that pull the ground from under the animator.

#include "platform/animation/Animator.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Shared by the probes on all objects, so it shows the order of calls but not which object made
// them. SetUp empties it before each test, and tests with several parts clear it in between.
std::vector<std::string> journal; // operations called by events, in order

// Writes the name of each operation an event calls.
struct NamedProbe : Component {
    static constexpr const char* typeName = "AnimTestNamedProbe";
    // The strings given here are what a clip's events name in "op"; they are looked up among the
    // components of the animated object. The method names themselves do not matter, as start_
    // under "start" shows.
    static void reflect(TypeBuilder<NamedProbe>& t) {
        t.op("a", &NamedProbe::a).op("b", &NamedProbe::b).op("c", &NamedProbe::c).op("d", &NamedProbe::d);
        t.op("start", &NamedProbe::start_)
            .op("end", &NamedProbe::end)
            .op("otherStart", &NamedProbe::otherStart);
    }
    void a() { journal.push_back("a"); }
    void b() { journal.push_back("b"); }
    void c() { journal.push_back("c"); }
    void d() { journal.push_back("d"); }
    void start_() { journal.push_back("start"); }
    void end() { journal.push_back("end"); }
    void otherStart() { journal.push_back("otherStart"); }
};

// Handlers that misbehave; the plain operations are on NamedProbe.
struct RudeProbe : Component {
    static constexpr const char* typeName = "AnimTestRudeProbe";
    static void reflect(TypeBuilder<RudeProbe>& t) {
        t.op("destroyMe", &RudeProbe::destroyMe)
            .op("disableAnimator", &RudeProbe::disableAnimator)
            .op("deactivateObject", &RudeProbe::deactivateObject)
            .op("playOther", &RudeProbe::playOther);
    }
    // The journal entry comes first in each of these handlers, so the call is on record whatever
    // the action does next. destroy takes effect at the end of the frame, so the object is still
    // there when the handler returns.
    void destroyMe() {
        journal.push_back("destroyMe");
        scene().destroy(object());
    }
    void disableAnimator() {
        journal.push_back("disableAnimator");
        getComponent<Animator>()->setEnabled(false);
    }
    void deactivateObject() {
        journal.push_back("deactivateObject");
        object().setActive(false);
    }
    void playOther() {
        journal.push_back("playOther");
        getComponent<Animator>()->play("Other");
    }
};

// Speed and loop stay at the record's defaults, so the looping in these tests comes from the clip
// documents. An empty clip makes a state that plays nothing, an empty next one that names no
// follower.
AnimatorState state(std::string name, std::string clip, std::string next = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.nextState = std::move(next);
    return s;
}

AnimatorTransition transition(std::string from, std::string trigger, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.trigger = std::move(trigger);
    t.to = std::move(to);
    return t;
}

// Gives each test its own content folder and world. A test writes its clips, builds animators with
// animated, then steps them either directly with update, which moves just that animator by an
// exact time, or with w.run, which runs engine frames. The probe types are registered in SetUp,
// before a test can add them to an object.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::instance().add<NamedProbe>();
        Registry::instance().add<RudeProbe>();
        journal.clear();
    }

    // The clip's name is its file name below clips/. The stream closes at the end of the
    // statement, so the file is complete for the animator's next update. Write a clip before it is
    // first asked for: loaded clips are kept and shared.
    void writeClip(const std::string& name, const std::string& doc) {
        std::filesystem::create_directories(content.path() / "clips");
        std::ofstream(content.path() / "clips" / (name + ".json")) << doc;
    }

    // An object with the probes and an animator of the given states, the first one the default.
    Animator& animated(SceneObject& o, std::vector<AnimatorState> states) {
        o.addComponent<NamedProbe>();
        o.addComponent<RudeProbe>();
        auto& anim = o.addComponent<Animator>();
        // Has to come before the move below, which leaves the parameter without its states. No
        // states give an empty default.
        anim.defaultState = states.empty() ? "" : states.front().name;
        anim.states = std::move(states);
        return anim;
    }
    Animator& animated(const std::string& objectName, std::vector<AnimatorState> states) {
        return animated(w.scene().createObject(objectName), std::move(states));
    }

    // Declared before the world, which is built from its path; destruction runs the other way
    // round, so the folder outlives the world.
    TempDir content;
    TestWorld w{content.path()};
};

// The event time is never hit exactly: it lies between 0.9 and 1.3, so it has to be found from the
// span of the step. Later steps, one of them of zero length, start past it and must stay quiet.
TEST_F(AnimatorTest, AnEventFiresOnceWhenAStepJumpsOverIt) {
    writeClip("one", R"({"length": 2, "events": [{"t": 1.0, "op": "a"}]})");
    Animator& anim = animated("Jeep", {state("S", "one")});
    anim.update(0.9f);
    EXPECT_TRUE(journal.empty());
    anim.update(0.4f); // 0.9 -> 1.3
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    anim.update(0.3f);
    anim.update(0.0f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(AnimatorTest, EventsFireInTimeOrderAcrossJumpsAndLoopWraps) {
    // Listed out of order; equal times keep the file's order.
    writeClip("many", R"({"length": 1, "events": [{"t": 0.8, "op": "d"}, {"t": 0.5, "op": "b"},
                                                  {"t": 0.2, "op": "a"}, {"t": 0.5, "op": "c"}]})");
    Animator& many = animated("Many", {state("S", "many")});
    // One step of five times the length: the clip does not loop, so each event fires once and not
    // five times.
    many.update(5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));

    journal.clear();
    writeClip("round",
              R"({"length": 1, "loop": true, "events": [{"t": 0, "op": "start"}, {"t": 0.3, "op": "a"},
                                                                   {"t": 0.9, "op": "end"}]})");
    Animator& round = animated("Round", {state("S", "round")});
    round.update(0.0f); // an event exactly at the start fires when the clip starts
    round.update(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    round.update(0.5f);  // 0 -> 0.5
    round.update(0.6f);  // 0.5 -> 1.1: the end of one round, then the start of the next
    round.update(0.25f); // 0.1 -> 0.35
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "a", "end", "start", "a"}));
    journal.clear();
    // From 0.35 the step ends at 2.35: 0.9, 0 and 0.3 are passed twice in that order, and the
    // place within the round is 0.35 again.
    round.update(2.0f); // two whole rounds in one step
    EXPECT_EQ(journal, (std::vector<std::string>{"end", "start", "a", "end", "start", "a"}));
    EXPECT_NEAR(round.normalizedTime(), 0.35f, 1e-4);
}

TEST_F(AnimatorTest, PlayFromHalfwayStartsThere) {
    writeClip("drive", R"({"length": 2, "tracks": [{"property": "position",
                              "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 2, "v": [10, 0, 0]}]}],
                           "events": [{"t": 0.5, "op": "a"}, {"t": 1.5, "op": "b"}]})");
    Animator& anim = animated("Tank", {state("Idle", ""), state("Drive", "drive")});
    // The third argument is a share of the clip, not seconds: 0.5 of 2 s starts at 1.0 s, where x
    // is 5 and the event at 0.5 s is already behind.
    anim.play("Drive", 0, 0.5f);
    anim.update(0.0f); // what the game does to show the first pose at once
    EXPECT_EQ(anim.currentStateName(), "Drive");
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-6);
    EXPECT_NEAR(anim.transform().localPosition().x, 5.0f, 1e-5);
    // 1.0 -> 1.6 s, past the event at 1.5 s; 1.6 of 2 s is the 0.8 read below.
    anim.update(0.6f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"})) << "the event before the start time never fires";

    // kContinue leaves a state that already plays alone; a plain play starts it over.
    anim.play("Drive", 0, Animator::kContinue);
    EXPECT_NEAR(anim.normalizedTime(), 0.8f, 1e-5);
    anim.play("Drive");
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, TriggersAndNextStatesMoveBetweenStates) {
    writeClip("idle", R"({"length": 1, "loop": true})");
    writeClip("shoot", R"({"length": 0.5, "events": [{"t": 0.5, "op": "end"}]})");
    writeClip("reload", R"({"length": 1, "events": [{"t": 0, "op": "start"}]})");
    Animator& anim = animated(
        "Turret", {state("Idle", "idle"), state("Shoot", "shoot", "Reload"), state("Reload", "reload")});
    anim.transitions = {transition("Idle", "fire", "Shoot"), transition("*", "calm", "Idle")};

    anim.setTrigger("fire");
    anim.update(0.0f);
    EXPECT_EQ(anim.currentStateName(), "Shoot");
    anim.update(0.1f);

    // No transition leaves Shoot on "fire": Shoot goes on, the trigger waits, resetTrigger clears it.
    anim.setTrigger("fire");
    anim.update(0.1f);
    EXPECT_EQ(anim.currentStateName(), "Shoot");
    EXPECT_NEAR(anim.normalizedTime(), 0.4f, 1e-5);
    anim.resetTrigger("fire");

    // Shoot ends at 0.5 s and hands the rest of the step to Reload, whose start event fires.
    anim.update(0.5f);
    EXPECT_EQ(anim.currentStateName(), "Reload");
    // 0.2 + 0.5 = 0.7 s, 0.2 s more than Shoot's clip, so Reload stands at 0.2 of its 1 s. Shoot's
    // event at its very end fires before Reload's event at 0.
    EXPECT_NEAR(anim.normalizedTime(), 0.2f, 1e-5);
    EXPECT_EQ(journal, (std::vector<std::string>{"end", "start"}));

    anim.setTrigger("calm"); // from any state
    anim.update(0.0f);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    // Idle has a transition on "fire", so this further step could move to Shoot if the trigger
    // cleared earlier were still waiting. The fresh one set afterwards does move it: the reset
    // took away the request, not the trigger.
    anim.setTrigger("calm");
    anim.update(0.0f);
    EXPECT_EQ(anim.currentStateName(), "Idle") << "a cleared trigger must not wait to fire from Idle";
    anim.setTrigger("fire");
    anim.update(0.0f);
    EXPECT_EQ(anim.currentStateName(), "Shoot");
}

TEST_F(AnimatorTest, AHigherLayerOverridesOnlyWhatItAnimates) {
    writeClip("base", R"({"length": 1, "tracks": [
        {"property": "position", "keys": [{"t": 0, "v": [1, 0, 0]}]},
        {"property": "scale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]})");
    writeClip("top",
              R"({"length": 1, "tracks": [{"property": "position", "keys": [{"t": 0, "v": [5, 0, 0]}]}]})");
    Animator& anim = animated("Heli", {state("Base", "base"), state("Top", "top")});
    // Each layer has a name and a default state. The empty one leaves the second layer without a
    // state, so it writes nothing until something is played on it.
    anim.layers = {{"Body", "Base"}, {"Overlay", ""}};
    anim.update(0.0f);
    EXPECT_EQ(anim.transform().localPosition().x, 1.0f);
    EXPECT_EQ(anim.currentStateName(1), "");

    // Top has no scale track, so the scale of 2 from the lower layer has to show through while the
    // position goes from 1 to 5.
    anim.play("Top", 1);
    anim.update(0.0f);
    EXPECT_EQ(anim.currentStateName(0), "Base");
    EXPECT_EQ(anim.currentStateName(1), "Top");
    EXPECT_EQ(anim.transform().localPosition().x, 5.0f);
    EXPECT_EQ(anim.transform().localScale().x, 2.0f);

    anim.play("Top", 2); // no such layer: logged, nothing changes
    EXPECT_TRUE(w.log.contains("no layer 2"));
}

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorApplies) {
    writeClip("slide", R"({"length": 1, "tracks": [{"property": "position",
                             "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]}],
                           "events": [{"t": 0, "op": "start"}]})");
    Animator& anim = animated("Convoy", {state("Slide", "slide")});
    anim.setEnabled(false);
    // Both ways of moving time are tried, engine frames and a direct update; neither may advance
    // the clip or fire its event at 0.
    w.run(0.5);
    anim.update(0.25f);
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
    EXPECT_EQ(anim.transform().localPosition().x, 0.0f);
    EXPECT_TRUE(journal.empty());

    // Enabled again, the engine advances it every frame from where it stood.
    anim.setEnabled(true);
    w.run(0.5);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(anim.transform().localPosition().x, 5.0f, 1e-3);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_EQ(w.engine->animation().playerCount(), 1u);
    anim.object().setActive(false);
    EXPECT_EQ(w.engine->animation().playerCount(), 0u);
}

TEST_F(AnimatorTest, RebindPutsBackTheDefaultPoseAndStartsOver) {
    writeClip("intro", R"({"length": 1, "tracks": [
        {"path": "propeller", "property": "position", "keys": [{"t": 0, "v": [1, 2, 3]}, {"t": 1, "v": [10, 0, 0]}]},
        {"path": "propeller", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]},
        {"path": "propeller", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.5, "v": false}]}],
        "events": [{"t": 0, "op": "start"}]})");
    SceneObject& plane = w.scene().createObject("Plane");
    SceneObject& propeller = w.scene().createObject("propeller", &plane.transform());
    // Set before the first update, because this is the pose rebind has to bring back and the clip
    // overwrites it from the first step on.
    propeller.transform().setLocalPosition({7, 8, 9});
    Animator& anim = animated(plane, {state("Intro", "intro")});
    anim.update(1.0f);
    EXPECT_NEAR(propeller.transform().localPosition().x, 10.0f, 1e-5);
    EXPECT_FALSE(propeller.activeSelf());

    anim.rebind();
    // All of it is back without an update: position, rotation and the active flag, which the key
    // at 0.5 s had turned off.
    EXPECT_EQ(propeller.transform().localPosition(), glm::vec3(7, 8, 9));
    EXPECT_NEAR(glm::angle(propeller.transform().localRotation()), 0.0f, 1e-4);
    EXPECT_TRUE(propeller.activeSelf());
    EXPECT_EQ(anim.currentStateName(), "Intro");
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
    anim.update(0.0f); // back to the first frame, and its start event is due again
    EXPECT_EQ(propeller.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "start"}));
}

TEST_F(AnimatorTest, RebindFindsChildrenMadeAfterTheFirstRun) {
    writeClip("lamp", R"({"length": 1, "tracks": [{"path": "Body/Lamp", "property": "scale",
                                                  "keys": [{"t": 0, "v": [4, 4, 4]}]}]})");
    SceneObject& tower = w.scene().createObject("Tower");
    Animator& anim = animated(tower, {state("Blink", "lamp")});
    anim.update(0.0f);
    EXPECT_TRUE(w.log.contains("no object 'Body/Lamp' below it to animate"));

    SceneObject& body = w.scene().createObject("Body", &tower.transform());
    SceneObject& lamp = w.scene().createObject("Lamp", &body.transform());
    anim.update(0.1f);
    EXPECT_EQ(lamp.transform().localScale().x, 1.0f) << "paths are resolved once, until rebind";
    anim.rebind();
    anim.update(0.0f);
    EXPECT_EQ(lamp.transform().localScale().x, 4.0f);
}

// Each handler is called at 0.2 s within a step to 0.5 s. The event at 0.4 s is also covered by
// that step, yet "a" appears in none of the expected journals: once the handler has interfered,
// the rest of the step is dropped.
TEST_F(AnimatorTest, EventHandlersMayDestroyDisableOrReplaceTheAnimation) {
    writeClip("other", R"({"length": 1, "events": [{"t": 0, "op": "otherStart"}]})");
    struct Case {
        const char* handler;
        std::vector<std::string> afterTwoSteps; // journal after update(0.5) and update(0)
    };
    const Case cases[] = {
        {"destroyMe", {"destroyMe"}},
        {"disableAnimator", {"disableAnimator"}},
        {"deactivateObject", {"deactivateObject"}},
        {"playOther", {"playOther", "otherStart"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        std::string doc = R"({"length": 1, "events": [{"t": 0.2, "op": ")" + std::string(c.handler) +
                          R"("}, {"t": 0.4, "op": "a"}], "tracks": [{"property": "position",
                          "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [1, 0, 0]}]}]})";
        writeClip(std::string("busy_") + c.handler, doc);
        // Clip and object names carry the handler's name, as the same world and its loaded clips
        // serve all cases.
        Animator& anim = animated(std::string("Unit_") + c.handler,
                                  {state("Busy", std::string("busy_") + c.handler), state("Other", "other")});
        const Ref<SceneObject> unit(anim.object());
        anim.update(0.5f);
        // Gives the state entered by playOther a chance to fire its event at 0; in the other cases
        // nothing may be added.
        anim.update(0.0f);
        EXPECT_EQ(journal, c.afterTwoSteps) << c.handler;
        // A step carried through would have left x at 0.5. Other has no tracks, so 0 is right for
        // playOther too. The object can still be read after destroyMe because no frame has ended
        // yet.
        EXPECT_EQ(unit->transform().localPosition().x, 0.0f)
            << c.handler << ": the interrupted step writes no pose";
        w.run(1.0 / 60); // the end-of-frame destruction, then a frame without the object
        w.run(1.0 / 60);
        EXPECT_EQ(unit.alive(), std::string(c.handler) != "destroyMe") << c.handler;
        if (unit)
            w.scene().destroy(*unit); // out of the way of the next case
        w.run(1.0 / 60);
    }
}

TEST_F(AnimatorTest, AMissingOperationIsReportedOnceAndBadClipsAreErrorsNotCrashes) {
    writeClip("shout", R"({"length": 0.5, "loop": true, "events": [{"t": 0.25, "op": "nobodyListens"}]})");
    writeClip("broken",
              R"({"length": 1, "tracks": [{"property": "position", "keys": [{"t": 0, "v": [1]}]}]})");
    Animator& loud = animated("Loud", {state("Shout", "shout")});
    // Four rounds of 0.5 s, so the event comes due four times but is logged once.
    loud.update(2.0f);
    EXPECT_EQ(w.log.count("no component has the operation 'nobodyListens'"), 1u);

    Animator& first = animated("First", {state("Broken", "broken")});
    // Two animators ask for the same bad clip, and one also plays it explicitly; the load error
    // must still appear once in the log. The state is entered all the same, it just has nothing to
    // play.
    Animator& second = animated("Second", {state("Broken", "broken")});
    first.update(0.5f);
    second.play("Broken");
    second.update(0.5f);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(second.currentStateName(), "Broken");
    EXPECT_EQ(
        w.log.count("CONTENT: clips/broken.json: key 'tracks[0].keys[0].v': expected an array of 3 numbers"),
        1u);
    second.play("Nowhere");
    EXPECT_TRUE(w.log.contains("has no state 'Nowhere'"));
}

// The scene loader fills the animator's records from JSON through reflection.
struct NoRefs : RefResolver {
    // The records read below hold no references, so a call here means a wrong turn in the reader;
    // the comma expression sets the error and then yields false.
    bool resolveObject(const json&, Ref<SceneObject>&, std::string& error) const override {
        return error = "no references here", false;
    }
    bool resolveComponent(const json&, const TypeInfo*, std::string_view, Ref<Component>&,
                          std::string& error) const override {
        return error = "no references here", false;
    }
};

TEST_F(AnimatorTest, StatesLayersAndTransitionsReadFromSceneJson) {
    const TypeInfo* type = Registry::instance().get<Animator>();
    ASSERT_TRUE(type);
    Animator& anim = w.scene().createObject("Read").addComponent<Animator>();
    std::string err;
    // Fields are read one at a time through their type information, into the animator itself. Keys
    // left out keep their defaults: the first state has no speed and ends up with 1.
    ASSERT_TRUE(type->field("states")->read(anim, json::parse(R"([
        {"name": "Hammer1 HOD1", "clip": "jeep_HOD1", "nextState": "Idle"},
        {"name": "Idle", "clip": "jeep_idle", "speed": 0.5, "loop": true}])"),
                                            NoRefs{}, err))
        << err;
    ASSERT_EQ(anim.states.size(), 2u);
    EXPECT_EQ(anim.states[0].nextState, "Idle");
    EXPECT_FLOAT_EQ(anim.states[0].speed, 1.0f);
    EXPECT_FLOAT_EQ(anim.states[1].speed, 0.5f);
    EXPECT_TRUE(anim.states[1].loop);
    ASSERT_TRUE(
        type->field("transitions")
            ->read(anim, json::parse(R"([{"trigger": "go", "to": "Idle", "layer": 1}])"), NoRefs{}, err))
        << err;
    EXPECT_EQ(anim.transitions.at(0).from, "*");
    EXPECT_EQ(anim.transitions.at(0).layer, 1);
    ASSERT_TRUE(type->field("layers")->read(
        anim, json::parse(R"([{"name": "Base", "defaultState": "Idle"}])"), NoRefs{}, err));
    EXPECT_EQ(anim.layerCount(), 1);

    struct Case {
        const char* field;
        const char* value;
        const char* expected;
    };
    // Messages start with the index of the faulty record, counted from 0: the bad speed of B, the
    // second state, is reported as [1].
    const Case bad[] = {
        {"states", R"([{"name": "A", "clip": "a"}, {"name": "B", "clip": "b", "speed": "fast"}])",
         "[1]: key 'speed': expected a number"},
        {"states", R"([{"name": "A", "clip": "a", "nxtState": "B"}])", "[0]: unknown key 'nxtState'"},
        {"states", R"([{"clip": "a"}])", "[0]: key 'name': missing"},
        {"transitions", R"([{"from": "A", "to": "B"}])", "[0]: key 'trigger': missing"},
        {"transitions", R"([{"trigger": "t", "to": "B", "layer": -1}])",
         "[0]: key 'layer': expected 0 or more"},
        {"layers", R"([{"name": 3}])", "[0]: key 'name': expected a string"},
    };
    for (const Case& c : bad) {
        // Cleared so that a message left from the case before cannot satisfy the search.
        err.clear();
        EXPECT_FALSE(type->field(c.field)->read(anim, json::parse(c.value), NoRefs{}, err)) << c.value;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.value << " gave: " << err;
    }
}

TEST_F(AnimatorTest, AnimationPlaysOneClipThenLetsGo) {
    writeClip("SOM_Spitfire_play", R"({"length": 1, "tracks": [{"path": "propeller", "property": "rotation",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 90]}]}], "events": [{"t": 1, "op": "end"}]})");
    SceneObject& plane = w.scene().createObject("PlayerPlane1");
    SceneObject& propeller = w.scene().createObject("propeller", &plane.transform());
    plane.addComponent<NamedProbe>();
    auto& animation = plane.addComponent<Animation>();
    animation.playAutomatically = false;
    EXPECT_FALSE(animation.isPlaying());

    animation.play("SOM_Spitfire_play");
    w.run(0.5);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_NEAR(glm::degrees(glm::angle(propeller.transform().localRotation())), 45.0f, 0.5f);
    w.run(0.6);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(journal, (std::vector<std::string>{"end"}));

    // After the end the propeller is the game's again.
    propeller.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // If a finished animation went on writing its last pose, this run would turn the propeller
    // back to 90 degrees.
    w.run(0.1);
    EXPECT_NEAR(glm::angle(propeller.transform().localRotation()), 0.0f, 1e-5);

    // Played without a name this time, and stopped at about 0.25 s, before the end event, so the
    // journal keeps its single entry. stop leaves the propeller where it is; a reset or a further
    // frame of the clip would change the exact value held below.
    animation.play();
    w.run(0.25);
    animation.stop();
    const glm::quat held = propeller.transform().localRotation();
    w.run(0.25);
    EXPECT_EQ(propeller.transform().localRotation(), held);
    EXPECT_EQ(journal.size(), 1u);
}

} // namespace
