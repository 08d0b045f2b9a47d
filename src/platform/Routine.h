#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//     platform::Routine blink(Lamp& lamp) {
//         for (int i = 0; i < 3; ++i) {
//             lamp.setOn(true);
//             co_await platform::wait(0.5);   // game seconds; time scale 0 holds it
//             lamp.setOn(false);
//             co_await platform::nextFrame();
//         }
//     }
//     component.startRoutine(blink(lamp));
//
// A routine stops when its owner is destroyed or its object deactivated. A routine may co_await
// another routine; it goes on when that one has finished.

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        Handle child;  // owned while this routine waits for it
        Handle parent; // set on a child routine
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

    // co_await on another routine: run it until it finishes, then go on.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle waiting) {
        waiting.promise().wait = WaitKind::Child;
        waiting.promise().child = release();
        waiting.promise().child.promise().parent = waiting;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    Routine::WaitKind kind = Routine::WaitKind::Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
inline WaitSeconds wait(double seconds) {
    return {seconds};
}
// Waits this many seconds of real time (goes on while the game is paused).
inline WaitSeconds waitRealtime(double seconds) {
    return {seconds, Routine::WaitKind::RealSeconds};
}
// Waits until the next frame.
inline WaitSeconds nextFrame() {
    return {0, Routine::WaitKind::NextFrame};
}

} // namespace platform
