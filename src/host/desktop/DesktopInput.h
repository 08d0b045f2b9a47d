#pragma once
// Turns SDL's mouse, wheel, touch and key events into the engine's input. The left mouse button
// also plays finger 0 (the engine's mouse-as-touch), so real fingers get ids from 1 up.

#include <SDL.h>
#include <cstdint>
#include <map>

namespace platform {
class Input;
}

namespace host {

class InputRecorder;

class DesktopInput {
public:
    // What the person does also goes to the recorder (--record); nullptr: nothing is recorded.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // windowW/H: the window in SDL's units; drawableW/H: in pixels (they differ on high-DPI screens).
    void feed(const SDL_Event& e, platform::Input& input, int windowW, int windowH, int drawableW,
              int drawableH);

private:
    int fingerId(SDL_FingerID id, bool add);
    std::map<SDL_FingerID, int> fingers_; // SDL finger -> our id, while it is down
    int nextFinger_ = 1;
    InputRecorder* recorder_ = nullptr; // owned by the host; outlives the input
};

} // namespace host
