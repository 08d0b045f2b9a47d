#pragma once
// Input scripts for the headless host: JSON Lines of timed, semantic events ("tap this plane",
// "press the button bound to that operation", "drag that slider to 40") that are turned into the
// same pointer and key events a person makes, so a script exercises the real input path.
//
//     {"t": 3.0, "tap": "PlayerPlane1"}                 tap where the object is on screen
//     {"t": 3.0, "tap": "PlayerPlane1", "with": "mouse"} the same with the left mouse button
//     {"t": 4.0, "click": "buttonBombThrower"}          press and release on the control
//     {"t": 4.5, "button": "setState_INTRO_MISSION1_End"} the visible button bound to that operation
//     {"t": 5.0, "slider": "sliderRotate", "value": 40} press, drag to the value, release
//     {"t": 6.0, "touch": [[640, 360]], "phase": "began"} raw touches, pixels, origin bottom-left
//     {"t": 7.0, "key": "Escape"}                       press and release a key
//     {"t": 7.5, "pan": "PlayerPlane2"}                 drag the view until the object is mid-screen
//     {"t": 7.6, "drag": [300, -40]}                    drag a finger from mid-screen by that many pixels
//     {"t": 7.8, "follow": "drone1Red(Clone)", "seconds": 2, "fire": "buttonM4TurretShoot", "every": 0.3}
//                                                       keep dragging so that the middle of the screen (or
//                                                       the object named by "sight") stays on the nearest
//                                                       object of that name or tag ("lead": seconds ahead
//                                                       of it), tapping "fire" when on target;
//                                                       "layer": only objects on that collision layer;
//                                                       "from": the muzzle, for shots that do not start
//                                                       at the eye (the sight goes on its line of fire);
//                                                       "shotSpeed": m/s, to lead by the shot's flight
//     {"t": 8.0, "advert": "close"}                     close the advert on screen early ("watch": let it
//     run)
//     {"after": "PLAYER_CHOOSING_PLANE_Begin", "tap": "PlayerPlane1"}   wait for a director state
//     {"after": "ENEMY_PLANE_MOVE_Continue", "wait": 4.5, "click": "buttonShootTeplo"}
//                                                       ... and then that many game seconds more
//     {"after": "ENEMY_PLANE_MOVE_Continue", "click": "buttonShootTeplo", "shown": true}
//                                                       ... and until the control is on screen
//     {"scene": "Prelude", "t": 1.0, "button": "nextPage"} wait for that scene, then 1 s into it
//     {"clock": 61.25, "touch": [[640, 360]], "phase": "began"}   ... not before that many seconds of
//                                                       the run's own clock (pauses and adverts included)
//
// A recording (skyturn --record) starts with a line that says how its run began, which a headless run
// of it plays from when the command line does not say otherwise:
//     {"start": {"seed": 7, "scene": "Level1", "lang": "en", "window": [1280, 720], "store": {...}}}
//
// Times are game seconds since the scene started; a scene change starts an event's wait afresh (its
// "t" and "wait" count in the new scene). "after" holds only while a battle director is in the scene.
// Events run in file order: an event waits for the one before it. An event whose object is missing or
// hidden stops the run with its line number.

#include "host/InputSource.h"
#include "platform/Device.h"
#include "platform/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace host {

struct ScriptEvent {
    enum class Kind { Tap, Click, Button, Slider, Touch, Key, Advert, Pan, Drag, Follow };
    int line = 0;                // line in the script file, from 1
    std::string source;          // the line as written, for messages and the report
    std::optional<double> t;     // game seconds since the scene started
    std::string after;           // or: the director state to wait for
    std::string scene;           // and: the scene that must be active (empty: any)
    std::optional<double> clock; // and: the run's clock (unscaled seconds since it started) has reached it
    double wait = 0;             // game seconds to wait once "t" or "after" holds
    bool shown = false;          // a click or button waits until its control is on screen (not an error)
    Kind kind = Kind::Tap;
    std::string target;            // object, control, operation, slider or key name
    float value = 0;               // slider value
    bool mouse = false;            // tap with the left mouse button instead of a finger
    std::vector<glm::vec2> points; // raw touch positions, one per finger
    std::string phase;             // raw touch phase: began, moved, ended, canceled
    glm::vec2 drag{0.0f};          // drag: pixels the finger moves, x right, y up
    double seconds = 0;            // follow: game seconds to keep following
    std::string sight;             // follow: what is brought onto the target (empty: mid-screen)
    double lead = 0;               // follow: aim this many seconds ahead of the target's motion
    std::string fire;              // follow: the control tapped when on target (empty: none)
    std::string layer;             // follow: only objects on this collision layer (empty: any)
    std::string from;              // follow: where shots start; the sight goes on the line from it
    double shotSpeed = 0;          // follow: m/s of a shot from "from": leads by its time of flight
    double every = 0.5;            // follow: game seconds between presses of "fire"
};

// How a recorded run began (the first line of a recording).
struct ScriptStart {
    std::uint64_t seed = 0;
    std::string scene;                            // the first scene
    std::optional<int> mission;                   // the mission the battle was started at, if any
    std::string language;                         // device language code
    std::optional<platform::LocalDateTime> today; // the date the game saw
    int width = 0, height = 0;                    // the screen the touches' pixels are on
    std::string ads;                              // advert simulator profile
    bool duel = false;                            // the plane duel was set up after start-up
    platform::SettingsStore::Snapshot store;      // the store before the first scene
};

class InputScript : public InputSource {
public:
    // Tells the script which director state is current (by name), for "after" events. Game code sets
    // it; without one, a script with "after" cannot run.
    using StateProbe = std::function<std::string(platform::Engine&)>;
    static void setStateProbe(StateProbe probe);
    // Whether a name is a director state, so that a misspelt "after" fails when the script is read
    // instead of never firing. Game code sets it; without one, any name is taken.
    using StateCheck = std::function<bool(std::string_view)>;
    static void setStateCheck(StateCheck check);

    // Whether a person sees the control (by object name) or a button bound to the operation: active,
    // on the screen and not covered by another control. What "shown" events wait for.
    static bool controlShown(platform::Engine& engine, std::string_view control);
    static bool buttonShown(platform::Engine& engine, std::string_view operation);

    // Reads and checks the whole file; false with "FILE:LINE: what is wrong" on the first bad line.
    static bool load(const std::filesystem::path& file, InputScript& out, std::string& error);
    static bool parse(const std::string& text, const std::string& fileName, InputScript& out,
                      std::string& error);

    // Feeds the input of the events that are due, one pointer step per frame. Runs before each frame.
    // False with "FILE:LINE: what is wrong" when an event cannot be carried out.
    bool beforeFrame(platform::Engine& engine, std::string& error) override;

    // The start line of a recording, when the script has one.
    const std::optional<ScriptStart>& recordedStart() const { return start_; }
    static nlohmann::json startJson(const ScriptStart& start);
    // Reads only the start line of a script file (before the game starts, to start it as recorded):
    // none when the script has none; false with "FILE:LINE: what is wrong" when it is bad.
    static bool readStart(const std::filesystem::path& file, std::optional<ScriptStart>& out,
                          std::string& error);

    // Adds one event line at the end, read as a line of a file is (for input written while the game
    // runs: the autoplayer). False with "NAME:LINE: what is wrong" when the line is bad.
    bool append(const std::string& line, std::string& error);
    // Drops every event not yet started and the input of the running one, releasing a finger it holds
    // down, so that a player who changes their mind leaves no press behind.
    void clear(platform::Engine& engine);
    // Names the script in messages when it was not read from a file.
    void setName(std::string name) { fileName_ = std::move(name); }

    bool finished() const { return events_.empty() && steps_.empty(); }
    // An event is feeding its input now (the next one waits for it to end).
    bool running() const { return !steps_.empty(); }
    // The events still waiting, for the report ("pendingInput").
    nlohmann::json pending() const override;

private:
    using Step = std::function<void(platform::Engine&)>;
    bool addLine(const std::string& line, int number, std::string& error);
    bool due(const ScriptEvent& e, platform::Engine& engine);
    bool start(const ScriptEvent& e, platform::Engine& engine, std::string& error);
    void queuePan(std::string target, int dragsLeft);
    void queueFollow(const ScriptEvent& e, double until, double nextFire, bool down, glm::vec2 at);

    std::string fileName_;
    std::optional<ScriptStart> start_; // the first line of a recording
    std::deque<ScriptEvent> events_;   // not started yet, in file order
    std::deque<Step> steps_;           // input of the running event, one per frame
    std::optional<double> readySince_; // scene time at which the front event's condition first held
    std::size_t scenesSeen_ = 0;       // scene loads seen so far: a new one restarts the wait
    int linesAppended_ = 0;            // lines given to append, for their numbers
};

} // namespace host
