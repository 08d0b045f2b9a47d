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

} // namespace
