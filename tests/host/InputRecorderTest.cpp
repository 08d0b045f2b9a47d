// A recorded session replays to the same effects in the same frames: a press and release on a button
// becomes a click whose release lands where the person's did, a press released off it stays raw
// touches (and clicks nothing), a slider drag becomes a slider event ending at the same value in the
// same frame, and a key a key. The recording is read back by the input script parser.

#include "host/InputRecorder.h"
#include "host/InputScript.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace platform;
using namespace ui_test;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// A button "ok" round (640, 360) and a slider "speed" (0 to 100) from x = 400 to 880 at y = 160.
struct Panel {
    explicit Panel(TestWorld& w) {
        Canvas& canvas = makeCanvas(w, "Canvas");
        SceneObject& ok = makeImage(w, canvas.object(), "ok",
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}});
        ok.addComponent<Button>().addListener([this, &w] { clicks.push_back(w.engine->time().frameCount); });
        SceneObject& s = makeImage(w, canvas.object(), "speed",
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {720, 60}});
        slider = &s.addComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 100;
        slider->wholeNumbers = true;
    }
    std::vector<std::uint64_t> clicks; // frames the button clicked in
    Slider* slider = nullptr;
};

// What the panel showed: the frames of the clicks and, per frame the slider was let go in, its value.
struct Effects {
    std::vector<std::uint64_t> clicks;
    std::map<std::uint64_t, float> released;
    bool operator==(const Effects&) const = default;
};

constexpr int kFrames = 60;

// Runs the person's input (frame -> what the hand does) through the recorder, as the desktop does.
Effects recordSession(const std::filesystem::path& file,
                      const std::map<int, std::function<void(Input&, host::InputRecorder&)>>& hand) {
    TestWorld w;
    Panel panel(w);
    host::InputRecorder recorder;
    std::string error;
    host::ScriptStart start;
    start.scene = "Level1";
    start.width = 1280;
    start.height = 720;
    EXPECT_TRUE(recorder.open(file, start, error)) << error;
    Effects seen;
    bool dragging = false;
    for (int f = 1; f <= kFrames; ++f) {
        recorder.beginFrame(*w.engine);
        if (auto it = hand.find(f); it != hand.end())
            it->second(w.engine->input(), recorder);
        w.engine->frame(1.0 / 60.0);
        if (dragging && !panel.slider->isDragging())
            seen.released[w.engine->time().frameCount] = panel.slider->value();
        dragging = panel.slider->isDragging();
    }
    recorder.finish();
    seen.clicks = panel.clicks;
    return seen;
}

// Plays the recording as the headless host does.
Effects replay(const std::filesystem::path& file) {
    TestWorld w;
    Panel panel(w);
    host::InputScript script;
    std::string error;
    EXPECT_TRUE(host::InputScript::load(file, script, error)) << error;
    Effects seen;
    bool dragging = false;
    for (int f = 1; f <= kFrames; ++f) {
        EXPECT_TRUE(script.beforeFrame(*w.engine, error)) << error;
        w.engine->frame(1.0 / 60.0);
        if (dragging && !panel.slider->isDragging())
            seen.released[w.engine->time().frameCount] = panel.slider->value();
        dragging = panel.slider->isDragging();
    }
    EXPECT_TRUE(script.finished());
    seen.clicks = panel.clicks;
    return seen;
}

// The kind of each recorded event, in order (the start line left out).
std::vector<std::string> kindsIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> kinds;
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(nlohmann::json::parse(line).contains("start"));
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        for (const char* k : {"click", "touch", "slider", "key", "advert"})
            if (j.contains(k))
                kinds.push_back(k);
    }
    return kinds;
}

using Hand = std::function<void(Input&, host::InputRecorder&)>;
Hand down(glm::vec2 p) {
    return [p](Input& i, host::InputRecorder& r) {
        i.pointerDown(0, p);
        r.finger(host::InputRecorder::Phase::Down, p);
    };
}
Hand move(glm::vec2 p) {
    return [p](Input& i, host::InputRecorder& r) {
        i.pointerMoved(0, p);
        r.finger(host::InputRecorder::Phase::Moved, p);
    };
}
Hand up(glm::vec2 p) {
    return [p](Input& i, host::InputRecorder& r) {
        i.pointerUp(0, p);
        r.finger(host::InputRecorder::Phase::Up, p);
    };
}

TEST(InputRecorderTest, ARecordedSessionReplaysToTheSameEffectsInTheSameFrames) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "session.jsonl";
    const std::map<int, Hand> hand = {
        {5, down({650, 370})},
        {8, up({655, 372})}, // a click, held 3 frames
        {12, down({640, 360})},
        {13, move({100, 600})},
        {15, up({100, 600})}, // let go off the button
        {20, down({420, 160})},
        {21, move({500, 160})},
        {22, move({600, 160})}, // the slider to 75
        {24, move({760, 170})},
        {26, up({760, 170})},
        {30,
         [](Input& i, host::InputRecorder& r) {
             i.key(Key::Escape, true);
             r.key(Key::Escape);
         }},
        {31, [](Input& i, host::InputRecorder&) { i.key(Key::Escape, false); }},
        {35, down({100, 100})},
        {36, up({100, 100})}, // a tap on nothing
    };
    const Effects person = recordSession(file, hand);
    ASSERT_EQ(person.clicks.size(), 1u);
    ASSERT_EQ(person.released.size(), 1u);
    EXPECT_EQ(person.released.begin()->second, 75.0f);

    EXPECT_EQ(kindsIn(file), (std::vector<std::string>{"click", "touch", "touch", "touch", "slider", "key",
                                                       "touch", "touch"}));
    const Effects replayed = replay(file);
    EXPECT_EQ(replayed.clicks, person.clicks) << "the click lands in the person's frame";
    EXPECT_EQ(replayed.released, person.released)
        << "the slider is let go at the same value, in the same frame";
}

} // namespace
