#pragma once
// Whatever feeds the headless host its input before each frame: an input script read from a file,
// or the autoplayer, which writes its script as it plays.

#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Engine;
}

namespace host {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Feeds the input due this frame. False with what is wrong when an event cannot be carried out;
    // the run stops there.
    virtual bool beforeFrame(platform::Engine& engine, std::string& error) = 0;
    // What was still waiting when the run ended, for the report ("pendingInput").
    virtual nlohmann::json pending() const = 0;
};

} // namespace host
