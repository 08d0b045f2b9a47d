// Canvas scaling, anchors and pivots down to pixel rects; which element is top-most under a point.

#include "UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_test;
using testing_support::TestWorld;

namespace {

// Compares in screen pixels. The small tolerance absorbs the float error of scales such as 2/3,
// far below anything visible.
void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

// The two ratios are blended by their logarithms, so match 0.5 gives their geometric mean. For
// 1024x768 the width ratio is 0.5333 and the height ratio 0.7111, and the root of their product is
// 0.61584; a plain average would give 0.6222. For 3840x1080 the ratios 2 and 1 give 1.414214, not
// 1.5. Match 0 takes the width alone, match 1 the height alone.
TEST(UiLayoutTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match, expected;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},         {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{1024, 768}, 0.5f, 0.615840f},     {{1024, 768}, 0.0f, 1024 / 1920.0f},
        {{1024, 768}, 1.0f, 768 / 1080.0f}, {{3840, 1080}, 0.5f, 1.414214f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::scaleFactor(c.screen, {1920, 1080}, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Y grows upward from the bottom-left corner. The top-right case works out as x = 1920 - 10 - 300
// = 1610 and y = 1080 - 10 - 80 = 990, because pivot (1, 1) puts the rect's own top-right corner
// on the anchored position. Both screens are 16:9 like the reference, so the width and height
// ratios agree and the match value plays no part.
TEST(UiLayoutTest, AnchorsAndPivotsGiveScreenRectsAt1080pAnd720p) {
    struct Case {
        const char* name;
        RectLayout layout;
        ScreenRect at1080; // at 1920x1080 reference pixels are screen pixels
    } cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}}, {960, 540, 200, 100}},
        {"stretched", kFullScreen, {0, 0, 1920, 1080}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {20, 10, 1880, 1060}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 80}}, {1610, 990, 300, 80}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 120}}, {0, 20, 1920, 120}},
    };
    TestWorld w;
    Canvas& canvas = makeCanvas(w, "Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = makeRect(w, canvas.object(), c.name, c.layout);
        // Stretched over its parent with the pivot at the lower left: moved in by 10 and 20
        // smaller, which leaves a 10 pixel inset on every side.
        SceneObject& inner = makeRect(w, o, "inner", {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}});
        // Set again for each case, because the one before left the screen at 720p. No frame runs
        // before the rects are read, so they have to follow the new size at once.
        w.engine->setScreenSize(1920, 1080);
        expectRect(screenRectOf(o), c.at1080.x, c.at1080.y, c.at1080.w, c.at1080.h);
        expectRect(screenRectOf(inner), c.at1080.x + 10, c.at1080.y + 10, c.at1080.w - 20, c.at1080.h - 20);
        w.engine->setScreenSize(1280, 720);
        const float s = 2.0f / 3.0f;
        expectRect(screenRectOf(o), c.at1080.x * s, c.at1080.y * s, c.at1080.w * s, c.at1080.h * s);
        expectRect(screenRectOf(inner), (c.at1080.x + 10) * s, (c.at1080.y + 10) * s, (c.at1080.w - 20) * s,
                   (c.at1080.h - 20) * s);
    }
}

TEST(UiLayoutTest, ScaleAboutThePivotCarriesToChildrenAndNonWideScreensKeepTheCentre) {
    TestWorld w;
    w.engine->setScreenSize(1024, 768);
    Canvas& canvas = makeCanvas(w, "Canvas");
    SceneObject& button = makeRect(w, canvas.object(), "button",
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    SceneObject& label = makeRect(w, button, "label", kFullScreen);
    // The factor for 1024x768 at match 0.5 against 1920x1080. makeCanvas sets neither value, so
    // this number rests on the Canvas defaults.
    const float s = 0.615840f;
    expectRect(screenRectOf(button), 512 - 100 * s, 384 - 50 * s, 200 * s, 100 * s);

    // With a central pivot the half extents grow from 100 by 50 to 150 by 100 reference pixels
    // while the centre stays at (512, 384). The stretched label has no scale of its own and must
    // still match the button.
    button.transform().setLocalScale({1.5f, 2.0f, 1.0f});
    expectRect(screenRectOf(button), 512 - 150 * s, 384 - 100 * s, 300 * s, 200 * s);
    expectRect(screenRectOf(label), 512 - 150 * s, 384 - 100 * s, 300 * s, 200 * s);
}

// Two overlapping canvases with elements that should and should not take the pointer. Creation
// order within the low canvas is its stacking order, so inserting or moving an element here
// changes the expected results of the tests below.
class UiHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The higher canvas is made first: the sorting order, not creation, puts it on top.
        Canvas& high = makeCanvas(w, "HighCanvas", 10);
        // Covers the left quarter of the screen, x from 0 to 320.
        makeImage(w, high.object(), "overlay", {{0, 0}, {0.25f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        Canvas& low = makeCanvas(w, "LowCanvas", 0);
        background = &makeImage(w, low.object(), "background", kFullScreen);
        makeImage(w, low.object(), "panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
        label = &makeRect(w, low.object(), "label",
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        label->addComponent<Text>().text = "Пуск";
        hidden = &makeImage(w, low.object(), "hiddenPanel", kFullScreen);
        hidden->setActive(false);
        // This one and the next lie full screen above the panel, so any hit test that fails to
        // skip them would return their names at every point of the low canvas.
        makeImage(w, low.object(), "ghost", kFullScreen).getComponent<Image>()->raycastTarget = false;
        makeImage(w, low.object(), "switchedOff", kFullScreen).getComponent<Image>()->setEnabled(false);
    }
    std::string hitName(glm::vec2 p) {
        Ref<SceneObject> hit = w.engine->ui().hitTest(p);
        return hit ? hit->name() : "(none)";
    }
    TestWorld w; // 1280x720
    SceneObject* background = nullptr;
    SceneObject* label = nullptr;
    SceneObject* hidden = nullptr;
};

TEST_F(UiHitTest, PicksTheTopMostTargetAndSkipsInactiveAndNonTargets) {
    // At 2/3 scale the 400 pixel panel spans about 507 to 773 in x, so only the centre point falls
    // on it; the left point lies under the overlay and the corner is over the background alone.
    const glm::vec2 centre{640, 360}, left{100, 360}, corner{1200, 700};
    EXPECT_EQ(hitName(left), "overlay") << "higher sorting order";
    EXPECT_EQ(hitName(centre), "panel")
        << "the text above it, the ghost and the disabled image let it through";
    EXPECT_EQ(hitName(corner), "background");

    label->getComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(hitName(centre), "label") << "a later sibling is above";
    hidden->setActive(true);
    EXPECT_EQ(hitName(corner), "hiddenPanel");
    hidden->setActive(false);

    // The ghost and the disabled image still cover the corner, but neither counts as UI under the
    // pointer.
    background->setActive(false);
    EXPECT_EQ(hitName(corner), "(none)");
    EXPECT_FALSE(w.engine->ui().pointerOverUi(corner));
    EXPECT_TRUE(w.engine->ui().pointerOverUi(centre));
    w.scene().find("LowCanvas")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hitName(centre), "(none)") << "a disabled canvas neither shows nor takes the pointer";
}

// The list runs from back to front. The ghost is in it, since refusing the pointer does not stop
// an element from being drawn, while the inactive panel and the disabled image are left out. The
// overlay comes last although its canvas was created first.
TEST_F(UiHitTest, DrawOrderIsCanvasOrderThenTreeOrder) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : w.engine->ui().visibleElementsInDrawOrder())
        names.push_back(item.graphic->name());
    EXPECT_EQ(names, (std::vector<std::string>{"background", "panel", "label", "ghost", "overlay"}));
}

} // namespace
