#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Runtime* current = nullptr;
// Sums of frame steps drift below exact multiples; a wait of 1 s must end on frame 60.
constexpr double kTimeEpsilon = 1e-7;

void LogRoutineFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine failed with an unknown exception");
    }
}
}  // namespace

struct Runtime::RoutineEntry {
    uint64_t id;
    Component* owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;

    ~RoutineEntry() {
        if (handle) handle.destroy();
    }
};

Runtime::Runtime(std::shared_ptr<Clock> clock) : previous_(current) {
    current = this;
    if (clock) DeviceClock::Install(clock);
    clock_ = clock ? std::move(clock) : std::shared_ptr<Clock>(&DeviceClock::Current(), [](Clock*) {});
    scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    scenes_->UnloadAll();
    FlushDestroys();
    routines_.clear();
    invokes_.clear();
    scenes_.reset();
    current = previous_;
}

Runtime* Runtime::Current() {
    return current;
}

Runtime& Runtime::Get() {
    if (!current) throw std::logic_error("CUSTOM ERROR! no runtime is running");
    return *current;
}

void Runtime::Step(double realSeconds) {
    if (paused_ || quitDone_) return;
    inFrame_ = true;
    ++Time::frameCount;
    Time::unscaledDeltaTime = std::min(realSeconds, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::realtimeSinceStartup += realSeconds;
    clock_->Advance(realSeconds);

    Input::BeginFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
    RunStarts();
    RunUpdates(false);
    TickRoutines(false);
    TickInvokes();
    RunUpdates(true);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimate();
    TickRoutines(true);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
    FlushDestroys();
    scenes_->EndOfFrame();
    CompactRoutines();
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        componentsDirty_ = false;
    }
    inFrame_ = false;
    if (quitPending_) RequestQuit();
}

void Runtime::Advance(double seconds, double stepSeconds) {
    int frames = static_cast<int>(std::llround(seconds / stepSeconds));
    RunFrames(frames, stepSeconds);
}

void Runtime::RunFrames(int frames, double stepSeconds) {
    for (int i = 0; i < frames && !quitDone_; ++i) Step(stepSeconds);
}

void Runtime::SendToAll(const std::function<void(Component&)>& signal) {
    std::vector<Ref<Component>> targets;
    for (Component* c : components_)
        if (c && c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy()) targets.emplace_back(c);
    for (auto& ref : targets)
        if (Component* c = ref.get()) signal(*c);
}

void Runtime::Pause() {
    if (paused_) return;
    SendToAll([](Component& c) { c.OnApplicationPause(true); });
    paused_ = true;
}

void Runtime::Resume(double secondsAway) {
    if (!paused_) return;
    Time::realtimeSinceStartup += secondsAway;
    clock_->Advance(secondsAway);
    paused_ = false;
    SendToAll([](Component& c) { c.OnApplicationPause(false); });
}

void Runtime::RequestQuit() {
    if (quitDone_) return;
    if (inFrame_) {
        quitPending_ = true;
        return;
    }
    SendToAll([](Component& c) { c.OnApplicationQuit(); });
    quitDone_ = true;
}

void Runtime::AddSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::RemoveSystem(System* system) {
    std::erase(systems_, system);
}

void Runtime::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Awake for everything first, as a loaded scene would, then OnEnable.
    std::vector<Ref<Component>> queued;
    for (Component* c : pendingAwake_) queued.emplace_back(c);
    pendingAwake_.clear();
    for (auto& ref : queued) {
        Component* c = ref.get();
        if (!c || !c->owner_->activeInHierarchy()) continue;
        c->DoAwake();
        // Outside a frame an Awake that destroys its own object takes it down at once.
        if (ref && c->enabled_ && c->owner_->activeInHierarchy()) c->DoEnable();
    }
}

void Runtime::Register(Component* c) {
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
}

void Runtime::Unregister(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        *it = nullptr;
        componentsDirty_ = true;
    }
    std::erase(pendingAwake_, c);
}

size_t Runtime::liveComponentCount() const {
    return std::count_if(components_.begin(), components_.end(), [](Component* c) { return c != nullptr; });
}

void Runtime::RunStarts() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) c->DoStart();
    }
}

void Runtime::RunUpdates(bool late) {
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

// ---- destruction ----

void Runtime::QueueDestroy(GameObject* o, double delay) {
    if (o->destroyPending_) return;
    destroyObjects_.push_back({Ref<GameObject>(o), Time::time + delay});
    if (!inFrame_ && delay <= 0) FlushDestroys();
}

void Runtime::QueueDestroy(Component* c) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
    if (!inFrame_) FlushDestroys();
}

void Runtime::DestroyNow(GameObject* o) {
    if (o->destroyPending_) return;
    // Children first, so a parent's OnDestroy finds its children already gone.
    o->destroyPending_ = true;
    for (size_t i = o->children_.size(); i-- > 0;) {
        GameObject* child = o->children_[i].get();
        DestroyNow(child);
    }
    for (auto& c : o->components_) c->DoDestroy();
    o->activeInHierarchy_ = false;
    std::unique_ptr<GameObject> owned = o->Detach();
}

void Runtime::FlushDestroys() {
    for (int guard = 0; guard < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) {
                c->DoDestroy();
                c->owner_->ReleaseDestroyed();
            }
        std::vector<DestroyRequest> later;
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        bool progressed = !components.empty();
        for (auto& request : objects) {
            GameObject* o = request.object.get();
            if (!o) continue;
            if (request.due > Time::time) {
                later.push_back(request);
                continue;
            }
            DestroyNow(o);
            progressed = true;
        }
        destroyObjects_.insert(destroyObjects_.end(), later.begin(), later.end());
        if (!progressed) break;
    }
}

// ---- routines ----

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->handle = routine.release();
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    raw->running = true;
    raw->handle.resume();
    raw->running = false;
    if (raw->handle.done()) {
        if (raw->handle.promise().error) LogRoutineFailure(raw->handle.promise().error);
        raw->stopped = true;
    }
    return RoutineHandle{raw->id};
}

void Runtime::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_)
        if (e->id == h.id) e->stopped = true;
}

void Runtime::StopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->stopped = true;
}

bool Runtime::IsRunning(RoutineHandle h) const {
    for (auto& e : routines_)
        if (e->id == h.id) return !e->stopped;
    return false;
}

size_t Runtime::runningRoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; });
}

bool Runtime::Ready(Routine::promise_type& p, bool endOfFrame) {
    bool laterFrame = Time::frameCount > p.frameSet;
    switch (p.wait) {
        case WaitKind::None:
            return !endOfFrame && laterFrame;
        case WaitKind::NextFrame:
            return !endOfFrame && laterFrame;
        case WaitKind::EndOfFrame:
            return endOfFrame && (laterFrame || !p.setAtEndOfFrame);
        case WaitKind::Seconds:
            return !endOfFrame && laterFrame && Time::time + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && laterFrame && Time::realtimeSinceStartup + kTimeEpsilon >= p.until;
        case WaitKind::Until:
            return !endOfFrame && laterFrame && p.predicate();
        case WaitKind::While:
            return !endOfFrame && laterFrame && !p.predicate();
        case WaitKind::Other:
            return !endOfFrame && laterFrame && !IsRunning(RoutineHandle{p.awaitedId});
        case WaitKind::Child:
            StepRoutine(p.child, endOfFrame);
            return p.child.done();
    }
    return false;
}

// Resumes h if what it waits for is met; returns true when h has finished.
bool Runtime::StepRoutine(Routine::Handle h, bool endOfFrame) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (!Ready(p, endOfFrame)) return false;
    if (p.wait == WaitKind::Child) {
        std::exception_ptr childError = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        if (childError) LogRoutineFailure(childError);
    }
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    if (!h.done()) p.setAtEndOfFrame = endOfFrame && p.frameSet == Time::frameCount;
    return h.done();
}

void Runtime::TickRoutines(bool endOfFrame) {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped) continue;
        e->running = true;
        bool finished = StepRoutine(e->handle, endOfFrame);
        e->running = false;
        if (finished) {
            if (e->handle.promise().error) LogRoutineFailure(e->handle.promise().error);
            e->stopped = true;
        }
    }
}

void Runtime::CompactRoutines() {
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->running; });
}

// ---- delayed calls ----

void Runtime::CancelInvokes(Component* owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Runtime::HasInvoke(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& inv) {
        return !inv.cancelled && inv.owner == owner && inv.name == name;
    });
}

void Runtime::TickInvokes() {
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || invokes_[i].frameSet >= Time::frameCount ||
            invokes_[i].due > Time::time + kTimeEpsilon)
            continue;
        std::function<void()> call = invokes_[i].call;
        if (invokes_[i].rate > 0) {
            invokes_[i].due += invokes_[i].rate;
        } else {
            invokes_[i].cancelled = true;
        }
        call();
    }
    std::erase_if(invokes_, [](const InvokeEntry& inv) { return inv.cancelled; });
}

}  // namespace engine
