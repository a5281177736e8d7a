#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// A video asset: no pictures, only what timing needs.
struct VideoClip {
    std::string name;
    double lengthSeconds = 0;
    double frameRate = 30;
};

enum class VideoTimeUpdateMode { GameTime, UnscaledGameTime };

// Stands in for a video player. Preparing takes one frame: Prepare in one frame, and
// prepareCompleted fires in the animation phase of the next. Play on an unprepared player
// prepares it first. The first frame after playing starts shows frame 0 (started, then
// frameReady); from then on time runs and each new frame number raises frameReady (when
// sendFrameReadyEvents). At the end of the clip loopPointReached fires; a looping player goes on
// from the start, any other stops.
class VideoPlayer : public Component {
  public:
    using Event = std::function<void(VideoPlayer&)>;
    using FrameEvent = std::function<void(VideoPlayer&, int64_t frame)>;

    VideoPlayer();
    ~VideoPlayer() override;

    std::optional<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    bool waitForFirstFrame = true;
    bool skipOnDrop = true;
    bool sendFrameReadyEvents = false;
    VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::GameTime;
    float playbackSpeed = 1;

    Event prepareCompleted;
    Event started;
    FrameEvent frameReady;
    Event loopPointReached;

    void Prepare();
    void Play();
    void Pause();
    // Back to the start, unprepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    // The frame shown; -1 before the first.
    int64_t frame() const { return frame_; }
    uint64_t frameCount() const;
    double length() const { return clip ? clip->lengthSeconds : 0; }

    static void StepAll();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class Stage { Idle, Preparing, Ready };

    void Step(double seconds);
    void FinishPreparing();
    void ShowFirstFrame();
    void Run(double seconds);
    void ReachEnd();
    int64_t FrameAt(double seconds) const;
    void Raise(const char* name, const Event& event);
    void RaiseFrame(int64_t frame);

    Stage stage_ = Stage::Idle;
    int64_t prepareFrame_ = 0;
    bool prepared_ = false;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool firstFrameShown_ = false;
    double time_ = 0;
    int64_t frame_ = -1;
};

}  // namespace engine
