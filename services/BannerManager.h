#pragma once

#include "engine/core/Component.h"

namespace IAP {

// The banner placement as the game calls it. This machine shows no banners; so far the check is
// a stand-in, virtual so a test can record it.
class BannerManager : public engine::Component {
  public:
    static inline BannerManager* ins = nullptr;

    // The player gets banners.
    bool bannerOfUser = false;

    virtual void CheckForBanner(bool isItSubPage, bool destroyBanner);
    // A purchase has switched banners off for this player.
    virtual void DestroyBannerAfterPurchase();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace IAP
