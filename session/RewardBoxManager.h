#pragma once

#include <string>

#include "engine/core/Component.h"

// The reward box. So far the due flag the box loop reads, the tap it receives, and the prize in
// turn with its picture and text; the page is not built yet.
class RewardBoxManager : public engine::Component {
  public:
    enum class EnumRewardBoxType : int {
        FreeGem = 0,
        FreeCar = 1,
        Earning5X = 2,
        TimeWarp = 3,
        FreeGemForBannerRemover = 4
    };

    static inline RewardBoxManager* ins = nullptr;

    bool timeToDropRewardBox = false;
    int boxClicks = 0;
    EnumRewardBoxType currentRewardType = EnumRewardBoxType::FreeGem;

    void OnBoxClick() { ++boxClicks; }
    void NextRewardType();
    std::string GetRewardSprite(EnumRewardBoxType type) const;
    std::string GetRewardTextCongrats(EnumRewardBoxType type) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
