#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::SetWait(WaitKind kind) {
    wait = kind;
    frameSet = Time::frameCount;
}

bool Routine::await_suspend(Handle parent) {
    Handle child = release();
    child.resume();
    if (child.done()) {
        std::exception_ptr error = child.promise().error;
        child.destroy();
        if (error) std::rethrow_exception(error);
        return false;
    }
    parent.promise().child = child;
    parent.promise().SetWait(WaitKind::Child);
    return true;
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
