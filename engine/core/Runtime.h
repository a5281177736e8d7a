#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;

// A frame-driven service of the runtime (input, animation, drawing) that is not a component.
class System {
  public:
    virtual ~System() = default;
    virtual void OnInput() {}
    virtual void OnAnimate() {}
    virtual void OnEndOfFrame() {}
    // Lower runs first within each phase (the UI's input before the world's).
    virtual int order() const { return 0; }
};

inline constexpr double kFixedStepSeconds = 1.0 / 60.0;

// The component runtime. One is current at a time; game code reaches it through the static
// operations of GameObject, Component, SceneManager and Time.
//
// A frame: time, input systems, pending Starts, Update, routines and delayed calls,
// LateUpdate, animation systems, end-of-frame routines, end-of-frame systems, deferred
// destroys, scene loads. Objects may be created, activated or destroyed from any callback;
// destruction waits for the end of the frame (outside a frame: until the outermost engine call
// returns). The memory of a destroyed object is kept until the end of the frame (outside a
// frame: of the next one), so a raw pointer held by a running callback stays valid while Ref
// turns null at once.
// An exception thrown by a component callback, a routine, a delayed call or a system is logged
// and the frame goes on.
class Runtime {
  public:
    explicit Runtime(std::shared_ptr<Clock> clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    static Runtime& Get();

    void Step(double realSeconds);
    // Plays `seconds` of real time in fixed steps.
    void Advance(double seconds, double stepSeconds = kFixedStepSeconds);
    void RunFrames(int frames, double stepSeconds = kFixedStepSeconds);

    // The application leaves and comes back: pause signals, then the device clock and real
    // time move by secondsAway while no frame runs.
    void Pause();
    void Resume(double secondsAway = 0);
    bool paused() const { return paused_; }
    // Sends the quit signal at the end of the frame (or now, outside a frame).
    void RequestQuit();
    bool quitRequested() const { return quitDone_; }

    SceneManager& scenes() { return *scenes_; }
    Clock& clock() { return *clock_; }

    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Defers lifecycle calls of everything created until the outermost EndBuild.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    size_t liveComponentCount() const;
    size_t runningRoutineCount() const;

    // Calls f on behalf of component c, logging what it throws.
    template <class F>
    static void Dispatch(const Component& c, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackFailure(&c, callback, e.what());
        } catch (...) {
            LogCallbackFailure(&c, callback, "unknown exception");
        }
    }

  private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;

    struct RoutineEntry;
    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        double rate;
        int64_t frameSet;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct DestroyRequest {
        Ref<GameObject> object;
        double due;
    };
    // Held by every engine call that runs callbacks; the outermost one outside a frame
    // carries out the destroys asked for meanwhile.
    class Scope {
      public:
        explicit Scope(Runtime& rt);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Runtime& rt_;
        int uncaught_;
    };

    static void LogCallbackFailure(const Component* c, const char* callback, const char* what);

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueAwake(Component* c) { pendingAwake_.push_back(c); }
    void QueueDestroy(GameObject* o, double delay);
    void QueueDestroy(Component* c);

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(Component* owner);
    bool IsRunning(RoutineHandle h) const;
    void TickRoutines(bool endOfFrame);
    bool StepRoutine(Routine::Handle h, bool endOfFrame);
    bool Ready(Routine::promise_type& p, bool endOfFrame);
    void CompactRoutines();
    // Files a routine under what it waits for now (see beds_), or takes it out.
    void Place(RoutineEntry* e);
    void Unplace(RoutineEntry* e);

    void AddInvoke(InvokeEntry entry) { invokes_.push_back(std::move(entry)); }
    void CancelInvokes(Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string& name) const;
    void TickInvokes();

    void RunStarts();
    void RunUpdates(bool late);
    void FlushDestroys();
    void DestroyNow(GameObject* o);
    void DestroyRoots(Scene& scene);
    void Bury(std::unique_ptr<GameObject> o);
    void Bury(std::unique_ptr<Component> c);
    void FreeDestroyed();
    void SendToAll(const char* signal, const std::function<void(Component&)>& call);
    template <class F>
    void ForEachSystem(const char* phase, F&& f);

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<SceneManager> scenes_;
    // The components of one phase of the frame, in registration order. A component that leaves
    // leaves its slot empty until the end of the frame, so a pass in progress keeps its place;
    // one that joins while a pass runs gets its turn in it when it comes after the running one.
    struct PhaseList {
        struct Slot {
            uint64_t order;
            Component* component;
        };
        std::vector<Slot> slots;
        // The pass in progress: the slot being run.
        bool passing = false;
        size_t cursor = 0;
        // A slot has been left since the last Compact.
        bool holes = false;

        void Join(Component* c);
        void Leave(Component* c);
        void Compact();
    };

    // Puts c on, or takes it off, the lists of the phases it takes part in now, while it is
    // enabled on an active object: the start list until it has started, then the update lists
    // unless its first call showed it has no Update or LateUpdate. Called after every change of
    // those, so a list holds exactly the components its pass must call.
    void SyncPhases(Component* c);

    // Every live component.
    PhaseList components_;
    PhaseList notStarted_;
    PhaseList updaters_;
    PhaseList lateUpdaters_;
    std::vector<Component*> pendingAwake_;
    // In start order.
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    // The unstopped routines by what the innermost routine they wait on waits for: polled every
    // frame (next frame, conditions, other routines) and the end of the frame, in start order;
    // game and real seconds, in order of wake-up time and then start order, so a frame looks at
    // those due only. A tick steps the ones it may wake in start order.
    enum Bed : uint8_t { kPolled, kEndOfFrame, kGameTime, kRealTime, kBeds };
    std::vector<RoutineEntry*> beds_[kBeds];
    // The routines a tick looks at, kept between ticks so a frame allocates nothing.
    std::vector<RoutineEntry*> due_;
    bool routinesStopped_ = false;
    // Counts the resumptions of routines by the ticks.
    uint64_t resumes_ = 0;
    std::vector<InvokeEntry> invokes_;
    // An entry has been cancelled since the last clean-up.
    bool invokesCancelled_ = false;
    std::vector<DestroyRequest> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<System*> systems_;
    // The systems a phase walks, kept between phases so a frame allocates nothing.
    std::vector<System*> systemsWalked_;
    // Counts additions and removals of systems.
    uint64_t systemsVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    uint64_t nextRoutineId_ = 1;
    uint64_t nextComponentOrder_ = 1;
    int buildDepth_ = 0;
    int scopeDepth_ = 0;
    bool flushing_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitPending_ = false;
    bool quitDone_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
