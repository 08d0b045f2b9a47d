#pragma once
// What the game reads from the input: keys, mouse buttons and touches.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace platform {

// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count,
    Back = Escape, // the phone's back button arrives as Escape
};
// clang-format on
constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "Alpha0", "Escape", "UpArrow"... (also "Back"), for input scripts and logs.
std::string_view keyName(Key key);
bool parseEnum(std::string_view name, Key& out);

// Mouse buttons by number, as the game asks for them.
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
constexpr int kMouseMiddle = 2;
constexpr int kMouseButtonCount = 3;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1; // the host's number for the finger, stable while it is down
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous step (or frame)
};

} // namespace platform
