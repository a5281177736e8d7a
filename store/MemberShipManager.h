#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// Gold membership: whether the player is a member and until when, its start when the
// subscription is granted, the status at every start from the stored expiry, its removal on
// sign-out, the daily diamonds and the server's offer. Kept across scene loads.
class MemberShipManager : public engine::Component, public engine::StateSource {
  public:
    static inline MemberShipManager* ins = nullptr;
    static constexpr int kWelcomeDiamonds = 20;
    static constexpr int kFasterPercent = 50;

    // The server's offer; the membership buttons buy `memberSku`.
    std::string memberSku = "membership";
    std::string memberPrice = "$4.99";
    std::string memberDuration = "7";
    bool memberActive = true;

    bool isMember = false;
    // The expiry in Unix seconds, and the seconds left to it when last worked out.
    double expiredTime = 0;
    double remainingTime = 0;

    // Starts membership with its perks and welcome diamonds; nothing for a member. The argument
    // has no effect.
    void ActiveMemberShip(bool addDiamond);
    // A member's diamonds of the day, paid by the diamond balance.
    void AddDailyDiamond();
    // The membership as the stored expiry has it; the argument has no effect.
    void LoadMemberShipData(bool addDiamond);
    // Ends the membership and forgets its stored expiry and time.
    void RemoveMemberShipData();
    // Buys the membership through the store selector.
    void StartMemberSignIn();
    // Asks the server for the membership offer.
    void LoadMembershipData();
    void SaveMemberShipData();
    void LoadIsMember();

    bool GetIsMember() const { return isMember; }
    float GetSubscriptionRemainigTime() const { return static_cast<float>(remainingTime); }
    void SetSubscriptionRemainingTime(float seconds) { remainingTime = seconds; }
    double GetSubscriptionExpiredTime() const { return expiredTime; }
    void SetSubscriptionExpiredTime(double seconds) { expiredTime = seconds; }

    std::string StateName() const override { return "MemberShipManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
