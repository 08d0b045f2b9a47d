/*
 * Turns each request into one JSON line and queues it on the input script, so a call returns
 * before its input has been played and busy() tells when the queue is done. The wrappers only
 * build the line; event() alone stamps, logs and appends it.
 */
#include "autoplay/Hands.h"

#include "host/InputScript.h"

namespace autoplay {

void Hands::event(nlohmann::json line, double wait) {
    line["t"] = 0;
    if (wait > 0)
        line["wait"] = wait;
    const std::string text = line.dump();
    if (log_)
        *log_ << text << '\n';
    // The append runs first in the condition, so later lines are still handed on after a failure,
    // while only the first reason is kept.
    if (std::string why; !script_.append(text, why) && error_.empty())
        error_ = why;
}

void Hands::tap(std::string_view object, double wait) {
    event({{"tap", object}}, wait);
}

void Hands::click(std::string_view control, double wait) {
    event({{"click", control}, {"shown", true}}, wait);
}

void Hands::button(std::string_view operation, double wait) {
    event({{"button", operation}, {"shown", true}}, wait);
}

void Hands::slider(std::string_view name, float value, double wait) {
    event({{"slider", name}, {"value", value}}, wait);
}

void Hands::pan(std::string_view object) {
    event({{"pan", object}});
}

void Hands::drag(glm::vec2 pixels) {
    event({{"drag", {pixels.x, pixels.y}}});
}

void Hands::advert(std::string_view what) {
    event({{"advert", what}});
}

void Hands::key(std::string_view name, double wait) {
    event({{"key", name}}, wait);
}

void Hands::letGo(platform::Engine& engine) {
    script_.clear(engine);
}

bool Hands::busy() const {
    return !script_.finished();
}

} // namespace autoplay
