#include "store/MemberShipManager.h"

#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/DiamondManager.h"
#include "store/StoreManager.h"

namespace {
engine::StaticReset reset([] { MemberShipManager::ins = nullptr; });

constexpr float kNoExpiry = -1;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}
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

void MemberShipManager::LoadMemberShipData(bool /*addDiamond*/) {
    const float stored = UplayerPrefs::GetFloat(Key(ENUM_prefsKeys::ExpiredTime), kNoExpiry);
    if (stored != kNoExpiry) {
        expiredTime = stored;
        remainingTime = expiredTime - engine::ToUnixSeconds(engine::DeviceClock::UtcNow());
        isMember = remainingTime > 0;
    } else {
        isMember = false;
    }
    // A player who only ever had the free trial gets the banner back once it ends.
    if (UplayerPrefs::GetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), -1) == 1 && !isMember &&
        UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), -1) != 1) {
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), 0);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), 1);
    }
}

void MemberShipManager::RemoveMemberShipData() {
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::ExpiredTime, ENUM_prefsKeys::RemainingTime, ENUM_prefsKeys::SignMemberShip})
        UplayerPrefs::DeleteByKey(Key(key));
    expiredTime = 0;
    remainingTime = 0;
    isMember = false;
}

void MemberShipManager::StartMemberSignIn() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(memberSku);
}

nlohmann::json MemberShipManager::DumpState() const {
    return {{"isMember", isMember},
            {"expiredTime", expiredTime > 0
                                ? nlohmann::json(engine::ToIso8601(engine::FromUnixSeconds(expiredTime)))
                                : nlohmann::json()},
            {"remainingTime", remainingTime}};
}
