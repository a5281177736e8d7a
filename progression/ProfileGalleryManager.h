#pragma once

#include "engine/core/Component.h"

// The profile-picture gallery. So far the first-play picture; the gallery window is not built yet.
class ProfileGalleryManager : public engine::Component {
  public:
    static constexpr int kFirstPlayPictures = 20;
    static inline ProfileGalleryManager* ins = nullptr;

    // 0-based picture number.
    int profileId = 0;

    // Picks one of the first 20 pictures and reports it (1-based) to the API.
    void SetRandomProfilePicture();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
