#pragma once
// Writes what a person does in the window as an input script that a headless run replays frame for
// frame (skyturn --record FILE.jsonl). The first line is how the run began (seed, scene, language,
// date, screen, store); each event after it carries the run's clock of the frame it came in, so the
// replay feeds it before the same frame. A press and release on one button becomes a "click" (an
// advert's close control an "advert": "close"), a drag on a slider a "slider" with the value it was
// let go at, a key a "key"; everything else is raw touches of the first finger. The semantic events
// are placed so that the control sees its release in the same frame as the person's.
//
// Kept out: the mouse wheel, the right and middle buttons, fingers beyond the first and how long a
// key is held (a key replays as a press and release); the log says so once when one of them comes.

#include "host/InputScript.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/input/InputTypes.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace host {

class InputRecorder {
public:
    enum class Phase { Down, Moved, Up };

    // Opens the file and writes the start line; false with the reason when it cannot be written.
    bool open(const std::filesystem::path& file, const ScriptStart& start, std::string& error);

    // Before each frame takes its input: the frame's clock and scene (what a replay waits for).
    void beginFrame(platform::Engine& engine);
    // Input as the engine is fed it in this frame; positions in screen pixels, origin bottom-left.
    void finger(Phase phase, glm::vec2 at);
    void key(platform::Key key);
    // Something that is not recorded came (said once per kind).
    void notKept(const std::string& what);
    // Writes what is still held back; the file is complete after it.
    void finish();

private:
    struct FrameClock {
        std::uint64_t frame = 0; // from 1
        double clock = 0;        // the run's unscaled seconds before the frame
        double sceneTime = 0;    // the scene's game seconds before the frame
        std::string scene;
    };
    struct Pending {
        FrameClock at;
        nlohmann::json event; // without its timing
    };
    // A press of the first finger not yet written: it may turn out to be a click or a slider drag.
    struct Gesture {
        std::vector<Pending> raw;                // what the finger did, as touches
        platform::Ref<platform::SceneObject> on; // the button or slider pressed, if any
        bool slider = false;
        std::uint64_t downFrame = 0;
        std::uint64_t upFrame = 0; // 0 while the finger is down
    };

    void write(const FrameClock& at, nlohmann::json event);
    void touch(const char* phase, glm::vec2 at);
    // A released gesture whose slider value is known now (the frame after the release ran).
    void resolve();
    // The clock of that frame, if it is one of the last few and in the same scene as `frame`.
    const FrameClock* clockOf(std::uint64_t frame, std::uint64_t sameSceneAs) const;

    platform::Engine* engine_ = nullptr; // set by beginFrame; outlives the recorder
    std::ofstream out_;
    std::string file_;
    bool failed_ = false; // a write failed (said once)
    std::deque<FrameClock> frames_;
    std::optional<Gesture> gesture_;
    std::vector<Pending> held_; // keys that came while a press on a control was undecided
    std::vector<std::string> toldNotKept_;
};

} // namespace host
