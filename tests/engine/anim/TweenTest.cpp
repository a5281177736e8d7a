/*
 * Checks easing curves, single tweens and sequences by stepping a world of 60 frames a second and
 * comparing values and callback frames with hand-computed ones. Tests start tweens through the
 * static Tweens functions, chain settings on the returned handle, run some frames, then look at
 * the target and the log. Log entries read as note@frame, so their order also shows which of two
 * callbacks on the same frame came first. Most expectations use the linear ease to keep the
 * arithmetic plain; where none is set, the default OutQuad applies.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/world/SpriteRenderer.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::Vector3;
using Lines = std::vector<std::string>;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheStandardCurves) {
    EXPECT_NEAR(engine::EaseValue(GetParam().ease, GetParam().t), GetParam().expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::OutBack, 0.5f, 1.0877f},
                      EaseCase{Ease::InBack, 0.5f, -0.0877f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.9f, 0.988125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660f},
                      EaseCase{Ease::InCirc, 0.5f, 0.1340f}, EaseCase{Ease::InOutCirc, 0.25f, 0.0670f},
                      EaseCase{Ease::InOutCirc, 0.75f, 0.9330f}));

TEST(EaseValues, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The enum is walked by number from 0 to InOutCirc, so a curve declared after InOutCirc needs
    // this bound moved to be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutCirc); ++e) {
        EXPECT_NEAR(engine::EaseValue(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(engine::EaseValue(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
}

// Members are initialized in this order: the world exists before the object is created, and t can
// then bind to the object's transform. The log comes first so that it is destroyed last, after the
// world whose tweens may hold callbacks writing to it.
struct TweenScene {
    worldtest::CallLog log;
    test::TestWorld world;
    engine::GameObject* object = engine::GameObject::Create("Hand");
    engine::Transform& t = object->transform();

    // The text is copied into the callback, but the scene is held by pointer, so the callback must
    // not be called after the scene is gone.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { log.Add(what); };
    }
};

TEST(Tween, MoveReachesItsEndOnTheLastFrameAndCompletesOnce) {
    TweenScene s;
    auto tween = Tweens::Move(s.t, {2, 0, 0}, 0.5);
    tween->SetEase(Ease::Linear).OnComplete(s.Note("complete")).OnKill(s.Note("kill"));
    s.world.Frames(15);
    EXPECT_NEAR(s.t.position().x, 1, 1e-5);
    EXPECT_TRUE(tween->IsPlaying());
    s.world.Frames(15);
    EXPECT_FLOAT_EQ(s.t.position().x, 2);
    s.world.Frames(5);
    // Completion is logged before the kill, both on frame 30, and the five extra frames add
    // nothing.
    EXPECT_EQ(s.log.lines, (Lines{"complete@30", "kill@30"}));
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

// A jump rises `power` above the line at each hop's middle and touches it between hops.
TEST(Tween, JumpHopsAboveTheLineAndLandsOnTheTarget) {
    TweenScene s;
    s.t.SetPosition({0, 0, 0});
    Tweens::Jump(s.t, {4, 0, 0}, 2, 2, 2)->SetEase(Ease::Linear);
    s.world.Frames(30);  // a quarter of the way: the first hop's top
    EXPECT_NEAR(s.t.position().x, 1, 1e-3);
    EXPECT_NEAR(s.t.position().y, 2, 1e-3);
    s.world.Frames(30);  // half way: between the hops
    EXPECT_NEAR(s.t.position().x, 2, 1e-3);
    EXPECT_NEAR(s.t.position().y, 0, 1e-3);
    // This ends at frame 140, 20 past the end of the 2 s jump, so the object has to stay where it
    // landed.
    s.world.Frames(80);
    EXPECT_NEAR(s.t.position().x, 4, 1e-4);
    EXPECT_NEAR(s.t.position().y, 0, 1e-4);
}

TEST(Tween, StartIsTakenWhenTheDelayEnds) {
    TweenScene s;
    auto tween = Tweens::MoveLocal(s.t, {10, 0, 0}, 1);
    tween->SetDelay(0.5).SetEase(Ease::Linear).OnStart(s.Note("start"));
    s.world.Frames(10);
    // The object is moved at frame 10, while the delay still runs to frame 30. The tween must
    // therefore start from 4 and not from the 0 it had when made: half way through, x is 4 + (10 -
    // 4) * 0.5 = 7.
    s.t.SetLocalPosition({4, s.t.localPosition().y, s.t.localPosition().z});
    s.world.Frames(20);
    EXPECT_EQ(s.log.lines, (Lines{"start@30"}));
    EXPECT_FLOAT_EQ(s.t.localPosition().x, 4);
    s.world.Frames(30);
    EXPECT_NEAR(s.t.localPosition().x, 7, 1e-4);
}

TEST(Tween, RestartLoopsCountStepsAndCompleteAtTheEnd) {
    TweenScene s;
    float value = 0;
    auto tween = Tweens::Value<float>(0, 1, 0.25, [&](float v) { value = v; });
    tween->SetLoops(3).SetEase(Ease::Linear).OnStepComplete(s.Note("step")).OnComplete(s.Note("done"));
    // A loop lasts 15 frames, so frame 16 is one frame into the second.
    s.world.Frames(16);
    EXPECT_NEAR(value, 1.0 / 15, 1e-4);  // the second loop started again from 0
    s.world.Frames(30);
    // The last loop reports its step before the whole tween completes, both on frame 45.
    EXPECT_EQ(s.log.lines, (Lines{"step@15", "step@30", "step@45", "done@45"}));
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(tween->CompletedLoops(), 3);
}

TEST(Tween, YoyoLoopsPlayBackwardsEveryOtherLoop) {
    TweenScene s;
    auto tween = Tweens::Scale(s.t, 2, 0.5);
    // Loop one scales 1 to 2 by frame 30; loop two runs back, passing 1.5 at frame 45 and ending
    // at the starting scale of 1 on frame 60.
    tween->SetLoops(2, engine::LoopType::Yoyo).SetEase(Ease::Linear);
    s.world.Frames(30);
    EXPECT_FLOAT_EQ(s.t.localScale().x, 2);
    s.world.Frames(15);
    EXPECT_NEAR(s.t.localScale().x, 1.5, 1e-4);
    s.world.Frames(15);
    EXPECT_FLOAT_EQ(s.t.localScale().x, 1);
    EXPECT_FALSE(tween->IsActive());
}

TEST(Tween, EndlessLoopsRunUntilKilled) {
    TweenScene s;
    int steps = 0;
    auto tween = Tweens::Rotate(s.t, 360, 0.1);
    tween->SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete(s.Note("complete"));
    s.world.Frames(600);
    // 0.1 s is 6 frames, and 600 / 6 = 100.
    EXPECT_EQ(steps, 100);
    EXPECT_TRUE(tween->IsActive());
    // Endless loops have no end to jump to, so even a completing kill stops the tween without
    // calling OnComplete.
    tween->Kill(true);
    EXPECT_TRUE(s.log.lines.empty());
    EXPECT_FALSE(tween->IsActive());
}

TEST(Tween, KillCompletingJumpsToTheEndAndPlainKillStopsWhereItIs) {
    TweenScene s;
    auto finished = Tweens::MoveLocal(s.t, {4, 0, 0}, 1);
    finished->OnComplete(s.Note("complete"));
    s.world.Frames(6);
    finished->Kill(true);
    EXPECT_FLOAT_EQ(s.t.localPosition().x, 4);
    // This tween starts from 4, where the completed one left the object, so a value above 0 shows
    // that it was stopped on its way.
    auto stopped = Tweens::MoveLocal(s.t, {0, 0, 0}, 1);
    stopped->OnComplete(s.Note("never"));
    s.world.Frames(6);
    float where = s.t.localPosition().x;
    stopped->Kill();
    s.world.Frames(30);
    EXPECT_FLOAT_EQ(s.t.localPosition().x, where);
    EXPECT_GT(where, 0);
    EXPECT_EQ(s.log.lines, (Lines{"complete@6"}));
}

TEST(Tween, DestroyingTheTargetKillsItsTweensWithoutCallbacks) {
    TweenScene s;
    auto* renderer = s.object->AddComponent<engine::SpriteRenderer>();
    auto move = Tweens::Move(s.t, {1, 1, 0}, 1);
    auto fade = Tweens::Fade(*renderer, 0, 1);
    move->OnComplete(s.Note("move")).OnKill(s.Note("kill"));
    fade->OnUpdate(s.Note("fade"));
    // One frame runs before the destroy so that the fade has started and logged once. After it,
    // neither the completion nor the kill callback may come, though both tweens would have ended
    // within the 60 frames.
    s.world.Frames(1);
    engine::GameObject::Destroy(s.object);
    s.world.Frames(60);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(s.log.lines, (Lines{"fade@1"}));
}

TEST(Tween, KillByTargetAndIsTweening) {
    TweenScene s;
    auto* other = engine::GameObject::Create("Other");
    Tweens::Scale(s.t, 0.25f, 0.35);
    Tweens::Move(s.t, {1, 0, 0}, 0.35);
    auto kept = Tweens::Move(other->transform(), {1, 0, 0}, 0.35);
    EXPECT_TRUE(Tweens::IsTweening(s.object));
    // Kill takes the transform and returns how many tweens it ended, while IsTweening is asked
    // about the object: tweens on a transform count for the object that owns it.
    EXPECT_EQ(Tweens::Kill(s.t), 2);
    EXPECT_FALSE(Tweens::IsTweening(s.object));
    EXPECT_TRUE(kept->IsActive());
}

TEST(Tween, AThrowingCallbackKillsOnlyItsTween) {
    TweenScene s;
    engine::LogCapture capture;
    auto broken = Tweens::Scale(s.t, 2, 0.1);
    broken->OnUpdate([] { throw std::runtime_error("bad update"); });
    auto fine = Tweens::MoveLocal(s.t, {1, 0, 0}, 0.1);
    fine->OnComplete(s.Note("done"));
    // The exception must not leave the frame: it is logged and ends its own tween, while the other
    // tween on the same transform still completes at 0.1 s, frame 6.
    s.world.Frames(6);
    EXPECT_FALSE(broken->IsActive());
    EXPECT_EQ(s.log.lines, (Lines{"done@6"}));
    EXPECT_TRUE(capture.Contains("bad update"));
}

TEST(Tween, IndependentTweensIgnoreTheTimeScale) {
    TweenScene s;
    engine::Time::timeScale = 0;
    float scaled = 0, unscaled = 0;
    Tweens::Value<float>(0, 1, 1, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow unscaled time, so it is half way after 30 frames
    // although the time scale is 0.
    Tweens::Value<float>(0, 1, 1, [&](float v) { unscaled = v; })->SetUpdate(true).SetEase(Ease::Linear);
    s.world.Frames(30);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5, 1e-5);
}

TEST(Tween, FadeChangesOnlyAlphaAndDefaultEaseIsOutQuad) {
    TweenScene s;
    auto* renderer = s.object->AddComponent<engine::SpriteRenderer>();
    renderer->color = {0.7f, 0.7f, 0.7f, 1};
    Tweens::Fade(*renderer, 0.5f, 1);
    s.world.Frames(30);
    // OutQuad at the half is 1 - 0.5² = 0.75, so alpha has gone three quarters of the way from 1
    // to 0.5, to 0.625.
    EXPECT_NEAR(renderer->color.a, 1 - 0.5 * 0.75, 1e-4);
    EXPECT_FLOAT_EQ(renderer->color.r, 0.7f);
}

// The idle hand: shrink, show the tap ring, grow the ring, hide it, grow back; without end.
TEST(Sequence, CallbacksAndTweensRunAtTheirPlacesOnTheTimeline) {
    TweenScene s;
    auto* ring = engine::GameObject::Create("Ring");
    auto seq = Tweens::CreateSequence();
    // The three tweens last 15, 30 and 15 frames, which puts their ends at frames 15, 45 and 60. A
    // callback appended behind a tween shares the frame on which that tween ends, but comes after
    // its OnComplete.
    seq->Append(Tweens::Scale(s.t, 0.25f, 0.25)->SetEase(Ease::InOutQuad).OnComplete(s.Note("shrunk")))
        .AppendCallback(s.Note("show ring"))
        .Append(Tweens::Scale(ring->transform(), 0.6f, 0.5)->OnComplete(s.Note("ring grown")))
        .AppendCallback(s.Note("hide ring"))
        .Append(Tweens::Scale(s.t, 1, 0.25)->OnComplete(s.Note("grown")));
    seq->SetLoops(-1);
    seq->OnStepComplete(s.Note("loop"));
    // Tweens handed to a sequence are driven by it and no longer count by themselves.
    EXPECT_EQ(Tweens::activeCount(), 1u);
    s.world.Frames(60);
    EXPECT_EQ(s.log.lines,
              (Lines{"shrunk@15", "show ring@15", "ring grown@45", "hide ring@45", "grown@60", "loop@60"}));
    EXPECT_FLOAT_EQ(s.t.localScale().x, 1);
    s.log.lines.clear();
    s.world.Frames(16);
    // The second loop rewound the ring and plays everything again.
    EXPECT_EQ(s.log.lines, (Lines{"shrunk@75", "show ring@75"}));
    // Frame 76 is one frame into the ring's 30, and its ease is the default OutQuad, 1 - (1 -
    // 1/30)². The ring shrinks by 0.4 from 1, the scale it had before the first loop.
    EXPECT_NEAR(ring->transform().localScale().x, 1 - 0.4 * (1 - (1 - 1.0 / 30) * (1 - 1.0 / 30)), 1e-4);
}

TEST(Sequence, JoinInsertAndIntervalPlaceTweens) {
    TweenScene s;
    float a = 0, b = 0, c = 0;
    auto seq = Tweens::CreateSequence();
    // The interval ends at 0.25 s and a runs from there to 0.75. Join starts b together with a,
    // ending at 0.5, and Insert places c at 0, ending at 0.25. The duration is the latest end,
    // 0.75 s.
    seq->AppendInterval(0.25)
        .Append(Tweens::Value<float>(0, 1, 0.5, [&](float v) { a = v; })->SetEase(Ease::Linear))
        .Join(Tweens::Value<float>(0, 1, 0.25, [&](float v) { b = v; })->SetEase(Ease::Linear))
        .Insert(0, Tweens::Value<float>(0, 1, 0.25, [&](float v) { c = v; })->SetEase(Ease::Linear))
        .InsertCallback(0.5, s.Note("half"));
    seq->OnComplete(s.Note("done"));
    EXPECT_DOUBLE_EQ(seq->Duration(), 0.75);
    s.world.Frames(15);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_NEAR(a, 0, 1e-5);
    s.world.Frames(15);
    EXPECT_NEAR(a, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(b, 1);
    s.world.Frames(15);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(s.log.lines, (Lines{"half@30", "done@45"}));
}

TEST(Sequence, AppendedMovesChainFromWhereThePreviousEnded) {
    TweenScene s;
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::Move(s.t, {1, 0, 0}, 0.25)->SetEase(Ease::Linear))
        .Append(Tweens::Move(s.t, {1, 2, 0}, 0.25)->SetEase(Ease::Linear));
    // Frame 21 is 6 of 15 frames into the second move, so y is 2 * 0.4 = 0.8. That x stays at 1
    // shows the second move took its start when its turn came; a start taken while appending would
    // have sent x back to 0.
    s.world.Frames(21);
    EXPECT_NEAR(s.t.position().x, 1, 1e-5);
    EXPECT_NEAR(s.t.position().y, 0.8, 1e-4);
}

TEST(Sequence, StartedTweensAndSequencesCannotBeChanged) {
    TweenScene s;
    auto early = Tweens::MoveLocal(s.t, {1, 0, 0}, 1);
    auto seq = Tweens::CreateSequence();
    seq->AppendInterval(1);
    // One frame starts both the sequence and the free tween. From then on the append to seq leaves
    // its duration at 1, and other does not take in early, which goes on unnested.
    s.world.Frames(1);
    seq->Append(Tweens::Scale(s.t, 2, 1));
    auto other = Tweens::CreateSequence();
    other->Append(early);
    EXPECT_DOUBLE_EQ(seq->Duration(), 1);
    EXPECT_DOUBLE_EQ(other->Duration(), 0);
    EXPECT_FALSE(early->IsNested());
}

TEST(Sequence, DestroyedTargetOfANestedTweenKillsTheSequence) {
    TweenScene s;
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::Scale(s.t, 2, 1)).AppendCallback(s.Note("late"));
    s.world.Frames(2);
    engine::GameObject::Destroy(s.object);
    // In all 72 frames pass, beyond frame 60 where "late" stood, so the callback is gone together
    // with the tween before it.
    s.world.Frames(70);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_TRUE(s.log.lines.empty());
}

}  // namespace
