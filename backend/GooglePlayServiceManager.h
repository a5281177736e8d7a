#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The platform's game services. So far the sign-in attempt and the achievement reports that the
// tutorial makes; both are recorded for the account layer still to come.
class GooglePlayServiceManager : public engine::Component {
  public:
    static inline GooglePlayServiceManager* ins = nullptr;

    struct AchievementReport {
        std::string id;
        double progress = 0;
    };

    int loginAttempts = 0;
    std::vector<AchievementReport> achievementReports;
    // Sign-outs after an account's data could not be loaded, by whether they were silent.
    std::vector<bool> signOutsForLoadFailed;

    engine::Routine HandleLogin();
    void UnlockAchievement(const std::string& id, double progress);
    // There is no platform account to leave yet; the sign-out is recorded.
    void SignOutForLoadFailed(bool silence);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
