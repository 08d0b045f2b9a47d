#include "platform/camera/VirtualCamera.h"
#include "platform/camera/CameraSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using platform::Camera;
using platform::CameraBinding;
using platform::quatFromEuler;
using platform::VirtualCamera;

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        platform::SceneObject& o = world.scene().createObject("Main Camera");
        o.setTag("MainCamera");
        main = &o.addComponent<Camera>();
    }
    VirtualCamera& makeShot(const std::string& name, int priority, glm::vec3 position = glm::vec3(0)) {
        platform::SceneObject& o = world.scene().createObject(name);
        o.transform().setPosition(position);
        auto& v = o.addComponent<VirtualCamera>();
        v.setPriority(priority);
        return v;
    }
    platform::SceneObject& makeTarget(glm::vec3 position, float yaw = 0) {
        platform::SceneObject& o = world.scene().createObject("Target");
        o.transform().setPositionAndRotation(position, quatFromEuler({0, yaw, 0}));
        return o;
    }
    void frame(double dt = 1.0 / 60.0) { world.engine->frame(dt); }
    std::string live() { return world.engine->cameras().liveCameraName(); }
    static void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
        EXPECT_LT(glm::length(a - b), tolerance)
            << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
    }

    testing_support::TestWorld world;
    Camera* main = nullptr; // owned by its scene object, alive for the whole test
};

TEST_F(VirtualCameraTest, PriorityThenMostRecentActivationDecidesTheLiveCamera) {
    platform::CameraSystem& cameras = world.engine->cameras();
    EXPECT_FALSE(cameras.liveCamera());
    EXPECT_EQ(live(), "");
    VirtualCamera& a = makeShot("A", 10);
    VirtualCamera& b = makeShot("B", 10);
    VirtualCamera& c = makeShot("C", 10);
    EXPECT_EQ(live(), "C"); // enabled last among equals
    a.moveToTopOfPrioritySubqueue();
    EXPECT_EQ(live(), "A");
    EXPECT_TRUE(a.isLive());
    EXPECT_FALSE(c.isLive());
    b.callOperation("moveToTopOfPrioritySubqueue"); // as a button or a delayed call would
    EXPECT_EQ(live(), "B");

    // Falls back to the most recent of the rest.
    b.setEnabled(false);
    EXPECT_EQ(live(), "A");
    b.setEnabled(true);
    EXPECT_EQ(live(), "B");

    // Priority beats recency; moving a lower camera to the top does not make it live.
    c.setPriority(11);
    EXPECT_EQ(live(), "C");
    a.moveToTopOfPrioritySubqueue();
    EXPECT_EQ(live(), "C");
    c.object().setActive(false);
    EXPECT_EQ(live(), "A");

    world.scene().destroy(a.object());
    EXPECT_EQ(live(), "B"); // at once, though the object goes only at the end of the frame
    frame();
    EXPECT_EQ(live(), "B");
    b.object().setActive(false);
    EXPECT_EQ(live(), "");
}

TEST_F(VirtualCameraTest, MainCameraCutsToTheLiveShotEachFrame) {
    VirtualCamera& a = makeShot("A", 10, {1, 2, 3});
    a.transform().setRotation(quatFromEuler({20, 45, 0}));
    a.fieldOfView = 40;
    VirtualCamera& b = makeShot("B", 10, {-5, 8, 0});
    b.fieldOfView = 75;
    a.moveToTopOfPrioritySubqueue();
    frame();
    expectNear(main->transform().position(), {1, 2, 3});
    expectNear(main->transform().forward(), a.transform().forward());
    EXPECT_FLOAT_EQ(main->fieldOfView, 40);

    b.moveToTopOfPrioritySubqueue();
    frame();
    expectNear(main->transform().position(), {-5, 8, 0});
    EXPECT_FLOAT_EQ(main->fieldOfView, 75);

    // With no live shot the main camera stays where the last one left it.
    b.setEnabled(false);
    a.setEnabled(false);
    frame();
    expectNear(main->transform().position(), {-5, 8, 0});
}

TEST_F(VirtualCameraTest, FollowOffsetInWorldOrTargetAxes) {
    platform::SceneObject& target = makeTarget({10, 0, 20}, 90); // faces +x
    VirtualCamera& shot = makeShot("Chase", 10);
    shot.follow = target;
    shot.followOffset = {0, 2, -5};
    struct Case {
        CameraBinding binding;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {CameraBinding::World, {10, 2, 15}},
        {CameraBinding::TargetLocal, {5, 2, 20}}, // behind a target that faces +x is -x
    };
    for (const Case& c : cases) {
        shot.bindingMode = c.binding;
        frame();
        expectNear(shot.transform().position(), c.expected);
        expectNear(main->transform().position(), c.expected);
    }
    // It keeps following as the target moves.
    target.transform().setPosition({0, 0, 0});
    frame();
    expectNear(main->transform().position(), {-5, 2, 0});
}

TEST_F(VirtualCameraTest, LookAtAimsTheMainCamera) {
    platform::SceneObject& target = makeTarget({4, 0, 10});
    VirtualCamera& fixed = makeShot("Tower", 10, {0, 6, 0});
    fixed.lookAt = target;
    frame();
    const glm::vec3 toTarget = glm::normalize(glm::vec3(4, 0, 10) - glm::vec3(0, 6, 0));
    expectNear(main->transform().forward(), toTarget);
    EXPECT_GT(main->transform().up().y, 0.0f); // stays upright

    // Following and looking at the same moving object.
    fixed.follow = target;
    fixed.followOffset = {0, 3, -6};
    target.transform().setPosition({-2, 1, 5});
    frame();
    expectNear(main->transform().position(), {-2, 4, -1});
    expectNear(main->transform().forward(), glm::normalize(glm::vec3(0, -3, 6)));

    // A target gone turns the field empty and the shot keeps its last pose.
    world.scene().destroy(target);
    frame();
    frame();
    EXPECT_FALSE(fixed.follow);
    expectNear(main->transform().position(), {-2, 4, -1});
}

TEST_F(VirtualCameraTest, DampingEasesTheSameWayAtAnyFrameRate) {
    // The same second in 4 frames or in 40 ends at the same place, short of the target.
    glm::vec3 reached[2];
    const int frameCounts[] = {4, 40};
    for (int run = 0; run < 2; ++run) {
        platform::SceneObject& target = makeTarget({0, 0, 0});
        VirtualCamera& shot = makeShot("Damped" + std::to_string(run), 10 + run);
        shot.follow = target;
        shot.damping = 0.5f;
        frame(); // the first pose snaps
        expectNear(shot.transform().position(), {0, 0, 0});
        target.transform().setPosition({10, 0, 0});
        for (int i = 0; i < frameCounts[run]; ++i)
            frame(1.0 / frameCounts[run]);
        reached[run] = shot.transform().position();
        shot.setEnabled(false);
    }
    EXPECT_NEAR(reached[0].x, 10.0f * (1.0f - std::exp(-2.0f)), 1e-3f);
    expectNear(reached[0], reached[1], 1e-3f);
}

// Poses a camera of its own every frame, as if it were live all along: what a shot would show.
struct ReferencePoser : platform::Component {
    static constexpr const char* typeName = "TestReferencePoser";
    static void reflect(platform::TypeBuilder<ReferencePoser>&) {}
    platform::Ref<VirtualCamera> shot;
    void lateUpdate() override { shot->updatePose(engine().time().deltaTime); }
};

// A shot that waits behind a higher one is not posed each frame; when it goes live it shows, from
// the first frame on, what it would show had it been posed every frame.
TEST_F(VirtualCameraTest, AShotThatGoesLiveShowsWhatItWouldHaveShownHadItBeenPosedAllAlong) {
    platform::Registry::instance().add<ReferencePoser>();
    struct Shots {
        platform::Scene& scene;
        platform::SceneObject& target;
        platform::SceneObject& other;
        VirtualCamera& hidden;    // waits behind the overview, then goes live
        VirtualCamera& reference; // the same shot posed every frame, never live
        int frame;                // frames since the hidden shot was enabled
    };
    using Change = void (*)(Shots&);
    struct Case {
        const char* name;
        float damping;
        bool follow, lookAt;
        Change whileHidden; // run before each hidden frame
    };
    const Case cases[] = {
        {"damped, target still", 0.5f, true, true, [](Shots&) {}},
        {"damped, target flies on", 0.5f, true, true,
         [](Shots& s) {
             s.target.transform().translate({0.2f, 0, 0.1f}, true);
         }},
        {"damped, target moves once", 0.8f, true, false,
         [](Shots& s) {
             if (s.frame == 20)
                 s.target.transform().setPosition({30, 5, -10});
         }},
        {"damped, the target's parent moves", 0.5f, true, true,
         [](Shots& s) {
             if (s.frame == 0)
                 s.target.transform().setParent(&s.other.transform());
             if (s.frame == 20)
                 s.other.transform().translate({4, 0, -2}, true);
         }},
        {"damped, target changed", 0.5f, true, true,
         [](Shots& s) {
             if (s.frame == 25)
                 s.hidden.follow = s.hidden.lookAt = s.reference.follow = s.reference.lookAt = s.other;
         }},
        {"damped, offset changed", 0.5f, true, false,
         [](Shots& s) {
             if (s.frame == 25)
                 s.hidden.followOffset = s.reference.followOffset = {5, 1, 0};
         }},
        {"damped, target destroyed", 0.5f, false, true,
         [](Shots& s) {
             if (s.frame == 10)
                 s.target.transform().setPosition({0, 20, 40});
             if (s.frame == 30)
                 s.scene.destroy(s.target);
         }},
        {"damped look-at, the shot itself moved", 0.5f, false, true,
         [](Shots& s) {
             if (s.frame == 15) {
                 s.hidden.transform().setPosition({-8, 3, 0});
                 s.reference.transform().setPosition({-8, 3, 0});
             }
             s.target.transform().translate({0, 0, 0.3f}, true);
         }},
        {"undamped, target flies on", 0.0f, true, true,
         [](Shots& s) {
             s.target.transform().translate({0.2f, 0, 0.1f}, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SceneObject& target = makeTarget({2, 0, 3});
        platform::SceneObject& other = makeTarget({-20, 10, 5});
        VirtualCamera& overview = makeShot("Overview", 20, {0, 50, 0});
        VirtualCamera& hidden = makeShot("Hidden", 10, {1, 4, -6});
        VirtualCamera& reference = makeShot("Reference", 0, {1, 4, -6});
        reference.setEnabled(false); // not a shot the camera system knows; posed by the poser below
        reference.object().addComponent<ReferencePoser>().shot = reference;
        for (VirtualCamera* v : {&hidden, &reference}) {
            v->damping = c.damping;
            v->followOffset = {0, 3, -8};
            v->follow = platform::Ref<platform::SceneObject>(c.follow ? &target : nullptr);
            v->lookAt = platform::Ref<platform::SceneObject>(c.lookAt ? &target : nullptr);
        }
        const platform::Ref<platform::SceneObject> everything[] = {&target, &other, &overview.object(),
                                                                   &hidden.object(), &reference.object()};
        Shots s{world.scene(), target, other, hidden, reference, 0};
        for (; s.frame < 40; ++s.frame) {
            c.whileHidden(s);
            // Time stops for a while: no easing in those frames.
            world.engine->time().timeScale = s.frame >= 32 && s.frame < 36 ? 0.0f : 1.0f;
            frame();
            ASSERT_EQ(live(), "Overview");
        }
        overview.setEnabled(false);
        for (int i = 0; i < 10; ++i) {
            frame();
            ASSERT_EQ(live(), "Hidden");
            expectNear(main->transform().position(), reference.transform().position(), 1e-3f);
            expectNear(main->transform().forward(), reference.transform().forward(), 1e-4f);
        }
        for (const platform::Ref<platform::SceneObject>& o : everything)
            if (o)
                world.scene().destroy(*o);
        frame();
    }
}

// Only the live shot's pose is worked out every frame: an undamped shot behind it stays put.
TEST_F(VirtualCameraTest, AShotThatIsNotLiveIsNotPosed) {
    platform::SceneObject& target = makeTarget({0, 0, 0});
    makeShot("Overview", 20, {0, 50, 0});
    VirtualCamera& waiting = makeShot("Chase", 10, {1, 2, 3});
    waiting.follow = target;
    waiting.lookAt = target;
    waiting.followOffset = {0, 3, -8};
    for (int i = 0; i < 10; ++i) {
        target.transform().translate({1, 0, 0}, true);
        frame();
    }
    expectNear(waiting.transform().position(), {1, 2, 3});
    waiting.setPriority(30);
    frame();
    expectNear(main->transform().position(), {10, 3, -8});
}

TEST_F(VirtualCameraTest, BlendMovesFromTheOldShotToTheNewOneOverBlendTime) {
    world.engine->cameras().blendTime = 1.0f;
    VirtualCamera& a = makeShot("A", 10, {0, 0, 0});
    a.fieldOfView = 40;
    frame();
    expectNear(main->transform().position(), {0, 0, 0}); // the first shot is a cut
    EXPECT_FALSE(world.engine->cameras().isBlending());

    VirtualCamera& b = makeShot("B", 10, {10, 0, 0});
    b.fieldOfView = 80;
    for (int i = 0; i < 30; ++i)
        frame(); // half of the blend time
    EXPECT_TRUE(world.engine->cameras().isBlending());
    expectNear(main->transform().position(), {5, 0, 0}, 1e-3f);
    EXPECT_NEAR(main->fieldOfView, 60, 1e-3f);
    for (int i = 0; i < 31; ++i) // the rest, and a frame to spare for rounding
        frame();
    expectNear(main->transform().position(), {10, 0, 0});
    EXPECT_FLOAT_EQ(main->fieldOfView, 80);
    EXPECT_FALSE(world.engine->cameras().isBlending());

    // Time scale 0 holds the blend where it is.
    a.moveToTopOfPrioritySubqueue();
    for (int i = 0; i < 15; ++i)
        frame();
    const glm::vec3 held = main->transform().position();
    world.engine->time().timeScale = 0;
    for (int i = 0; i < 15; ++i)
        frame();
    expectNear(main->transform().position(), held);
}

TEST_F(VirtualCameraTest, FieldsLoadFromContentValues) {
    const platform::TypeInfo* type = platform::Registry::instance().find("VirtualCamera");
    ASSERT_NE(type, nullptr);
    struct NoRefs : platform::RefResolver {
        bool resolveObject(const platform::json&, platform::Ref<platform::SceneObject>&,
                           std::string& e) const override {
            return e = "no refs", false;
        }
        bool resolveComponent(const platform::json&, const platform::TypeInfo*, std::string_view,
                              platform::Ref<platform::Component>&, std::string& e) const override {
            return e = "no refs", false;
        }
    } resolver;
    VirtualCamera& shot = makeShot("Loaded", 10);
    std::string error;
    ASSERT_TRUE(type->field("bindingMode")->read(shot, "targetLocal", resolver, error)) << error;
    EXPECT_EQ(shot.bindingMode, CameraBinding::TargetLocal);
    EXPECT_FALSE(type->field("bindingMode")->read(shot, "sideways", resolver, error));
    EXPECT_NE(error.find("sideways"), std::string::npos);
    ASSERT_TRUE(type->field("followOffset")->read(shot, platform::json::array({1, 2, 3}), resolver, error));
    EXPECT_EQ(shot.followOffset, glm::vec3(1, 2, 3));
    EXPECT_NE(type->operation("moveToTopOfPrioritySubqueue"), nullptr);
    const platform::TypeInfo* camera = platform::Registry::instance().find("Camera");
    ASSERT_NE(camera, nullptr);
    for (const char* field : {"fieldOfView", "nearClip", "farClip", "orthographic", "backgroundColor"})
        EXPECT_NE(camera->field(field), nullptr) << field;
}

} // namespace
