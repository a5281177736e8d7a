/*
 * Puts a coroutine to sleep by recording in its promise what it waits for; the runtime reads that
 * record to decide when to resume it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::SetWait(WaitKind kind) {
    wait = kind;
    frameSet = Time::frameCount;
}

bool Routine::await_suspend(Handle parent) {
    // Kept so that await_resume can find the childError left in the parent's promise.
    awaiting_ = parent;
    Handle child = release();
    child.resume();
    if (child.done()) {
        parent.promise().childError = child.promise().error;
        child.destroy();
        // The nested routine ended without suspending, so false lets the parent go on at once.
        return false;
    }
    // From here the parent's promise owns the nested coroutine and destroys it with itself.
    parent.promise().child = child;
    parent.promise().SetWait(WaitKind::Child);
    return true;
}

void Routine::await_resume() {
    if (!awaiting_) return;
    if (std::exception_ptr error = std::exchange(awaiting_.promise().childError, nullptr))
        std::rethrow_exception(error);
}

void detail::SimpleWait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.SetWait(kind);
    p.predicate = predicate;
    p.awaitedId = awaitedId;
    if (kind == WaitKind::Seconds) p.until = Time::time + seconds;
    if (kind == WaitKind::RealSeconds) p.until = Time::realtimeSinceStartup + seconds;
}

}  // namespace engine
