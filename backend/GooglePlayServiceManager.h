#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The platform's game services: sign-in to the platform account and the achievement reports.
// So far the sign-in links the device to the local platform account and replays the achievement
// ladders; the account restore that a requested sign-in leads to comes with the account layer.
class GooglePlayServiceManager : public engine::Component {
  public:
    static inline GooglePlayServiceManager* ins = nullptr;
    static constexpr int kLinked = 2;
    static constexpr double kAutoSignInSeconds = 1;

    struct AchievementReport {
        std::string id;
        double progress = 0;
    };

    int loginAttempts = 0;
    bool loginDone = false;
    std::vector<AchievementReport> achievementReports;
    // Sign-outs after an account's data could not be loaded, by whether they were silent.
    std::vector<bool> signOutsForLoadFailed;

    engine::Routine HandleLogin();
    // Signs in to the platform (signIn: asked for by the player) and replays the pending
    // achievements.
    void OnConnectClick(bool signIn);
    bool GetConnectionState() const;
    // The signed-in platform player's id and name; empty while signed out.
    std::string PlayerId() const;
    std::string PlayerName() const;
    // Reports progress in per cent; the platform's answer is not waited for.
    void UnlockAchievement(const std::string& id, double progress);
    // There is no platform account to leave yet; the sign-out is recorded.
    void SignOutForLoadFailed(bool silence);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine AutoSignIn();
};
