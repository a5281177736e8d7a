/*
 * Keeps the gold membership state and applies what follows from it. LoadMemberShipData derives
 * `isMember` from the stored expiry and the device clock, ActiveMemberShip turns membership on
 * with its perks, and RemoveMemberShipData clears both the stored and the in-memory state.
 * Separately, Start asks the server for the offer, whose sku StartMemberSignIn later buys. The
 * other managers are reached through their static instances, each checked first, so a perk whose
 * manager is absent is skipped.
 */
#include "store/MemberShipManager.h"

#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "store/MemberShipGuiController.h"
#include "store/MemberShipUtilities.h"
#include "store/StoreManager.h"
#include "ui/AllPlanesSpeedHudController.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {
engine::StaticReset reset([] { MemberShipManager::ins = nullptr; });

// Serves as the default when no expiry is stored and as the value tested for. The default comes
// back unchanged, so the exact float comparison works.
constexpr float kNoExpiry = -1;
constexpr int kOfferAnswered = 200;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}
}  // namespace

void MemberShipManager::Awake() {
    // Only the instance that wins the claim is kept across scene loads.
    if (engine::ClaimFirstInstance(ins, this)) engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void MemberShipManager::Start() {
    // Keeps a component that lost the claim in Awake from asking the server a second time.
    if (ins == this) LoadMembershipData();
}

void MemberShipManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void MemberShipManager::ActiveMemberShip(bool /*addDiamond*/) {
    // Makes a repeated grant harmless: without it the speed-up and the welcome diamonds would be
    // applied again.
    if (isMember) return;
    isMember = true;
    // Must follow the assignment above, since it stores the current value of `isMember`. This
    // method itself sets no expiry.
    SaveMemberShipData();
    // A slot may hold no car, hence the check inside the loop.
    if (RacePathManager* race = RacePathManager::ins)
        for (const auto& [slot, car] : race->carsInRace)
            if (car) car->MakeCarsSpeedFasterShip(kFasterPercent);
    if (CarRepository::ins) CarRepository::ins->MemberShipCarsSpeed();
    // On the controller: the routine outlives this call and must end with the scene it works on.
    if (AllPlanesSpeedHudController::ins)
        AllPlanesSpeedHudController::ins->StartCoroutine(
            AllPlanesSpeedHudController::ins->SetAllPlanesSpeedHud());
    if (RacePathLimitationManager::ins) RacePathLimitationManager::ins->GenerateACompleteStatistic(true);
    if (ParkingLotManager::ins) ParkingLotManager::ins->MemberShipMap();
    // Comes after the cars have been sped up, so the income is worked out from the members'
    // speeds.
    if (RacePathManager::ins) RacePathManager::ins->CalculateCoinPerSec();
    DiamondManager::Add(kWelcomeDiamonds);
    if (DiamondManager::ins) DiamondManager::ins->SetLastDiamondTime();
    if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
    // Switches an existing membership page to the member's view at once, without waiting for its
    // next enable.
    if (GameHudManager::ins && GameHudManager::ins->memberShipGuiController)
        GameHudManager::ins->memberShipGuiController->SetSignInButton();
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseMemberWindow();
}

void MemberShipManager::AddDailyDiamond() {
    if (isMember && DiamondManager::ins) DiamondManager::ins->AddDailyDiamond();
}

void MemberShipManager::LoadMemberShipData(bool /*addDiamond*/) {
    const float stored = UplayerPrefs::GetFloat(Key(ENUM_prefsKeys::ExpiredTime), kNoExpiry);
    // With a stored expiry of 1000 and a clock at 900, 100 seconds remain and the player is a
    // member; at 1000 none remain and membership has ended. With nothing stored, only `isMember`
    // changes and both times keep their values.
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
        // Clearing the trial flag makes this a one-time change, as the condition above needs it to
        // be 1.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), 0);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), 1);
    }
}

void MemberShipManager::RemoveMemberShipData() {
    if (GameHudManager::ins && GameManager::IsMainRace() && GameHudManager::ins->memberShipGuiController)
        GameHudManager::ins->memberShipGuiController->ResetSignInButton();
    // With the expiry key gone, the next LoadMemberShipData reads the no-expiry value and finds no
    // membership.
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

void MemberShipManager::LoadMembershipData() {
    if (!ServerApi::ins) return;
    StartCoroutine(ServerApi::ins->GetMembershipData([this](std::shared_ptr<MemberShipUtilities> answer) {
        // Any failed answer leaves the offer fields as they were, so at first the built-in sku,
        // price and duration stay in use.
        if (!answer || answer->isError || answer->membershipModel.status != kOfferAnswered) return;
        const MemberShipResult& offer = answer->membershipModel.result;
        memberSku = offer.sku;
        memberPrice = offer.price;
        memberDuration = offer.duration;
        memberActive = offer.is_active;
    }));
}

void MemberShipManager::SaveMemberShipData() {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignMemberShip), isMember ? 1 : 0);
}

// Reads the flag SaveMemberShipData wrote, without looking at the expiry. A missing key reads as
// -1 and so as no membership.
void MemberShipManager::LoadIsMember() {
    isMember = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignMemberShip), -1) == 1;
}

nlohmann::json MemberShipManager::DumpState() const {
    return {{"isMember", isMember},
            {"expiredTime", expiredTime > 0
                                ? nlohmann::json(engine::ToIso8601(engine::FromUnixSeconds(expiredTime)))
                                : nlohmann::json()},
            {"remainingTime", remainingTime},
            {"memberSku", memberSku},
            {"memberPrice", memberPrice},
            {"memberDuration", memberDuration},
            {"memberActive", memberActive}};
}
