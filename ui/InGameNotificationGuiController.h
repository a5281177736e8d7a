#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The badge objects on the HUD buttons. Each show sets its badge active and each hide inactive;
// a badge that is not set is left alone.
class InGameNotificationGuiController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> shopFreeTag;
    engine::Ref<engine::GameObject> spineFreeTag;
    engine::Ref<engine::GameObject> questNewTag;
    engine::Ref<engine::GameObject> videoButtonTag;
    engine::Ref<engine::GameObject> dailyRewardTag;
    engine::Ref<engine::GameObject> freeGemTag;

    void ShowShopFreeTag() { Set(shopFreeTag, true); }
    void HideShopFreeTag() { Set(shopFreeTag, false); }
    // The lucky-spin button's free badge shows through the charge manager's own tag instead.
    void ShowSpineFreeTag() {}
    void HideSpineFreeTag() { Set(spineFreeTag, false); }
    void ShowQuestNewTag() { Set(questNewTag, true); }
    void HideQuestNewTag() { Set(questNewTag, false); }
    void ShowVideoCarNewTag() { Set(videoButtonTag, true); }
    void HideVideoCarNewTag() { Set(videoButtonTag, false); }
    void ShowDailyRewardNewTag() { Set(dailyRewardTag, true); }
    void HideDailyRewardNewTag() { Set(dailyRewardTag, false); }
    void ShowFreeGemTag() { Set(freeGemTag, true); }
    void HideFreeGemTag() { Set(freeGemTag, false); }

  private:
    static void Set(const engine::Ref<engine::GameObject>& badge, bool on) {
        if (badge) badge->SetActive(on);
    }
};
