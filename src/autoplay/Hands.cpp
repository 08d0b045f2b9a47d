#include "autoplay/Hands.h"

#include "host/InputScript.h"

namespace autoplay {

void Hands::event(nlohmann::json line, double wait) {
    line["t"] = 0;
    if (wait > 0)
        line["wait"] = wait;
    const std::string text = line.dump();
    ++lines_;
    if (std::string why; !script_.append(text, why)) {
        if (error_.empty())
            error_ = why;
        return;
    }
    if (!log_)
        return;
    // Played back, the event must not start before the moment it was asked for here.
    line["clock"] = clock_;
    waiting_.push_back({lines_, line.dump()});
}

void Hands::logStarted() {
    if (waiting_.empty())
        return;
    const nlohmann::json pending = script_.pending();
    const int firstWaiting = pending.empty() ? lines_ + 1 : pending.front().value("line", lines_ + 1);
    while (!waiting_.empty() && waiting_.front().line < firstWaiting) {
        *log_ << waiting_.front().text << '\n';
        waiting_.pop_front();
    }
    log_->flush();
}

void Hands::letGo(platform::Engine& engine) {
    logStarted();
    script_.clear(engine);
    waiting_.clear();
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

bool Hands::busy() const {
    return !script_.finished();
}

} // namespace autoplay
