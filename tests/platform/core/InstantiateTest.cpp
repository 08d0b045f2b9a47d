// Copies of object trees: fields copied through reflection, references inside the copy re-pointed
// to the copy, references outside kept.

#include "platform/internal/SceneInternals.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// One field for each kind of value a copy has to handle: plain data, references to objects and to
// components, a bound call and a list. folds and awakeSawSpan are not reflected, so they show what
// happened to each instance itself.
struct Wing : Component {
    static constexpr const char* typeName = "TestWing";
    static void reflect(TypeBuilder<Wing>& t) {
        t.field("span", &Wing::span)
            .field("partner", &Wing::partner)
            .field("body", &Wing::body)
            .field("home", &Wing::home)
            .field("onHit", &Wing::onHit)
            .field("lights", &Wing::lights)
            .op("fold", &Wing::fold);
    }
    float span = 1;           // metres
    Ref<SceneObject> partner; // another object of the same plane
    Ref<Wing> body;           // a component of the same plane
    Ref<SceneObject> home;    // outside the plane: must stay as it is
    Call onHit;               // a binding inside the plane
    std::vector<Ref<SceneObject>> lights;
    int folds = 0;
    // -1 means awake has not run; otherwise it is the span that awake found.
    int awakeSawSpan = -1;
    void fold() { ++folds; }
    void awake() override { awakeSawSpan = static_cast<int>(span); }
};

TEST(InstantiateTest, DeepCopyRepointsInternalReferences) {
    TestWorld w;
    Registry::instance().add<Wing>();
    SceneObject& home = w.scene().createObject("Airfield");
    SceneObject& plane = w.scene().createObject("Plane");
    plane.setTag("Player");
    plane.transform().setPosition({1, 2, 3});
    SceneObject& left = w.scene().createObject("LeftWing", &plane.transform());
    SceneObject& light = w.scene().createObject("Light", &left.transform());
    // Switched off two levels down, so the check on the copy also shows that activity is carried
    // over below the root.
    light.setActive(false);

    // The object is active, so awake runs inside this call and sees the default span of 1. The 12
    // set below comes too late for the original, so a 12 seen by the copy's awake can only come
    // from fields filled in beforehand.
    Wing& root = plane.addComponent<Wing>();
    Wing& leftWing = left.addComponent<Wing>();
    root.span = 12;
    root.partner = Ref<SceneObject>(left);
    root.body = Ref<Wing>(leftWing);
    root.home = Ref<SceneObject>(home);
    root.onHit = Call{Ref<Component>(leftWing), "fold"};
    // One reference into the tree and one out of it, so each element has to be decided on its own
    // and not the list as a whole.
    root.lights = {Ref<SceneObject>(light), Ref<SceneObject>(home)};
    root.setEnabled(false);

    // The position given here replaces the original's (1, 2, 3); the quaternion, with w first, is
    // no rotation.
    SceneObject& copy = w.scene().instantiate(plane, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Plane(Clone)");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.transform().position(), glm::vec3(10, 0, 0));
    // Looked up from the copy's own root, so the pointers compared below belong to the copied tree
    // and not to the original.
    Transform* copyLeft = copy.transform().find("LeftWing");
    ASSERT_NE(copyLeft, nullptr);
    EXPECT_EQ(copyLeft->object().name(), "LeftWing") << "only the root is renamed";
    Transform* copyLight = copy.transform().find("LeftWing/Light");
    ASSERT_NE(copyLight, nullptr);
    EXPECT_FALSE(copyLight->object().activeSelf()) << "activity is copied";

    Wing* c = copy.getComponent<Wing>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->span, 12);
    EXPECT_EQ(c->awakeSawSpan, 12) << "fields are in place before awake";
    EXPECT_FALSE(c->enabled()) << "the enabled flag is copied";
    EXPECT_EQ(c->partner.get(), &copyLeft->object());
    EXPECT_EQ(c->body.get(), copyLeft->object().getComponent<Wing>());
    EXPECT_EQ(c->home.get(), &home) << "references outside the copied tree stay";
    ASSERT_EQ(c->lights.size(), 2u);
    EXPECT_EQ(c->lights[0].get(), &copyLight->object());
    EXPECT_EQ(c->lights[1].get(), &home);
    // This check also makes the call: it runs fold once on the bound component, which the two
    // counts below rely on.
    ASSERT_TRUE(c->onHit());
    EXPECT_EQ(copyLeft->object().getComponent<Wing>()->folds, 1);
    EXPECT_EQ(leftWing.folds, 0) << "the binding was re-pointed to the copy";

    // The original is untouched, and destroying the copy leaves it alone.
    EXPECT_EQ(root.partner.get(), &left);
    // Taken before the destruction, because c dangles once the component is freed while a Ref
    // turns empty.
    Ref<Wing> copyRef(c);
    w.scene().destroy(copy);
    // Destruction completes at the end of a frame, so one has to run before the handle and the
    // lookups are checked.
    w.run(1.0 / 60);
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(w.scene().find("Plane(Clone)"));
    EXPECT_TRUE(w.scene().find("Plane"));
}

TEST(InstantiateTest, CopyOfADormantTemplateIsLive) {
    TestWorld w;
    Registry::instance().add<Wing>();
    // Templates (prefabs) sit in the asset scene and never run.
    SceneObject& tmpl = platform::SceneInternals::createDormantObject(w.engine->assets(), "Bomb");
    // Unlike on a live object, adding the component does not call awake here, so awakeSawSpan
    // keeps its -1.
    Wing& t = tmpl.addComponent<Wing>();
    t.span = 3;
    EXPECT_EQ(t.awakeSawSpan, -1);
    SceneObject& bomb = w.scene().instantiate(tmpl, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(bomb.activeInHierarchy());
    EXPECT_EQ(bomb.getComponent<Wing>()->awakeSawSpan, 3);
    EXPECT_EQ(t.awakeSawSpan, -1) << "the template stays dormant";
    EXPECT_TRUE(w.scene().find("Bomb(Clone)"));
}

} // namespace
