/*
 * Keeps a static pointer to the current set of developer switches and reports their values for
 * state dumps. Awake puts this component behind the pointer, OnDestroy gives it up, and the static
 * reset clears it. Readers must expect null before the first Awake.
 */
#include "foundations/DevelopmentManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { DevelopmentManager::ins = nullptr; });
}  // namespace

void DevelopmentManager::Awake() {
    engine::ClaimNewestInstance(ins, this);
}

void DevelopmentManager::OnDestroy() {
    // Passes this object along with the pointer because a newer scene's copy may already have
    // taken the place when the older one is destroyed.
    engine::ReleaseInstance(ins, this);
}

nlohmann::json DevelopmentManager::DumpState() const {
    return {{"RewardBoxTest", RewardBoxTest},
            {"RewardBoxRate", RewardBoxRate},
            {"RewardBoxRateTest", RewardBoxRateTest},
            {"ActivateDailyReward", ActivateDailyReward},
            {"DailyRewardClaimTime", DailyRewardClaimTime},
            {"DailyRewardStartLevel", DailyRewardStartLevel},
            {"TimeIsCorrect", TimeIsCorrect},
            {"CarSaleShowTime", CarSaleShowTime},
            {"ServerApiTest", ServerApiTest},
            {"AdCheckTest", AdCheckTest},
            {"MediationTestSuite", MediationTestSuite},
            {"EventGameTest", EventGameTest},
            {"TutorialManagerTest", TutorialManagerTest},
            {"TestTutorialStartLevel", TestTutorialStartLevel},
            {"UfoManagerTest", UfoManagerTest},
            {"IAPIosTest", IAPIosTest}};
}
