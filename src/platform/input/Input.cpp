/*
 * Routes host events into two InputViews, one advanced by physics steps and one by frames, and
 * answers queries from the current one. Each event goes to both views, so each clock consumes it
 * at its own pace. The inStep_ flag, set by beginStep and cleared by endStep, decides which view
 * the queries read. The cursor position skips the queues and is up to date at once.
 */
#include "platform/input/Input.h"

#include <array>
#include <spdlog/spdlog.h>

namespace platform {

namespace {
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A",       "B",         "C",          "D",           "E",
    "F",       "G",         "H",          "I",           "J",
    "K",       "L",         "M",          "N",           "O",
    "P",       "Q",         "R",          "S",           "T",
    "U",       "V",         "W",          "X",           "Y",
    "Z",       "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",  "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",  "Escape",    "Space",      "Return",      "Backspace",
    "Tab",     "LeftShift", "RightShift", "LeftControl", "RightControl",
    "UpArrow", "DownArrow", "LeftArrow",  "RightArrow",
};
// Too few names would leave the last entry empty and fail here, and too many would not fit the
// array. Two swapped names pass both checks, so take care with the order when Key changes.
static_assert(!kKeyNames.back().empty(), "a name for every key, in the order of Key");
} // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

bool parseEnum(std::string_view name, Key& out) {
    // Back has Escape's number and no entry in the table, so it is matched by hand; keyName turns
    // it into "Escape". An unknown name leaves out untouched.
    if (name == "Back") {
        out = Key::Back;
        return true;
    }
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

void Input::finger(int fingerId, InputEventKind kind, glm::vec2 position) {
    // Both calls run before the test: joining them with || would skip the frame's view whenever
    // the step's view had no room.
    const bool stepTook = step_.finger(fingerId, kind, position);
    const bool frameTook = frame_.finger(fingerId, kind, position);
    if (!stepTook || !frameTook)
        spdlog::warn("INPUT: too many fingers down; finger {} ignored", fingerId);
}

void Input::pointerDown(int fingerId, glm::vec2 position) {
    finger(fingerId, InputEventKind::Press, position);
}
void Input::pointerMoved(int fingerId, glm::vec2 position) {
    finger(fingerId, InputEventKind::Move, position);
}
void Input::pointerUp(int fingerId, glm::vec2 position) {
    finger(fingerId, InputEventKind::Release, position);
}
void Input::pointerCanceled(int fingerId) {
    finger(fingerId, InputEventKind::Cancel, glm::vec2(0.0f));
}

bool Input::validButton(int button) {
    return button >= 0 && button < kMouseButtonCount;
}

void Input::mouseButton(int button, bool down, glm::vec2 position) {
    if (!validButton(button)) {
        spdlog::warn("INPUT: mouse button {} is not one the game reads", button);
        return;
    }
    mouseMove(position); // held buttons (and finger 0) first follow the cursor there
    step_.mouseButton(button, down, position);
    frame_.mouseButton(button, down, position);
    if (mouseAsTouch_ && button == kMouseLeft)
        finger(kMouseFingerId, down ? InputEventKind::Press : InputEventKind::Release, position);
}

void Input::mouseMove(glm::vec2 position) {
    mousePosition_ = position;
    mousePresent_ = true;
    step_.mouseMove(position);
    frame_.mouseMove(position);
    if (mouseAsTouch_)
        finger(kMouseFingerId, InputEventKind::Move, position);
}

void Input::wheel(glm::vec2 delta) {
    step_.wheel(delta);
    frame_.wheel(delta);
}

void Input::key(Key key, bool down) {
    if (!validKey(key)) {
        spdlog::warn("INPUT: key {} is not one the game reads", static_cast<int>(key));
        return;
    }
    step_.key(key, down);
    frame_.key(key, down);
}

void Input::setMouseAsTouch(bool on) {
    if (on == mouseAsTouch_)
        return;
    // A finger 0 held by the mouse must not stay down for ever.
    if (!on && frame_.mouseButton(kMouseLeft).fedHeld())
        finger(kMouseFingerId, InputEventKind::Cancel, mousePosition_);
    // Switching on while the button is already held starts no finger; that takes the next press.
    mouseAsTouch_ = on;
}

void Input::beginStep() {
    step_.advance();
    inStep_ = true;
}

void Input::endStep() {
    inStep_ = false;
}

void Input::beginFrame() {
    // Advancing twice in one frame would turn a fresh press into a plain hold, and whoever reads
    // after the second call would miss it.
    if (frameBegun_)
        return;
    frameBegun_ = true;
    frame_.advance();
}

void Input::endFrame() {
    frameBegun_ = false;
}

const Touch& Input::touch(int index) const {
    // One shared default, so a bad index still yields a valid reference. A reference to a real
    // touch lasts only until its view next advances and rebuilds the list.
    static const Touch none;
    const auto& touches = view().touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        spdlog::error("INPUT: touch {} asked for, {} down", index, touches.size());
        return none;
    }
    return touches[static_cast<std::size_t>(index)];
}

bool Input::getMouseButtonDown(int button) const {
    // The range check must come first, because the view indexes its array unchecked: button 3 or
    // -1 simply answers false.
    return validButton(button) && view().mouseButton(button).pressed();
}
bool Input::getMouseButton(int button) const {
    return validButton(button) && view().mouseButton(button).held();
}
bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && view().mouseButton(button).released();
}

std::optional<Touch> Input::mousePointer() const {
    return view().mouseButton(kMouseLeft).asTouch(kMousePointerId);
}

} // namespace platform
