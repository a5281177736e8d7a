#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The story quiz's layer over the ads service: the rewarded video that unlocks a failed
// question (the first question of the first story retries without one), and the quiz page
// banner.
class AdManager : public engine::Component {
  public:
    static constexpr const char* kNoVideo = "No Video, Please Try Later";

    static inline AdManager* instance = nullptr;

    // The level list's offer for a failed question still waiting: loads it, then the video.
    void ShowWatchVideoOption(int story, int question);
    // The one listener of the quiz's show-video event.
    void ShowAdRoutine();
    // Asks for the quiz page banner once the splash is gone, if the first story's intro was seen.
    void ShowBanner();
    void HideBanner();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void VideoStep();
    void GrantReward();
    engine::Routine BannerWhenSplashGone();
};
