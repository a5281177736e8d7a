#pragma once

#include <string>

#include "engine/core/Component.h"

class MemberShipManager : public engine::Component {
  public:
    static inline MemberShipManager* ins = nullptr;
    // The server may name another product.
    std::string memberSku = "membership";

    bool isMember = false;
    double remainingTime = 0;

    // A member's diamonds of the day, paid by the diamond balance.
    void AddDailyDiamond();
    // The membership offers and state are not built yet.
    void LoadMemberShipData(bool /*fromServer*/) {}
    // The membership purchase goes through the store, which is not built yet.
    void StartMemberSignIn();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
