/*
 * Checks a video player's life from preparing through playing to its end, looping, pausing and
 * stopping. A scene hooks the player's callbacks to a log that stamps each entry with the game
 * frame. Tests call the player, run frames and compare the log. Game time moves 60 frames a second
 * against the clip's 30, so each video frame lasts two game frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using engine::VideoPlayer;
using Lines = std::vector<std::string>;

struct VideoScene {
    // Declared before the world so it is destroyed after it, since the player's callbacks write to
    // it through the captured scene.
    worldtest::CallLog log;
    test::TestWorld world;
    VideoPlayer* player = nullptr;

    explicit VideoScene(double seconds = 1) {
        world.runtime().BeginBuild();
        player = engine::GameObject::Create("Splash")->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->clip = engine::VideoClip{"day", seconds, 30};
        player->sendFrameReadyEvents = true;
        player->prepareCompleted = [this](VideoPlayer&) { log.Add("prepared"); };
        player->started = [this](VideoPlayer&) { log.Add("started"); };
        player->frameReady = [this](VideoPlayer&, int64_t frame) {
            // Only the first two and the last frames are logged, which keeps the expected lists
            // short.
            if (frame < 2 || frame > 28) log.Add("frame" + std::to_string(frame));
        };
        player->loopPointReached = [this](VideoPlayer&) { log.Add("end"); };
        world.runtime().EndBuild();
    }
};

TEST(VideoPlayer, PreparesNextFrameThenShowsFramesUntilTheEnd) {
    VideoScene s;
    s.world.Frames(1);
    s.player->Prepare();
    s.world.Frames(1);
    EXPECT_TRUE(s.player->isPrepared());
    EXPECT_FALSE(s.player->isPlaying());
    s.player->Play();
    s.world.Frames(70);
    // Playback starts in game frame 3, so video frame 1 comes at 3 + 2 = 5, frame 29 at 3 + 58 =
    // 61, and the end at 3 + 60 = 63.
    EXPECT_EQ(s.log.lines,
              (Lines{"prepared@2", "started@3", "frame0@3", "frame1@5", "frame29@61", "end@63"}));
    EXPECT_FALSE(s.player->isPlaying());
    EXPECT_EQ(s.player->frame(), 29);
}

TEST(VideoPlayer, PlayingUnpreparedPreparesFirst) {
    VideoScene s;
    s.player->Play();
    // Play does not prepare on the spot; preparing, starting and the first picture all come in the
    // next frame.
    EXPECT_FALSE(s.player->isPrepared());
    s.world.Frames(2);
    EXPECT_EQ(s.log.lines, (Lines{"prepared@1", "started@1", "frame0@1"}));
    EXPECT_TRUE(s.player->isPlaying());
    EXPECT_EQ(s.player->frame(), 0);
}

TEST(VideoPlayer, LoopingGoesOnAfterEachEnd) {
    VideoScene s(0.5);
    s.player->isLooping = true;
    s.player->sendFrameReadyEvents = false;
    s.player->Play();
    // Half a second is 30 game frames, so after the start in frame 1 the ends fall in frames 31
    // and 61.
    s.world.Frames(1 + 30 + 30);
    EXPECT_EQ(s.log.lines, (Lines{"prepared@1", "started@1", "end@31", "end@61"}));
    EXPECT_TRUE(s.player->isPlaying());
}

TEST(VideoPlayer, UnscaledClockRunsWhileTheGameIsPaused) {
    VideoScene s;
    engine::Time::timeScale = 0;
    s.player->Play();
    s.world.Frames(10);
    EXPECT_EQ(s.player->frame(), 0);
    s.player->timeUpdateMode = engine::VideoTimeUpdateMode::UnscaledGameTime;
    s.world.Frames(10);
    // Ten unscaled frames give 10 / 2 = 5. The ten paused frames before the switch are not made up
    // for.
    EXPECT_EQ(s.player->frame(), 5);
}

TEST(VideoPlayer, StopUnpreparesAndPlayOnAwakeStartsOnEnable) {
    VideoScene s;
    s.player->Play();
    s.world.Frames(5);
    s.player->Stop();
    EXPECT_FALSE(s.player->isPrepared());
    // A stopped player has no current frame, shown as -1 rather than 0.
    EXPECT_EQ(s.player->frame(), -1);
    s.player->playOnAwake = true;
    // Switching the object off and on enables the player again, and playOnAwake then starts it
    // without a call to Play.
    s.player->gameObject().SetActive(false);
    s.player->gameObject().SetActive(true);
    s.world.Frames(1);
    EXPECT_TRUE(s.player->isPlaying());
}

TEST(VideoPlayer, NoClipIsReported) {
    VideoScene s;
    engine::LogCapture capture;
    s.player->clip.reset();
    s.player->Play();
    s.world.Frames(2);
    EXPECT_FALSE(s.player->isPrepared());
    EXPECT_TRUE(capture.Contains("no clip"));
}

}  // namespace
