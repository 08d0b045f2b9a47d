// The free camera stays inside its box: a camera outside is put 5 m back inside, a pan that would
// cross a border is dropped whole, one inside goes through.

#include "turns/ScrollAndPinch.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

namespace {

struct ScrollAndPinchBounds : ::testing::Test {
    void SetUp() override {
        turns::registerTurnTypes();
        auto& cam = w.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<platform::Camera>();
        vcam = &w.scene().createObject("vCam_Free").addComponent<platform::VirtualCamera>();
        vcam->transform().setPositionAndRotation({0, 100, 0},
                                                 glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        control = &w.scene().createObject("ScrollAndPinch").addComponent<turns::ScrollAndPinch>();
        control->virtualCamera = vcam;
        control->xLeftBorder = -50, control->xRightBorder = 50;
        control->zDownBorder = -50, control->zUpBorder = 50;
        w.run(0.05);
    }
    glm::vec3 camAt() const { return vcam->transform().position(); }
    void drag(glm::vec2 from, glm::vec2 to) {
        w.engine->input().pointerDown(1, from);
        w.run(0.05);
        w.engine->input().pointerMoved(1, to);
        w.run(1.0 / 60);
        w.engine->input().pointerUp(1, to);
        w.run(0.05);
    }
    testing_support::TestWorld w;
    platform::VirtualCamera* vcam = nullptr;
    turns::ScrollAndPinch* control = nullptr;
};

TEST_F(ScrollAndPinchBounds, OutsideIsPutBackFiveMetresInside) {
    vcam->transform().setPosition({80, 100, -70});
    w.run(1.0 / 60);
    EXPECT_FLOAT_EQ(camAt().x, 45.0f);
    EXPECT_FLOAT_EQ(camAt().z, -45.0f);
    EXPECT_FLOAT_EQ(camAt().y, 100.0f) << "height is not corrected";
}

TEST_F(ScrollAndPinchBounds, APanCrossingABorderIsDroppedWhole) {
    const glm::vec2 centre(640, 360);
    drag(centre, centre + glm::vec2(-40, 0));
    const float movedX = camAt().x;
    EXPECT_GT(movedX, 0.5f) << "dragging left moves the camera right over the ground";
    EXPECT_NEAR(camAt().z, 0.0f, 1e-3f);

    vcam->transform().setPosition({49, 100, 0});
    drag(centre, centre + glm::vec2(-40, 0));
    EXPECT_FLOAT_EQ(camAt().x, 49.0f) << "the pan would end past x = 50";
}

// After a resize or full screen the control panel stands elsewhere on screen: a drag that starts
// on it must still move nothing, and one that starts where it stood before pans again.
TEST_F(ScrollAndPinchBounds, TheControlPanelBlocksPansWhereItStandsAfterTheScreenChangesSize) {
    auto& canvas = w.scene().createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    auto& panel = w.scene().createObject("panelControl", &canvas.transform());
    auto& rect = panel.addComponent<platform::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(1, 0); // the bottom-right corner
    rect.sizeDelta = {520, 460};
    control->myPanelLR = &panel;
    w.run(0.05);
    const platform::ScreenRect before = rect.screenRect();
    w.engine->setScreenSize(1920, 1080);
    w.run(0.05);
    const platform::ScreenRect after = rect.screenRect();
    const glm::vec2 onlyNow(after.x + 10, after.y + after.h - 10); // the panel's top-left, now
    const glm::vec2 onlyBefore(before.x + 10, before.y + before.h - 10);
    ASSERT_TRUE(after.contains(onlyNow) && !before.contains(onlyNow));
    ASSERT_TRUE(before.contains(onlyBefore) && !after.contains(onlyBefore));

    // Drags to the right that stay on the panel (or on where it was).
    drag(onlyNow, onlyNow + glm::vec2(40, 0));
    EXPECT_FLOAT_EQ(camAt().x, 0.0f) << "a drag on the panel pans";
    drag(onlyBefore, onlyBefore + glm::vec2(40, 0));
    EXPECT_LT(camAt().x, -0.5f) << "where the panel was is open ground now";
}

} // namespace

namespace {

// Two fingers spreading bring the camera down towards the ground, twisting them turns it about the
// vertical; the mouse wheel zooms too, and the zoom keeps to the height limits.
TEST_F(ScrollAndPinchBounds, PinchZoomsTwistTurnsAndTheWheelZoomsWithinTheHeights) {
    const glm::vec2 centre(640, 360);
    auto twoFingers = [&](glm::vec2 a0, glm::vec2 b0, glm::vec2 a1, glm::vec2 b1) {
        w.engine->input().pointerDown(1, a0);
        w.engine->input().pointerDown(2, b0);
        w.run(0.05);
        w.engine->input().pointerMoved(1, a1);
        w.engine->input().pointerMoved(2, b1);
        w.run(1.0 / 60);
        w.engine->input().pointerUp(1, a1);
        w.engine->input().pointerUp(2, b1);
        w.run(0.05);
    };
    const float startHeight = camAt().y;
    twoFingers(centre - glm::vec2(50, 0), centre + glm::vec2(50, 0), centre - glm::vec2(150, 0),
               centre + glm::vec2(150, 0));
    EXPECT_LT(camAt().y, startHeight - 1.0f) << "spreading zooms in";

    const glm::vec3 forwardBefore = vcam->transform().forward();
    const glm::vec3 upBefore = vcam->transform().up();
    twoFingers(centre - glm::vec2(100, 0), centre + glm::vec2(100, 0), centre - glm::vec2(0, 100),
               centre + glm::vec2(0, 100));
    EXPECT_NEAR(glm::dot(forwardBefore, vcam->transform().forward()), 1.0f, 1e-3f)
        << "a twist keeps looking down";
    EXPECT_LT(glm::dot(upBefore, vcam->transform().up()), 0.5f) << "and turns the view about the vertical";

    for (int i = 0; i < 40; ++i) {
        w.engine->input().wheel({0, 1});
        w.run(1.0 / 60);
    }
    EXPECT_GE(camAt().y, control->yDownBorder - 1e-3f) << "the wheel zooms in no lower than the floor";
    EXPECT_LT(camAt().y, startHeight);
}

// The wheel zooms towards the ground under the cursor, and about the middle when the cursor is over
// the sky; the middle button pans. With a following camera live (a chosen plane's) the wheel and the
// right button move that camera within its distances and leave the free one where it is.
TEST_F(ScrollAndPinchBounds, TheMouseZoomsAtTheCursorPansAndMovesAChosenPlanesCamera) {
    platform::Input& in = w.engine->input();
    const auto wheelAt = [&](glm::vec2 cursor, float steps) {
        in.mouseMove(cursor);
        w.run(1.0 / 60);
        in.wheel({0, steps});
        w.run(1.0 / 60);
    };
    // Looking straight down from (0, 100, 0): the cursor's side of the screen is where it goes.
    wheelAt({1000, 360}, 1);
    EXPECT_GT(camAt().x, 1.0f) << "towards the ground under a cursor right of the middle";
    EXPECT_LT(camAt().y, 100.0f);

    // Tilted up to the horizon, the upper screen shows sky: the wheel zooms about the middle, not the
    // world's origin.
    vcam->transform().setPositionAndRotation({0, 100, 0},
                                             glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    const glm::vec3 before = camAt();
    wheelAt({640, 700}, 1);
    const glm::vec3 moved = camAt() - before;
    EXPECT_GT(moved.z, 1.0f) << "forward, to the ground the middle looks at";
    EXPECT_LT(moved.y, 0.0f);

    // A middle-button drag to the left moves the view to the right (the ground follows the cursor).
    vcam->transform().setPositionAndRotation({0, 100, 0},
                                             glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    in.mouseMove({640, 360});
    in.mouseButton(platform::kMouseMiddle, true, {640, 360});
    w.run(1.0 / 60);
    in.mouseMove({540, 360});
    w.run(1.0 / 60);
    in.mouseButton(platform::kMouseMiddle, false, {540, 360});
    w.run(1.0 / 60);
    EXPECT_GT(camAt().x, 1.0f);

    // A plane's camera, live above the free one.
    auto& plane = w.scene().createObject("PlayerPlane1");
    plane.transform().setPosition({0, 50, 0});
    auto* chase = &w.scene().createObject("vCam_PlayerPlane1").addComponent<platform::VirtualCamera>();
    chase->follow = platform::Ref<platform::SceneObject>(&plane);
    chase->lookAt = platform::Ref<platform::SceneObject>(&plane);
    chase->followOffset = {0, 30, -20};
    chase->moveToTopOfPrioritySubqueue();
    w.run(1.0 / 60);
    const glm::vec3 free = camAt();
    const float length = glm::length(chase->followOffset);
    wheelAt({640, 360}, 1);
    EXPECT_LT(glm::length(chase->followOffset), length) << "the wheel brings the plane's camera nearer";
    EXPECT_EQ(camAt(), free) << "the free camera is not moved behind it";
    for (int i = 0; i < 60; ++i)
        wheelAt({640, 360}, 1);
    EXPECT_NEAR(glm::length(chase->followOffset), control->followNearest, 1e-3f);
    for (int i = 0; i < 60; ++i)
        wheelAt({640, 360}, -1);
    EXPECT_NEAR(glm::length(chase->followOffset), control->followFarthest, 1e-3f);

    const glm::vec3 offset = chase->followOffset;
    in.mouseButton(platform::kMouseRight, true, {640, 360});
    w.run(1.0 / 60);
    in.mouseMove({1000, 360});
    w.run(1.0 / 60);
    in.mouseButton(platform::kMouseRight, false, {1000, 360});
    w.run(1.0 / 60);
    EXPECT_NEAR(glm::length(chase->followOffset), glm::length(offset), 1e-2f)
        << "orbiting keeps the distance";
    EXPECT_NEAR(chase->followOffset.y, offset.y, 1e-3f) << "and the height";
    EXPECT_GT(glm::distance(chase->followOffset, offset), 1.0f) << "and goes round the plane";
}

} // namespace
