/*
 * Runs the game frame by frame: Step moves the clocks, then takes systems, components, routines
 * and delayed calls through their phases in a fixed order, and ends with destruction and clean-up.
 * Components sit in lists sorted by creation, which SyncPhases keeps in line with their state;
 * routines sit in beds sorted by what they wait for. Callbacks may change these lists while they
 * are walked, so entries are emptied or flagged first and removed later. Destroyed objects
 * likewise leave the scene first and are freed afterwards, so raw pointers further up the call
 * stack stay valid.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {
// Runtimes nest: each one remembers its predecessor and restores it when destroyed, so they must
// be destroyed in reverse order of creation.
Runtime* current = nullptr;
// Sums of frame steps drift below exact multiples; a wait of 1 s must end on frame 60.
constexpr double kTimeEpsilon = 1e-7;

std::string Describe(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the type and message behind an exception_ptr are reached.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogRoutineFailure(const std::exception_ptr& error) {
    Debug::LogError("Routine failed: " + Describe(error));
}

std::string TypeName(const Component& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(c).name();
    // The demangled name is allocated with malloc, so it is released with free; after a failure it
    // is null, which free accepts.
    std::free(name);
    return out;
}
}  // namespace

// One started routine. The bed and wake fields are the sort key under which it was filed, so while
// placed is true they may change only through Place, or Unplace would search in the wrong spot.
struct Runtime::RoutineEntry {
    uint64_t id;
    Component* owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
    bool placed = false;
    Bed bed = kPolled;
    // The wake-up time of a sleeping one.
    double wake = 0;

    ~RoutineEntry() {
        // Destroying the outer coroutine also destroys its promise, and with it the chain of
        // nested routines.
        if (handle) handle.destroy();
    }
};

// Only the outermost scope outside a frame can flush, so only it counts the exceptions in flight.
Runtime::Scope::Scope(Runtime& rt)
    : rt_(rt), uncaught_(rt.scopeDepth_ == 0 && !rt.inFrame_ ? std::uncaught_exceptions() : 0) {
    ++rt_.scopeDepth_;
}

// Flushes only when the outermost scope closes, outside a frame, and not while an exception thrown
// within it unwinds. In a frame, Step does the flush itself.
Runtime::Scope::~Scope() {
    if (--rt_.scopeDepth_ > 0 || rt_.inFrame_ || std::uncaught_exceptions() > uncaught_) return;
    rt_.FlushDestroys();
}

void Runtime::LogCallbackFailure(const Component* c, const char* callback, const char* what) {
    std::string where = c && c->owner_ ? " on '" + c->owner_->Path() + "'" : "";
    std::string type = c ? TypeName(*c) + "." : "";
    Debug::LogError(type + callback + where + " failed: " + what);
}

Runtime::Runtime(std::shared_ptr<Clock> clock) : previous_(current) {
    // Set before the scenes are made, so that code run during their construction already finds
    // this runtime.
    current = this;
    if (clock) DeviceClock::Install(clock);
    clock_ = clock ? std::move(clock) : DeviceClock::Shared();
    scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    {
        // Holds back the flush until all scenes are unloaded.
        Scope scope(*this);
        scenes_->UnloadAll();
    }
    FlushDestroys();
    // The beds hold raw pointers to the entries in routines_, so they are emptied first. The
    // predecessor becomes current only at the very end, so destructors run here still see this
    // runtime.
    for (auto& bed : beds_) bed.clear();
    routines_.clear();
    invokes_.clear();
    FreeDestroyed();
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

// Calls f on the systems in their sorted order. A failure is logged and the remaining systems
// still get their turn.
template <class F>
void Runtime::ForEachSystem(const char* phase, F&& f) {
    // A system may add or remove systems while it runs; walk a snapshot. A phase run from inside
    // another (a system stepping the runtime) finds the kept one taken and makes its own.
    std::vector<System*> snapshot = std::move(systemsWalked_);
    // Reuses the capacity of the kept vector, so a usual frame allocates nothing here.
    snapshot.assign(systems_.begin(), systems_.end());
    struct Keep {
        std::vector<System*>& kept;
        std::vector<System*>& snapshot;
        ~Keep() { kept = std::move(snapshot); }
    } keep{systemsWalked_, snapshot};
    // The search for removed systems is needed only if the version moves during the walk.
    const uint64_t version = systemsVersion_;
    for (System* system : snapshot) {
        // One removed meanwhile is passed over.
        if (systemsVersion_ != version &&
            std::find(systems_.begin(), systems_.end(), system) == systems_.end())
            continue;
        try {
            f(*system);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("System ") + phase + " failed: " + e.what());
        } catch (...) {
            Debug::LogError(std::string("System ") + phase + " failed: unknown exception");
        }
    }
}

void Runtime::Step(double realSeconds) {
    if (paused_ || quitDone_) return;
    if (inFrame_ || scopeDepth_ > 0) {
        Debug::LogError("Runtime::Step called from inside a callback; ignored");
        return;
    }
    // Closes after inFrame_ is cleared, so destroys queued by quit callbacks at the end of this
    // function are flushed on return.
    Scope scope(*this);
    inFrame_ = true;
    ++Time::frameCount;
    // Only game time is capped. If the maximum were 0.1, a step of 2 s at time scale 1 would move
    // Time::time by 0.1 but realtimeSinceStartup by 2.
    Time::unscaledDeltaTime = std::min(realSeconds, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::realtimeSinceStartup += realSeconds;
    clock_->Advance(realSeconds);

    Input::BeginFrame();
    ForEachSystem("input", [](System& s) { s.OnInput(); });
    // Starts come before updates, so a component started in this frame can also get its first
    // Update in it.
    RunStarts();
    RunUpdates(false);
    TickRoutines(false);
    TickInvokes();
    RunUpdates(true);
    ForEachSystem("animation", [](System& s) { s.OnAnimate(); });
    TickRoutines(true);
    ForEachSystem("end of frame", [](System& s) { s.OnEndOfFrame(); });
    // Comes before the compactions, because destroying components leaves empty slots in the phase
    // lists.
    FlushDestroys();
    scenes_->EndOfFrame();
    CompactRoutines();
    for (PhaseList* list : {&components_, &notStarted_, &updaters_, &lateUpdaters_}) list->Compact();
    // Not done earlier in the frame: RunUpdates, for one, still reads a component after its
    // callback, which may have destroyed it.
    FreeDestroyed();
    // Must be cleared before RequestQuit, which would otherwise only mark the quit as pending
    // again.
    inFrame_ = false;
    if (quitPending_) RequestQuit();
}

void Runtime::Advance(double seconds, double stepSeconds) {
    // Rounds to whole frames: 1 s in steps of 0.3 is 3.33, so 3 frames run and 0.9 s pass.
    int frames = static_cast<int>(std::llround(seconds / stepSeconds));
    RunFrames(frames, stepSeconds);
}

void Runtime::RunFrames(int frames, double stepSeconds) {
    for (int i = 0; i < frames && !quitDone_; ++i) Step(stepSeconds);
}

// Calls awoken components on active objects in creation order, disabled ones included. The targets
// are copied as Refs because a callback may create components, which moves the slots, or destroy
// some, whose Ref then reads null.
void Runtime::SendToAll(const char* signal, const std::function<void(Component&)>& call) {
    Scope scope(*this);
    std::vector<Ref<Component>> targets;
    for (const PhaseList::Slot& slot : components_.slots)
        if (Component* c = slot.component;
            c && c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy())
            targets.emplace_back(c);
    for (auto& ref : targets)
        if (Component* c = ref.get()) Dispatch(*c, signal, [&] { call(*c); });
}

void Runtime::Pause() {
    if (paused_) return;
    // Sent before the flag is set, so callbacks run with the runtime not yet paused. Afterwards
    // Step returns at once.
    SendToAll("OnApplicationPause", [](Component& c) { c.OnApplicationPause(true); });
    paused_ = true;
}

void Runtime::Resume(double secondsAway) {
    if (!paused_) return;
    // Time away counts as real time only. A WaitForSecondsRealtime may be due on the next frame,
    // while WaitForSeconds goes on where it stopped. The clocks move first, so the callbacks below
    // see the new time.
    Time::realtimeSinceStartup += secondsAway;
    clock_->Advance(secondsAway);
    paused_ = false;
    SendToAll("OnApplicationPause", [](Component& c) { c.OnApplicationPause(false); });
}

// Asked for within a frame, the quit waits until Step has finished that frame. Once done, it
// cannot be repeated and no further frame runs.
void Runtime::RequestQuit() {
    if (quitDone_) return;
    if (inFrame_) {
        quitPending_ = true;
        return;
    }
    quitPending_ = false;
    SendToAll("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    quitDone_ = true;
}

void Runtime::AddSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    // upper_bound places a system after those of equal order, so ties run in the order they were
    // added.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), system,
                               [](const System* a, const System* b) { return a->order() < b->order(); });
    systems_.insert(at, system);
    ++systemsVersion_;
}

void Runtime::RemoveSystem(System* system) {
    if (std::erase(systems_, system) > 0) ++systemsVersion_;
}

namespace {
// Position in the scene tree as sibling indices from the root, for parent-first ordering.
std::vector<int> TreeKey(const GameObject& o) {
    std::vector<int> key;
    for (const GameObject* p = &o; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    // Becomes the first element after the reversal, so the kept scene sorts last. The child at
    // index 1 of the root at index 2 in another scene gets {0, 2, 1}; its parent's {0, 2} is a
    // prefix and therefore sorts before it.
    key.push_back(o.scene() == &SceneManager::Get().keptScene() ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

void Runtime::EndBuild() {
    // Builds nest; only the end of the outermost one wakes components, and an unmatched call does
    // nothing.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    Scope scope(*this);
    // As on activation: parents before children, components in the order they were added.
    // Each component gets Awake and then OnEnable before the next one is woken.
    struct Queued {
        Ref<Component> ref;
        std::vector<int> key;
        uint64_t order;
    };
    // References and keys are collected before the first wake, since an Awake may destroy objects
    // or change the tree; the order is fixed from here on.
    std::vector<Queued> queued;
    for (Component* c : pendingAwake_)
        if (!c->awoken_) queued.push_back({Ref<Component>(c), TreeKey(*c->owner_), c->order_});
    pendingAwake_.clear();
    std::stable_sort(queued.begin(), queued.end(), [](const Queued& a, const Queued& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    // What the wakes write is committed once, after the last of them.
    PrefsBatch wakes;
    for (auto& q : queued) {
        Component* c = q.ref.get();
        // Checked again for each one, as an earlier wake may have destroyed, woken or deactivated
        // it.
        if (!c || c->awoken_ || !c->owner_->activeInHierarchy()) continue;
        c->DoAwake();
        // Awake may have disabled the component or deactivated its object, in which case there is
        // no OnEnable now.
        if (c->enabled_ && c->owner_->activeInHierarchy()) c->DoEnable();
    }
}

void Runtime::Register(Component* c) {
    // The number must be set before joining, because the lists sort and search by it.
    c->order_ = nextComponentOrder_++;
    components_.Join(c);
    SyncPhases(c);
}

// Keeps slots sorted by creation order whatever the order of joining, so a component enabled late
// runs at its old position.
void Runtime::PhaseList::Join(Component* c) {
    auto at = std::lower_bound(slots.begin(), slots.end(), c->order_,
                               [](const Slot& s, uint64_t order) { return s.order < order; });
    if (at != slots.end() && at->order == c->order_) {
        // Back in the slot it left this frame.
        at->component = c;
        return;
    }
    size_t index = static_cast<size_t>(at - slots.begin());
    slots.insert(at, Slot{c->order_, c});
    // An insertion at or before the cursor pushes the running component one place on. With the
    // cursor at 3 and an insertion at 1, that component is now at 4; without this step it would be
    // called twice.
    if (passing && index <= cursor) ++cursor;
}

void Runtime::PhaseList::Leave(Component* c) {
    auto at = std::lower_bound(slots.begin(), slots.end(), c->order_,
                               [](const Slot& s, uint64_t order) { return s.order < order; });
    if (at != slots.end() && at->component == c) {
        // The slot stays, with its order number, so a pass keeps its indices and the component can
        // return to it.
        at->component = nullptr;
        holes = true;
    }
}

// Shifts the slots, so it must not run during a pass; Step calls it after the last one.
void Runtime::PhaseList::Compact() {
    if (!holes) return;
    std::erase_if(slots, [](const Slot& s) { return s.component == nullptr; });
    holes = false;
}

// Must be called after a change to whether a component is active, enabled or started, or to its
// noUpdate_ flags; otherwise the passes work on stale lists. The member flags make a call without
// a change cheap, as no list is searched.
void Runtime::SyncPhases(Component* c) {
    c->RefreshLive();
    const bool live = c->isActiveAndEnabled();
    auto sync = [&](PhaseList& list, bool& member, bool wanted) {
        if (member == wanted) return;
        member = wanted;
        if (wanted) {
            list.Join(c);
        } else {
            list.Leave(c);
        }
    };
    // A live component is either here or a candidate for the two update lists, depending on
    // started_.
    sync(notStarted_, c->inStarts_, live && !c->started_);
    sync(updaters_, c->inUpdates_, live && c->started_ && !c->noUpdate_);
    sync(lateUpdaters_, c->inLateUpdates_, live && c->started_ && !c->noLateUpdate_);
}

void Runtime::Unregister(Component* c) {
    components_.Leave(c);
    // Destroyed: on no list any more.
    SyncPhases(c);
    // These are raw pointers, and EndBuild would otherwise use one that has been destroyed.
    std::erase(pendingAwake_, c);
}

size_t Runtime::liveComponentCount() const {
    // Emptied slots remain until Compact, so the size of the list would count too many.
    return std::count_if(components_.slots.begin(), components_.slots.end(),
                         [](const PhaseList::Slot& s) { return s.component != nullptr; });
}

void Runtime::RunStarts() {
    // A Start may create components; they join after the running one and get their turn in
    // this pass.
    PhaseList& list = notStarted_;
    if (list.slots.empty()) return;
    // What the starts write is committed once, after the last of them.
    PrefsBatch starts;
    list.passing = true;
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        Component* c = list.slots[list.cursor].component;
        // QueueDestroy marks a component without taking it off this list, so the mark is checked
        // here.
        if (!c || c->started_ || !c->awoken_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
        c->DoStart();
        // Moves the component from this list to the update lists in time for the RunUpdates that
        // follows.
        SyncPhases(c);
    }
    list.passing = false;
}

void Runtime::RunUpdates(bool late) {
    // Components that join during the pass after the running one get their turn in it; those
    // created during it wait for the next frame, as they have not started. A Start run this
    // frame has put its component on the lists already.
    PhaseList& list = late ? lateUpdaters_ : updaters_;
    // Order numbers only grow, so the first slot at or above this bound ends the pass.
    const uint64_t createdDuringThePass = nextComponentOrder_;
    list.passing = true;
    for (list.cursor = 0;
         list.cursor < list.slots.size() && list.slots[list.cursor].order < createdDuringThePass;
         ++list.cursor) {
        // On the list: started, enabled and active.
        Component* c = list.slots[list.cursor].component;
        if (!c) continue;
        if (late) {
            Dispatch(*c, "LateUpdate", [c] { c->LateUpdate(); });
            if (c->noLateUpdate_) SyncPhases(c);
        } else {
            Dispatch(*c, "Update", [c] { c->Update(); });
            // Once noUpdate_ is set, the component leaves the list and costs nothing in later
            // frames.
            if (c->noUpdate_) SyncPhases(c);
        }
    }
    list.passing = false;
}

// ---- destruction ----

void Runtime::Bury(std::unique_ptr<GameObject> o) {
    deadObjects_.push_back(std::move(o));
}

void Runtime::Bury(std::unique_ptr<Component> c) {
    deadComponents_.push_back(std::move(c));
}

void Runtime::FreeDestroyed() {
    // Freeing may run destructors that bury more.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        // The local vectors free their contents at the end of each round, components before
        // objects. Whatever is buried meanwhile lands in the emptied members and is taken in the
        // next round.
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
    }
}

// The delay is game time: 2 s asked at time 10 is due at 12, and stands still at time scale 0.
// Without delay, and outside a frame or another scope, the object is destroyed before this
// returns, as the Scope flushes when it closes.
void Runtime::QueueDestroy(GameObject* o, double delay) {
    if (o->destroyPending_) return;
    Scope scope(*this);
    if (delay <= 0) o->destroyRequested_ = true;
    destroyObjects_.push_back({Ref<GameObject>(o), Time::time + delay});
}

void Runtime::QueueDestroy(Component* c) {
    if (c->destroyPending_ || c->destroyed_) return;
    Scope scope(*this);
    // Set at once, so a second request for the same component is ignored.
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void Runtime::DestroyNow(GameObject* o) {
    if (o->destroyPending_) return;
    Scope scope(*this);
    // Set before the callbacks run, so that one asking to destroy this object again does not
    // recurse.
    o->destroyPending_ = true;
    // Children first, so a parent's OnDestroy finds its children already gone. A callback may
    // add children or components to the dying object; they go with it.
    for (;;) {
        while (!o->children_.empty()) DestroyNow(o->children_.back().get());
        // Searched afresh after each destroy, because the callback may have changed the component
        // list.
        auto alive = std::find_if(o->components_.begin(), o->components_.end(),
                                  [](const std::unique_ptr<Component>& c) { return !c->destroyed_; });
        if (alive == o->components_.end()) break;
        (*alive)->DoDestroy();
    }
    o->activeInHierarchy_ = false;
    // Done after the callbacks, so they can still reach the object through a Ref. The memory
    // itself is only buried here and goes in FreeDestroyed.
    o->Expire();
    Bury(o->Detach());
}

// Reads the first root anew each time, so roots that callbacks add to the scene are destroyed too.
void Runtime::DestroyRoots(Scene& scene) {
    Scope scope(*this);
    while (!scene.roots_.empty()) DestroyNow(scene.roots_.front().get());
}

void Runtime::FlushDestroys() {
    if (flushing_ || (destroyObjects_.empty() && destroyComponents_.empty())) return;
    // Holds the depth without a Scope: leaving it must not start another flush.
    struct Flushing {
        Runtime& rt;
        explicit Flushing(Runtime& r) : rt(r) {
            rt.flushing_ = true;
            ++rt.scopeDepth_;
        }
        ~Flushing() {
            --rt.scopeDepth_;
            rt.flushing_ = false;
        }
    } flushing(*this);
    // Callbacks may queue more destroys, which the next round takes. The limit of 16 rounds stops
    // an endless chain; what remains waits for the next flush.
    for (int guard = 0; guard < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        // Moved out before the walk, since callbacks may append to the member list meanwhile.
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
            // Not due yet, so it is kept for a later flush. The tolerance lets one due at 12 go at
            // 11.99999995.
            if (request.due > Time::time + kTimeEpsilon) {
                later.push_back(request);
                continue;
            }
            DestroyNow(o);
            progressed = true;
        }
        destroyObjects_.insert(destroyObjects_.end(), later.begin(), later.end());
        // Only requests that are not yet due, or whose object is gone, were found, so another
        // round would do nothing new.
        if (!progressed) break;
    }
}

// ---- routines ----

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    Scope scope(*this);
    auto entry = std::make_unique<RoutineEntry>();
    // Ids rise with each start, so sorting by id gives the order in which routines were started.
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->handle = routine.release();
    // The routine may start others while it runs, which can move the elements of routines_; the
    // entry itself stays where it is.
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    raw->running = true;
    // Runs at once, within the caller, up to the first wait.
    raw->handle.resume();
    raw->running = false;
    if (raw->handle.done()) {
        if (raw->handle.promise().error) LogRoutineFailure(raw->handle.promise().error);
        // Already finished, so it is never placed in a bed. The returned handle has an id, but
        // IsRunning says false for it.
        raw->stopped = true;
        routinesStopped_ = true;
    } else {
        Place(raw);
    }
    return RoutineHandle{raw->id};
}

// Only flags the entry. The ticks skip it and CompactRoutines destroys it later, so a routine can
// stop itself while it runs.
void Runtime::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_)
        if (e->id == h.id) e->stopped = routinesStopped_ = true;
}

void Runtime::StopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->stopped = routinesStopped_ = true;
}

namespace {
constexpr auto EarlierStart = [](const auto* a, const auto* b) { return a->id < b->id; };
constexpr auto EarlierWake = [](const auto* a, const auto* b) {
    // The id breaks ties, so each entry has one definite position that a binary search can find.
    return a->wake != b->wake ? a->wake < b->wake : a->id < b->id;
};
}  // namespace

void Runtime::Place(RoutineEntry* e) {
    // What an awaited nested routine waits for decides when the chain may go on.
    const Routine::promise_type* leaf = &e->handle.promise();
    while (leaf->wait == WaitKind::Child && leaf->child && !leaf->child.done()) leaf = &leaf->child.promise();
    // Waits without a known wake-up time stay polled and are checked each frame. An outer routine
    // whose nested one called WaitForSeconds(2) at time 5 goes to the game-time bed with wake 7
    // and is left alone until then.
    Bed bed = kPolled;
    double wake = 0;
    if (!e->handle.done()) {
        if (leaf->wait == WaitKind::EndOfFrame) bed = kEndOfFrame;
        // A wake-up time that does not order (NaN) is polled.
        if (leaf->wait == WaitKind::Seconds && !std::isnan(leaf->until)) bed = kGameTime;
        if (leaf->wait == WaitKind::RealSeconds && !std::isnan(leaf->until)) bed = kRealTime;
        if (bed == kGameTime || bed == kRealTime) wake = leaf->until;
    }
    if (e->placed && e->bed == bed && (bed < kGameTime || e->wake == wake)) return;
    // Has to come before bed and wake change, since it searches by the old values.
    Unplace(e);
    e->placed = true;
    e->bed = bed;
    e->wake = wake;
    auto& list = beds_[bed];
    list.insert(bed < kGameTime ? std::upper_bound(list.begin(), list.end(), e, EarlierStart)
                                : std::upper_bound(list.begin(), list.end(), e, EarlierWake),
                e);
}

void Runtime::Unplace(RoutineEntry* e) {
    if (!e->placed) return;
    auto& list = beds_[e->bed];
    auto at = e->bed < kGameTime ? std::lower_bound(list.begin(), list.end(), e, EarlierStart)
                                 : std::lower_bound(list.begin(), list.end(), e, EarlierWake);
    if (at != list.end() && *at == e) list.erase(at);
    e->placed = false;
}

bool Runtime::IsRunning(RoutineHandle h) const {
    // An id no longer in the list belongs to a routine that ended and was removed, so the answer
    // is false, as for an invalid handle.
    for (auto& e : routines_)
        if (e->id == h.id) return !e->stopped;
    return false;
}

size_t Runtime::runningRoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; });
}

bool Runtime::Ready(Routine::promise_type& p, bool endOfFrame) {
    // A wait set in this frame is not met in the same one, so a loop on NextFrame advances once
    // per frame.
    bool laterFrame = Time::frameCount > p.frameSet;
    switch (p.wait) {
        case WaitKind::None:
            return !endOfFrame && laterFrame;
        case WaitKind::NextFrame:
            return !endOfFrame && laterFrame;
        case WaitKind::EndOfFrame:
            // Set during the updates, this wait ends with the same frame; set during the
            // end-of-frame tick, it lasts until the end of the next.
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
            // The nested routine is stepped first; if that finishes it, the awaiting one goes on
            // within the same tick.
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
        // The awaiting routine sees the nested one's failure where it awaited it.
        p.childError = p.child.promise().error;
        // Comes after the copy above, since the error lives in the promise that is destroyed here.
        p.child.destroy();
        p.child = {};
    }
    // Cleared before resuming, because the coroutine writes its next wait into the same promise
    // when it suspends.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    // Lets TickRoutines notice that something in the chain moved and the entry may need another
    // bed.
    ++resumes_;
    h.resume();
    // True only if the new wait was set during this very tick.
    if (!h.done()) p.setAtEndOfFrame = endOfFrame && p.frameSet == Time::frameCount;
    return h.done();
}

void Runtime::TickRoutines(bool endOfFrame) {
    // Those a tick may wake: at the end of the frame, the ones waiting for it; otherwise the
    // polled ones and the sleepers whose time has come. Routines started during the tick wait
    // for the next one.
    std::vector<RoutineEntry*>& due = due_;
    due.clear();
    if (endOfFrame) {
        // A copy, because Place changes the beds while the entries are being resumed.
        due = beds_[kEndOfFrame];
    } else {
        due = beds_[kPolled];
        const size_t polled = due.size();
        for (RoutineEntry* e : beds_[kGameTime]) {
            // The bed is sorted by wake-up time, so nothing after the first one that is too early
            // can be due.
            if (Time::time + kTimeEpsilon < e->wake) break;
            due.push_back(e);
        }
        for (RoutineEntry* e : beds_[kRealTime]) {
            if (Time::realtimeSinceStartup + kTimeEpsilon < e->wake) break;
            due.push_back(e);
        }
        // Restores start order across the beds, so what a routine waited for does not affect its
        // turn. The polled ones alone are sorted already.
        if (due.size() > polled) std::sort(due.begin(), due.end(), EarlierStart);
    }
    for (size_t i = 0; i < due.size(); ++i) {
        RoutineEntry* e = due[i];
        // One that ran earlier in this tick may have stopped it.
        if (e->stopped) continue;
        e->running = true;
        const uint64_t resumed = resumes_;
        bool finished = true;
        try {
            finished = StepRoutine(e->handle, endOfFrame);
        } catch (...) {
            // A wait condition threw.
            e->running = false;
            LogRoutineFailure(std::current_exception());
            e->stopped = routinesStopped_ = true;
            continue;
        }
        e->running = false;
        if (finished) {
            const std::exception_ptr error = e->handle.promise().error;
            if (error) LogRoutineFailure(error);
            e->stopped = routinesStopped_ = true;
        } else if (resumes_ != resumed) {
            // What it (or a routine it awaits) waits for has changed.
            Place(e);
        }
    }
    due.clear();
}

void Runtime::CompactRoutines() {
    if (!routinesStopped_) return;
    routinesStopped_ = false;
    const auto gone = [](const auto& e) { return e->stopped && !e->running; };
    // Beds go first: they point to the entries that the next line frees.
    for (auto& bed : beds_) std::erase_if(bed, [&](RoutineEntry* e) { return gone(e); });
    std::erase_if(routines_, gone);
    // One stopped while it runs goes at a later compaction.
    routinesStopped_ =
        std::any_of(routines_.begin(), routines_.end(), [](const auto& e) { return e->stopped; });
}

// ---- delayed calls ----

void Runtime::CancelInvokes(Component* owner, const std::string* name) {
    // A null name matches all calls of the owner. They are only flagged, as TickInvokes may be
    // walking the list.
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!name || inv.name == *name)) inv.cancelled = invokesCancelled_ = true;
}

bool Runtime::HasInvoke(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& inv) {
        return !inv.cancelled && inv.owner == owner && inv.name == name;
    });
}

void Runtime::TickInvokes() {
    // Calls added during the pass lie beyond this count and wait for a later frame.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry& inv = invokes_[i];
        // An entry whose frameSet is the current frame is held back, even if it is already due.
        if (inv.cancelled || inv.frameSet >= Time::frameCount || inv.due > Time::time + kTimeEpsilon)
            continue;
        // The call may add entries (moving this one) or cancel itself.
        std::function<void()> call = inv.call;
        Component* owner = inv.owner;
        if (inv.rate > 0) {
            // Counted from the due time and not from now, so lateness does not add up: with a rate
            // of 0.5, a call due at 1.0 but made at 1.02 is next due at 1.5. After a long frame it
            // catches up by one call per frame.
            inv.due += inv.rate;
        } else {
            inv.cancelled = invokesCancelled_ = true;
        }
        // The reference inv may be invalid once this returns, so it is not used again.
        Dispatch(*owner, "Invoke", call);
    }
    if (!invokesCancelled_) return;
    invokesCancelled_ = false;
    std::erase_if(invokes_, [](const InvokeEntry& inv) { return inv.cancelled; });
}

}  // namespace engine
