// What physics steps and frames see of the host's input: every press and release once per clock,
// none lost at low frame rates or while no step runs, none counted twice.

#include "platform/input/Input.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// One thing the host can press: how to press and release it and how the game reads it back.
struct Source {
    const char* name;
    std::function<void(Input&, bool down)> feed;
    // "D" went down, "H" is held, "U" went up; "" nothing.
    std::function<std::string(const Input&)> read;
};

std::string readFlags(bool down, bool held, bool up) {
    return std::string(down ? "D" : "") + (held ? "H" : "") + (up ? "U" : "");
}

const Source kSources[] = {
    {"mouse",
     [](Input& in, bool down) {
         in.mouseButton(kMouseRight, down, {5, 5});
     },
     [](const Input& in) {
         return readFlags(in.getMouseButtonDown(kMouseRight), in.getMouseButton(kMouseRight),
                          in.getMouseButtonUp(kMouseRight));
     }},
    {"key", [](Input& in, bool down) { in.key(Key::Space, down); },
     [](const Input& in) {
         return readFlags(in.getKeyDown(Key::Space), in.getKey(Key::Space), in.getKeyUp(Key::Space));
     }},
    {"finger",
     [](Input& in, bool down) {
         down ? in.pointerDown(7, {5, 5}) : in.pointerUp(7, {5, 5});
     },
     [](const Input& in) {
         if (in.touchCount() == 0)
             return std::string();
         const TouchPhase p = in.touch(0).phase;
         return readFlags(p == TouchPhase::Began, p != TouchPhase::Ended, p == TouchPhase::Ended);
     }},
};

void PrintTo(const Source& s, std::ostream* os) {
    *os << s.name;
}

// Records what each step and each frame saw of one source.
struct Probe : Component {
    static constexpr const char* typeName = "TestInputProbe";
    static void reflect(TypeBuilder<Probe>&) {}
    const Source* source = nullptr;
    std::vector<std::string> steps, frames;
    void fixedUpdate() override { steps.push_back(source->read(engine().input())); }
    void update() override { frames.push_back(source->read(engine().input())); }
};

class InputTest : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        Registry::instance().add<Probe>();
        probe = &w.scene().createObject("Probe").addComponent<Probe>();
        probe->source = &GetParam();
    }
    void feed(bool down) { GetParam().feed(input(), down); }
    Input& input() { return w.engine->input(); }
    int count(const std::vector<std::string>& seen, char flag) {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                              [&](const std::string& s) { return s.find(flag) != s.npos; }));
    }
    TestWorld w;
    Probe* probe = nullptr;
};

using Seen = std::vector<std::string>;

TEST_P(InputTest, PressAndReleaseBetweenTwoStepsAreSeenByConsecutiveSteps) {
    feed(true);
    feed(false);
    w.steps(3);
    EXPECT_EQ(probe->steps, (Seen{"DH", "U", ""}));
}

TEST_P(InputTest, SeveralStepsInOneFrameSeeAPressOnce) {
    feed(true);
    w.engine->frame(0.1); // five steps
    EXPECT_EQ(probe->steps, (Seen{"DH", "H", "H", "H", "H"}));
    EXPECT_EQ(probe->frames, (Seen{"DH"}));

    // Release, tap again, all before one slow frame: the steps see all of it, once.
    feed(false);
    feed(true);
    feed(false);
    w.engine->frame(0.1);
    EXPECT_EQ(Seen(probe->steps.begin() + 5, probe->steps.end()), (Seen{"U", "DH", "U", "", ""}));
    // Frames take one change a frame, so they see the same taps a frame apart.
    w.engine->frame(0.1);
    w.engine->frame(0.1);
    EXPECT_EQ(probe->frames, (Seen{"DH", "U", "DH", "U"}));
}

TEST_P(InputTest, FramesWithoutAStepKeepATapForTheNextStep) {
    w.engine->time().timeScale = 0.1f; // a step every twelve frames
    feed(true);
    feed(false);
    w.engine->frame(1.0 / 60.0);
    EXPECT_TRUE(probe->steps.empty());
    EXPECT_EQ(probe->frames, (Seen{"DH"})) << "the frame sees the press with no step run";
    while (probe->steps.size() < 3)
        w.engine->frame(1.0 / 60.0);
    EXPECT_EQ(probe->steps, (Seen{"DH", "U", ""}));
    EXPECT_EQ(count(probe->frames, 'D'), 1);
    EXPECT_EQ(count(probe->frames, 'U'), 1);
}

TEST_P(InputTest, ALongPauseKeepsTheLatestTapsForTheSteps) {
    w.engine->time().timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) {
        feed(true);
        feed(false);
        w.run(2.0 / 60.0);
    }
    feed(true); // and held when the game goes on
    w.run(2.0 / 60.0);
    EXPECT_TRUE(probe->steps.empty());
    EXPECT_EQ(count(probe->frames, 'D'), 31) << "the paused game's frames (its menus) see every tap";

    w.engine->time().timeScale = 1.0f;
    w.steps(40);
    EXPECT_EQ(count(probe->steps, 'D'), 8);
    EXPECT_EQ(count(probe->steps, 'U'), 7) << "no release without its press";
    EXPECT_EQ(probe->steps.front(), "DH");
    EXPECT_EQ(probe->steps.back(), "H");
}

INSTANTIATE_TEST_SUITE_P(Sources, InputTest, ::testing::ValuesIn(kSources),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(InputTouchTest, TouchesCarryPhasePositionAndDelta) {
    TestWorld w;
    Input& in = w.engine->input();
    in.pointerDown(3, {10, 10});
    in.pointerMoved(3, {15, 12});
    in.pointerMoved(3, {20, 20});
    in.pointerDown(9, {100, 100});
    struct Expect {
        TouchPhase phase;
        glm::vec2 position, delta;
    };
    auto stepAndCheck = [&](const char* when, std::vector<Expect> expected, std::vector<int> ids) {
        SCOPED_TRACE(when);
        in.beginStep();
        ASSERT_EQ(in.touchCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Touch& t = in.touch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, ids[i]);
            EXPECT_EQ(t.phase, expected[i].phase);
            EXPECT_EQ(t.position, expected[i].position);
            EXPECT_EQ(t.deltaPosition, expected[i].delta);
        }
        in.endStep();
    };
    stepAndCheck("both fingers go down; the first one's moves wait",
                 {{TouchPhase::Began, {10, 10}, {0, 0}}, {TouchPhase::Began, {100, 100}, {0, 0}}}, {3, 9});
    stepAndCheck("the moves arrive merged",
                 {{TouchPhase::Moved, {20, 20}, {10, 10}}, {TouchPhase::Stationary, {100, 100}, {0, 0}}},
                 {3, 9});
    in.pointerUp(3, {25, 20});
    in.pointerCanceled(9);
    stepAndCheck("one ends, one is canceled",
                 {{TouchPhase::Ended, {25, 20}, {5, 0}}, {TouchPhase::Canceled, {100, 100}, {0, 0}}}, {3, 9});
    stepAndCheck("gone", {}, {});

    in.beginStep();
    EXPECT_EQ(in.touch(2).fingerId, -1) << "out of range: a safe empty touch";
    in.endStep();
    EXPECT_TRUE(w.log.contains("INPUT: touch 2 asked for, 0 down"));
}

// A quick drag on a slow frame: the last move and the lift arrive together. The move is a move of
// its own (a slider follows it to the end), the lift comes a tick later where the finger stopped.
TEST(InputTouchTest, AMoveAndALiftInOneTickAreSeenOneAfterTheOther) {
    TestWorld w;
    Input& in = w.engine->input();
    in.pointerDown(0, {10, 10});
    in.beginStep();
    in.endStep();
    in.pointerMoved(0, {50, 10});
    in.pointerMoved(0, {90, 10});
    in.pointerUp(0, {90, 10});
    in.beginStep();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(80, 0));
    in.endStep();
    in.beginStep();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, glm::vec2(90, 10));
    EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(0, 0));
    in.endStep();
    in.beginStep();
    EXPECT_EQ(in.touchCount(), 0);
    in.endStep();
}

TEST(InputTouchTest, TheLeftButtonIsFingerZeroUnlessSwitchedOff) {
    TestWorld w;
    Input& in = w.engine->input();
    in.mouseButton(kMouseLeft, true, {30, 40});
    in.mouseMove({35, 40});
    in.key(Key::Back, true);
    in.key(Key::Escape, true); // the system's key repeat

    in.beginStep();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.getMouseButtonDown(kMouseLeft));
    EXPECT_TRUE(in.getKeyDown(Key::Escape)) << "Back is Escape";
    in.endStep();

    in.beginStep();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, glm::vec2(35, 40));
    EXPECT_EQ(in.mousePosition(), glm::vec2(35, 40));
    EXPECT_FALSE(in.getKeyDown(Key::Escape)) << "a repeated press is not a second press";
    EXPECT_TRUE(in.getKey(Key::Escape));
    in.endStep();

    in.setMouseAsTouch(false); // finger 0 must not stay down for ever
    in.mouseButton(kMouseLeft, false, {35, 40});
    in.mouseButton(kMouseLeft, true, {50, 50});
    in.beginStep();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.getMouseButtonUp(kMouseLeft));
    in.endStep();

    in.beginStep();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.getMouseButtonDown(kMouseLeft));
    ASSERT_TRUE(in.mousePointer().has_value()) << "the UI still gets the mouse";
    EXPECT_EQ(in.mousePointer()->position, glm::vec2(50, 50));
    in.endStep();
}

} // namespace
