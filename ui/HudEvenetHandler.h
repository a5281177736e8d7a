#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class HudEvenetHandler : public engine::Component {
  public:
    static inline HudEvenetHandler* ins = nullptr;

    bool openWindow = false;
    bool byOtherPage = false;
    engine::Ref<engine::GameObject> DiamondShopWindow;
    // The two progress pages and the feature-unlocked popup.
    engine::Ref<engine::GameObject> levelUpPage;
    engine::Ref<engine::GameObject> unlockedCarPage;
    engine::Ref<engine::GameObject> unlockTourItemWindow;
    bool CurUnlockedPageIsOpen = false;
    bool levelUpPageIsOpen = false;

    engine::Routine OpenLoginWarning();
    void OpenDiamondShop(bool byOther);
    void OpenUnlockCarPage(int firstCarIndex);
    void CloseUnlockCarPage();
    void OpenLevelUpPage(int level);
    void CloseLevelUpPage();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Diamonds, level and lots, as every progress page's close saves them.
    void SavePageProgress();
};
