#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

class MemberShipManager : public engine::Component, public engine::StateSource {
  public:
    static inline MemberShipManager* ins = nullptr;
    // The server may name another product.
    std::string memberSku = "membership";

    bool isMember = false;
    // The expiry in Unix seconds, and the seconds left to it when last worked out.
    double expiredTime = 0;
    double remainingTime = 0;

    // A member's diamonds of the day, paid by the diamond balance.
    void AddDailyDiamond();
    // The membership as the stored expiry has it; the argument has no effect.
    void LoadMemberShipData(bool addDiamond);
    // Ends the membership and forgets its stored expiry and time.
    void RemoveMemberShipData();
    // The membership purchase goes through the store, which is not built yet.
    void StartMemberSignIn();

    std::string StateName() const override { return "MemberShipManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
