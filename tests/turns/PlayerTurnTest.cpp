// The player's turn on the real battle scene: a scripted tap, two slider drags and the flight that
// follows, through the real input path; and which mouse releases end which slider.

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "host/InputScript.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;

namespace {

struct PlayerTurn : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1Duel(world);
        ASSERT_TRUE(director);
        plane = world.scene().find("PlayerPlane1");
        ASSERT_TRUE(plane);
    }

    void frames(int n, host::InputScript* input = nullptr) {
        for (int i = 0; i < n; ++i) {
            std::string error;
            if (input) {
                ASSERT_TRUE(input->beforeFrame(*world.engine, error)) << error;
            }
            world.engine->frame(1.0 / 60);
        }
    }
    // Runs frames until the director reaches `state` (or the time runs out).
    bool runUntil(GameStatus state, double seconds, host::InputScript* input = nullptr) {
        for (int i = 0; i < seconds * 60 && director->gameStatus != state; ++i)
            frames(1, input);
        return director->gameStatus == state;
    }
    glm::vec2 onScreen(const platform::SceneObject& o) {
        return glm::vec2(world.engine->cameras().mainCamera()->worldToScreenPoint(o.transform().position()));
    }
    // Starts the player's turn with an input script for it (states as "after" conditions).
    void startTurn(const char* events) {
        director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        frames(2);
        host::InputScript::setStateProbe(battle::currentStateName);
        std::string error;
        ASSERT_TRUE(host::InputScript::parse(events, "turn.jsonl", script, error)) << error;
    }
    void mouseClick(glm::vec2 p) {
        world.engine->input().mouseButton(platform::kMouseLeft, true, p);
        frames(1);
        world.engine->input().mouseButton(platform::kMouseLeft, false, p);
        frames(2);
    }

    testing_support::TestWorld world;
    host::InputScript script;
    platform::Ref<Scene1Manager> director;
    platform::Ref<platform::SceneObject> plane;
};

TEST_F(PlayerTurn, TapTurnAndFlyLeaveATrailBoxAsLongAsTheFlight) {
    startTurn(R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1"}
{"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": 60}
{"after": "PLAYER_SLIDERMOVE_MOVE_Begin", "slider": "sliderMove", "value": 100})");
    ASSERT_FALSE(HasFatalFailure());
    const glm::quat before = plane->transform().rotation();
    ASSERT_TRUE(runUntil(GameStatus::ENEMY_CHOOSING_AI_Begin, 30, &script))
        << "stuck in " << static_cast<int>(director->gameStatus);
    EXPECT_EQ(director->activePlayerPlane, plane);
    EXPECT_EQ(director->lastPlayerMoveForce, 100);
    EXPECT_EQ(director->mission1PlayerHODCount, 1);
    // A positive turn amount turns the nose to the right (+x from +z).
    const glm::vec3 fwdBefore = before * glm::vec3(0, 0, 1), fwdAfter = plane->transform().forward();
    EXPECT_EQ(Scene1Manager::AngleDir(fwdBefore, fwdAfter, {0, 1, 0}), 1.0f);
    // The slider counts in degrees: 60 turns the nose by about 60.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(fwdBefore, fwdAfter))), 60.0f, 3.0f);
    EXPECT_FLOAT_EQ(plane->transform().position().y, director->playerPlanesAirHeight);

    auto boxes = plane->getComponents<platform::BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u) << "body box and trail box";
    const platform::BoxCollider& trail = *boxes[1];
    EXPECT_TRUE(trail.isTrigger());
    const std::string prefix = "Самолет пролетел дистанцию: ";
    float logged = -1;
    for (const platform::LogLine& l : world.log.sink().lines())
        if (auto at = l.text.find(prefix); at != std::string::npos)
            logged = std::stof(l.text.substr(at + prefix.size()));
    ASSERT_GT(logged, 1.0f);
    // The thrust is 20 N s per slider unit; a body under drag d coasts (impulse / mass) / d metres,
    // less the little it would still cover below the settling speed.
    const auto* body = plane->getComponent<platform::Rigidbody>();
    const float coast = 100.0f * 20.0f / body->mass / body->drag;
    EXPECT_NEAR(logged, coast, 0.02f * coast);
    EXPECT_NEAR(trail.size().z, logged, 1e-3f * logged);
    EXPECT_EQ(trail.size().x, 3.0f);
    EXPECT_EQ(trail.size().y, 10.0f);
    EXPECT_NEAR(trail.center().z, -logged / 2, 1e-3f * logged);
}

// The steering wheel shows with the rotation slider at every turn, not only the first, and turns
// with the slider: clockwise for a turn to the right.
TEST_F(PlayerTurn, TheWheelShowsAtEveryTurnAndTurnsWithTheRotationSlider) {
    ASSERT_TRUE(director->shturval);
    const auto wheelDegrees = [&] {
        const glm::vec3 right = director->shturval->transform().rotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(right.y, right.x)); // counter-clockwise on screen
    };
    for (const int value : {60, -45}) {
        SCOPED_TRACE(value);
        const std::string events =
            R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1"}
{"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": )" +
            std::to_string(value) + R"(}
{"after": "PLAYER_SLIDERMOVE_MOVE_Begin", "slider": "sliderMove", "value": 20})";
        startTurn(events.c_str());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runUntil(GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin, 10, &script));
        frames(1);
        EXPECT_TRUE(director->shturval->activeInHierarchy());
        EXPECT_NEAR(wheelDegrees(), 0.0f, 1e-3f);
        ASSERT_TRUE(runUntil(GameStatus::PLAYER_PLANE_ROTATE_Continue, 10, &script));
        frames(1);
        EXPECT_NEAR(wheelDegrees(), static_cast<float>(-value), 1e-2f);
        ASSERT_TRUE(runUntil(GameStatus::ENEMY_CHOOSING_AI_Begin, 30, &script));
        EXPECT_FALSE(director->shturval->activeSelf()); // hidden with the thrust
    }
}

// The weapon buttons stand beside the control panel: a bomb dropped while the thrust slider waits
// is not taken as a press and release of that slider (which would fly a move of length zero).
TEST_F(PlayerTurn, ABombAtTheThrustSliderLeavesTheMoveToBeMade) {
    director->inventoryPlayerCommonBombs = 1;
    startTurn(R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1"}
{"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": 10}
{"after": "PLAYER_SLIDERMOVE_MOVE_Begin", "click": "buttonBombThrower"})");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil(GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue, 20, &script))
        << "stuck in " << static_cast<int>(director->gameStatus);
    ASSERT_TRUE(runUntil(GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin, 10, &script))
        << "the bomb lands and the thrust slider waits again, not " << static_cast<int>(director->gameStatus);
    frames(30);
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin);
    EXPECT_EQ(director->mission1PlayerHODCount, 0) << "no move was flown";
    EXPECT_TRUE(director->panelControl->activeSelf());
}

// On the desktop the mouse is the first finger: a click on a weapon button while the wheel waits is
// a click on that button only, not a grab of the wheel's slider.
TEST_F(PlayerTurn, AMouseClickOnABombButtonDoesNotGrabTheWheel) {
    EXPECT_FALSE(director->doMouseInput) << "the mouse already works as a finger";
    director->inventoryPlayerCommonBombs = 1;
    director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    frames(3);
    mouseClick(onScreen(*plane));
    ASSERT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin);
    const platform::ScreenRect b =
        director->buttonBombThrower->getComponent<platform::UiRect>()->screenRect();
    mouseClick(b.center());
    EXPECT_TRUE(director->gameStatus == GameStatus::PLAYER_PLANE_BOMB_ATTACK_Begin ||
                director->gameStatus == GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue)
        << static_cast<int>(director->gameStatus);
    EXPECT_EQ(director->rememberedGameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin);
}

// On a slow frame (several physics steps) the last move of the thrust slider and its release come
// together; the move flown is still the value the slider was let go at.
TEST_F(PlayerTurn, AQuickReleaseOnASlowFrameFliesTheFinalThrust) {
    startTurn(R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1"}
{"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": 0})");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil(GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin, 20, &script));
    const platform::ScreenRect r =
        director->sliderMove->object().getComponent<platform::UiRect>()->screenRect();
    const float y = r.y + r.h / 2; // the thrust runs from left to right
    platform::Input& in = world.engine->input();
    in.pointerDown(0, {r.x, y});
    frames(1);
    in.pointerMoved(0, {r.x + r.w / 2, y});
    frames(1);
    in.pointerMoved(0, {r.x + r.w, y});
    in.pointerUp(0, {r.x + r.w, y});
    world.engine->frame(0.07); // three physics steps in one frame
    ASSERT_TRUE(runUntil(GameStatus::PLAYER_PLANE_MOVE_Continue, 2));
    EXPECT_EQ(director->lastPlayerMoveForce, 200);
}

// The shop opened while the wheel waits, closed with one quick tap on its exit button (press and
// release before a frame without a physics step): the tap was the button's, and the wheel still
// waits for a press of its own.
TEST_F(PlayerTurn, TheTapThatClosesTheShopDoesNotGrabTheWheelBeneath) {
    director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    frames(3);
    mouseClick(onScreen(*plane));
    ASSERT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin);
    director->goToShop();
    frames(3);
    ASSERT_EQ(director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
    // A press on the shop where the control panel lies beneath it, then the exit.
    const glm::vec2 at = director->panelControl->getComponent<platform::UiRect>()->screenRect().center();
    const platform::Ref<platform::SceneObject> top = world.engine->ui().hitTest(at);
    ASSERT_TRUE(top &&
                (top == director->panelShop || top->transform().isChildOf(director->panelShop->transform())))
        << "the shop covers the control panel: " << (top ? top->name() : "nothing");
    platform::Input& in = world.engine->input();
    in.pointerDown(0, at);
    in.pointerUp(0, at);
    world.engine->frame(1e-4); // the UI takes the press; no step runs
    world.engine->frame(1e-4); // the release; still no step
    const platform::Ref<platform::SceneObject> exit = world.scene().find("buttonShopExit");
    ASSERT_TRUE(exit && exit->activeInHierarchy());
    exit->getComponent<platform::Button>()->click();
    ASSERT_FALSE(director->panelShop->activeSelf());
    frames(10);
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin);
    EXPECT_TRUE(director->sliderRotate->object().activeSelf());
}

TEST_F(PlayerTurn, WithoutMouseInputOnlyTheThrustSliderTakesAMouseRelease) {
    world.engine->input().setMouseAsTouch(false);
    director->doMouseInput = false;
    director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    frames(3);
    mouseClick(onScreen(*plane)); // picking a plane takes the mouse regardless
    EXPECT_EQ(director->activePlayerPlane, plane);
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin)
        << "and a mouse press does not start the rotation slider";

    director->gameStatus = GameStatus::PLAYER_SLIDERROTATE_MOVE_Continue;
    mouseClick({10, 10});
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Continue);

    director->gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_Continue;
    mouseClick({10, 10});
    EXPECT_NE(director->gameStatus, GameStatus::PLAYER_SLIDERMOVE_MOVE_Continue);
}

} // namespace
