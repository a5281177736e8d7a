/*
 * Runs the UFO's cycle: a countdown, a flight, a drawn bonus and its claim. SetTimer starts the
 * countdown, whose end creates a UFO; a tap on that UFO calls RandomBonus, which draws the bonus,
 * opens the claim and shows the page. Claiming or closing the page calls SetTimer again, as does a
 * flight that ends untouched. claimOpen_ ties the ways of claiming together, so one opened page
 * pays at most once.
 */
#include "session/UfoManager.h"

#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/UfoController.h"
#include "session/UfoGuiManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/TutorialManager.h"

namespace {

engine::StaticReset reset([] { UfoManager::ins = nullptr; });

// Without a tutorial manager the step is -1, which matches none of the steps tested below.
int CurrentStep() {
    return TutorialManager::ins ? TutorialManager::ins->GetCurrentTutorialId() : -1;
}

}  // namespace

void UfoManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UfoManager::Start() {
    StartCoroutine(StartAfterASecond());
}

void UfoManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine UfoManager::StartAfterASecond() {
    co_await engine::WaitForSeconds(1);
    // In the main race the first countdown waits for the tutorial: before kFirstStep, or without a
    // tutorial manager, none is started here. Other races start theirs after the second has
    // passed.
    if (GameManager::IsMainRace() && (!TutorialManager::ins || CurrentStep() < kFirstStep)) co_return;
    SetTimer();
}

// A draw of 5 or less gives the fivefold earning and 6 or more gives the boxes.
ENUM_luckyBonus UfoManager::DrawBonus(int draw) {
    return draw <= 5 ? ENUM_luckyBonus::_earning5x : ENUM_luckyBonus::_x4Cars;
}

int UfoManager::GoldenBoxLevel() {
    if (CarRepository::lastFreeCar < kGiftBonusFromLastFreeCar) return 0;
    return CarRepository::GetGift().gift + kGiftBonusLevels;
}

// One countdown at a time: a new period replaces the one running.
void UfoManager::SetTimer() {
    const bool test = DevelopmentManager::ins && DevelopmentManager::ins->UfoManagerTest;
    remainingTime = test ? kTestPeriodSeconds : kPeriodSeconds;
    // Without this stop two countdowns would both lower remainingTime and each could send a UFO.
    if (IsRunning(countdown_)) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

engine::Routine UfoManager::Countdown() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        --remainingTime;
        if (remainingTime > 0) continue;
        // The handle is cleared first because InstantiateHelicopter may call SetTimer, which would
        // otherwise find this coroutine still running and stop it from within.
        countdown_ = {};
        InstantiateHelicopter(false);
        co_return;
    }
}

void UfoManager::StartGenerateHelicopter() {
    InstantiateHelicopter(true);
}

// A first flight is made only in the main race and skips the level and tutorial tests. A regular
// one needs the level index to reach kFromLevelIndex; below it the method returns without a new
// countdown. At tutorial steps 22 and 23 the UFO is put off by a whole period instead.
void UfoManager::InstantiateHelicopter(bool isfirst) {
    if (isfirst && !GameManager::IsMainRace()) return;
    if (!isfirst) {
        const int levelIndex = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
        if (levelIndex < kFromLevelIndex) return;
        if (GameManager::IsMainRace() && (CurrentStep() == 22 || CurrentStep() == 23)) {
            SetTimer();
            return;
        }
    }
    if (!ufoPrefab) return;
    engine::GameObject* parent = ParentsRepository::ins ? ParentsRepository::ins->Ufo.get() : nullptr;
    engine::GameObject* ufo = engine::GameObject::Instantiate(ufoPrefab, parent);
    ufo->transform().SetPosition(transform().position());
    ufo->SetActive(true);
    ++ufosMade;
    if (isfirst)
        if (auto* controller = ufo->GetComponent<UfoController>()) controller->FirstTimeAnimation();
}

// A positive argument fixes the draw, otherwise it is random; RandomBonus(6), for instance, always
// gives the boxes.
void UfoManager::RandomBonus(int draw) {
    luckyBonus = DrawBonus(draw > 0 ? draw : engine::Random::Range(1, 10));
    SetUfoBonusElements();
}

void UfoManager::SetUfoBonusElements() {
    claimOpen_ = true;
    // The window has to open before ins is read, since each opening makes a new page that
    // registers itself there.
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenUfoWindow();
    UfoGuiManager* page = UfoGuiManager::ins;
    if (!page) return;
    if (luckyBonus == ENUM_luckyBonus::_x4Cars) {
        page->SetBonusGui_x4Car();
    } else {
        page->SetBonus_x5Earning();
    }
}

// Reads and closes the claim in one step, so a second button press or a late ad callback gets
// false.
bool UfoManager::TakeClaim() {
    const bool open = claimOpen_;
    claimOpen_ = false;
    return open;
}

// Pays without looking at the claim, so callers must have got true from TakeClaim first. The next
// countdown starts at the payment, not when the page closes.
void UfoManager::GetBonusByClick() {
    SetTimer();
    ++claims;
    if (luckyBonus == ENUM_luckyBonus::_x4Cars) {
        if (BoxManager::ins)
            BoxManager::ins->MakingBonusBox(kGoldenBoxes, static_cast<int>(ENUM_boxMode::_bonusBox),
                                            GoldenBoxLevel());
    } else if (EarningBoosterManager::ins) {
        EarningBoosterManager::ins->BoostByLuckySpin(kEarningSeconds, ENUM_RewardItems::byHelicopter, false);
    }
}

void UfoManager::GiveReward() {
    if (!TakeClaim()) return;
    GetBonusByClick();
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseUfoWindow();
}

void UfoManager::WatchAdsButton() {
    FirebaseAnalytics::LogEvent("req_ad_ufo");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    // The callback can run long after this call, so it holds a Ref and tests it before use. If the
    // page was closed in the meantime, GiveReward finds the claim taken back and pays nothing.
    engine::Ref<UfoManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::UfoByAds, FirebaseLogs::AdsCallback,
                                    rewarded ? "True" : "False");
        if (rewarded && self) self->GiveReward();
    });
}

void UfoManager::DiamondButton() {
    if (DiamondManager::quantity >= kDiamondPrice) {
        // With enough diamonds, a press after the claim is gone returns here, before any diamonds
        // are taken.
        if (!TakeClaim()) return;
        GetBonusByClick();
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseUfoWindow();
    }
    DiamondManager::Reduce(kDiamondPrice);
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
}

void UfoManager::FreeButton() {
    GiveReward();
}

void UfoManager::ClosePage() {
    // Giving up the claim here keeps an ad that finishes later from paying for a closed page.
    claimOpen_ = false;
    SetTimer();
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseUfoWindow();
}

nlohmann::json UfoManager::DumpState() const {
    return {{"remainingTime", remainingTime},
            {"countdownRunning", IsRunning(countdown_)},
            {"luckyBonus", static_cast<int>(luckyBonus)},
            {"showUfoPageCounter", showUfoPageCounter},
            {"pageOpen", claimOpen_},
            {"ufosMade", ufosMade},
            {"claims", claims}};
}
