/*
 * Runs coroutines and delayed calls in a simulated world and checks the exact frame in which they
 * go on. The expected numbers rest on 60 frames a second of unscaled time, so a wait of one second
 * ends in frame 60. Tests build their own world, start small routines on a component that owns
 * them, step the world with Frames, then compare logs or counters the routines wrote through
 * references and pointers. A started routine runs at once up to its first wait, still in frame 0
 * if no frame has been stepped. Time is global state, read by the routines and by the wait
 * conditions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using test::CallLog;

struct Host : Component {};

// Writes the frame only once the wait is over, so a value left at -1 means it never resumed. The
// wait is taken by value and so lives in the coroutine's own frame, not in the caller's
// expression.
template <class Wait>
Routine AfterWait(Wait wait, int64_t* resumedAt) {
    co_await wait;
    *resumedAt = Time::frameCount;
}

Routine Waits(double scaledSeconds) {
    co_await engine::WaitForSeconds(scaledSeconds);
}

// Records the frame in which the outer routine goes on, which shows whether waiting through a
// nested routine costs an extra frame. It does not: the table below expects the same 60 and 30 as
// for the direct wait.
Routine NestedWait(double scaledSeconds, int64_t* resumedAt) {
    co_await Waits(scaledSeconds);
    *resumedAt = Time::frameCount;
}

// Never ends by itself, so its count tells in how many frames it was resumed, and it stays in the
// running count until something stops it.
Routine CountFrames(int* count) {
    for (;;) {
        co_await engine::NextFrame();
        ++*count;
    }
}

TEST(Routines, EveryWaitUnderTimeScales) {
    struct Case {
        const char* name;
        // A factory and not a finished routine, because each case runs three times and a coroutine
        // can be run through only once.
        std::function<Routine(Host&, int64_t*)> make;
        int64_t resumedAt[3];  // at time scale 0, 1, 2; -1: not within 200 frames
    };
    // Scaled waits halve at scale 2 and never end at scale 0, while real ones ignore the scale. A
    // wait of zero scaled seconds still takes one frame, and ends even when game time stands
    // still.
    const Case cases[] = {
        {"scaled seconds",
         [](Host&, int64_t* at) { return AfterWait(engine::WaitForSeconds(1), at); },
         {-1, 60, 30}},
        {"zero scaled seconds",
         [](Host&, int64_t* at) { return AfterWait(engine::WaitForSeconds(0), at); },
         {1, 1, 1}},
        {"real seconds",
         [](Host&, int64_t* at) { return AfterWait(engine::WaitForSecondsRealtime(1), at); },
         {60, 60, 60}},
        {"next frame", [](Host&, int64_t* at) { return AfterWait(engine::NextFrame(), at); }, {1, 1, 1}},
        {"end of frame",
         [](Host&, int64_t* at) { return AfterWait(engine::WaitForEndOfFrame(), at); },
         {1, 1, 1}},
        {"until game time",
         [](Host&, int64_t* at) {
             // Game time is about 0.483 in frame 29 and 0.5 in frame 30. The bound just under 0.5
             // still picks frame 30 if the summed frame times come out a hair short.
             return AfterWait(engine::WaitUntil([] { return Time::time >= 0.499; }), at);
         },
         {-1, 30, 15}},
        {"while unscaled time",
         [](Host&, int64_t* at) {
             // The same margin on unscaled time: about 0.233 in frame 14 and 0.25 in frame 15,
             // whatever the scale.
             return AfterWait(engine::WaitWhile([] { return Time::unscaledTime < 0.249; }), at);
         },
         {15, 15, 15}},
        {"nested routine", [](Host&, int64_t* at) { return NestedWait(1, at); }, {-1, 60, 30}},
        {"another routine",
         [](Host& host, int64_t* at) {
             // Started here, before the routine that waits for it, so it comes first in start
             // order. Both then finish in frame 30, with no frame lost between the end of one and
             // the resumption of the other.
             RoutineHandle other = host.StartCoroutine(
                 [](Host&) -> Routine { co_await engine::WaitForSecondsRealtime(0.5); }(host));
             return AfterWait(engine::WaitForRoutine(other), at);
         },
         {30, 30, 30}},
    };
    const double scales[] = {0, 1, 2};
    for (const Case& test : cases)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << test.name << " at time scale " << scales[s]);
            test::TestWorld world;
            Time::timeScale = scales[s];
            auto* host = world.Object("Host")->AddComponent<Host>();
            int64_t resumedAt = -1;
            host->StartCoroutine(test.make(*host, &resumedAt));
            // Stops at the first frame that resumes the routine. The limit of 200 lies well past
            // the latest expected frame, 60, and ends the runs that are expected to stay at -1.
            for (int frame = 0; frame < 200 && resumedAt < 0; ++frame) world.Frames(1);
            EXPECT_EQ(resumedAt, test.resumedAt[s]);
        }
}

Routine Logs(CallLog& log, std::string name, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    log.push_back(name + "@" + std::to_string(Time::frameCount));
}

// Two waits inside one nested routine, so the parent must stay suspended over the first wake-up
// and go on only after the second.
Routine TwoSleeps(double first, double second) {
    co_await engine::WaitForSeconds(first);
    co_await engine::WaitForSeconds(second);
}

Routine AfterTwoNestedSleeps(CallLog& log) {
    co_await TwoSleeps(0.5, 0.25);
    log.push_back("nested@" + std::to_string(Time::frameCount));
}

// Game seconds, the end of the frame, real seconds and the next frame, one after the other.
Routine EveryKindInTurn(CallLog& log) {
    // Started in frame 0, this wakes in frame 15 and reaches the end of that same frame. The real
    // wait is counted from there and ends in frame 30, and the next frame is 31.
    co_await engine::WaitForSeconds(0.25);
    co_await engine::WaitForEndOfFrame();
    log.push_back("end@" + std::to_string(Time::frameCount));
    co_await engine::WaitForSecondsRealtime(0.25);
    log.push_back("real@" + std::to_string(Time::frameCount));
    co_await engine::NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount));
}

Routine WhenFrame(CallLog& log, int64_t frame) {
    co_await engine::WaitUntil([frame] { return Time::frameCount >= frame; });
    log.push_back("until@" + std::to_string(Time::frameCount));
}

// Many routines with every kind of wait at once: each resumes when its wait is over, whatever it
// waited for before, and those resuming in the same frame go in the order they were started
// (not in the order of their wake-up times, nor sleepers after polled ones).
TEST(Routines, ManyAtOnceResumeInStartOrderEachWhenItsCurrentWaitIsOver) {
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    CallLog log;
    // The first two both wake in frame 60, since 0.99 seconds is 59.4 frames. The one with the
    // later wake-up time was started first and so logs first.
    host->StartCoroutine(Logs(log, "one second", 1.0));
    host->StartCoroutine(Logs(log, "a little less", 0.99));
    host->StartCoroutine(EveryKindInTurn(log));
    host->StartCoroutine(AfterTwoNestedSleeps(log));
    // A NaN duration is never over: this routine must neither log nor hold up the others.
    host->StartCoroutine(Logs(log, "never (NaN)", std::nan("")));
    host->StartCoroutine(WhenFrame(log, 30));
    host->StartCoroutine(Logs(log, "half", 0.5));
    // Due in frame 15 but stopped after frame 10, so its name must not appear in the log.
    RoutineHandle stopped = host->StartCoroutine(Logs(log, "stopped", 0.25));
    world.Frames(10);
    host->StopCoroutine(stopped);
    world.Frames(60);
    // Three routines meet in frame 30: a real wait, a polled condition and a game-time sleep,
    // logged in the order they were started. The nested sleeps add up to 0.75 seconds, hence frame
    // 45.
    EXPECT_EQ(log, (CallLog{"end@15", "real@30", "until@30", "half@30", "next@31", "nested@45",
                            "one second@60", "a little less@60"}));
    // The one still running is the routine with the NaN wait.
    EXPECT_EQ(world.runtime().runningRoutineCount(), 1u);
}

TEST(Routines, EndOfFrameComesAfterLateUpdateOfTheSameFrame) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    auto* recorder = o->AddComponent<test::Recorder>(log, "a");
    recorder->hook = [&](const std::string& callback) {
        // Starts the routine once, from inside Update of frame 1. Without the frame check, Update
        // of frame 2 would start another and add its lines to the log.
        if (callback != "Update" || Time::frameCount != 1) return;
        // The log is a parameter and not a capture: the lambda object is gone after this statement
        // while the coroutine lives on, and captures would go with it.
        recorder->StartCoroutine([](CallLog& l) -> Routine {
            co_await engine::WaitForEndOfFrame();
            l.push_back("end of frame " + std::to_string(Time::frameCount));
            // Asked for at the end of frame 1, this wait must last until the end of frame 2 and
            // not finish in the round that is under way.
            co_await engine::WaitForEndOfFrame();
            l.push_back("end of frame " + std::to_string(Time::frameCount));
        }(log));
    };
    world.Frames(2);
    EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "end of frame 1",
                            "a.Update", "a.LateUpdate", "end of frame 2"}));
}

TEST(Routines, TimeAwayCountsForRealSecondWaitsOnly) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("Host");
    auto* host = o->AddComponent<Host>();
    o->AddComponent<test::Recorder>(log, "r", false);
    int64_t real = -1, scaled = -1, invokedAt = -1;
    host->StartCoroutine(AfterWait(engine::WaitForSecondsRealtime(10), &real));
    host->StartCoroutine(AfterWait(engine::WaitForSeconds(10), &scaled));
    host->Invoke("later", 10, [&] { invokedAt = Time::frameCount; });
    world.Frames(60);

    // One of the ten seconds has passed by now. Frames stepped during the pause do not count, so
    // the frame number stays at 60.
    world.runtime().Pause();
    world.Frames(30);
    EXPECT_EQ(Time::frameCount, 60);
    auto before = world.clock().UtcNow();
    world.runtime().Resume(3600);
    EXPECT_EQ(world.clock().UtcNow() - before, std::chrono::seconds(3600));
    EXPECT_EQ(log, (CallLog{"r.Awake", "r.OnEnable", "r.Start", "r.Pause", "r.Unpause"}));

    // The hour away covers the nine real seconds left, so the real wait ends in the first frame
    // after resuming. Game time gained nothing, so the scaled wait and the delayed call still need
    // 540 more frames and end in frame 600.
    world.Frames(1);
    EXPECT_EQ(real, 61);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(invokedAt, -1);
    world.Frames(600);
    EXPECT_EQ(scaled, 600);
    EXPECT_EQ(invokedAt, 600);
}

TEST(Routines, DeactivatingTheOwnerEndsThemDisablingDoesNot) {
    test::TestWorld world;
    engine::LogCapture capture;
    GameObject* o = world.Object("Host");
    auto* host = o->AddComponent<Host>();
    int count = 0;
    RoutineHandle h = host->StartCoroutine(CountFrames(&count));
    world.Frames(3);
    // Disabling the component leaves the routine going: three frames before and two after make 5.
    host->SetEnabled(false);
    world.Frames(2);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(host->IsRunning(h));

    o->SetActive(false);
    EXPECT_FALSE(host->IsRunning(h));
    // Activating the object again does not bring the ended routine back, so the count stays at 5.
    o->SetActive(true);
    world.Frames(3);
    EXPECT_EQ(count, 5);

    o->SetActive(false);
    // On an inactive object the start is refused: the handle tests false, a message is logged and
    // nothing is added to the running count.
    EXPECT_FALSE(host->StartCoroutine(CountFrames(&count)));
    EXPECT_TRUE(capture.Contains("Routine not started: 'Host' is inactive"));
    EXPECT_EQ(world.runtime().runningRoutineCount(), 0u);
}

struct Mortal : Component {
    int* steps;
    explicit Mortal(int* s) : steps(s) {}
    int ownSteps = 0;
    Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++ownSteps;  // touches the component: a resume after its destruction would read freed memory
            ++*steps;
        }
    }
    void Start() override { StartCoroutine(Tick()); }
    // Tries to start new work while the component is going away. Neither the routine nor the call
    // may ever run, as both would use the component after its destruction.
    void OnDestroy() override {
        StartCoroutine(Tick());
        Invoke("late", 0, [this] { ++*steps; });
    }
};

TEST(Routines, ADestroyedComponentsRoutinesAndCallsNeverRunAgain) {
    test::TestWorld world;
    GameObject* o = world.Object("Mortal");
    int steps = 0;
    o->AddComponent<Mortal>(&steps);
    world.Frames(3);
    // Start runs in frame 1 and takes the routine to its first wait, so the steps fall in frames 2
    // and 3.
    EXPECT_EQ(steps, 2);
    // Destroys the component alone; the object stays and can still be asked for it below. Not a
    // single step may follow, not even in the next frame.
    GameObject::Destroy(o->GetComponent<Mortal>());
    world.Frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(world.runtime().runningRoutineCount(), 0u);
    EXPECT_EQ(o->GetComponent<Mortal>(), nullptr);
}

TEST(Routines, StopOneLeavesTheOthersRunning) {
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = host->StartCoroutine(CountFrames(&a));
    RoutineHandle hb = host->StartCoroutine(CountFrames(&b));
    world.Frames(2);
    host->StopCoroutine(ha);
    world.Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(host->IsRunning(ha));
    EXPECT_TRUE(host->IsRunning(hb));
}

TEST(Routines, StopAllFromInsideARoutineEndsItsOwnerRoutinesIncludingItself) {
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    auto* neighbour = world.Object("Neighbour")->AddComponent<Host>();
    int sibling = 0, other = 0;
    bool afterStop = false, nextStep = false;
    host->StartCoroutine(CountFrames(&sibling));
    // Stopping all from inside does not cut the routine off in mid-run: it goes on to its next
    // wait and is never resumed from there. So the first flag is set and the second is not.
    host->StartCoroutine([](Host& h, bool& after, bool& next) -> Routine {
        co_await engine::NextFrame();
        h.StopAllCoroutines();
        after = true;
        co_await engine::NextFrame();
        next = true;
    }(*host, afterStop, nextStep));
    neighbour->StartCoroutine(CountFrames(&other));
    world.Frames(4);
    // The sibling was started earlier and so had its turn in frame 1 before the stop. The
    // neighbour belongs to another component and keeps counting to 4.
    EXPECT_EQ(sibling, 1);
    EXPECT_TRUE(afterStop);
    EXPECT_FALSE(nextStep);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(world.runtime().runningRoutineCount(), 1u);
}

void Note(CallLog& log, const std::string& what) {
    log.push_back(what + "@" + std::to_string(Time::frameCount));
}

Routine Grandchild(CallLog& log) {
    Note(log, "grandchild starts");
    co_await engine::NextFrame();
    Note(log, "grandchild ends");
}

Routine Child(CallLog& log) {
    Note(log, "child starts");
    co_await Grandchild(log);
    Note(log, "child goes on");
    co_await engine::WaitForSeconds(0.5);
    Note(log, "child ends");
}

Routine Immediate(CallLog& log) {
    Note(log, "immediate runs");
    // Makes this function a coroutine although it never waits; awaiting it lets the parent go on
    // in the same frame.
    co_return;
}

Routine Parent(CallLog& log) {
    Note(log, "parent starts");
    co_await Child(log);
    Note(log, "parent goes on");
    co_await Immediate(log);
    Note(log, "parent ends");
}

TEST(Routines, NestedRoutinesReturnToTheirParent) {
    CallLog log;
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    RoutineHandle h = host->StartCoroutine(Parent(log));
    world.Frames(40);
    // All three levels start within StartCoroutine, in frame 0. When a nested routine ends, its
    // parent goes on in the same frame, and the half second counted from frame 1 ends in frame 31.
    EXPECT_EQ(log, (CallLog{"parent starts@0", "child starts@0", "grandchild starts@0", "grandchild ends@1",
                            "child goes on@1", "child ends@31", "parent goes on@31", "immediate runs@31",
                            "parent ends@31"}));
    EXPECT_FALSE(host->IsRunning(h));
}

Routine FailsLater(const char* what) {
    co_await engine::NextFrame();
    throw std::runtime_error(what);
}

Routine FailsAtOnce(const char* what) {
    throw std::runtime_error(what);
    // Never reached, but its presence makes the function a coroutine. Without it the exception
    // would leave the plain call before there was a Routine to start or await.
    co_return;
}

TEST(Routines, AThrowingRoutineIsLoggedAndEndedWhileOthersRun) {
    struct Case {
        const char* name;
        std::function<Routine()> make;
        const char* message;
    };
    const Case cases[] = {
        {"after a wait", [] { return FailsLater("engine stalled"); }, "Routine failed: engine stalled"},
        {"before its first wait", [] { return FailsAtOnce("no fuel"); }, "Routine failed: no fuel"},
        {"in a wait condition",
         [] {
             // The null pointer is never written to, because the condition throws before the wait
             // can end.
             return AfterWait(engine::WaitUntil([]() -> bool { throw std::runtime_error("bad gauge"); }),
                              nullptr);
         },
         "Routine failed: bad gauge"},
        {"nested, not caught",
         [] {
             return [](const char* what) -> Routine {
                 co_await FailsLater(what);
                 ADD_FAILURE() << "went on after a failed nested routine";
             }("lost wheel");
         },
         "Routine failed: lost wheel"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test::TestWorld world;
        engine::LogCapture capture;
        auto* host = world.Object("Host")->AddComponent<Host>();
        int count = 0;
        host->StartCoroutine(CountFrames(&count));
        // For the routine that fails before its first wait, the exception must be caught within
        // this call and not come out of it.
        RoutineHandle failing = host->StartCoroutine(test.make());
        world.Frames(3);
        EXPECT_FALSE(host->IsRunning(failing));
        EXPECT_TRUE(capture.Contains(test.message));
        // Exactly one error, also for the nested case: the failure passes through the parent and
        // is logged once, not at both levels.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(count, 3);
    }
}

TEST(Routines, AnAwaitingRoutineMayCatchANestedFailure) {
    test::TestWorld world;
    engine::LogCapture capture;
    auto* host = world.Object("Host")->AddComponent<Host>();
    std::vector<std::string> caught;
    bool finished = false;
    host->StartCoroutine([](std::vector<std::string>& c, bool& done) -> Routine {
        // Covers a failure that arrives after a wait and one thrown as soon as the nested routine
        // starts. Both reach the catch in frame 1, and the last wait ends in frame 2. A caught
        // failure logs no error.
        for (auto* make : {&FailsLater, &FailsAtOnce}) {
            try {
                co_await make("flat tyre");
            } catch (const std::exception& e) {
                c.push_back(e.what());
            }
        }
        co_await engine::NextFrame();
        done = true;
    }(caught, finished));
    world.Frames(3);
    EXPECT_EQ(caught, (std::vector<std::string>{"flat tyre", "flat tyre"}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

// ---- delayed calls ----

TEST(Invokes, OnceRepeatingAndCancelled) {
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    std::vector<int64_t> once, ticks, chained;
    host->Invoke("once", 1, [&] {
        once.push_back(Time::frameCount);
        // A delay of zero asked for during a call does not fire in the same frame: asked for in
        // frame 60, it comes in frame 61. Otherwise a call that keeps renewing itself could hold
        // up the frame for ever.
        host->Invoke("chained", 0, [&] { chained.push_back(Time::frameCount); });
    });
    host->InvokeRepeating("tick", 0.5, 0.25, [&] { ticks.push_back(Time::frameCount); });
    EXPECT_TRUE(host->IsInvoking("once"));
    EXPECT_TRUE(host->IsInvoking("tick"));
    EXPECT_FALSE(host->IsInvoking("other"));
    world.Frames(75);
    EXPECT_EQ(once, (std::vector<int64_t>{60}));
    EXPECT_EQ(chained, (std::vector<int64_t>{61}));
    EXPECT_FALSE(host->IsInvoking("once"));
    // The first tick comes after 0.5 seconds, the others 0.25 seconds or 15 frames apart.
    EXPECT_EQ(ticks, (std::vector<int64_t>{30, 45, 60, 75}));
    host->CancelInvoke("tick");
    EXPECT_FALSE(host->IsInvoking("tick"));
    world.Frames(30);
    EXPECT_EQ(ticks.size(), 4u);

    host->Invoke("a", 1, [] {});
    host->InvokeRepeating("b", 1, 1, [] {});
    // Without a name it cancels single and repeating calls alike.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking("a") || host->IsInvoking("b"));
}

TEST(Invokes, FollowScaledTimeSurviveDeactivationNotDestruction) {
    struct Case {
        double timeScale;
        int64_t firedAt;  // -1: never within 200 frames
    };
    for (Case test : {Case{1, 60}, Case{2, 30}, Case{0, -1}}) {
        SCOPED_TRACE(test.timeScale);
        test::TestWorld world;
        Time::timeScale = test.timeScale;
        GameObject* o = world.Object("Host");
        auto* host = o->AddComponent<Host>();
        int64_t firedAt = -1;
        host->Invoke("go", 1, [&] { firedAt = Time::frameCount; });
        // Unlike routines, delayed calls outlive the deactivation of their object and fire in the
        // usual frame.
        o->SetActive(false);
        world.Frames(200);
        EXPECT_EQ(firedAt, test.firedAt);
    }
    test::TestWorld world;
    auto* host = world.Object("Host")->AddComponent<Host>();
    bool fired = false;
    host->InvokeRepeating("go", 0.1, 0.1, [&] { fired = true; });
    // Destroyed before any frame has run, whereas the first call would be due after about 6
    // frames.
    GameObject::Destroy(host);
    world.Frames(60);
    EXPECT_FALSE(fired);
}

TEST(Invokes, ARateOfZeroIsRefusedAndAFailingCallLogged) {
    test::TestWorld world;
    engine::LogCapture capture;
    auto* host = world.Object("Host")->AddComponent<Host>();
    // A rate of zero would leave the call due again at the very moment it fired, so it is refused
    // with a message and never registered.
    host->InvokeRepeating("spin", 0, 0, [] {});
    EXPECT_FALSE(host->IsInvoking("spin"));
    EXPECT_TRUE(capture.Contains("the rate must be above 0"));
    int after = 0;
    host->InvokeRepeating("fail", 0, 0.5, [] { throw std::runtime_error("jammed"); });
    host->Invoke("after", 0, [&] { ++after; });
    // Enough frames for the failing call to come due again half a second after its first time. It
    // stays registered in spite of the exceptions, and the call made after it still runs, once.
    world.Frames(31);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(host->IsInvoking("fail"));
    EXPECT_TRUE(capture.Contains("Host.Invoke on 'Host' failed: jammed"));
}

}  // namespace
