// The life of scene objects and components: the order of callbacks, activation, lookups and
// destruction from inside callbacks.
//
// Hello world of the engine: make an object, give it a component, run a frame.
//
//     TestWorld w;
//     SceneObject& box = w.scene().createObject("Box");
//     box.addComponent<Recorder>();   // awake and onEnable run now
//     w.run(1.0 / 60);                // start, fixedUpdate (per 0.02 s step), update, lateUpdate

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Shared by the components below, so its order shows how calls on different objects interleave.
// The fixture clears it before each test, and tests clear it again between steps to compare only
// what is new.
std::vector<std::string> journal;

// Writes each callback as "object.callback", for example "A.awake", so a whole run can be compared
// as one list of strings.
struct Recorder : Component {
    static constexpr const char* typeName = "Recorder";
    static void reflect(TypeBuilder<Recorder>&) {}
    std::string tag() const { return name() + "."; }
    void awake() override { journal.push_back(tag() + "awake"); }
    void onEnable() override { journal.push_back(tag() + "onEnable"); }
    void start() override { journal.push_back(tag() + "start"); }
    void fixedUpdate() override { journal.push_back(tag() + "fixedUpdate"); }
    void update() override { journal.push_back(tag() + "update"); }
    void lateUpdate() override { journal.push_back(tag() + "lateUpdate"); }
    void onDisable() override { journal.push_back(tag() + "onDisable"); }
    void onDestroy() override { journal.push_back(tag() + "onDestroy"); }
};

// Destroys its own object (or only itself) from inside a callback.
struct SelfDestroyer : Component {
    static constexpr const char* typeName = "SelfDestroyer";
    static void reflect(TypeBuilder<SelfDestroyer>&) {}
    // Chooses between the two forms of destroy: false takes the object with its children and
    // components, true takes this component and leaves the object. It has to be set before the
    // first update.
    bool onlyComponent = false;
    int updates = 0;
    void update() override {
        ++updates;
        if (onlyComponent)
            scene().destroy(*this);
        else
            scene().destroy(object());
        // Still usable until the end of the frame.
        journal.push_back(name() + ".after destroy");
    }
};

// Deactivates its own object in onEnable: the activation must unwind without double calls.
struct Flicker : Component {
    static constexpr const char* typeName = "Flicker";
    static void reflect(TypeBuilder<Flicker>&) {}
    int enables = 0, disables = 0;
    // Only the first call switches the object off. That happens while the activation is still in
    // progress, so onDisable runs nested inside onEnable; later activations go through
    // undisturbed.
    void onEnable() override {
        if (++enables == 1)
            object().setActive(false);
    }
    void onDisable() override { ++disables; }
};

class SceneObjectTest : public ::testing::Test {
protected:
    // Flicker is not registered here; the one test that uses it does so itself.
    void SetUp() override {
        Registry::instance().add<Recorder>();
        Registry::instance().add<SelfDestroyer>();
        journal.clear();
    }
    TestWorld w;
};

TEST_F(SceneObjectTest, CallbacksRunInEngineOrder) {
    SceneObject& a = w.scene().createObject("A");
    a.addComponent<Recorder>();
    // No frame has run yet: both callbacks happen inside addComponent, while start waits for the
    // first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    journal.clear();

    // With a step of 0.02 s, 0.045 s gives two steps and leaves 0.005 s in the accumulator. start
    // comes before the first fixedUpdate, and the steps come before update.
    w.engine->frame(0.045); // two physics steps in this frame
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.fixedUpdate", "A.fixedUpdate", "A.update",
                                                 "A.lateUpdate"}));
    journal.clear();

    // The object gets no further update or lateUpdate, although a frame runs after this call; only
    // the two closing callbacks are recorded.
    w.scene().destroy(a);
    w.engine->frame(0.001); // no step: the accumulator holds 0.006 s
    EXPECT_EQ(journal, (std::vector<std::string>{"A.onDisable", "A.onDestroy"}));
}

TEST_F(SceneObjectTest, InactiveObjectsWaitForAwakeAndChildrenFollowTheirParent) {
    SceneObject& parent = w.scene().createObject("P");
    parent.setActive(false);
    // The child's own flag stays true. It is inactive in the hierarchy only because of its parent,
    // and that is the state that decides whether awake may run.
    SceneObject& child = w.scene().createObject("C", &parent.transform());
    child.addComponent<Recorder>();
    EXPECT_TRUE(journal.empty()) << "awake waits until the object is active in the hierarchy";
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.awake", "C.onEnable"}));
    journal.clear();

    // No frame runs between the two calls, so the callbacks must come from setActive itself.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.onDisable", "C.onEnable"})) << "awake runs once";
    journal.clear();

    // A disabled component gets no frame calls, and start waits for it.
    child.getComponent<Recorder>()->setEnabled(false);
    w.run(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.onDisable"}));
}

TEST_F(SceneObjectTest, DeactivatingInsideOnEnableUnwindsOnce) {
    Registry::instance().add<Flicker>();
    SceneObject& o = w.scene().createObject("F");
    // The whole on and off sequence plays inside this call: onEnable deactivates the object,
    // onDisable follows, and the reference returned is still valid.
    Flicker& f = o.addComponent<Flicker>();
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(f.enables, 1);
    EXPECT_EQ(f.disables, 1);
    // enables goes to 2, so the condition in onEnable no longer holds and the object stays active;
    // disables therefore remains at 1.
    o.setActive(true);
    EXPECT_EQ(f.enables, 2);
    EXPECT_EQ(f.disables, 1);
}

TEST_F(SceneObjectTest, DestroyFromInsideCallbacksIsSafeAndHandlesTurnEmpty) {
    SceneObject& a = w.scene().createObject("A");
    SceneObject& child = w.scene().createObject("A.child", &a.transform());
    // Handles are taken while everything is alive. The plain references to what is destroyed must
    // not be used after the frame below, whereas the handles can still be asked.
    Ref<SceneObject> ra(a), rchild(child);
    Ref<SelfDestroyer> comp(&a.addComponent<SelfDestroyer>());
    SceneObject& b = w.scene().createObject("B");
    auto& partial = b.addComponent<SelfDestroyer>();
    // Without this, B would be destroyed as a whole and the checks that its Recorder survives
    // would fail.
    partial.onlyComponent = true;
    Ref<SelfDestroyer> rpartial(&partial);
    b.addComponent<Recorder>();

    w.run(1.0 / 60);
    // Exactly one entry: update ran once, went on after its own destroy call, and was not called
    // again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.after destroy"), 1);
    EXPECT_FALSE(ra) << "destroyed at the end of the frame";
    EXPECT_FALSE(rchild) << "children go with their parent";
    EXPECT_FALSE(comp);
    EXPECT_FALSE(rpartial) << "the component went";
    Ref<SceneObject> rb = w.scene().find("B");
    ASSERT_TRUE(rb) << "its object stays";
    EXPECT_NE(rb->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(rb->getComponent<SelfDestroyer>(), nullptr);
    // An empty handle equals nullptr but not a handle to a living object.
    EXPECT_FALSE(ra == rb);
    EXPECT_TRUE(ra == nullptr);
    w.run(0.1); // nothing left to call the destroyed ones
}

TEST_F(SceneObjectTest, DelayedDestroyWaitsInGameTime) {
    SceneObject& a = w.scene().createObject("A");
    Ref<SceneObject> ra(a);
    // The delay counts scaled time: 0.4 s pass first, then 2 s at scale zero add nothing, then 0.2
    // s more make 0.6 s, which is past the 0.5 s limit.
    w.scene().destroy(a, 0.5f);
    w.run(0.4);
    EXPECT_TRUE(ra);
    w.engine->time().timeScale = 0;
    w.run(2.0);
    EXPECT_TRUE(ra) << "a paused game holds delayed destruction";
    w.engine->time().timeScale = 1;
    w.run(0.2);
    EXPECT_FALSE(ra);
}

TEST_F(SceneObjectTest, LookupsByNameTagTypeAndPath) {
    SceneObject& root = w.scene().createObject("Canvas");
    SceneObject& panel = w.scene().createObject("panelGift", &root.transform());
    SceneObject& label = w.scene().createObject("moneyText", &panel.transform());
    label.setTag("Label");
    label.addComponent<Recorder>();
    SceneObject& hidden = w.scene().createObject("hidden");
    hidden.setTag("Label");
    hidden.setActive(false);

    EXPECT_EQ(w.scene().find("moneyText").get(), &label);
    EXPECT_FALSE(w.scene().find("hidden")) << "plain lookups see active objects only";
    EXPECT_EQ(w.scene().findIncludingInactive("hidden").get(), &hidden);
    // Two objects carry the tag, but the hidden one is inactive and is left out.
    EXPECT_EQ(w.scene().findAllWithTag("Label").size(), 1u);
    EXPECT_EQ(root.transform().find("panelGift/moneyText"), &label.transform());
    EXPECT_EQ(root.transform().find("panelGift/nothing"), nullptr);
    // The scene lookup above finds this name at any depth. A transform's lookup goes one level for
    // each part of the path, and moneyText is a grandchild.
    EXPECT_EQ(root.transform().find("moneyText"), nullptr) << "a plain name is a direct child";
    EXPECT_EQ(w.scene().findObjectOfType<Recorder>(), label.getComponent<Recorder>());
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), label.getComponent<Recorder>());
    // The label's own flag is untouched; it drops out of the type lookup because an ancestor is
    // inactive. Passing true below brings inactive objects back in.
    panel.setActive(false);
    EXPECT_EQ(w.scene().findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(true), label.getComponent<Recorder>());
}

// Type lookups keep a list per type: it must follow components made and destroyed since the last one.
TEST_F(SceneObjectTest, TypeLookupsFollowComponentsAddedAndDestroyedSinceTheLastOne) {
    // The lookup on the next line comes before the second component exists, so a list kept from it
    // would be out of date by the following check.
    Recorder& first = w.scene().createObject("first").addComponent<Recorder>();
    EXPECT_EQ(w.scene().findObjectsOfType<Recorder>(), std::vector<Recorder*>{&first});
    SceneObject& second = w.scene().createObject("second");
    Recorder& added = second.addComponent<Recorder>();
    EXPECT_EQ(w.scene().findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&first, &added}));
    EXPECT_EQ(w.scene().findObjectsOfType<Component>().size(), 2u) << "a base type finds both";
    // This destroys the component only. It must vanish from lookups at once, although it is not
    // freed until the frame ends.
    w.scene().destroy(first);
    EXPECT_EQ(w.scene().findObjectOfType<Recorder>(), &added) << "on its way out it is skipped at once";
    w.run(0.05); // the frame's end frees it
    EXPECT_EQ(w.scene().findObjectsOfType<Recorder>(), std::vector<Recorder*>{&added});
    // A second Recorder on the same object is a separate entry, listed after the older one.
    Recorder& third = second.addComponent<Recorder>();
    EXPECT_EQ(w.scene().findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&added, &third}));
}

// The chain version is kept by each change for the subtree below: every way a transform or one
// above it changes must show in it.
TEST(TransformTest, TheChainVersionGrowsWithEveryChangeAlongTheChain) {
    TestWorld w;
    SceneObject& root = w.scene().createObject("Root");
    SceneObject& child = w.scene().createObject("Child", &root.transform());
    SceneObject& leaf = w.scene().createObject("Leaf", &child.transform());
    SceneObject& elsewhere = w.scene().createObject("Elsewhere");
    Transform& t = leaf.transform();
    std::uint64_t seen = t.hierarchyVersion();
    // Compares with the last version seen and then takes the current one as the new baseline, so
    // each check covers only the changes made since the check before it.
    auto grew = [&] {
        const bool g = t.hierarchyVersion() > seen;
        seen = t.hierarchyVersion();
        return g;
    };
    root.transform().setPosition({1, 0, 0});
    EXPECT_TRUE(grew()) << "the root moved";
    child.transform().setLocalRotation(quatFromEuler({0, 30, 0}));
    EXPECT_TRUE(grew()) << "the parent turned";
    t.setLocalScale({2, 2, 2});
    EXPECT_TRUE(grew()) << "it was scaled";
    elsewhere.transform().setPosition({5, 0, 0});
    EXPECT_FALSE(grew()) << "another tree moved";
    // From here the chain above the leaf is Elsewhere, then Child; Root no longer belongs to it.
    // The two moves that follow test both sides of that change.
    child.transform().setParent(&elsewhere.transform());
    EXPECT_TRUE(grew()) << "the parent was moved under another";
    elsewhere.transform().translate({0, 1, 0});
    EXPECT_TRUE(grew()) << "the new root moved";
    root.transform().setPosition({3, 0, 0});
    EXPECT_FALSE(grew()) << "the old root is no longer above it";
    SceneObject& late = w.scene().createObject("Late", &t);
    EXPECT_EQ(late.transform().hierarchyVersion(), t.hierarchyVersion())
        << "a new child starts at its chain's";
}

TEST(TransformTest, WorldPoseThroughParentsAndYawTurnsForwardRight) {
    TestWorld w;
    SceneObject& parent = w.scene().createObject("P");
    SceneObject& child = w.scene().createObject("C", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    // A yaw of 90 degrees turns the child's local (0, 0, 1) into (1, 0, 0) in the world; added to
    // the parent's (10, 0, 0) this gives x = 11 and z = 0.
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 1});

    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-5) << "a positive yaw turns forward to the right";

    // Re-parenting keeps the world pose.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);

    // The yaw of 200 must come back as 200 and not as the equal angle -160, so the conversion has
    // to return yaw in the 0 to 360 form.
    const glm::vec3 angles{10, 200, 30};
    const glm::vec3 back = eulerFromQuat(quatFromEuler(angles));
    EXPECT_NEAR(back.x, angles.x, 1e-3);
    EXPECT_NEAR(back.y, angles.y, 1e-3);
    EXPECT_NEAR(back.z, angles.z, 1e-3);
}

} // namespace
