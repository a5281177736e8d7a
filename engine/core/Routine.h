#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While, Child, Other };

// A timed routine: a coroutine that a component starts and the runtime resumes once per
// frame when what it awaits is met. Write it as a function returning Routine that uses
// co_await on the waits below, or on another Routine to run it nested.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frameSet = -1;
        bool setAtEndOfFrame = false;
        std::function<bool()> predicate;
        Handle child;
        uint64_t awaitedId = 0;
        std::exception_ptr error;
        // What the nested routine being awaited threw; rethrown where it was awaited.
        std::exception_ptr childError;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        void SetWait(WaitKind kind);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: it starts at once and the awaiting routine goes on
    // when it has finished. What the nested routine throws is rethrown in the awaiting one.
    //
    // GCC 12 destroys a temporary made within a `co_await` expression twice when the awaited
    // routine finishes before it suspends: `co_await Check([shared](bool) {...})` releases
    // `shared` once too often. Name such arguments (a lambda, a std::function) in a local first
    // and pass the local.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume();

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    Handle awaiting_;
};

// Identifies a started routine; invalid when id is 0.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct SimpleWait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    uint64_t awaitedId = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game seconds (never met while the time scale is 0).
inline detail::SimpleWait WaitForSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// Real seconds, independent of the time scale.
inline detail::SimpleWait WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// The next frame's routine step.
inline detail::SimpleWait NextFrame() {
    return {WaitKind::NextFrame};
}
// The end of this frame, after every update and animation step.
inline detail::SimpleWait WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame};
}
inline detail::SimpleWait WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::SimpleWait WaitWhile(std::function<bool()> condition) {
    return {WaitKind::While, 0, std::move(condition)};
}
// Waits for a routine started elsewhere to end (or be stopped).
inline detail::SimpleWait WaitForRoutine(RoutineHandle h) {
    return {WaitKind::Other, 0, {}, h.id};
}

}  // namespace engine
