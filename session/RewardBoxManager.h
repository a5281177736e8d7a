#pragma once

#include <string>

#include "engine/core/Component.h"

// The reward box. So far the prize in turn, its picture and text, and the move to the next one.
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

    EnumRewardBoxType currentRewardType = EnumRewardBoxType::FreeGem;

    void NextRewardType();
    std::string GetRewardSprite(EnumRewardBoxType type) const;
    std::string GetRewardTextCongrats(EnumRewardBoxType type) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
