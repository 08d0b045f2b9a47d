#include "host/InputRecorder.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/input/InputTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "services/AdSimulator.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <utility>

namespace host {

namespace {

constexpr std::size_t kFramesKept = 8; // clocks of the last frames, for events placed before their input

// Times go down to the microsecond below, never above: a replay waits until its clock has reached
// them, and the frame before is a whole frame earlier.
double floorMicro(double seconds) {
    return std::floor(seconds * 1e6) / 1e6;
}

// The button or slider a press there reaches: the control hit, or the one it is part of.
platform::Ref<platform::SceneObject> controlAt(platform::Engine& engine, glm::vec2 at, bool& slider) {
    platform::Ref<platform::SceneObject> top = engine.ui().hitTest(at);
    for (const platform::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
        const platform::SceneObject& o = t->object();
        if (o.getComponent<platform::Slider>() || o.getComponent<platform::Button>()) {
            slider = o.getComponent<platform::Slider>() != nullptr;
            return platform::Ref<platform::SceneObject>(o);
        }
    }
    return nullptr;
}

bool within(platform::Engine& engine, glm::vec2 at, const platform::SceneObject& control) {
    platform::Ref<platform::SceneObject> top = engine.ui().hitTest(at);
    for (const platform::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (&t->object() == &control)
            return true;
    return false;
}

} // namespace

bool InputRecorder::open(const std::filesystem::path& file, const ScriptStart& start, std::string& error) {
    file_ = file.string();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (out_)
        out_ << InputScript::startJson(start).dump() << '\n' << std::flush;
    if (!out_) {
        error = "cannot write the recording " + file_;
        return false;
    }
    spdlog::info("HOST: recording what you do into {}", file_);
    return true;
}

void InputRecorder::beginFrame(platform::Engine& engine) {
    engine_ = &engine;
    FrameClock now;
    now.frame = frames_.empty() ? 1 : frames_.back().frame + 1;
    now.clock = engine.time().unscaledTime;
    now.sceneTime = engine.time().sceneTime();
    now.scene = engine.activeSceneName();
    frames_.push_back(std::move(now));
    if (frames_.size() > kFramesKept)
        frames_.pop_front();
    // A slider let go in the frame that just ran holds its value now.
    if (gesture_ && gesture_->upFrame)
        resolve();
}

const InputRecorder::FrameClock* InputRecorder::clockOf(std::uint64_t frame,
                                                        std::uint64_t sameSceneAs) const {
    const auto find = [&](std::uint64_t f) -> const FrameClock* {
        for (const FrameClock& c : frames_)
            if (c.frame == f)
                return &c;
        return nullptr;
    };
    const FrameClock* c = find(frame);
    const FrameClock* other = find(sameSceneAs);
    return c && other && c->scene == other->scene && c->clock <= other->clock ? c : nullptr;
}

void InputRecorder::write(const FrameClock& at, nlohmann::json event) {
    if (!out_.is_open() || failed_)
        return;
    nlohmann::ordered_json line;
    line["clock"] = floorMicro(at.clock);
    if (!at.scene.empty())
        line["scene"] = at.scene;
    line["t"] = floorMicro(std::max(0.0, at.sceneTime));
    for (const auto& item : event.items())
        line[item.key()] = item.value();
    out_ << line.dump() << '\n' << std::flush;
    if (!out_) {
        failed_ = true;
        spdlog::error("HOST: cannot write the recording {}; it ends here", file_);
    }
}

void InputRecorder::touch(const char* phase, glm::vec2 at) {
    nlohmann::json event = {{"touch", {{at.x, at.y}}}, {"phase", phase}};
    if (!gesture_ || !gesture_->on) {
        write(frames_.back(), std::move(event));
        return;
    }
    // Moves that come in one frame are one move to the game.
    std::vector<Pending>& raw = gesture_->raw;
    if (std::string_view(phase) == "moved" && !raw.empty() && raw.back().at.frame == frames_.back().frame &&
        raw.back().event["phase"] == "moved")
        raw.back().event = std::move(event);
    else
        raw.push_back({frames_.back(), std::move(event)});
}

void InputRecorder::finger(Phase phase, glm::vec2 at) {
    if (!engine_ || frames_.empty())
        return;
    at = glm::round(at);
    switch (phase) {
    case Phase::Down: {
        if (gesture_) { // a release that never came (outside the window): what there is stays raw
            gesture_->on = nullptr;
            resolve();
        }
        Gesture g;
        g.on = controlAt(*engine_, at, g.slider);
        g.downFrame = frames_.back().frame;
        gesture_ = std::move(g);
        touch("began", at);
        if (!gesture_->on)
            gesture_.reset(); // written as it comes
        break;
    }
    case Phase::Moved:
        touch("moved", at);
        break;
    case Phase::Up:
        touch("ended", at);
        if (gesture_) {
            gesture_->upFrame = frames_.back().frame;
            // A release off the control (or after it went) is no click; a slider waits for the
            // frame to run.
            if (!gesture_->on || (!gesture_->slider && !within(*engine_, at, *gesture_->on)))
                gesture_->on = nullptr;
            if (!gesture_->on || !gesture_->slider)
                resolve();
        }
        break;
    }
}

void InputRecorder::resolve() {
    Gesture g = std::move(*gesture_);
    gesture_.reset();
    // The game sees a release one frame after the press at the earliest.
    const std::uint64_t released = std::max(g.upFrame, g.downFrame + 1);
    std::optional<Pending> semantic;
    platform::SceneObject* control = g.on.get();
    // Only a control the replay finds by its name stands for the press.
    if (control && engine_ && engine_->scene().find(control->name()).get() == control) {
        if (g.slider) {
            // The scripted drag takes four frames: press, two moves, release.
            const std::uint64_t pressed = released >= g.downFrame + 3 ? released - 3 : g.downFrame;
            const auto* slider = control->getComponent<platform::Slider>();
            if (const FrameClock* c = clockOf(pressed, g.upFrame); c && slider)
                semantic = Pending{*c, {{"slider", control->name()}, {"value", slider->value()}}};
        } else if (const FrameClock* c = clockOf(released - 1, g.upFrame); c) {
            if (control->name() == services::kAdvertCardCloseName)
                semantic = Pending{*c, {{"advert", "close"}}};
            else
                semantic = Pending{*c, {{"click", control->name()}}};
        }
    }
    if (semantic)
        write(semantic->at, semantic->event);
    else
        for (const Pending& p : g.raw)
            write(p.at, p.event);
    for (const Pending& p : std::exchange(held_, {}))
        write(p.at, p.event);
}

void InputRecorder::key(platform::Key key) {
    if (frames_.empty())
        return;
    // A key during a press on a control is written after it (events replay in file order).
    if (gesture_)
        held_.push_back({frames_.back(), {{"key", std::string(platform::keyName(key))}}});
    else
        write(frames_.back(), {{"key", std::string(platform::keyName(key))}});
}

void InputRecorder::notKept(const std::string& what) {
    if (std::find(toldNotKept_.begin(), toldNotKept_.end(), what) != toldNotKept_.end())
        return;
    toldNotKept_.push_back(what);
    spdlog::warn("HOST: the recording does not keep {}; a replay goes without it", what);
}

void InputRecorder::finish() {
    if (gesture_) {
        if (!gesture_->upFrame)
            gesture_->on = nullptr;
        resolve();
    }
    out_.close();
}

} // namespace host
