// Input scripts drive the real input path: a scripted tap reaches a physics ray cast through the
// main camera, a scripted drag moves a slider through the UI, and a bad script names its line.

#include "host/InputScript.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// What a game does with a tap: a ray from the touch through the main camera.
struct TapProbe : Component {
    static constexpr const char* typeName = "TestTapProbe";
    static void reflect(TypeBuilder<TapProbe>& t) { t.op("pressed", &TapProbe::pressed); }
    std::vector<std::string> hits;
    int mouseDowns = 0, presses = 0;
    void pressed() { ++presses; }
    void fixedUpdate() override {
        Input& in = engine().input();
        if (in.getMouseButtonDown(kMouseLeft))
            ++mouseDowns;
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
        const float metresPerPixel = 2 * 20 * std::tan(glm::radians(30.0f)) / 1080;
        transform().setPosition(transform().position() - glm::vec3(t.deltaPosition, 0) * metresPerPixel);
    }
};

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::instance().add<TapProbe>();
        Registry::instance().add<MapDrag>();
        w.engine->input().setMouseAsTouch(false);
        SceneObject& cam = w.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 0, -20});
        box = &w.scene().createObject("Box");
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
        slider->minValue = -120;
        slider->maxValue = 120;
        slider->wholeNumbers = true;

        SceneObject& b = w.scene().createObject("buttonFire", &canvas.transform());
        b.addComponent<UiRect>().anchoredPosition = {700, 400};
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.push_back(Call{Ref<Component>(probe), "pressed"});
    }

    // Plays the script to its end (or to its first failure).
    bool play(const std::string& text, std::string& error, double seconds = 3.0) {
        if (!host::InputScript::parse(text, "test.jsonl", script, error))
            return false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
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
    ASSERT_TRUE(play(R"({"t": 0.5, "tap": "Box"}
{"t": 1.0, "slider": "sliderRotate", "value": 40}
{"t": 1.5, "button": "pressed"}
{"t": 2.0, "tap": "Box", "with": "mouse"}
{"t": 99, "click": "buttonFire"})",
                     error))
        << error;
    EXPECT_EQ(probe->hits, (std::vector<std::string>{"Box"})) << "the tap hit the box through the camera";
    EXPECT_EQ(probe->mouseDowns, 1) << "the mouse tap is a mouse press, not a touch";
    EXPECT_EQ(slider->value(), 40);
    EXPECT_FALSE(slider->isDragging());
    EXPECT_TRUE(slider->pointerReleased);
    EXPECT_EQ(probe->presses, 1);
    EXPECT_TRUE(w.log.contains("INPUT: line 1: tap 'Box'"));
    EXPECT_TRUE(w.log.contains("INPUT: line 2: drag 'sliderRotate' to 40"));
    ASSERT_EQ(script.pending().size(), 1u) << "the late event waits, and is listed";
    EXPECT_EQ(script.pending()[0]["line"], 5);
}

TEST_F(InputScriptTest, AnEventCanWaitAfterItsTimeAndForItsControlToShow) {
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
    const auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            ASSERT_TRUE(script.beforeFrame(*w.engine, error)) << error;
            w.engine->frame(1.0 / 60);
        }
    };
    run(0.6);
    EXPECT_TRUE(probe->hits.empty()) << "0.6 s is before 0.2 + 0.5 s";
    run(0.5);
    EXPECT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->presses, 0) << "the button is still hidden";
    button->setActive(true);
    run(0.2);
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(InputScriptTest, ACoveredControlIsNotPressedThrough) {
    // A card drawn over the button, as an advert card covers the panels under it.
    SceneObject& card = w.scene().createObject("AdvertCard", &w.scene().find("Canvas")->transform());
    auto& rect = card.addComponent<UiRect>();
    rect.anchoredPosition = {700, 400};
    rect.sizeDelta = {300, 300};
    card.addComponent<Image>();
    std::string error;
    EXPECT_FALSE(play(R"({"t": 0.1, "click": "buttonFire"})", error, 0.5));
    EXPECT_NE(error.find("'buttonFire' is covered by 'AdvertCard'"), std::string::npos) << error;
    EXPECT_FALSE(play(R"({"t": 0.1, "button": "pressed"})", error, 0.5));
    EXPECT_NE(error.find("is covered by 'AdvertCard'"), std::string::npos) << error;

    ASSERT_TRUE(host::InputScript::parse(R"({"t": 0.1, "button": "pressed", "shown": true})", "test.jsonl",
                                         script, error));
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
    far.transform().setPosition({60, -25, 0}); // well off the screen to the right and below
    auto& drag = Camera::main(*w.engine)->object().addComponent<MapDrag>();
    std::string error;
    ASSERT_TRUE(play(R"({"t": 0.1, "pan": "FarBox"})", error, 2.0)) << error;
    const int drags = drag.drags;
    EXPECT_GT(drags, 1) << "more than one screen away takes several drags";
    ASSERT_TRUE(play(R"({"t": 2.5, "pan": "FarBox"})", error, 1.0)) << error;
    EXPECT_EQ(drag.drags, drags) << "in the middle already: no drag";
    const glm::vec3 s = Camera::main(*w.engine)->worldToScreenPoint(far.transform().position());
    EXPECT_LE(std::abs(s.x - w.engine->screenWidth() * 0.5f), w.engine->screenWidth() * 0.25f);
    EXPECT_LE(std::abs(s.y - w.engine->screenHeight() * 0.5f), w.engine->screenHeight() * 0.25f);
    EXPECT_TRUE(w.log.contains("INPUT: line 1: pan to 'FarBox'"));
    EXPECT_TRUE(script.finished());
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
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(play(c.script, error, 1.0)) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    box->setActive(false);
    std::string error;
    EXPECT_FALSE(play(R"({"t": 0.1, "tap": "Box"})", error, 1.0));
    EXPECT_NE(error.find("no active object 'Box'"), std::string::npos) << "a hidden object cannot be tapped";
}

} // namespace
