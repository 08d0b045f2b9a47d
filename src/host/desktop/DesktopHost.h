#pragma once
// The desktop host: an SDL2 window with an OpenGL 3.3 core context and a real-time frame loop. Each
// frame: events to the engine's input, one engine frame, the 3D pass and the user interface into an
// offscreen target, then the picture to the window. F11 toggles full screen, F12 saves a screenshot.
// Every other key goes to the engine's input, Escape too: the game's own screens decide what it does,
// as they do for a headless input script. With --fixed-frame each frame advances a fixed game time,
// paced to the wall clock; with --record what the person does is written as an input script.

#include "host/CommandLine.h"
#include "host/HeadlessHost.h"
#include "host/InputScript.h"

#include <filesystem>
#include <string>

namespace platform {
class Engine;
}

namespace host {

class GlWindow;
class InputRecorder;
class RenderTarget;

class DesktopHost {
public:
    // True when DISPLAY or WAYLAND_DISPLAY is set and SDL can start its video system on it; `why`
    // names the display, or says why there is none (for the log).
    static bool displayAvailable(std::string& why);

    DesktopHost(platform::Engine& engine, const Options& options) : engine_(engine), options_(options) {}

    // Runs until the window is closed, the game quits, --seconds or
    // --frames are spent or the screenshot is taken. Returns the exit code: 0; 1 when there is no window or
    // GL context; 2 when the screenshot cannot be written.
    int run(RunStats& stats);

    // With --record: how the run began, for the recording's first line (the screen is filled in).
    void setRecordedStart(ScriptStart start) { recordedStart_ = std::move(start); }

    // "skyturn-<local time>.png" in that folder, for F12 (the folder: ScreenshotFolder.h).
    static std::filesystem::path screenshotName(const std::filesystem::path& folder);

private:
    // Makes the frame the window's drawable size when that has changed since the last frame.
    void followDrawableSize(GlWindow& window, RenderTarget& target, int& width, int& height,
                            InputRecorder* recorder);

    platform::Engine& engine_;  // owned by the caller; outlives the host
    Options options_;           // window size, run length, screenshot
    bool running_ = false;      // the frame loop goes on
    ScriptStart recordedStart_; // --record: seed, scene, store ... of this run
};

} // namespace host
