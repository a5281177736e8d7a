#include "session/RewardBoxManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {

engine::StaticReset reset([] { RewardBoxManager::ins = nullptr; });

constexpr int kTypesInTurn = 4;

}  // namespace

void RewardBoxManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RewardBoxManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RewardBoxManager::NextRewardType() {
    currentRewardType =
        static_cast<EnumRewardBoxType>((static_cast<int>(currentRewardType) + 1) % kTypesInTurn);
}

std::string RewardBoxManager::GetRewardSprite(EnumRewardBoxType type) const {
    switch (type) {
        case EnumRewardBoxType::FreeGem:
        case EnumRewardBoxType::FreeGemForBannerRemover:
            return "RewardBox_Gem";
        case EnumRewardBoxType::FreeCar:
            return "RewardBox_Car";
        case EnumRewardBoxType::Earning5X:
            return "RewardBox_Earning";
        case EnumRewardBoxType::TimeWarp:
            return "RewardBox_Warp";
    }
    return "";
}

std::string RewardBoxManager::GetRewardTextCongrats(EnumRewardBoxType type) const {
    switch (type) {
        case EnumRewardBoxType::FreeGem:
            return "x10";
        case EnumRewardBoxType::FreeGemForBannerRemover:
            return "x7";
        case EnumRewardBoxType::FreeCar:
            return "Free Plane";
        case EnumRewardBoxType::Earning5X:
            return "10 min x5 earnings";
        case EnumRewardBoxType::TimeWarp:
            return "30 min income";
    }
    return "";
}
