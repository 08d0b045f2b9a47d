#pragma once
// Clocks of the frame loop. Game time is scaled by timeScale; real time is not.

#include <cstdint>

namespace platform {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f; // one physics step, game seconds
    static constexpr float kMaxFrameTime = 0.25f;   // a longer frame is cut, so a stall never snowballs

    float timeScale = 1.0f;         // 0 stops physics steps, delayed calls and game-time waits
    double time = 0.0;              // game seconds since the engine started
    float deltaTime = 0.0f;         // game seconds of this frame (of this step inside fixedUpdate)
    double unscaledTime = 0.0;      // real seconds since the engine started
    float unscaledDeltaTime = 0.0f; // real seconds of this frame
    double fixedTime = 0.0;         // game seconds of physics simulated
    double sceneStartTime = 0.0;    // `time` when the active scene was loaded
    std::uint64_t frameCount = 0;   // frames run
    std::uint64_t physicsSteps = 0; // physics steps run
    int targetFrameRate = -1;       // what the game asks of the host; -1: the host's default
    int sleepTimeout = -1;          // screen sleep time-out the game asks for; -1: never sleep

    double sceneTime() const { return time - sceneStartTime; }
};

} // namespace platform
