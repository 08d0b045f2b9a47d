// Input scripts drive the real input path: a scripted tap reaches a physics ray cast through the
// main camera, a scripted drag moves a slider through the UI, and a bad script names its line.

#include "host/InputScript.h"
#include "battle/LevelMenuUIHandler.h"
#include "platform/Printable.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#if SKYTURN_HAVE_DESKTOP
#include "host/desktop/DesktopInput.h"
#endif

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// What a game does with a tap: a ray from the touch through the main camera.
struct TapProbe : Component {
    static constexpr const char* typeName = "TestTapProbe";
    // The op is registered by name, so both the button's Call and a script's "button": "pressed"
    // reach pressed() through the string "pressed".
    static void reflect(TypeBuilder<TapProbe>& t) { t.op("pressed", &TapProbe::pressed); }
    std::vector<std::string> hits;
    int mouseDowns = 0, presses = 0;
    void pressed() { ++presses; }
    void fixedUpdate() override {
        Input& in = engine().input();
        // Counted before the touch test below, since a mouse press makes no touch here (SetUp
        // turns that off) and the early return would skip it.
        if (in.getMouseButtonDown(kMouseLeft))
            ++mouseDowns;
        // A held or moving finger adds no hit: the ray is cast in the Began phase alone, so the
        // number of entries in hits can be compared with the number of taps.
        if (in.touchCount() == 0 || in.touch(0).phase != TouchPhase::Began)
            return;
        RaycastHit hit;
        if (engine().physics().raycast(Camera::main(engine())->screenPointToRay(in.touch(0).position), 1000,
                                       hit))
            hits.push_back(hit.object->name());
    }
};

// A map view: one finger drags the camera across a plane facing it, the ground under the finger
// staying under it (a camera 20 m away with its 60 degree view shows about 23 m across 1080 px).
struct MapDrag : Component {
    static constexpr const char* typeName = "TestMapDrag";
    static void reflect(TypeBuilder<MapDrag>&) {}
    // Counts the times a finger went down, not the frames it moved, so a pan made of several
    // strokes shows up as a number above 1.
    int drags = 0;
    void update() override {
        Input& in = engine().input();
        if (in.touchCount() == 0)
            return;
        const Touch& t = in.touch(0);
        if (t.phase == TouchPhase::Began)
            ++drags;
        if (t.phase != TouchPhase::Moved)
            return;
        // At 20 m the view is 2 * 20 * tan(30°) = 23.09 m high, which over 1080 px is about 0.0214
        // m per pixel. The factor holds for things 20 m in front of the camera on a screen 1080 px
        // high.
        const float metresPerPixel = 2 * 20 * std::tan(glm::radians(30.0f)) / 1080;
        // Subtracted, so the camera goes against the finger and the scene goes with it: a move of
        // 100 px to the right takes the camera about 2.14 m to the left.
        transform().setPosition(transform().position() - glm::vec3(t.deltaPosition, 0) * metresPerPixel);
    }
};

// Builds a small world for each test: a camera, a box to tap, a probe that records what reached
// the game, and a canvas with a slider and a button. Tests feed it scripts through play() and then
// read the probe, the slider, the log and the script's own state.
class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::instance().add<TapProbe>();
        Registry::instance().add<MapDrag>();
        // With this off, a mouse tap and a finger tap leave different traces in the probe: the
        // first raises mouseDowns, the second adds to hits.
        w.engine->input().setMouseAsTouch(false);
        SceneObject& cam = w.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        // The distance of 20 m to the plane z = 0 is the one written into metresPerPixel in
        // MapDrag and AimDrag. Move the camera or the objects in depth and those factors no longer
        // match.
        cam.transform().setPosition({0, 0, -20});
        box = &w.scene().createObject("Box");
        // Off the middle of the view, about 140 px to the right and 47 px up on a screen 1080 px
        // high, so a tap has to be aimed through the camera to hit it.
        box->transform().setPosition({3, 1, 0});
        box->addComponent<BoxCollider>();
        probe = &w.scene().createObject("Probe").addComponent<TapProbe>();

        SceneObject& canvas = w.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& s = w.scene().createObject("sliderRotate", &canvas.transform());
        auto& rect = s.addComponent<UiRect>();
        rect.anchoredPosition = {0, -400};
        rect.sizeDelta = {800, 60};
        s.addComponent<Image>();
        slider = &s.addComponent<Slider>();
        // The range matters to two tests: 40 lies inside it and can be dragged to, while 500 must
        // be refused as outside. Whole numbers let the value after a drag be compared exactly,
        // without a tolerance.
        slider->minValue = -120;
        slider->maxValue = 120;
        slider->wholeNumbers = true;

        SceneObject& b = w.scene().createObject("buttonFire", &canvas.transform());
        b.addComponent<UiRect>().anchoredPosition = {700, 400};
        b.addComponent<Image>();
        // The button is bound to the probe by reference and op name, so a press that gets through
        // the UI ends in probe->pressed() and raises presses.
        b.addComponent<Button>().onClick.push_back(Call{Ref<Component>(probe), "pressed"});
    }

    // Plays the script to its end (or to its first failure).
    bool play(const std::string& text, std::string& error, double seconds = 3.0) {
        // Parsing into the member script lets a test look at pending() and finished() after the
        // run. A text that cannot be read fails here, before any frame has run.
        if (!host::InputScript::parse(text, "test.jsonl", script, error))
            return false;
        // The world is not reset between calls, so scene time goes on from the last play() in the
        // same test. An event whose "t" has already gone by is then due at once.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            // Input has to be in place before the frame that reads it, so the script acts first
            // and the engine steps after it. Events not yet due when the loop ends are no failure;
            // they stay in the script.
            if (!script.beforeFrame(*w.engine, error))
                return false;
            w.engine->frame(1.0 / 60);
        }
        return true;
    }

    TestWorld w;
    host::InputScript script;
    SceneObject* box = nullptr;
    TapProbe* probe = nullptr;
    Slider* slider = nullptr;
};

TEST_F(InputScriptTest, TapDragAndButtonGoThroughTheRealInputPath) {
    std::string error;
    // The run lasts 3 s, or 180 frames, so the first four events come due and the one at 99 s does
    // not. The lines are told apart later by their number in the text, counted from 1.
    ASSERT_TRUE(play(R"({"t": 0.5, "tap": "Box"}
{"t": 1.0, "slider": "sliderRotate", "value": 40}
{"t": 1.5, "button": "pressed"}
{"t": 2.0, "tap": "Box", "with": "mouse"}
{"t": 99, "click": "buttonFire"})",
                     error))
        << error;
    // Two taps were aimed at the box, but the one made with the mouse gives no touch, so a single
    // hit is expected.
    EXPECT_EQ(probe->hits, (std::vector<std::string>{"Box"})) << "the tap hit the box through the camera";
    EXPECT_EQ(probe->mouseDowns, 1) << "the mouse tap is a mouse press, not a touch";
    EXPECT_EQ(slider->value(), 40);
    // The value alone would not show that the finger was lifted; these two checks make sure the
    // drag was ended and the release reached the slider.
    EXPECT_FALSE(slider->isDragging());
    EXPECT_TRUE(slider->pointerReleased);
    // The one press comes from the "button" event, which finds its control by the op it runs. The
    // "click" on the same button is the late event and has not happened.
    EXPECT_EQ(probe->presses, 1);
    EXPECT_TRUE(w.log.contains("INPUT: line 1: tap 'Box'"));
    EXPECT_TRUE(w.log.contains("INPUT: line 2: drag 'sliderRotate' to 40"));
    ASSERT_EQ(script.pending().size(), 1u) << "the late event waits, and is listed";
    EXPECT_EQ(script.pending()[0]["line"], 5);
}

TEST_F(InputScriptTest, AnEventCanWaitAfterItsTimeAndForItsControlToShow) {
    // The reference is taken before the button is hidden, and is used further down to show it
    // again.
    Ref<SceneObject> button = w.scene().find("buttonFire");
    ASSERT_TRUE(button);
    button->setActive(false);
    std::string error;
    // The tap waits 0.5 s after its time; the press then waits, without an error, for the hidden
    // button to show.
    ASSERT_TRUE(host::InputScript::parse(R"({"t": 0.2, "wait": 0.5, "tap": "Box"}
{"t": 0.2, "click": "buttonFire", "shown": true})",
                                         "test.jsonl", script, error))
        << error;
    // The ASSERT inside returns from this lambda, not from the test, so the checks after a failed
    // run are still made. It also needs the lambda to return void.
    const auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
            w.engine->frame(1.0 / 60);
        }
    };
    run(0.6);
    EXPECT_TRUE(probe->hits.empty()) << "0.6 s is before 0.2 + 0.5 s";
    // Brings the time to about 1.1 s, past the 0.7 s at which the tap is due. The second event's
    // time of 0.2 s has gone by as well, so only the hidden button holds it back.
    run(0.5);
    EXPECT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->presses, 0) << "the button is still hidden";
    button->setActive(true);
    // Twelve frames, enough for the waiting press to go down and up once the button can be seen.
    run(0.2);
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(InputScriptTest, ACoveredControlIsNotPressedThrough) {
    // A card drawn over the button, as an advert card covers the panels under it.
    SceneObject& card = w.scene().createObject("AdvertCard", &w.scene().find("Canvas")->transform());
    auto& rect = card.addComponent<UiRect>();
    // Centred on buttonFire, which sits at the same place under the same canvas. The card was
    // added after the button, so it comes later among the canvas's children and lies on top.
    rect.anchoredPosition = {700, 400};
    rect.sizeDelta = {300, 300};
    card.addComponent<Image>();
    std::string error;
    // Without "shown", a covered control ends the run with an error that names what covers it,
    // rather than pressing the card or waiting.
    EXPECT_FALSE(play(R"({"t": 0.1, "click": "buttonFire"})", error, 0.5));
    EXPECT_NE(error.find("'buttonFire' is covered by 'AdvertCard'"), std::string::npos) << error;
    // The same rule must hold when the control is looked up by the op it runs instead of by its
    // name.
    EXPECT_FALSE(play(R"({"t": 0.1, "button": "pressed"})", error, 0.5));
    EXPECT_NE(error.find("is covered by 'AdvertCard'"), std::string::npos) << error;

    // With "shown" the cover becomes something to wait for. This parse also replaces the script
    // that has just failed.
    ASSERT_TRUE(host::InputScript::parse(R"({"t": 0.1, "button": "pressed", "shown": true})", "test.jsonl",
                                         script, error));
    // The card goes away before the script's turn in frame 30, so frames 0 to 29 must pass without
    // a press or an error, and the other 30 leave time for the press.
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 30)
            card.setActive(false);
        ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
        w.engine->frame(1.0 / 60);
        if (frame < 30) {
            EXPECT_EQ(probe->presses, 0) << "waits while the card covers it";
        }
    }
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(InputScriptTest, PanDragsTheViewUntilTheObjectIsInTheMiddle) {
    SceneObject& far = w.scene().createObject("FarBox");
    // On the plane z = 0 this is about 2806 px to the right and 1169 px down from the middle, at
    // 0.0214 m per pixel, too far for one stroke of the finger.
    far.transform().setPosition({60, -25, 0}); // well off the screen to the right and below
    auto& drag = Camera::main(*w.engine)->object().addComponent<MapDrag>();
    std::string error;
    ASSERT_TRUE(play(R"({"t": 0.1, "pan": "FarBox"})", error, 2.0)) << error;
    // Kept to compare with after the second pan, which must add nothing to it.
    const int drags = drag.drags;
    EXPECT_GT(drags, 1) << "more than one screen away takes several drags";
    // The first run took 2 s, so this event at 2.5 s comes due halfway through the next second.
    ASSERT_TRUE(play(R"({"t": 2.5, "pan": "FarBox"})", error, 1.0)) << error;
    EXPECT_EQ(drag.drags, drags) << "in the middle already: no drag";
    const glm::vec3 s = Camera::main(*w.engine)->worldToScreenPoint(far.transform().position());
    // The pan need not centre the object exactly. A quarter of the screen to either side is
    // allowed, which is the middle half of the width, and likewise of the height below.
    EXPECT_LE(std::abs(s.x - w.engine->screenWidth() * 0.5f), w.engine->screenWidth() * 0.25f);
    EXPECT_LE(std::abs(s.y - w.engine->screenHeight() * 0.5f), w.engine->screenHeight() * 0.25f);
    EXPECT_TRUE(w.log.contains("INPUT: line 1: pan to 'FarBox'"));
    EXPECT_TRUE(script.finished());
}

// A sight that the drag carries: the view turns with the finger, as a turret's view does.
struct AimDrag : Component {
    static constexpr const char* typeName = "TestAimDrag";
    static void reflect(TypeBuilder<AimDrag>&) {}
    void update() override {
        Input& in = engine().input();
        if (in.touchCount() == 0 || in.touch(0).phase != TouchPhase::Moved)
            return;
        const float metresPerPixel = 2 * 20 * std::tan(glm::radians(30.0f)) / 1080;
        // Added, where MapDrag subtracts: a stroke of 100 px to the right carries the view about
        // 2.14 m to the right. To bring a target into the middle, the finger must therefore move
        // towards it, not away from it.
        transform().setPosition(transform().position() +
                                glm::vec3(in.touch(0).deltaPosition, 0) * metresPerPixel);
    }
};

// A drag moves the finger by its pixels; a follow keeps the middle of the screen on a target that
// flies across, leads it, and a second finger presses the fire control only once it is in the sights.
TEST_F(InputScriptTest, DragAndFollowAimTheViewAndFireOnTarget) {
    Registry::instance().add<AimDrag>();
    auto& aim = Camera::main(*w.engine)->object().addComponent<AimDrag>();
    const glm::vec3 start = aim.transform().position();
    std::string error;
    ASSERT_TRUE(play(R"({"t": 0.1, "drag": [108, 0]})", error, 0.5)) << error;
    const float metresPerPixel = 2 * 20 * std::tan(glm::radians(30.0f)) / 1080;
    // 108 px is a tenth of 1080, so the view should shift by a tenth of 23.09 m, about 2.31 m. A
    // pixel lost or counted twice would be off by 0.02 m, well over the tolerance.
    EXPECT_NEAR(aim.transform().position().x - start.x, 108 * metresPerPixel, 1e-3f);
    EXPECT_TRUE(w.log.contains("INPUT: line 1: drag by (108, 0)"));
    // A plain drag must not touch the fire control, and the zero here also makes the later count
    // of presses belong to the follow alone.
    EXPECT_EQ(probe->presses, 0);

    SceneObject& target = w.scene().createObject("Target");
    target.transform().setPosition({-4, -3, 0});
    auto& body = target.addComponent<Rigidbody>();
    // Without gravity the target keeps a straight course at a steady speed, so its lead is simple
    // to work out below.
    body.useGravity = false;
    body.isKinematic = false;
    w.engine->frame(1.0 / 60);
    body.setVelocity({1.5f, 0.5f, 0});
    // The drag's 30 frames and the single one above come to about 0.52 s, and 2.62 s adds 157
    // more. That ends near 3.13 s, just after the follow stops at 3.1 s, so the script is done
    // while the view has had hardly any time to fall behind.
    ASSERT_TRUE(play(
        R"({"t": 0.6, "follow": "Target", "seconds": 2.5, "lead": 0.1, "fire": "buttonFire", "every": 0.5})",
        error, 2.62))
        << error;
    // The same lead as in the script: 0.1 s at (1.5, 0.5) m/s puts the aiming point 0.15 m to the
    // right of the target and 0.05 m above it. The 20 px allowed below are about 0.43 m.
    const glm::vec3 led = target.transform().position() + body.velocity() * 0.1f;
    const glm::vec3 s = Camera::main(*w.engine)->worldToScreenPoint(led);
    EXPECT_LT(glm::distance(glm::vec2(s.x, s.y),
                            glm::vec2(w.engine->screenWidth(), w.engine->screenHeight()) * 0.5f),
              20.0f)
        << "the sight stays on it";
    EXPECT_GE(probe->presses, 2) << "fired while on target";
    // 2.5 s of following at one shot per 0.5 s gives 5. The lower bound of 2 leaves time for the
    // view to reach the target, which starts away from the middle.
    EXPECT_LE(probe->presses, 5) << "at most once every 0.5 s";
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.engine->input().touchCount(), 0) << "both fingers are up at the end";
}

TEST_F(InputScriptTest, MistakesNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"{\"t\": 0.1, \"tap\": \"Box\"}\n{\"t\": 0.2, \"tap\": \"Nothing\"}",
         "test.jsonl:2: no active object 'Nothing'"},
        {"\n{\"t\": 0.1, \"click\": \"Box\"}", "test.jsonl:2: no visible control 'Box'"},
        {"{\"t\": 0.1, \"button\": \"fly\"}", "test.jsonl:1: no visible button runs 'fly'"},
        {"{\"t\": 0.1, \"pan\": \"Nowhere\"}", "test.jsonl:1: no active object 'Nowhere' to pan to"},
        {"{\"t\": 0.1, \"slider\": \"sliderRotate\", \"value\": 500}", "test.jsonl:1: 500 is outside"},
        {"{\"t\": 0.1, \"tap\": \"Box\"", "test.jsonl:1: not valid JSON"},
        {"{\"tap\": \"Box\"}", "test.jsonl:1: an event needs either \"t\""},
        {"{\"t\": 1, \"tap\": \"Box\", \"click\": \"x\"}", "test.jsonl:1: an event needs exactly one"},
        {"{\"t\": 1, \"tapp\": \"Box\"}", "test.jsonl:1: an event needs exactly one"},
        {"{\"t\": 1, \"key\": \"Hyper\"}", "test.jsonl:1: unknown key 'Hyper'"},
        {"{\"t\": 1, \"after\": \"START_Begin\", \"tap\": \"Box\"}", "test.jsonl:1: an event needs either"},
        {"{\"t\": 1, \"wait\": -2, \"tap\": \"Box\"}", "test.jsonl:1: \"wait\" must be"},
        {"{\"t\": 1, \"shown\": true, \"tap\": \"Box\"}", "test.jsonl:1: \"shown\" is true or false"},
        {"{\"scene\": 3, \"tap\": \"Box\"}", "test.jsonl:1: \"scene\" must be a scene name"},
        {"{\"t\": 0.1, \"tap\": \"Box\"}\n{\"scene\": \"Nowhere\", \"tap\": \"Box\"}",
         "test.jsonl:2: 'Nowhere' is not a scene of the game"},
        {"{\"t\": 0.1, \"drag\": [10]}", "test.jsonl:1: \"drag\" must be [dx, dy]"},
        {"{\"t\": 0.1, \"follow\": \"Box\"}", "test.jsonl:1: a follow needs \"seconds\""},
        {"{\"t\": 0.1, \"tap\": \"Box\", \"lead\": 1}", "test.jsonl:1: \"lead\" is for a follow only"},
        {"{\"t\": 0.1, \"follow\": \"Box\", \"seconds\": 1, \"every\": 0}",
         "test.jsonl:1: \"every\" must be more"},
        {"{\"t\": 0.1, \"follow\": \"Nobody\", \"seconds\": 1}",
         "test.jsonl:1: no active object or tag 'Nobody'"},
        {"{\"t\": 0.1, \"follow\": \"Box\", \"seconds\": 1, \"layer\": \"Nope\"}",
         "test.jsonl:1: no collision layer 'Nope'"},
        {"{\"t\": 0.1, \"follow\": \"Box\", \"seconds\": 1, \"shotSpeed\": 0}",
         "test.jsonl:1: \"shotSpeed\" must be a speed"},
        {"{\"t\": 0.1, \"follow\": \"Box\", \"seconds\": 1, \"from\": \"Probe\"}",
         "test.jsonl:1: \"from\" needs an active object 'Probe' and a \"sight\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(play(c.script, error, 1.0)) << c.script;
        // The expected text may be just a part of the message, so the tables need not repeat its
        // whole wording.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    // Done after the table, because several of its cases need the box to be there to be tapped.
    box->setActive(false);
    std::string error;
    EXPECT_FALSE(play(R"({"t": 0.1, "tap": "Box"})", error, 1.0));
    EXPECT_NE(error.find("no active object 'Box'"), std::string::npos) << "a hidden object cannot be tapped";
}

// Whatever a line holds, reading it gives "FILE:LINE: what is wrong" on one short line.
TEST(InputScriptReadTest, EveryWrongTypeOrNameIsAnErrorOnItsLine) {
    host::InputScript::setStateProbe([](Engine&) { return std::string("START_Begin"); });
    // Just one state name is known here, so the misspelt 'START_Begn' is refused while reading,
    // and the right spelling is accepted after the loop.
    host::InputScript::setStateCheck([](std::string_view name) { return name == "START_Begin"; });
    // The probe and the check are set on the class, not on one script, so they would carry over
    // into later tests. A destructor takes them off even when an ASSERT leaves the test early.
    struct ChecksOff {
        ~ChecksOff() {
            host::InputScript::setStateProbe({});
            host::InputScript::setStateCheck({});
        }
    } checksOff;
    const std::string longName(100000, 'x');
    struct Case {
        std::string line;
        std::string error; // after "test.jsonl:1: "
    };
    const Case cases[] = {
        {R"({"t": 1, "touch": [[1, 2]], "phase": null})",
         R"("phase" must be began, moved, ended or canceled)"},
        {R"({"t": 1, "touch": [[1, 2]], "phase": 3})", R"("phase" must be began)"},
        {R"({"t": 1, "touch": [[1, 2]], "phase": true})", R"("phase" must be began)"},
        {R"({"t": 1, "touch": [[1, 2]]})", R"("phase" must be began)"},
        {R"({"t": 1, "touch": [[1, "2"]], "phase": "began"})",
         R"("touch" must be a list of [x, y] positions)"},
        {R"({"t": 1, "touch": [[1e39, 2]], "phase": "began"})", R"("touch" must be a list)"},
        {R"({"t": 1, "touch": {"x": 1}, "phase": "began"})", R"("touch" must be a list)"},
        {R"({"t": null, "tap": "Box"})", R"("t" must be a number of seconds)"},
        {R"({"t": "1", "tap": "Box"})", R"("t" must be a number of seconds)"},
        {R"({"after": 5, "tap": "Box"})", R"("after" must be a state name)"},
        {R"({"after": null, "tap": "Box"})", R"("after" must be a state name)"},
        {R"({"t": 1, "wait": "2", "tap": "Box"})", R"("wait" must be a number)"},
        {R"({"t": 1, "shown": 1, "click": "Box"})", R"("shown" is true or false)"},
        {R"({"scene": true, "tap": "Box"})", R"("scene" must be a scene name)"},
        {R"({"t": 1, "tap": 7})", R"("tap" must name an object)"},
        {R"({"t": 1, "click": null})", R"("click" must name an object)"},
        {R"({"t": 1, "button": []})", R"("button" must name an object)"},
        {R"({"t": 1, "pan": {}})", R"("pan" must name an object)"},
        {R"({"t": 1, "key": false})", R"("key" must name an object)"},
        {R"({"t": 1, "advert": 1})", R"("advert" must name an object)"},
        {R"({"t": 1, "slider": "s", "value": "40"})", R"(a slider event needs a number "value")"},
        {R"({"t": 1, "slider": "s", "value": 1e300})", R"(a slider event needs a number "value")"},
        {R"({"t": 1, "slider": 2, "value": 4})", R"("slider" must name an object)"},
        {R"({"t": 1, "tap": "Box", "with": 1})", R"("with": "mouse" is for taps only)"},
        {R"({"t": 1, "tap": "Box", "value": 3})", R"("value" is for a slider only)"},
        {R"({"t": 1, "tap": "Box", "phase": "began"})", R"("phase" is for a touch only)"},
        {R"([1, 2])", "an event is a JSON object"},
        {R"(null)", "an event is a JSON object"},
        {R"({"after": "START_Begn", "tap": "Box"})", R"("after": 'START_Begn' is not a state of the battle)"},
        {R"({"clock": -1, "tap": "Box"})", R"("clock" must be a number of seconds)"},
        {R"({"start": {"seed": 7, "scene": "Level1", "window": [1280, 720]}, "t": 1})", "a start line is"},
        {R"({"start": {"seed": -7, "scene": "Level1", "window": [1280, 720]}})", R"(start: "seed")"},
        {R"({"start": {"seed": 7, "window": [1280, 720]}})", R"(start: "scene")"},
        {R"({"start": {"seed": 7, "scene": "Level1", "window": [0, 720]}})", R"(start: "window")"},
        {R"({"start": {"seed": 7, "scene": "Level1", "window": [9, 9], "today": "2025-02-29"}})",
         R"(start: "today")"},
        {R"({"start": {"seed": 7, "scene": "Level1", "window": [9, 9], "store": {"k": 1.5}}})",
         "start: store key 'k' must be a whole number or a text"},
        // Names are escaped and cut, so the message stays one line of sensible length.
        {R"({"t": 1, "tap": "Box", "wi\nth": 1})", R"(unknown key 'wi\nth')"},
        {R"({"t": 1, "key": "Hy\u0001per"})", R"(unknown key 'Hy\x01per')"},
        {R"({"t": 1, "tap": "Box", ")" + longName + R"(": 1})",
         "unknown key '" + std::string(kShownNameBytes, 'x') + "... (100000 bytes)'"},
    };
    for (const Case& c : cases) {
        host::InputScript script;
        std::string error;
        EXPECT_FALSE(host::InputScript::parse(c.line, "test.jsonl", script, error)) << c.line.substr(0, 80);
        // A find from position 0 that gives 0 means the message starts with this text, so the file
        // and line must come first, with nothing in front of them.
        EXPECT_EQ(error.rfind("test.jsonl:1: " + c.error, 0), 0u) << "got: " << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error.substr(0, 300);
        // The case with the name of 100000 bytes is the one this limit is for: the name must be
        // cut, not copied whole into the message.
        EXPECT_LT(error.size(), 300u);
    }
    host::InputScript script;
    std::string error;
    EXPECT_TRUE(
        host::InputScript::parse(R"({"after": "START_Begin", "tap": "Box"})", "test.jsonl", script, error))
        << error;

    // A recording's start line comes first, once; what it says is kept whole.
    host::ScriptStart start;
    // This is 2^53 - 1. Up to here a double holds each whole number exactly, so the seed survives
    // a JSON reader that keeps numbers as doubles.
    start.seed = 9007199254740991; // the largest seed a report holds
    start.scene = "Level1";
    start.mission = 4;
    start.language = "ru";
    start.today = platform::LocalDateTime{2026, 1, 15};
    start.width = 960;
    start.height = 540;
    start.ads = "nofill";
    // One value of each kind, a whole number and a text; the quotes inside the text show that it
    // is escaped on writing and restored on reading.
    start.store = {{"playerScore", 39500}, {"playerRank", std::string("Marshal \"Gods\"")}};
    const std::string head = host::InputScript::startJson(start).dump();
    ASSERT_TRUE(host::InputScript::parse(head + "\n" + R"({"clock": 2.5, "key": "Escape"})", "test.jsonl",
                                         script, error))
        << error;
    ASSERT_TRUE(script.recordedStart());
    // This refers into script, which is handed to another parse below, so the checks on it have to
    // stand before that call.
    const host::ScriptStart& read = *script.recordedStart();
    EXPECT_EQ(read.seed, start.seed);
    EXPECT_EQ(read.mission, start.mission);
    EXPECT_EQ(read.today, start.today);
    EXPECT_EQ(std::tie(read.scene, read.language, read.width, read.height, read.ads),
              std::tie(start.scene, start.language, start.width, start.height, start.ads));
    EXPECT_EQ(read.store, start.store);
    EXPECT_FALSE(host::InputScript::parse(R"({"clock": 2.5, "key": "Escape"})" + std::string("\n") + head,
                                          "test.jsonl", script, error));
    EXPECT_EQ(error, "test.jsonl:2: a start line comes first, once");
}

TEST_F(InputScriptTest, NamesInRunErrorsAndTheLogStayOnOneLine) {
    std::string error;
    // The raw string passes the two characters \n to the JSON reader, which makes a real line
    // break of them. The error has to turn it back into the two characters.
    EXPECT_FALSE(play(R"({"t": 0.1, "tap": "No\nbody"})", error, 1.0));
    EXPECT_EQ(error, R"(test.jsonl:1: no active object 'No\nbody' to tap)");
}

// ---- across scenes ---------------------------------------------------------------------------------

// What a menu or a prelude does with its buttons; the counts outlive the scenes the component is in.
struct SceneSteps : Component {
    static constexpr const char* typeName = "TestSceneSteps";
    static void reflect(TypeBuilder<SceneSteps>& t) {
        t.op("toPrelude", &SceneSteps::toPrelude).op("next", &SceneSteps::next);
    }
    // Static, because the component goes away with its scene. It is therefore shared by all
    // instances and must be cleared before a test counts on it.
    static inline std::vector<double> pressedAt; // scene seconds of each "next"
    void toPrelude() { engine().loadScene("Prelude"); }
    void next() { pressedAt.push_back(engine().time().sceneTime()); }
};

// A menu scene and a prelude scene whose buttons are bound to a manager object, as the real ones are.
void writeScenes(const std::filesystem::path& content) {
    // Doubled braces stand for single ones in the JSON, and the empty pairs are filled in order:
    // name, x, target, op. The x comes second there although it is the last parameter.
    const auto button = [](const char* name, const char* target, const char* op, int x) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "UiRect", "anchoredPosition": [{}, 0],
            "sizeDelta": [200, 80]}}, {{"type": "Image"}}, {{"type": "Button",
            "onClick": [{{"ref": "{}", "component": "TestSceneSteps", "op": "{}"}}]}}]}})",
                           name, x, target, op);
    };
    // The manager sits beside the canvas and carries the component; the buttons find it by the
    // object name given to both helpers, so the two names must agree.
    const auto scene = [](const char* name, const char* manager, const std::string& buttons) {
        return fmt::format(
            R"({{"scene": "{}", "objects": [{{"name": "{}", "components": [{{"type": "TestSceneSteps"}}]}},
            {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [{{"name": "panelPage",
              "components": [{{"type": "UiRect"}}], "children": [{}]}}]}}]}})",
            name, manager, buttons);
    };
    std::filesystem::create_directories(content / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a world reads it.
    std::ofstream(content / "scenes" / "Intro.json")
        << scene("Intro", "myIntroManager", button("buttonPlay", "myIntroManager", "toPrelude", 0));
    std::ofstream(content / "scenes" / "Prelude.json")
        << scene("Prelude", "PreludeManager", button("buttonNext", "PreludeManager", "next", 300));
}

TEST(InputScriptScenesTest, EventsWaitForTheirSceneAndAWaitStartsAgainInANewScene) {
    // Declared before the world, so it is destroyed after it and the folder outlasts the engine
    // that reads from it.
    testing_support::TempDir content;
    writeScenes(content.path());
    // The scene files name this component by its type name, so it is registered before a scene
    // that uses it is loaded.
    Registry::instance().add<SceneSteps>();
    SceneSteps::pressedAt.clear();
    TestWorld w(content.path());
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("Intro", errors)) << errors.front();
    std::string state; // what "after" waits for; the test plays the director
    // The probe reads the local variable by reference. probeOff is declared after state and so
    // destroyed before it, which takes the probe off while the variable still exists.
    host::InputScript::setStateProbe([&](Engine&) { return state; });
    struct ProbeOff {
        ~ProbeOff() { host::InputScript::setStateProbe({}); }
    } probeOff;

    host::InputScript script;
    std::string error;
    // Events are played in the order of their lines. The second could run at 0.5 s in this scene,
    // but it stands behind one that waits for the prelude, so nothing moves.
    ASSERT_TRUE(host::InputScript::parse(R"({"scene": "Prelude", "t": 1.0, "click": "buttonNext"}
{"scene": "Intro", "t": 0.5, "button": "toPrelude"}
{"after": "READY", "wait": 1.0, "button": "next"})",
                                         "test.jsonl", script, error))
        << error;
    // Runs frames until the active scene has run `sceneSeconds`.
    const auto runTo = [&](double sceneSeconds) {
        // The small margin takes up rounding from adding 1/60 many times; without it a time a hair
        // under the target would cost one more frame.
        while (w.engine->time().sceneTime() + 1e-9 < sceneSeconds) {
            ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
            w.engine->frame(1.0 / 60);
        }
    };
    runTo(3.0);
    EXPECT_EQ(w.engine->activeSceneName(), "Intro") << "the first event waits for the prelude: nothing ran";
    ASSERT_EQ(script.pending().size(), 3u);

    // The same events in the order a player meets them: the menu's button, then the prelude's.
    ASSERT_TRUE(host::InputScript::parse(R"({"scene": "Intro", "t": 0.5, "button": "toPrelude"}
{"scene": "Prelude", "t": 1.0, "click": "buttonNext"}
{"after": "READY", "wait": 1.0, "button": "next"})",
                                         "test.jsonl", script, error))
        << error;
    // Starts the menu scene afresh so that its time is back near 0; it had already run for 3 s,
    // which would make the event at 0.5 s due at once.
    w.engine->loadScene("Intro");
    w.engine->frame(1.0 / 60);
    // Counts frames instead of using runTo(), because scene time starts again when the prelude
    // takes over. 120 frames are 2 s, ample for a press at 0.5 s.
    for (int frame = 0; frame < 120 && w.engine->activeSceneName() == "Intro"; ++frame) {
        ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
        w.engine->frame(1.0 / 60);
    }
    ASSERT_EQ(w.engine->activeSceneName(), "Prelude") << "the menu's button loads the prelude";
    runTo(1.2);
    ASSERT_EQ(SceneSteps::pressedAt.size(), 1u);
    EXPECT_NEAR(SceneSteps::pressedAt[0], 1.0, 0.1) << "\"t\" counts from the start of the prelude";

    state = "READY"; // held at 1.2 s: the press is due at 2.2 s of this prelude...
    // By now the state has held for about 0.6 s of the 1.0 s wait. If that part were carried into
    // the restarted scene, the press would come too early.
    runTo(1.8);
    state.clear();
    w.engine->loadScene("Prelude"); // ...but the prelude starts again before that
    w.engine->frame(1.0 / 60);
    runTo(3.0);
    EXPECT_EQ(SceneSteps::pressedAt.size(), 1u) << "the new scene has not reached the state";
    // Set at 3.0 s of the new scene, so the press is due at 4.0 s. The two runs below stop on
    // either side of it, at 3.9 s and 4.2 s.
    state = "READY";
    runTo(3.9);
    EXPECT_EQ(SceneSteps::pressedAt.size(), 1u) << "the wait counts from when the state held in this scene";
    runTo(4.2);
    ASSERT_EQ(SceneSteps::pressedAt.size(), 2u);
    EXPECT_NEAR(SceneSteps::pressedAt[1], 4.0, 0.1);
    EXPECT_TRUE(script.finished());
}

// Escape through the input the game reads, from a script and from the desktop's keyboard alike: the
// in-level menu opens and stops the game, and a second press closes it.
TEST(InputScriptScenesTest, EscapeOpensAndClosesTheLevelMenuHeadlessAndOnTheDesktop) {
    TestWorld w;
    ASSERT_TRUE(testing_support::startLevel1(w));
    // The menu starts hidden, so it has to be looked up among inactive objects too.
    Ref<SceneObject> menu = w.scene().findIncludingInactive("panelLevelMenu");
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->activeSelf());
    // Each call has its own script and runs 60 frames of real stepping, whether or not scene time
    // moves. The script must be finished by then, so an event that never came due fails the test.
    const auto play = [&](const char* text) {
        host::InputScript script;
        std::string error;
        ASSERT_TRUE(host::InputScript::parse(text, "test.jsonl", script, error)) << error;
        for (int frame = 0; frame < 60; ++frame) {
            ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
            w.engine->frame(1.0 / 60);
        }
        EXPECT_TRUE(script.finished());
    };
    play(R"({"t": 0.5, "key": "Escape"})");
    EXPECT_TRUE(menu->activeSelf()) << "Escape opens the in-level menu";
    EXPECT_EQ(w.engine->time().timeScale, 0.0f);
    // The game stands still, so scene time does too: the second press waits for the scene alone.
    play(R"({"scene": "Level1", "key": "Escape"})");
    EXPECT_FALSE(menu->activeSelf()) << "a second Escape closes it";
    EXPECT_EQ(w.engine->time().timeScale, 1.0f);
#if SKYTURN_HAVE_DESKTOP
    host::DesktopInput keyboard;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Set once for both events: the release below changes the type alone and keeps the key.
    e.key.keysym.sym = SDLK_ESCAPE;
    keyboard.feed(e, w.engine->input(), 1280, 720, 1280, 720);
    // A frame runs between key down and key up, so the game gets to see the press before the
    // release is fed in.
    w.engine->frame(1.0 / 60);
    e.type = SDL_KEYUP;
    keyboard.feed(e, w.engine->input(), 1280, 720, 1280, 720);
    w.engine->frame(1.0 / 60);
    // The menu was closed by the second scripted press, so this third one, from the keyboard,
    // opens it again.
    EXPECT_TRUE(menu->activeSelf()) << "the desktop's Escape takes the same way";
#endif
}

} // namespace
