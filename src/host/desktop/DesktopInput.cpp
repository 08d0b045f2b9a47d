/*
 * Feeds one SDL event at a time to the engine's input and passes the parts a script can replay to
 * the recorder, if one is set. Positions are first converted to game pixels, and the input and the
 * recorder get the same converted point. Touches go through a table that gives each finger a small
 * id from its down event to its up event, so events of a finger must arrive in that order.
 * Whatever the recorder cannot keep is reported to it by name instead.
 */
#include "host/desktop/DesktopInput.h"

#include "host/InputRecorder.h"
#include "platform/input/Input.h"

#include <optional>
#include <spdlog/spdlog.h>

namespace host {

namespace {

// Returns nullopt for a key the engine has no use for here, and feed then drops the event. These
// are keycodes, not scancodes, so letters follow the person's keyboard layout.
std::optional<platform::Key> keyOf(SDL_Keycode k) {
    using platform::Key;
    // SDL's letter codes are consecutive, so the distance from the first one carries over: SDLK_d
    // is 3 past SDLK_a and gives Key::A + 3. This needs the engine's letter keys to stay
    // consecutive too.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    // Same arithmetic for the digit row: SDLK_7 gives Alpha0 + 7. Keypad digits have other codes
    // and end in the default case.
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    default:
        return std::nullopt;
    }
}

// Gives -1 for extra buttons, such as the side ones; feed checks for that before it passes a
// button on.
int buttonOf(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return platform::kMouseLeft;
    case SDL_BUTTON_RIGHT:
        return platform::kMouseRight;
    case SDL_BUTTON_MIDDLE:
        return platform::kMouseMiddle;
    default:
        return -1;
    }
}

} // namespace

// Only a finger-down event passes add = true. A move or release of a finger that is not in the
// table gets -1, and feed ignores it.
int DesktopInput::fingerId(SDL_FingerID id, bool add) {
    if (auto it = fingers_.find(id); it != fingers_.end())
        return it->second;
    if (!add)
        return -1;
    // Ids stay small and are reused once every finger is up.
    if (fingers_.empty())
        nextFinger_ = 1;
    // Example: two fingers get 1 and 2. If the first lifts and a third lands, it gets 3, because 2
    // is still down; once all are up, the next is 1 again.
    return fingers_[id] = nextFinger_++;
}

void DesktopInput::feed(const SDL_Event& e, platform::Input& input, int windowW, int windowH, int drawableW,
                        int drawableH) {
    // SDL counts from the top-left in window units; the game from the bottom-left in pixels.
    const auto fromWindow = [&](int x, int y) {
        // A window size of zero would divide by zero, so the scale is then 1. Example: an 800x600
        // window with 1600x1200 pixels has scale 2, and a click at (100, 50) becomes (200, 1100).
        const float sx = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
        const float sy = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
        return glm::vec2(x * sx, (windowH - y) * sy);
    };
    // SDL gives touch positions as fractions from 0 to 1, so only the pixel size matters: y = 0.25
    // on 1200 pixels becomes 900 from the bottom.
    const auto fromTouch = [&](float x, float y) { return glm::vec2(x * drawableW, (1.0f - y) * drawableH); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers below; SDL's copies of them as mouse events would count twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && buttonOf(e.button.button) >= 0) {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at = fromWindow(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT)
                spdlog::trace("INPUT: mouse {} at ({}, {})", down ? "down" : "up", e.button.x, e.button.y);
            input.mouseButton(buttonOf(e.button.button), down, at);
            if (recorder_ && e.button.button != SDL_BUTTON_LEFT)
                recorder_->notKept("the right and middle mouse buttons");
            // The left button is recorded as a finger, and only while the engine treats the mouse
            // as a touch.
            if (recorder_ && e.button.button == SDL_BUTTON_LEFT && input.mouseAsTouch())
                recorder_->finger(down ? InputRecorder::Phase::Down : InputRecorder::Phase::Up, at);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const glm::vec2 at = fromWindow(e.motion.x, e.motion.y);
            spdlog::trace("INPUT: mouse moved at ({}, {})", e.motion.x, e.motion.y);
            input.mouseMove(at);
            // Moves without the left button held still reach the input, but only a drag is a
            // finger movement worth recording.
            if (recorder_ && (e.motion.state & SDL_BUTTON_LMASK) && input.mouseAsTouch())
                recorder_->finger(InputRecorder::Phase::Moved, at);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            if (recorder_)
                recorder_->notKept("the mouse wheel");
            // With flipped scrolling SDL reports the opposite sign, so it is turned back: y = -1
            // becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.wheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        }
        break;
    case SDL_FINGERDOWN:
        input.pointerDown(fingerId(e.tfinger.fingerId, true), fromTouch(e.tfinger.x, e.tfinger.y));
        if (recorder_)
            recorder_->notKept("touches of a touch screen (the mouse is kept)");
        break;
    case SDL_FINGERMOTION:
        if (const int id = fingerId(e.tfinger.fingerId, false); id >= 0)
            input.pointerMoved(id, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        // The id is looked up and used before the entry is erased; the other way round the release
        // would have no id to report.
        if (const int id = fingerId(e.tfinger.fingerId, false); id >= 0) {
            input.pointerUp(id, fromTouch(e.tfinger.x, e.tfinger.y));
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key counts as one press until its release.
        if (!e.key.repeat)
            if (const auto key = keyOf(e.key.keysym.sym)) {
                input.key(*key, e.type == SDL_KEYDOWN);
                // The recorder hears of presses only; releases go to the input alone.
                if (recorder_ && e.type == SDL_KEYDOWN)
                    recorder_->key(*key);
            }
        break;
    default:
        break;
    }
}

} // namespace host
