#pragma once
namespace platform {
class Input {
public:
    void beginStep(); // the step about to run sees the events that arrived since the last one
    void endStep();   // events seen by that step are spent
    void endFrame();  // per-frame values (wheel, deltas) start again
};
} // namespace platform
