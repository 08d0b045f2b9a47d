/*
 * Turns the run options into a number of frames, then steps the engine that many times by a fixed
 * game-time step, whatever the wall clock does. A quit request, the input source or a failed test
 * jump ends the loop early, and the returned stats still tell how far it got.
 */
#include "host/HeadlessHost.h"

#include "battle/BattleReport.h"
#include "host/InputSource.h"
#include "host/WorldHash.h"
#include "platform/Engine.h"

#include <chrono>
#include <cmath>

namespace host {

std::uint64_t HeadlessHost::frameBudget(const Options& options) {
    if (options.frames)
        return *options.frames;
    // An exact frame count wins over seconds; a part of a frame rounds up to a whole one.
    const double seconds = options.seconds.value_or(options.autoplay ? kAutoplaySeconds : kDefaultSeconds);
    // 4.15 s × 60 is 249.00000000000003 in doubles; that must stay 249 frames, not 250.
    return static_cast<std::uint64_t>(std::ceil(seconds * kFramesPerSecond - 1e-9));
}

RunStats HeadlessHost::run(std::uint64_t frames, InputSource* input, const std::string& startState,
                           bool duel) {
    RunStats stats;
    engine_.setParticlesDrawn(false); // no window: nobody sees where particles fly
    engine_.setFramesDrawn(false);
    const auto start = std::chrono::steady_clock::now();
    while (stats.frames < frames && !engine_.quitRequested()) {
        // Input goes in ahead of the frame it is meant for; false ends the run before that frame
        // is counted.
        if (input && !input->beforeFrame(engine_, stats.error))
            break;
        noteSceneStart(engine_);
        engine_.frame(kFrameSeconds);
        ++stats.frames;
        // Both jumps wait until one frame has run, so a budget of 0 skips them.
        if (stats.frames == 1 && !startState.empty() && !battle::setStateByName(engine_, startState)) {
            stats.error = "--state: the scene has no battle director";
            break;
        }
        if (stats.frames == 1 && duel && !battle::startDuel(engine_)) {
            stats.error = "--duel: the scene has no battle director or lacks the duel's planes";
            break;
        }
    }
    if (input)
        stats.pendingInput = input->pending();
    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

} // namespace host
