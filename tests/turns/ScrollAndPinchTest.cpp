// The free camera stays inside its box: a camera outside is put 5 m back inside, a pan that would
// cross a border is dropped whole, one inside goes through.

#include "turns/ScrollAndPinch.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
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

} // namespace
