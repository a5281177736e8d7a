/*
 * Simulates playback by clock alone. StepAll feeds each enabled player the scaled or unscaled
 * frame time; Step first completes a pending preparation, then shows frame 0, and on later steps
 * advances time_ and derives frame_ from it. Callbacks go through Runtime::Dispatch and may call
 * Play, Pause or Stop, so state is written before each event is raised and read again where more
 * follows. Disabling stops the player and discards its preparation.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/world/InstanceRegistry.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;

InstanceRegistry<VideoPlayer>& Registry() {
    static InstanceRegistry<VideoPlayer> registry;
    return registry;
}
}  // namespace

VideoPlayer::VideoPlayer() {
    Registry().Add(this);
    WorldSystems::EnsureInstalled();
}

VideoPlayer::~VideoPlayer() {
    Registry().Remove(this);
}

void VideoPlayer::StepAll() {
    Registry().ForEachLive([](VideoPlayer& v) {
        if (!v.isActiveAndEnabled()) return;
        bool unscaled = v.timeUpdateMode == VideoTimeUpdateMode::UnscaledGameTime;
        v.Step(unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    });
}

uint64_t VideoPlayer::frameCount() const {
    if (!clip) return 0;
    // The epsilon keeps rounding from losing a frame: a product of 89.99999999 counts as 90.
    return static_cast<uint64_t>(std::floor(clip->lengthSeconds * clip->frameRate + kEpsilon));
}

int64_t VideoPlayer::FrameAt(double seconds) const {
    if (!clip) return -1;
    // At exactly 2 s of a 30 fps clip that long the floor gives 60, past the last frame 59, hence
    // the cap.
    auto last = std::max<int64_t>(0, static_cast<int64_t>(frameCount()) - 1);
    return std::min(last, static_cast<int64_t>(std::floor(seconds * clip->frameRate + kEpsilon)));
}

void VideoPlayer::Prepare() {
    if (!clip) {
        Debug::LogWarning("VideoPlayer on '" + gameObject().name() + "': no clip to prepare");
        return;
    }
    if (stage_ != Stage::Idle) return;
    stage_ = Stage::Preparing;
    prepareFrame_ = Time::frameCount;
}

void VideoPlayer::Play() {
    // Pause leaves playing_ set, so clearing paused_ resumes at the same time and frame.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = true;
    firstFrameShown_ = false;
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    stage_ = Stage::Idle;
    prepared_ = playWhenPrepared_ = playing_ = paused_ = firstFrameShown_ = false;
    time_ = 0;
    frame_ = -1;
}

void VideoPlayer::Step(double seconds) {
    if (stage_ == Stage::Preparing && Time::frameCount > prepareFrame_) FinishPreparing();
    if (!playing_ || paused_) return;
    if (!firstFrameShown_) {
        ShowFirstFrame();
        return;
    }
    Run(seconds * std::max(0.f, playbackSpeed));
}

void VideoPlayer::FinishPreparing() {
    stage_ = Stage::Ready;
    prepared_ = true;
    Raise("prepareCompleted", prepareCompleted);
    // A prepareCompleted handler may have called Stop, which clears both flags.
    if (!playWhenPrepared_ || !prepared_) return;
    playWhenPrepared_ = false;
    playing_ = true;
    firstFrameShown_ = false;
}

void VideoPlayer::ShowFirstFrame() {
    firstFrameShown_ = true;
    time_ = 0;
    frame_ = 0;
    Raise("started", started);
    if (sendFrameReadyEvents && playing_) RaiseFrame(0);
}

void VideoPlayer::Run(double seconds) {
    time_ += seconds;
    if (length() > 0 && time_ + kEpsilon >= length()) {
        ReachEnd();
        return;
    }
    int64_t now = FrameAt(time_);
    if (now == frame_) return;
    frame_ = now;
    if (sendFrameReadyEvents) RaiseFrame(now);
}

void VideoPlayer::ReachEnd() {
    if (isLooping) {
        // Carries the overshoot into the next round: 2.5 s into a 2 s clip goes on at 0.5. Adding
        // the epsilon first lets a time just short of the end wrap too, and max keeps the result
        // from going below 0.
        time_ = std::max(0.0, std::fmod(time_ + kEpsilon, length()) - kEpsilon);
        frame_ = FrameAt(time_);
    } else {
        time_ = length();
        frame_ = FrameAt(time_);
        // Cleared before the event, so a loopPointReached handler can call Play to start over from
        // frame 0.
        playing_ = false;
    }
    Raise("loopPointReached", loopPointReached);
}

void VideoPlayer::Raise(const char* name, const Event& event) {
    if (event) Runtime::Dispatch(*this, name, [&] { event(*this); });
}

void VideoPlayer::RaiseFrame(int64_t frame) {
    if (frameReady) Runtime::Dispatch(*this, "frameReady", [&] { frameReady(*this, frame); });
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

}  // namespace engine
