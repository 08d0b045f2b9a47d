#pragma once
// How the autoplayer acts: each call writes one input-script event, which the script turns into
// the pointer and key input a person's fingers make. Every event is due at once (or after `wait`
// game seconds); the autoplayer only asks for what the screen allows now, so no event waits for a
// state that may never come.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace host {
class InputScript;
}
namespace platform {
class Engine;
}

namespace autoplay {

class Hands {
public:
    // `log`: where every event is also written as a script line (may be null).
    Hands(host::InputScript& script, std::ostream* log) : script_(script), log_(log) {}

    void tap(std::string_view object, double wait = 0);                 // where it is on screen
    void click(std::string_view control, double wait = 0);              // press and release on it
    void button(std::string_view operation, double wait = 0);           // the visible button bound to it
    void slider(std::string_view slider, float value, double wait = 0); // press, drag to value, release
    void pan(std::string_view object);                                  // drag the view onto it
    void drag(glm::vec2 pixels);                                        // one finger from mid-screen
    void advert(std::string_view what);                                 // "watch" or "close"
    void key(std::string_view key, double wait = 0);
    // Any other event (a "follow", a raw touch): the keys of the line without "t".
    void event(nlohmann::json line, double wait = 0);

    // Input still being given or waiting to be.
    bool busy() const;
    // Drops what is still to come and lifts a finger held down (a follow the game has stopped under).
    void letGo(platform::Engine& engine);
    // A line that could not be read (a fault of the autoplayer): the run stops with it.
    const std::string& error() const { return error_; }

private:
    host::InputScript& script_;
    std::ostream* log_;
    std::string error_;
};

} // namespace autoplay
