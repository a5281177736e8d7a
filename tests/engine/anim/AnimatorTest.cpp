/*
 * Steps an Animator through the frames of a small test world and checks its state, its normalized
 * time and the frames on which events and samplers ran. A test builds an AnimatorScene, adds
 * states and transitions, sets parameters or calls Play, then advances with world.Frames. A frame
 * lasts 1/60 s, so expected times are frame counts over sixty divided by the state's length.
 * Callbacks write to the scene's log, whose entries end in the frame number, so one comparison
 * covers both order and timing. Tests that never call Play rely on the first state added being the
 * default.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using engine::Animator;
using engine::AnimatorCondition;
using Lines = std::vector<std::string>;
using Mode = AnimatorCondition::Mode;

// Member order matters: the world must exist before the animator's initializer creates a
// GameObject, and the log, declared first, is destroyed after the world whose callbacks write to
// it. Event captures this, so a scene has to stay where it was constructed.
struct AnimatorScene {
    worldtest::CallLog log;
    test::TestWorld world;
    Animator* animator = engine::GameObject::Create("Plane")->AddComponent<Animator>();

    // Logs the state and the event's time when the event fires. std::to_string gives six decimals
    // and substr keeps four characters, so 0.5 becomes 0.50, and the log adds the frame, as in
    // Flight:0.50@30.
    void Event(const std::string& state, float at) {
        animator->AddEvent(state, at,
                           [this, state, at] { log.Add(state + ":" + std::to_string(at).substr(0, 4)); });
    }
};

TEST(Animator, ClipEventsFireOnTheFrameTheirTimeIsReached) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    s.animator->AddState("Flight", 1, false);
    s.animator->AddState("Spin", 0.5f, true);
    for (float at : {0.f, 0.5f, 1.f}) s.Event("Flight", at);
    s.Event("Spin", 0.5f);
    s.animator->Play("Flight");
    // One frame more than the one-second state needs. The event at 1 fires once, on frame 60, and
    // the normalized time of a state that does not loop runs on past 1, to 61/60.
    s.world.Frames(61);
    EXPECT_EQ(s.log.lines, (Lines{"Flight:0.00@1", "Flight:0.50@30", "Flight:1.00@60"}));
    EXPECT_NEAR(s.animator->normalizedTime(), 61.0 / 60, 1e-5);

    s.log.lines.clear();
    // Frame numbers carry on from 61. Half of 0.5 s is 15 frames, so the first event falls on 61 +
    // 15 = 76 and the third on 136, the last of the 75 frames.
    s.animator->Play("Spin");
    s.world.Frames(75);
    // Half of a 0.5 s loop: every 30 frames from frame 15 of the state.
    EXPECT_EQ(s.log.lines, (Lines{"Spin:0.50@76", "Spin:0.50@106", "Spin:0.50@136"}));
}

TEST(Animator, PlayKeepsARunningStateUnlessATimeIsGiven) {
    AnimatorScene s;
    s.animator->AddState("Round", 2, true);
    s.animator->AddState("ZoomIn", 1, false);
    s.world.Frames(30);
    // 30 frames are 0.5 s of a 2 s state, hence 0.25. Play without a time must leave the running
    // state there; the explicit 0.6 below does move it.
    s.animator->Play("Round");
    EXPECT_NEAR(s.animator->normalizedTime(), 0.25, 1e-5);
    s.animator->Play("Round", 0, 0.6f);
    EXPECT_FLOAT_EQ(s.animator->normalizedTime(), 0.6f);
    s.animator->Play("ZoomIn");
    EXPECT_EQ(s.animator->currentStateName(), "ZoomIn");
    EXPECT_FLOAT_EQ(s.animator->normalizedTime(), 0);
    engine::LogCapture capture;
    // An unknown name is logged and leaves the current state as it was.
    s.animator->Play("Missing");
    EXPECT_EQ(s.animator->currentStateName(), "ZoomIn");
    EXPECT_TRUE(capture.Contains("'Missing' could not be found"));
}

TEST(Animator, EventStartingAtAGivenTimeSkipsEarlierEvents) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, false);
    s.animator->AddState("Flight", 1, false);
    s.Event("Flight", 0.25f);
    s.Event("Flight", 0.75f);
    // The second argument is the layer, the third the normalized start time. From 0.5 the event at
    // 0.75 is 15 frames away. The run goes past the end, but the state does not loop, so the event
    // at 0.25 does not come round.
    s.animator->Play("Flight", 0, 0.5f);
    s.world.Frames(40);
    EXPECT_EQ(s.log.lines, (Lines{"Flight:0.75@15"}));
}

TEST(Animator, TriggerSwitchesStateInTheFrameItIsSetAndIsConsumed) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    s.animator->AddState("Upgrade", 0.5f, false);
    s.animator->AddTransition({"Idle", "Upgrade", {{"isUpgrade", Mode::If}}});
    // Sets the trigger from within frame 10. This component is added after the animator, yet the
    // switch is expected in that same frame, so the animator has to be stepped after the Updates
    // have run.
    struct SetsTrigger : engine::Component {
        Animator* animator;
        explicit SetsTrigger(Animator* a) : animator(a) {}
        void Update() override {
            if (engine::Time::frameCount == 10) animator->SetTrigger("isUpgrade");
        }
    };
    s.animator->gameObject().AddComponent<SetsTrigger>(s.animator);
    s.world.Frames(9);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), "Upgrade");
    // Upgrade already gets frame 10's step on being entered: 1/60 s of a 0.5 s state is 1/30.
    EXPECT_NEAR(s.animator->normalizedTime(), 1.0 / 30, 1e-5);
    EXPECT_FALSE(s.animator->GetBool("isUpgrade"));
}

TEST(Animator, TriggerWaitsUntilATransitionUsesIt) {
    AnimatorScene s;
    s.animator->AddState("Closed", 1, false);
    s.animator->AddState("Open", 1, false);
    s.animator->AddState("Shake", 1, false);
    // The only transition leaves Open, so nothing can use the trigger while Closed is current. It
    // has to stay set over those frames and take effect once Play has put Open in place.
    s.animator->AddTransition({"Open", "Shake", {{"shake", Mode::If}}});
    s.animator->SetTrigger("shake");
    s.world.Frames(5);
    EXPECT_EQ(s.animator->currentStateName(), "Closed");
    EXPECT_TRUE(s.animator->GetBool("shake"));
    s.animator->Play("Open");
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), "Shake");
    s.animator->SetTrigger("shake");
    s.animator->ResetTrigger("shake");
    EXPECT_FALSE(s.animator->GetBool("shake"));
}

struct ConditionCase {
    std::string name;
    AnimatorCondition condition;
    std::function<void(Animator&)> set;
    bool moves;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, DecideTheTransition) {
    AnimatorScene s;
    s.animator->AddState("A", 1, true);
    s.animator->AddState("B", 1, true);
    // The transition goes in before the parameter is set, because setting a parameter the animator
    // does not know only warns and stores nothing.
    s.animator->AddTransition({"A", "B", {GetParam().condition}});
    GetParam().set(*s.animator);
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), GetParam().moves ? "B" : "A");
}

// Rows on the boundary pin down the comparisons: 1.5 is not Greater than 1.5, and NotEqual fails
// for an equal 3. IfNotHoldsWhenFalse sets nothing and so relies on a parameter starting out
// false. Each row's name becomes part of a test name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Parameters, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"BoolTrue", {"on", Mode::If}, [](Animator& a) { a.SetBool("on", true); }, true},
        ConditionCase{"BoolFalse", {"on", Mode::If}, [](Animator& a) { a.SetBool("on", false); }, false},
        ConditionCase{"IfNotHoldsWhenFalse", {"on", Mode::IfNot}, [](Animator&) {}, true},
        ConditionCase{"FloatGreater",
                      {"speed", Mode::Greater, 1.5f},
                      [](Animator& a) { a.SetFloat("speed", 2); },
                      true},
        ConditionCase{"FloatNotGreater",
                      {"speed", Mode::Greater, 1.5f},
                      [](Animator& a) { a.SetFloat("speed", 1.5f); },
                      false},
        ConditionCase{
            "FloatLess", {"speed", Mode::Less, 1}, [](Animator& a) { a.SetFloat("speed", 0.5f); }, true},
        ConditionCase{
            "IntEquals", {"step", Mode::Equals, 3}, [](Animator& a) { a.SetInteger("step", 3); }, true},
        ConditionCase{
            "IntNotEqual", {"step", Mode::NotEqual, 3}, [](Animator& a) { a.SetInteger("step", 3); }, false}),
    [](const auto& info) { return info.param.name; });

engine::AnimatorTransition ToB(std::vector<AnimatorCondition> conditions, bool exitTime = false) {
    return {"A", "B", std::move(conditions), exitTime, 0.2f};
}

// After frames where no transition could be taken, whatever could make one possible is seen on
// the next frame: each case waits 5 frames in A, acts, and steps one frame.
TEST(Animator, ATransitionHeldForFramesIsTakenOnceItCanBe) {
    // build runs before the waiting frames and act after them; state is where the animator must be
    // at the end. Lambdas that capture the scene by reference rely on it living until its case is
    // finished.
    struct Case {
        const char* name;
        std::function<void(AnimatorScene&)> build;
        std::function<void(AnimatorScene&)> act;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"a float crosses its threshold",
         [](AnimatorScene& s) {
             s.animator->AddTransition(ToB({{"speed", Mode::Greater, 1}}));
         },
         [](AnimatorScene& s) { s.animator->SetFloat("speed", 2); }, "B"},
        {"an integer reaches its value",
         [](AnimatorScene& s) {
             s.animator->AddTransition(ToB({{"step", Mode::Equals, 2}}));
         },
         [](AnimatorScene& s) { s.animator->SetInteger("step", 2); }, "B"},
        {"the last of two conditions turns true",
         [](AnimatorScene& s) {
             s.animator->AddTransition(ToB({{"a", Mode::If}, {"b", Mode::If}}));
             s.animator->SetBool("a", true);
         },
         [](AnimatorScene& s) { s.animator->SetBool("b", true); }, "B"},
        {"a condition held until its exit time passed",
         [](AnimatorScene& s) {
             // The trigger is set after frame 5, but the exit time of 0.2 is only reached at frame
             // 12. The trigger has to stay set until then and still count afterwards.
             s.animator->AddTransition(ToB({{"go", Mode::If}}, true));
         },
         [](AnimatorScene& s) { s.animator->SetTrigger("go"); }, "B"},
        {"waiting on the exit time alone", [](AnimatorScene& s) { s.animator->AddTransition(ToB({}, true)); },
         [](AnimatorScene&) {}, "B"},
        {"a transition added", [](AnimatorScene&) {},
         [](AnimatorScene& s) { s.animator->AddTransition(ToB({})); }, "B"},
        {"a state entered that has a way out",
         [](AnimatorScene& s) {
             s.animator->AddState("C", 1, true);
             s.animator->AddTransition({"C", "B", {}});
             // C's way out has no conditions, so it can be taken as soon as C is entered. A's own
             // transition hangs on a parameter that is not set anywhere, which keeps A waiting
             // until Play.
             s.animator->AddTransition(ToB({{"never", Mode::If}}));
         },
         [](AnimatorScene& s) { s.animator->Play("C"); }, "B"},
        {"set and reset before the frame",
         [](AnimatorScene& s) {
             s.animator->AddTransition(ToB({{"go", Mode::If}}));
         },
         [](AnimatorScene& s) {
             s.animator->SetTrigger("go");
             s.animator->ResetTrigger("go");
         },
         "A"},
        {"set by the state's own event",
         [](AnimatorScene& s) {
             s.animator->AddTransition(ToB({{"go", Mode::If}}));
             // A lasts one second, so this event comes around frame 6, just after the waiting
             // frames. Here the change comes from inside the animator's own step, not from act.
             s.animator->AddEvent("A", 0.1f, [&s] { s.animator->SetBool("go", true); });
         },
         [](AnimatorScene&) {}, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorScene s;
        s.animator->AddState("A", 1, true);
        s.animator->AddState("B", 1, true);
        c.build(s);
        s.world.Frames(5);
        // B is the expected end of most cases, so a transition taken too early would otherwise
        // pass unnoticed.
        ASSERT_EQ(s.animator->currentStateName(), "A");
        c.act(s);
        // With the first five this makes 19 frames: past the event near frame 6 and the exit time
        // at frame 12, and well short of A's loop at frame 60. One count thus serves cases that
        // react at once and cases that wait.
        s.world.Frames(14);
        EXPECT_EQ(s.animator->currentStateName(), c.state);
    }
}

// A layer that a sampler adds after frames of the one layer playing on is stepped in that frame.
TEST(Animator, ALayerAddedByASamplerIsSteppedInTheSameFrame) {
    AnimatorScene s;
    // The sampler runs on each step of the state. The early return limits the addition to frame 5,
    // so Glow joins layer 1 once, while the animator is in the middle of stepping layer 0.
    s.animator->AddState("Round", 1, true, 0, [&s](float) {
        if (engine::Time::frameCount != 5) return;
        s.animator->AddState("Glow", 1, true, 1,
                             [&s](float at) { s.log.Add("glow " + std::to_string(at).substr(0, 5)); });
    });
    s.world.Frames(6);
    // 0.016 is 1/60 cut to five characters, so Glow's first step comes on the frame it was added,
    // not on frame 6.
    EXPECT_EQ(s.log.lines, (Lines{"glow 0.016@5", "glow 0.033@6"}));
}

TEST(Animator, ExitTimeTransitionFollowsTheFrameTheStateEnds) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    s.animator->AddState("Hit", 0.5f, false);
    // The last two values ask for an exit time of 1, the end of the state. Frame 30 brings Hit
    // exactly to its 0.5 s, but leaving it waits for frame 31, which also gives Idle its first
    // step.
    s.animator->AddTransition({"Hit", "Idle", {}, true, 1});
    s.animator->Play("Hit");
    s.world.Frames(30);
    EXPECT_EQ(s.animator->currentStateName(), "Hit");
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    EXPECT_NEAR(s.animator->normalizedTime(), 1.0 / 60, 1e-5);
}

TEST(Animator, AnyStateTransitionAndSelfTransitionGuard) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    s.animator->AddState("Crash", 1, true);
    engine::AnimatorTransition toCrash{"", "Crash", {{"crashed", Mode::If}}};
    // crashed is a bool and stays true, so without this guard the transition would hold again
    // while Crash plays and could keep restarting it. Reading 0.5 after 30 frames shows that Crash
    // was entered on frame 1 and ran on undisturbed.
    toCrash.canTransitionToSelf = false;
    s.animator->AddTransition(toCrash);
    s.animator->SetBool("crashed", true);
    s.world.Frames(30);
    EXPECT_EQ(s.animator->currentStateName(), "Crash");
    EXPECT_NEAR(s.animator->normalizedTime(), 0.5, 1e-5);
}

// A transition set up before its target state exists takes effect once the state is added; a
// name shared by two states leads to the first of them.
TEST(Animator, TransitionsFindStatesAddedAfterThemByName) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    // Taxi is named before it exists. That is accepted, but the transition cannot be taken while
    // its target is absent, so the animator stays in Idle although go is true.
    s.animator->AddTransition({"Idle", "Taxi", {{"go", Mode::If}}});
    s.animator->AddTransition({"Taxi", "Idle", {{"stop", Mode::If}}});
    s.animator->SetBool("go", true);
    s.world.Frames(2);
    EXPECT_EQ(s.animator->currentStateName(), "Idle") << "no state Taxi yet";
    s.animator->AddState("Taxi", 1, true);
    s.animator->AddState("Idle", 2, false);
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), "Taxi");
    // Cleared so that Idle, once entered again, has no reason to leave for Taxi.
    s.animator->SetBool("go", false);
    s.animator->SetBool("stop", true);
    s.world.Frames(1);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo().length, 1) << "the first Idle is the target";
}

TEST(Animator, SpeedScalesTimeAndDisabledAnimatorsStandStill) {
    AnimatorScene s;
    s.animator->AddState("Round", 1, true);
    s.animator->speed = 2;
    s.world.Frames(15);
    EXPECT_NEAR(s.animator->normalizedTime(), 0.5, 1e-5);
    s.animator->SetEnabled(false);
    s.world.Frames(15);
    EXPECT_NEAR(s.animator->normalizedTime(), 0.5, 1e-5);
    // Scaled time now stands still, so progress from here on has to come from useUnscaledTime.
    engine::Time::timeScale = 0;
    s.animator->SetEnabled(true);
    s.animator->useUnscaledTime = true;
    s.animator->speed = 1;
    s.world.Frames(15);
    // Re-enabling went back to the default state's start.
    EXPECT_NEAR(s.animator->normalizedTime(), 0.25, 1e-5);
}

TEST(Animator, ReenabledObjectStartsFromTheDefaultStateUnlessKept) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    s.animator->AddState("Round", 1, true);
    s.animator->Play("Round");
    s.world.Frames(10);
    // Switching the object off and on acts at once: the default state and time 0 are in place
    // before another frame runs.
    s.animator->gameObject().SetActive(false);
    s.animator->gameObject().SetActive(true);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(s.animator->normalizedTime(), 0);

    // With this flag Round survives the same round trip. The check covers the state's name, not
    // the time at which it resumes.
    s.animator->keepStateOnDisable = true;
    s.animator->Play("Round");
    s.world.Frames(10);
    s.animator->gameObject().SetActive(false);
    s.animator->gameObject().SetActive(true);
    EXPECT_EQ(s.animator->currentStateName(), "Round");
}

TEST(Animator, UnknownParametersAreReportedAndIgnored) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    engine::LogCapture capture;
    // The animator has no transition that names either parameter. The warnings are counted before
    // GetFloat is called, so the two belong to the setters, and GetFloat then reads 0, not the 3
    // passed in.
    s.animator->SetTrigger("Chnaged");
    s.animator->SetFloat("speed", 3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains("'Chnaged' does not exist"));
    EXPECT_EQ(s.animator->GetFloat("speed"), 0);
}

TEST(Animator, EventThatSwitchesStateStopsTheOldStatesEvents) {
    AnimatorScene s;
    s.animator->AddState("Idle", 1, true);
    // A frame of 1/60 s is longer than this whole state, so the events at 0.5 and 0.6 fall due in
    // the same step. The first one leaves Open through Play, and the second must then be dropped
    // although its time was reached.
    s.animator->AddState("Open", 0.01f, false);
    s.animator->AddEvent("Open", 0.5f, [&] { s.animator->Play("Idle", 0, 0); });
    s.Event("Open", 0.6f);
    s.animator->Play("Open");
    s.world.Frames(10);
    EXPECT_TRUE(s.log.lines.empty());
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
}

}  // namespace

// An animator whose states of no length have played out stands still; each way of giving it
// something to do again must get it moving on the next frame.
TEST(Animator, AnAnimatorAtRestMovesAgainWhenGivenSomethingToDo) {
    struct Case {
        const char* name;
        std::function<void(AnimatorScene&)> wake;
        std::function<void(AnimatorScene&)> check;
    };
    // The returned check keeps the bare pointer, which works because the names passed in are
    // string literals and last for the whole run.
    auto playing = [](const char* state, float time) {
        return [state, time](AnimatorScene& s) {
            EXPECT_EQ(s.animator->currentStateName(), state);
            EXPECT_NEAR(s.animator->normalizedTime(), time, 1e-5);
        };
    };
    const std::vector<Case> cases = {
        {"played", [](AnimatorScene& s) { s.animator->Play("Move"); }, playing("Move", 0.5)},
        {"a transition added",
         [](AnimatorScene& s) {
             s.animator->AddTransition({"Idle", "Move", {{"go", Mode::If, 0}}});
             s.animator->SetBool("go", true);
         },
         playing("Move", 0.5)},
        {"a sampled layer added",
         [](AnimatorScene& s) {
             s.animator->AddState("Spin", 1, true, 1,
                                  [&s](float at) { s.log.Add("spin " + std::to_string(at).substr(0, 4)); });
         },
         [](AnimatorScene& s) { EXPECT_EQ(s.log.lines.size(), 30u) << "sampled on every frame"; }},
        {"its state entered by an event of another animator's frame",
         [](AnimatorScene& s) {
             // This animator is made later and so stepped after the first. Its Tick lasts one
             // frame and fires on the first of the 30, when the first animator's turn has passed,
             // so Move gets 29 steps instead of 30.
             auto* other = s.animator->gameObject().AddComponent<Animator>();
             other->AddState("Tick", 1.f / 60, false);
             other->AddEvent("Tick", 1, [&s] { s.animator->Play("Move"); });
         },
         playing("Move", 29.0 / 60)},
        {"re-enabled with a moving default state",
         [](AnimatorScene& s) {
             // The new default takes hold on re-enabling, which restarts from the default state
             // unless keepStateOnDisable is set.
             s.animator->SetDefaultState("Move");
             s.animator->SetEnabled(false);
             s.animator->SetEnabled(true);
         },
         playing("Move", 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorScene s;
        // A state of length 0 that has played out reports a normalized time of 1. The assertions
        // below confirm that the animator is at rest before wake is called.
        s.animator->AddState("Idle", 0, false);
        s.animator->AddState("Move", 1, false);
        s.world.Frames(5);
        ASSERT_EQ(s.animator->currentStateName(), "Idle");
        ASSERT_FLOAT_EQ(s.animator->normalizedTime(), 1);
        c.wake(s);
        s.world.Frames(30);
        c.check(s);
    }
}

// The frame's pass goes over the animators that are alive only, yet it must step just those a
// walk over every animator in the order they were made would: alive when reached, made before
// the pass began. The middle one acts on the others from its sampler on frame 2.
TEST(Animator, TheFrameStepsThoseAliveWhenReachedInTheOrderMade) {
    // early is made before the animator that acts, late after it. Probes capture this, so a Pass
    // must not be copied or moved once one exists. The scene's own animator has no states and adds
    // nothing to the log.
    struct Pass {
        AnimatorScene s;
        Animator* early = nullptr;
        Animator* late = nullptr;
        // Makes an animator whose sampler logs its name on each step. The name is logged before
        // act runs, so M@2 comes ahead of whatever act brings about.
        Animator* Probe(const std::string& name, std::function<void()> act = {}) {
            auto* a = engine::GameObject::Create(name)->AddComponent<Animator>();
            a->AddState("Tick", 1, true, 0, [this, name, act](float) {
                s.log.Add(name);
                if (act && engine::Time::frameCount == 2) act();
            });
            return a;
        }
    };
    struct Case {
        const char* name;
        std::function<void(Pass&)> before;
        std::function<void(Pass&)> act;
        Lines expected;
    };
    auto active = [](Animator* a, bool on) { a->gameObject().SetActive(on); };
    // Frame 2 shows the rule. An animator switched on behind M in the order is still stepped on
    // that frame; one switched on ahead of M, or made during the pass, waits for frame 3.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {"E@1", "M@1", "L@1", "E@2", "M@2", "L@2", "E@3", "M@3", "L@3"}},
        {"a later one deactivated",
         {},
         [&](Pass& p) { active(p.late, false); },
         {"E@1", "M@1", "L@1", "E@2", "M@2", "E@3", "M@3"}},
        {"a later one disabled",
         {},
         [](Pass& p) { p.late->SetEnabled(false); },
         {"E@1", "M@1", "L@1", "E@2", "M@2", "E@3", "M@3"}},
        {"a later one activated",
         [&](Pass& p) { active(p.late, false); },
         [&](Pass& p) { active(p.late, true); },
         {"E@1", "M@1", "E@2", "M@2", "L@2", "E@3", "M@3", "L@3"}},
        {"an earlier one activated",
         [&](Pass& p) { active(p.early, false); },
         [&](Pass& p) { active(p.early, true); },
         {"M@1", "L@1", "M@2", "L@2", "E@3", "M@3", "L@3"}},
        {"a later one deactivated and activated again",
         {},
         [&](Pass& p) {
             // Leaving and rejoining during the pass must neither cost L its turn nor give it a
             // second one: a single L@2 is expected, in its usual place.
             active(p.late, false);
             active(p.late, true);
         },
         {"E@1", "M@1", "L@1", "E@2", "M@2", "L@2", "E@3", "M@3", "L@3"}},
        {"an earlier one deactivated, a later one activated",
         [&](Pass& p) { active(p.late, false); },
         [&](Pass& p) {
             // E has had its step by now, so its absence shows from frame 3, while L is still
             // ahead and gets its step in this frame. The number alive ends up unchanged although
             // the set differs.
             active(p.early, false);
             active(p.late, true);
         },
         {"E@1", "M@1", "E@2", "M@2", "L@2", "M@3", "L@3"}},
        {"a new one made",
         {},
         [](Pass& p) { p.Probe("N"); },
         {"E@1", "M@1", "L@1", "E@2", "M@2", "L@2", "E@3", "M@3", "L@3", "N@3"}},
        {"a later one destroyed",
         {},
         [](Pass& p) { engine::GameObject::Destroy(&p.late->gameObject()); },
         // It goes at the end of the frame.
         {"E@1", "M@1", "L@1", "E@2", "M@2", "L@2", "E@3", "M@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass p;
        p.early = p.Probe("E");
        // The lambda refers to p and c and calls act on frame 2, by which time late has been
        // assigned.
        p.Probe("M", [&p, &c] {
            if (c.act) c.act(p);
        });
        p.late = p.Probe("L");
        if (c.before) c.before(p);
        p.s.world.Frames(3);
        EXPECT_EQ(p.s.log.lines, c.expected);
    }
}
