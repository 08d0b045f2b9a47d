// Presses, drags and releases reaching buttons and sliders through the frame's input.

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_test;
using testing_support::TestWorld;

namespace {

// Stands in for game code bound to a button or slider. The reflected op makes count() reachable by
// its text name, which is how a Call refers to it.
struct Counter : Component {
    static constexpr const char* typeName = "TestUiCounter";
    static void reflect(TypeBuilder<Counter>& t) { t.op("count", &Counter::count); }
    int calls = 0;
    void count() { ++calls; }
};

class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before a Counter is added or any Call names its op.
        Registry::instance().add<Counter>();
        canvas = &makeCanvas(w, "Canvas");
        counter = &w.scene().createObject("Counter").addComponent<Counter>();
    }
    // A button at the centre of the 1280x720 screen, 200x100 pixels, whose click counts.
    Button& makeButton(const char* name, glm::vec2 offset) {
        // The offset is given in screen pixels and turned into reference pixels: 1920 / 1280 =
        // 1.5. An offset of -200 becomes -300 and puts the centre at y = 360 - 200 = 160; the size
        // 300x150 becomes 200x100 on screen the same way.
        SceneObject& o = makeImage(w, canvas->object(), name,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset * 1.5f, {300, 150}});
        Button& b = o.addComponent<Button>();
        b.onClick.push_back(Call{Ref<Component>(counter), "count"});
        return b;
    }
    void frame() { w.engine->frame(1.0 / 60.0); }
    Input& input() { return w.engine->input(); }

    TestWorld w;
    Canvas* canvas = nullptr;
    Counter* counter = nullptr;
};

// A click needs both the press and the release on the same button. Each row checks the bound op
// and the code listener side by side, so one running without the other, or either running twice,
// fails.
TEST_F(UiPointerTest, AButtonClicksOnceOnAReleaseInsideTheButtonThatGotThePress) {
    Button& ok = makeButton("ok", {0, 0}); // around (640, 360)
    makeButton("cancel", {0, -200});       // around (640, 160)
    // A caption that takes the pointer: presses on it go up to the button.
    makeRect(w, ok.object(), "caption", kFullScreen).addComponent<Text>().raycastTarget = true;
    int listened = 0;
    ok.addListener([&] { ++listened; });
    const glm::vec2 onOk{650, 370}, onCancel{640, 160}, outside{100, 600};
    struct Case {
        const char* name;
        glm::vec2 press, release;
        bool oneFrame; // press and release before the same frame (a slow frame)
        int clicks;
    } cases[] = {
        {"inside", onOk, onOk + glm::vec2(20, 0), false, 1},
        {"inside, within one frame", onOk, onOk, true, 1},
        {"released outside", onOk, outside, false, 0},
        {"released on another button", onOk, onCancel, false, 0},
        {"pressed outside", outside, onOk, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counts start from zero because the buttons and the listener are shared by all the
        // rows.
        counter->calls = listened = 0;
        input().pointerDown(4, c.press);
        if (!c.oneFrame) {
            frame();
            // Only rows that press on ok may show it held; this is read before the pointer moves
            // away.
            EXPECT_EQ(ok.isPressed(), c.press == onOk);
            input().pointerMoved(4, c.release);
            frame();
        }
        input().pointerUp(4, c.release);
        // More frames than a click needs, so that a late or repeated one would still show up in
        // the counts.
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(counter->calls, c.clicks);
        EXPECT_EQ(listened, c.clicks);
        EXPECT_FALSE(ok.isPressed());
    }

    // Press and release come in one frame on a button that is switched off: no click is counted,
    // yet the button stays a hit target, so the press does not fall through to the game behind it.
    ok.interactable = false;
    counter->calls = 0;
    input().pointerDown(4, onOk);
    input().pointerUp(4, onOk);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(counter->calls, 0);
    EXPECT_TRUE(w.engine->ui().pointerOverUi(onOk)) << "a button that does nothing still blocks";
}

// Time scale 0 stops game time, but the frames still handle UI input. The counter is not reset
// between the halves: the first click makes it 1, the second 2.
TEST_F(UiPointerTest, ClicksWorkWhileTheGameIsPausedAndWithTheMouse) {
    makeButton("ok", {0, 0});
    w.engine->time().timeScale = 0;
    input().mouseButton(kMouseLeft, true, {640, 360});
    frame();
    input().mouseButton(kMouseLeft, false, {640, 360});
    frame();
    EXPECT_EQ(counter->calls, 1) << "the left button as finger 0";

    // From here the mouse is no longer turned into a finger. Its press and release also arrive
    // before the same frame, so neither may be lost.
    input().setMouseAsTouch(false);
    input().mouseButton(kMouseLeft, true, {640, 360});
    input().mouseButton(kMouseLeft, false, {640, 360});
    frame();
    frame();
    EXPECT_EQ(counter->calls, 2) << "the mouse as its own pointer";
}

// The looks a desktop player sees: the button under the mouse lights up, a held one darkens, and
// whatever covers or hides a button takes its hover away.
TEST_F(UiPointerTest, TheButtonUnderTheMouseIsHighlightedAndAHeldOneLooksPressed) {
    Button& ok = makeButton("ok", {0, 0});            // around (640, 360)
    Button& cancel = makeButton("cancel", {0, -200}); // around (640, 160)
    const glm::vec2 onOk{640, 360}, onCancel{640, 160}, outside{100, 600};
    // Reads both buttons on each call, so one comparison also proves that the other button did not
    // change.
    const auto looks = [&] { return std::pair(ok.look(), cancel.look()); };
    using L = ButtonLook;

    input().pointerDown(4, onOk);
    frame();
    EXPECT_EQ(looks(), std::pair(L::Pressed, L::Normal)) << "a finger presses";
    input().pointerUp(4, onOk);
    frame();
    EXPECT_EQ(looks(), std::pair(L::Normal, L::Normal)) << "fingers do not hover";

    // Moving the mouse with no button held is enough to hover, and the highlight passes from one
    // button to the other as the cursor moves.
    input().mouseMove(onOk);
    frame();
    EXPECT_EQ(looks(), std::pair(L::Highlighted, L::Normal));
    input().mouseMove(onCancel);
    frame();
    EXPECT_EQ(looks(), std::pair(L::Normal, L::Highlighted));
    // Pressed wins over highlighted while the button is held, even though the cursor is on it all
    // the time.
    input().mouseButton(kMouseLeft, true, onCancel);
    frame();
    EXPECT_EQ(cancel.look(), L::Pressed);
    EXPECT_EQ(cancel.tint(), cancel.pressedColor);
    input().mouseButton(kMouseLeft, false, onCancel);
    frame();
    // makeButton binds both buttons to the same counter, so the two clicks add up.
    EXPECT_EQ(counter->calls, 2) << "the finger's tap on ok and the mouse's click on cancel";
    EXPECT_EQ(cancel.look(), L::Highlighted) << "let go, the cursor is still on it";
    EXPECT_EQ(cancel.tint(), cancel.highlightedColor);

    // A panel opened over it takes the hover; closed, the button has it back.
    SceneObject& panel = makeImage(w, canvas->object(), "panelOver", kFullScreen);
    frame();
    EXPECT_EQ(cancel.look(), L::Normal);
    panel.setActive(false);
    frame();
    EXPECT_EQ(cancel.look(), L::Highlighted);
    cancel.object().setActive(false);
    frame();
    EXPECT_FALSE(cancel.isHighlighted()) << "a hidden button is under no cursor";
    cancel.object().setActive(true);
    frame();
    EXPECT_EQ(cancel.look(), L::Highlighted) << "shown again under the still cursor";
    // The look is read with no frame in between, so it has to follow the flag directly. Disabled
    // also wins over highlighted.
    cancel.interactable = false;
    EXPECT_EQ(cancel.look(), L::Disabled) << "a button that does nothing looks it, under the cursor too";
    EXPECT_EQ(cancel.tint(), cancel.disabledColor);
    input().mouseMove(outside);
    frame();
    EXPECT_EQ(looks(), std::pair(L::Normal, L::Disabled));
    // The cursor has moved away by now, so the button returns to normal and not to highlighted.
    cancel.interactable = true;
    EXPECT_EQ(cancel.look(), L::Normal);
}

// The value follows the pointer's x across the slider's width. Both ranges are tried because 40
// lies at a different place in each: two thirds of the way along -120..120, at x = 720, but one
// fifth along 0..200, at x = 496.
TEST_F(UiPointerTest, ASliderDraggedToFortyReportsFortyOnRelease) {
    struct Case {
        float min, max;
    } cases[] = {{-120, 120}, {0, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // 720 reference pixels wide: 480 screen pixels, from x = 400 to 880.
        SceneObject& o = makeImage(w, canvas->object(), "slider",
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 60}});
        SceneObject& fill = makeRect(w, o, "fill", kFullScreen);
        Slider& s = o.addComponent<Slider>();
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = true;
        s.fillRect = Ref<UiRect>(fill.getComponent<UiRect>());
        s.onValueChanged.push_back(Call{Ref<Component>(counter), "count"});
        std::vector<float> heard;
        s.addListener([&](float v) { heard.push_back(v); });
        // Moves the slider to its start without running the binding or the listener, so both
        // counts begin at zero.
        s.setValueWithoutNotify(c.min);

        const float xAt40 = 400 + 480 * (40 - c.min) / (c.max - c.min);
        // Slightly inside the left edge, so the press begins a drag well below 40.
        input().pointerDown(2, {420, 360});
        frame();
        EXPECT_TRUE(s.isDragging());
        EXPECT_FALSE(s.pointerReleased);
        // For 0..200 this x is 396, just left of the slider's edge at 400, so the drag also has to
        // cope with a point beyond the end.
        input().pointerMoved(2, {xAt40 - 100, 500}); // off the slider: it still follows x
        frame();
        EXPECT_LT(s.value(), 40);
        // The extra 0.4 pixel is worth 0.2 units in the first range and about 0.17 in the second;
        // whole numbers round both back to 40.
        input().pointerMoved(2, {xAt40 + 0.4f, 380}); // the last move arrives with the release
        input().pointerUp(2, {xAt40 + 0.4f, 380});
        frame();
        EXPECT_EQ(s.value(), 40.0f) << "the move is taken first";
        // A second frame lets the release take effect; after it the drag is over and the value
        // must not have moved.
        frame();
        EXPECT_FALSE(s.isDragging());
        EXPECT_TRUE(s.pointerReleased);
        EXPECT_EQ(s.value(), 40.0f);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), 40.0f);
        EXPECT_EQ(counter->calls, static_cast<int>(heard.size())) << "bindings and listeners run together";
        // The fill shows the value through its right anchor: about 0.667 for the first range and
        // 0.2 for the second.
        EXPECT_FLOAT_EQ(fill.getComponent<UiRect>()->anchorMax.x, s.normalizedValue());
        // The listener holds a reference to heard, which dies with this pass of the loop while the
        // slider stays in the scene.
        s.removeAllListeners();
        o.setActive(false);
        // The next slider is bound to the same counter, whose count is compared with a new, empty
        // list.
        counter->calls = 0;
    }
}

// The binding points at a component inside the copied panel, so the copy has to call its own
// Counter. If the reference were carried over unchanged, the press would count on the original.
TEST_F(UiPointerTest, ACopiedButtonRunsTheCopyOfItsBinding) {
    SceneObject& panel = makeRect(w, canvas->object(), "panel", kFullScreen);
    Counter& inside = panel.addComponent<Counter>();
    SceneObject& b =
        makeImage(w, panel, "ok", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}});
    b.addComponent<Button>().onClick.push_back(Call{Ref<Component>(inside), "count"});
    // Hidden before the copy is made, so the original button cannot take the press that follows at
    // the same place.
    panel.setActive(false);

    SceneObject& copy = w.scene().instantiate(panel, &canvas->object().transform());
    copy.setActive(true);
    input().pointerDown(1, {640, 360});
    input().pointerUp(1, {640, 360});
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(inside.calls, 0);
    EXPECT_EQ(copy.getComponent<Counter>()->calls, 1);
}

} // namespace

// A panel waiting behind another: hidden by its group it is neither drawn nor pressed, and what lies
// beneath takes the press; its components go on running; shown again, it is back on top.
TEST_F(UiPointerTest, AHiddenGroupIsNeitherDrawnNorHitButStaysActive) {
    Button& below = makeButton("below", {0, 0});
    SceneObject& panel = makeImage(w, canvas->object(), "panel", kFullScreen);
    makeImage(w, panel, "panelButton", kFullScreen).addComponent<Button>();
    UiGroup& group = panel.addComponent<UiGroup>();
    // Compares objects by identity, so the answer does not depend on names.
    const auto drawn = [&](const SceneObject& o) {
        for (const UiDrawItem& item : w.engine->ui().visibleElementsInDrawOrder())
            if (item.graphic && &item.graphic->object() == &o)
                return true;
        return false;
    };
    // Both full-screen elements and the button below cover this point, so whichever is on top
    // decides the result.
    const glm::vec2 centre{640, 360};
    frame();
    EXPECT_TRUE(drawn(panel));
    EXPECT_EQ(w.engine->ui().hitTest(centre)->name(), "panelButton");

    group.shown = false;
    frame();
    EXPECT_FALSE(drawn(panel));
    // The first child is panelButton, which has no group of its own: hiding has to reach it
    // through its parent.
    EXPECT_FALSE(drawn(panel.transform().children().front()->object())) << "nor anything below it";
    EXPECT_TRUE(panel.activeInHierarchy()) << "the game still sees it open";
    EXPECT_EQ(w.engine->ui().hitTest(centre).get(), &below.object());
    input().mouseButton(kMouseLeft, true, centre);
    frame();
    input().mouseButton(kMouseLeft, false, centre);
    frame();
    EXPECT_EQ(counter->calls, 1) << "the press went to the button beneath";

    group.shown = true;
    frame();
    EXPECT_TRUE(drawn(panel));
    EXPECT_EQ(w.engine->ui().hitTest(centre)->name(), "panelButton");
}
