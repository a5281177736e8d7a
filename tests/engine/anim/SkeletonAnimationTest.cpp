/*
 * Checks how animation tracks advance, loop, queue and complete by running a small world a fixed
 * number of frames and reading back when completions came. The shared scene adds the component
 * inside a build, fills in its animations and starting name before the build ends, and then
 * registers a listener that logs the completed animation. Log entries read as name@frame and 60
 * frames make a second, so a 0.5 s animation set at frame 0 completes at 30.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Debug.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using Lines = std::vector<std::string>;

struct SkeletonScene {
    worldtest::CallLog log;
    test::TestWorld world;
    engine::SkeletonAnimation* skeleton = nullptr;

    SkeletonScene() {
        world.runtime().BeginBuild();
        skeleton = engine::GameObject::Create("Captain")->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData.AddAnimation("idle", 1);
        skeleton->skeletonData.AddAnimation("win", 0.5f);
        skeleton->skeletonData.AddAnimation("crash", 0.25f);
        skeleton->startingAnimation = "idle";
        world.runtime().EndBuild();
        // The listener holds a pointer to this scene, so the scene has to stay where it was
        // constructed.
        skeleton->state().AddCompleteListener([this](engine::TrackEntry& e) { log.Add(e.animation); });
    }
    // An empty track gives "", so a test can compare it without a null check.
    std::string Current(int track = 0) {
        auto entry = skeleton->state().GetCurrent(track);
        return entry ? entry->animation : "";
    }
};

TEST(SkeletonAnimation, LoopingAnimationCompletesEachLoop) {
    SkeletonScene s;
    EXPECT_EQ(s.Current(), "idle");
    s.world.Frames(121);
    EXPECT_EQ(s.log.lines, (Lines{"idle@60", "idle@120"}));
    EXPECT_EQ(s.skeleton->state().GetCurrent(0)->completions, 2);
}

TEST(SkeletonAnimation, QueuedAnimationFollowsWhenThePreviousCompletes) {
    SkeletonScene s;
    s.skeleton->state().SetAnimation(0, "win", false);
    auto crash = s.skeleton->state().AddAnimation(0, "crash", true, 0);
    ASSERT_NE(crash, nullptr);
    // A delay of 0 behind a non-looping entry becomes that entry's length, 0.5 s for "win".
    EXPECT_FLOAT_EQ(static_cast<float>(crash->delay), 0.5f);
    s.world.Frames(29);
    EXPECT_EQ(s.Current(), "win");
    s.world.Frames(1);
    EXPECT_EQ(s.Current(), "crash");
    s.world.Frames(15);
    EXPECT_EQ(s.log.lines, (Lines{"win@30", "crash@45"}));
}

TEST(SkeletonAnimation, QueueBehindALoopWaitsForTheEndOfTheCurrentLoop) {
    SkeletonScene s;
    s.world.Frames(90);
    auto win = s.skeleton->state().AddAnimation(0, "win", false, -0.25f);
    // At frame 90 "idle" is 1.5 s in and its loop ends at 2 s; less 0.25 that is 1.75 s, or frame
    // 105.
    EXPECT_FLOAT_EQ(static_cast<float>(win->delay), 1.75f);
    s.world.Frames(14);
    EXPECT_EQ(s.Current(), "idle");
    s.world.Frames(1);
    EXPECT_EQ(s.Current(), "win");
}

TEST(SkeletonAnimation, NonLoopingHoldsItsEndAndCompletesOnce) {
    SkeletonScene s;
    auto entry = s.skeleton->state().SetAnimation(1, "crash", false);
    int calls = 0;
    entry->complete = [&](engine::TrackEntry&) { ++calls; };
    s.world.Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.Current(1), "crash");
    EXPECT_TRUE(entry->IsComplete());
    s.skeleton->state().ClearTrack(1);
    EXPECT_EQ(s.Current(1), "");
}

TEST(SkeletonAnimation, UnknownAnimationIsRefused) {
    SkeletonScene s;
    engine::LogCapture capture;
    EXPECT_EQ(s.skeleton->state().SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(s.Current(), "idle");
    EXPECT_TRUE(capture.Contains("'fly' not found"));
}

TEST(SkeletonAnimation, TimeScaleAndDisabledComponent) {
    SkeletonScene s;
    s.skeleton->timeScale = 2;
    s.world.Frames(30);
    EXPECT_EQ(s.log.lines, (Lines{"idle@30"}));
    s.skeleton->SetEnabled(false);
    s.world.Frames(60);
    EXPECT_EQ(s.log.lines.size(), 1u);
}

}  // namespace
