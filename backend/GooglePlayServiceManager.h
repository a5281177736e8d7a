#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The platform's game services: the sign-in to the platform account and to the cloud database
// (automatic at start on a linked device, or asked for by the player, which goes on to the
// account restore), the one place where failed attempts end, and the achievement reports.
class GooglePlayServiceManager : public engine::Component, public engine::StateSource {
  public:
    static inline GooglePlayServiceManager* ins = nullptr;
    static constexpr int kLinked = 2;
    static constexpr double kAutoSignInSeconds = 1;
    static constexpr double kSignInTimeoutSeconds = 7;
    static constexpr double kFirebaseWindowMs = 15000;
    static constexpr const char* kLoginFailed = "Login Failed Please try again a few minutes later!";
    // Nothing in the game sets it; the tutorial reads it.
    static inline bool isHandleLoginRuningStatic = false;

    struct AchievementReport {
        std::string id;
        double progress = 0;
    };

    bool _islog = false;
    int isFirst = -1;
    std::string tokenId;
    std::string id;
    std::string googleAuthtoken;
    bool IsContinueButtonClicked = false;
    bool isHandleLoginRuning = false;
    bool loginDone = false;
    // Play Games achievement ids of player levels 5, 10, 20, 30, 40, 50 and 60.
    std::vector<std::string> levelAchievementIds;

    int loginAttempts = 0;
    std::vector<AchievementReport> achievementReports;
    // Sign-outs after a failed or abandoned attempt, by whether they were silent.
    std::vector<bool> signOutsForLoadFailed;

    engine::Routine HandleLogin();
    // Starts a sign-in attempt; signIn: asked for by the player, which goes on to the restore.
    void OnConnectClick(bool signIn);
    bool GetConnectionState() const;
    // The signed-in platform player's id and name; empty while signed out.
    std::string PlayerId() const;
    std::string PlayerName() const;
    // Reports progress in per cent; the platform's answer is not waited for.
    void UnlockAchievement(const std::string& id, double progress);
    void AchivementLevelUpCall(int level);
    // Ends a failed or abandoned attempt; the platform sign-in itself stays.
    void SignOutForLoadFailed(bool silence);
    const std::string& GetTokenId() const { return tokenId; }
    // The platform player's display name.
    static std::string PlayerDisplayName();

    std::string StateName() const override { return "GooglePlayServiceManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Attempt;
    engine::Routine AutoSignIn();
    engine::Routine TimeOut();
    engine::Routine AfterFirebase(std::shared_ptr<Attempt> attempt);
    void FailAttempt();
    std::string lastOutcome_;
};
