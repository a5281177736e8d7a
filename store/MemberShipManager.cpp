#include "store/MemberShipManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/DiamondManager.h"
#include "store/StoreManager.h"

namespace {
engine::StaticReset reset([] { MemberShipManager::ins = nullptr; });
}  // namespace

void MemberShipManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void MemberShipManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void MemberShipManager::AddDailyDiamond() {
    if (DiamondManager::ins) DiamondManager::ins->AddDailyDiamond();
}

void MemberShipManager::StartMemberSignIn() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(memberSku);
}
