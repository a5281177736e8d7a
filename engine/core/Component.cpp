/*
 * Carries a component through its lifecycle and hands its routines and delayed calls to the
 * runtime. Flags record which callbacks have run and keep them paired: Awake once, OnDisable only
 * after OnEnable, OnDestroy only after Awake. Each flag is set before its callback is dispatched,
 * so code that comes back here from inside the callback finds it already changed. Methods that
 * reach the owner need one attached; RefreshLive alone copes without.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::RefreshLive() {
    const bool was = live_;
    live_ = enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
    if (live_ != was) LiveChanged();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    owner_->NoteStructureChange();
    // live_ is brought up to date before SyncPhases, so the runtime is told once the new state is
    // in place. Before Awake the change ends there and no callback runs.
    RefreshLive();
    if (!destroyed_)
        if (Runtime* rt = Runtime::Current()) rt->SyncPhases(this);
    if (!awoken_ || destroyed_) return;
    Runtime::Scope scope(Runtime::Get());
    // Enabling on an inactive object calls nothing here. Disabling needs no such test, as
    // DoDisable returns unless OnEnable has run.
    if (value && owner_->activeInHierarchy()) DoEnable();
    if (!value) DoDisable();
}

void Component::SetUpdating(bool updating) {
    // noUpdate_ is the opposite of updating, so unequal values mean nothing changes. The default
    // Update sets the same flag.
    if (noUpdate_ != updating) return;
    noUpdate_ = !updating;
    if (!destroyed_)
        if (Runtime* rt = Runtime::Current()) rt->SyncPhases(this);
}

void Component::DoAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    Runtime::Dispatch(*this, "Awake", [this] { Awake(); });
}

void Component::DoEnable() {
    // A component whose object is about to go (an Awake destroying its copy) is not enabled.
    if (enabledCalled_ || destroyed_ || destroyPending_ || owner_->Doomed()) return;
    enabledCalled_ = true;
    Runtime::Dispatch(*this, "OnEnable", [this] { OnEnable(); });
}

void Component::DoDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    Runtime::Dispatch(*this, "OnDisable", [this] { OnDisable(); });
}

void Component::DoStart() {
    started_ = true;
    Runtime::Dispatch(*this, "Start", [this] { Start(); });
}

void Component::DoDestroy() {
    if (destroyed_) return;
    DoDisable();
    Runtime& rt = Runtime::Get();
    rt.StopRoutines(this);
    rt.CancelInvokes(this, nullptr);
    // A destroy asked for from inside OnDestroy must not call it again.
    if (awoken_ && !tearingDown_) {
        tearingDown_ = true;
        Runtime::Dispatch(*this, "OnDestroy", [this] { OnDestroy(); });
    }
    // Whatever OnDisable or OnDestroy started on this component dies with it.
    rt.StopRoutines(this);
    rt.CancelInvokes(this, nullptr);
    // Set before RefreshLive, which reads it to turn live_ off. The count moves after Expire, so
    // whoever sees a new count finds that step done.
    destroyed_ = true;
    RefreshLive();
    owner_->ForgetComponentTypes();
    owner_->NoteStructureChange();
    Expire();
    ++destroyedCount_;
    rt.Unregister(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The owner's activity is tested, not enabled_, so a disabled component on an active object
    // may still start a routine.
    if (destroyed_ || !owner_->activeInHierarchy()) {
        Debug::LogWarning("Routine not started: '" + owner_->name() + "' is inactive");
        return {};
    }
    return Runtime::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    Runtime::Get().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    Runtime::Get().StopRoutines(this);
}
bool Component::IsRunning(RoutineHandle handle) const {
    return Runtime::Get().IsRunning(handle);
}

void Component::Invoke(const std::string& name, double delaySeconds, std::function<void()> call) {
    if (destroyed_) return;
    // Due at the present scaled time plus the delay: at 10 with a delay of 2, at 12. The -1 marks
    // a single call; InvokeRepeating refuses rates of 0 and below, so the two cannot be confused.
    Runtime::Get().AddInvoke({this, name, Time::time + delaySeconds, -1, Time::frameCount, std::move(call)});
}

void Component::InvokeRepeating(const std::string& name, double delaySeconds, double rateSeconds,
                                std::function<void()> call) {
    if (rateSeconds <= 0) {
        Debug::LogError("InvokeRepeating '" + name + "': the rate must be above 0");
        return;
    }
    if (destroyed_) return;
    Runtime::Get().AddInvoke(
        {this, name, Time::time + delaySeconds, rateSeconds, Time::frameCount, std::move(call)});
}

void Component::CancelInvoke(const std::string& name) {
    Runtime::Get().CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    // A null name stands for all of this component's delayed calls, as in DoDestroy.
    Runtime::Get().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return Runtime::Get().HasInvoke(this, name);
}

}  // namespace engine
