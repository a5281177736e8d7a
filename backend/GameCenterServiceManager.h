#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The sign-in with the other platform's game service: the platform sign-in, the cloud
// database's sign-in with its credential, then the account restore; and the sign-out, which
// uploads the important data, ends the account on the game's API and erases the device's data.
class GameCenterServiceManager : public engine::Component, public engine::StateSource {
  public:
    static inline GameCenterServiceManager* ins = nullptr;
    static constexpr double kWatchSeconds = 60;
    static constexpr double kFirebaseWindowMs = 15000;
    static constexpr const char* kSignInKey = "signIn";
    static constexpr const char* kSignedOutButton = "Login/Restore Purchase";

    // The account signed in during this run; none until then, "-1" after ClearAccuntData.
    std::optional<std::string> tokenId;
    std::optional<std::string> email;
    bool loginDone = false;

    bool IsOnAppLoad() const { return isOnAppLoad_; }
    void SetIsOnAppLoad(bool value) { isOnAppLoad_ = value; }

    bool GetConnectionState() const;
    void OnConnectClick();
    void SignOut();
    void SignOutForLoadFailed(bool silence);
    void ClearAccuntData();
    std::string GetTokenId() const { return tokenId.value_or(""); }
    std::string GetEmailAddress() const { return email.value_or(""); }
    std::string GetGamerUsername() const;

    std::string StateName() const override { return "GameCenterServiceManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void SignInCallback(bool success);
    void CredentialStep();
    void FirebaseAnswer(bool user);
    engine::Routine SignOutForTimeOut();
    engine::Routine HandOver();
    bool isOnAppLoad_ = false;
    std::string lastStep_;
};
