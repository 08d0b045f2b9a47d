#pragma once
// The desktop host: an SDL2 window with an OpenGL 3.3 core context and a real-time frame loop. For
// now it draws every active scene object as a shaded box seen from a fixed point; the scene renderer,
// the main camera, the user interface and input mapping come later.

#include "host/CommandLine.h"
#include "host/HeadlessHost.h"

#include <string>

namespace platform {
class Engine;
}

namespace host {

class DesktopHost {
public:
    // True when DISPLAY or WAYLAND_DISPLAY is set and SDL can start its video system on it; `why`
    // names the display, or says why there is none (for the log).
    static bool displayAvailable(std::string& why);

    DesktopHost(platform::Engine& engine, const Options& options) : engine_(engine), options_(options) {}

    // Runs until the window is closed, Escape is pressed, the game quits, --seconds or --frames are
    // spent or the screenshot is taken. Returns the exit code: 0; 1 when there is no window or GL
    // context; 2 when the screenshot cannot be written.
    int run(RunStats& stats);

private:
    platform::Engine& engine_; // owned by the caller; outlives the host
    Options options_;          // window size, run length, screenshot
};

} // namespace host
