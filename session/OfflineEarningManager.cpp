/*
 * Runs each showing of the earnings page from its opening to a single payout. Enabling the page
 * starts a new showing, draws the ad factor and begins polling for a ready ad. The filling call
 * then stores the amount and writes the texts; the ad button's text uses the drawn factor, so
 * filling has to come after enabling. The close, ad and offer buttons all meet in one hand-over
 * step, which a flag lets through once per showing. Payment goes through the window hub or,
 * without one, through a delayed routine on the coin manager.
 */
#include "session/OfflineEarningManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObjectShown.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "platform/Ads.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/TycoonBoosterManager.h"
#include "session/TycoonItemController.h"
#include "store/MemberShipManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {
engine::StaticReset reset([] { OfflineEarningManager::ins = nullptr; });

constexpr const char* kMemberDescription =
    "Your offline earning limit will be <color=#FFCF00>full after 24 hours</color>,\n"
    "claim it every 24 hours to avoid losing your money";

// Without a membership manager the player counts as a non-member.
bool IsMember() {
    return MemberShipManager::ins && MemberShipManager::ins->isMember;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The payout waits while the limited-time offer is up.
bool LimitedOfferShown() {
    // A missing hub or offer object counts as not shown, so the payout does not wait for something
    // that cannot close.
    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    return hub && hub->LimitedTimeOfferObject && hub->LimitedTimeOfferObject->activeInHierarchy();
}

}  // namespace

void OfflineEarningManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyObject)) return;
    // The scene's texts are kept before the member texts can overwrite them; SetMemberTexts puts
    // them back for a player who is not a member.
    if (description) plainDescription_ = description->text;
    if (sliderTime1) plainSliderTime1_ = sliderTime1->text;
    if (sliderTime2) plainSliderTime2_ = sliderTime2->text;
}

void OfflineEarningManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void OfflineEarningManager::OnEnable() {
    // A duplicate that lost the claim in Awake must not start a showing.
    if (ins != this) return;
    // The new number makes ad answers of earlier showings stale, and clearing the flag lets this
    // showing pay once.
    ++opening_;
    handedOver_ = false;
    ShowBonusPercentage();
    DrawAdFactor();
    if (GameConfig::Ins)
        SetOfferButton(GameConfig::Ins->offlineEarningBtnType, GameConfig::Ins->offlineEarningBtnMessage);
    StartVideoButtonCheck();
}

nlohmann::json OfflineEarningManager::DumpState() const {
    return {{"shown", gameObject().activeInHierarchy()},
            {"prize", prize},
            {"ratioAds", ratioAds},
            {"activeParticle", activeParticle}};
}

// ---- showing ----

float OfflineEarningManager::BonusPercentage() {
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->offlineEarningCurrentLevel : 0;
    float percentage = TycoonBoosterManager::CalculatePercentage(level, kTycoonOfflineStep)[0];
    if (level >= kTopTycoonLevel) percentage -= kTopTycoonCut;
    if (IsMember()) percentage += kMemberBonusPercent;
    return percentage;
}

void OfflineEarningManager::ShowBonusPercentage() {
    if (!IncrementPercentage) return;
    const float percentage = BonusPercentage();
    // The parent is switched rather than the text alone, so whatever else it holds disappears with
    // a zero bonus.
    engine::GameObject* holder = IncrementPercentage->gameObject().parent();
    // The holder comes back when a later showing has a bonus again.
    if (holder) holder->SetActive(percentage > 0);
    if (percentage > 0) IncrementPercentage->text = "+" + TycoonItemController::PercentText(percentage) + "%";
}

// Of the draws 1 to 100, 80 give x2, 5 give x5 and 15 give x3, an average factor of 2.3 if they
// are equally likely. The order of the tests matters: 83 fails the first and is caught by the
// second.
int OfflineEarningManager::AdFactorForDraw(int draw) {
    if (draw <= 80) return 2;
    if (draw <= 85) return 5;
    return 3;
}

void OfflineEarningManager::DrawAdFactor() {
    ratioAds = AdFactorForDraw(engine::Random::Range(1, 101));
    SetText(ratioText, "x" + std::to_string(ratioAds));
}

// A state other than the two known ones leaves both buttons as they were; the description is
// written either way.
void OfflineEarningManager::SetOfferButton(int state, const std::string& desc) {
    if (state == kOfferDiamondShop) {
        engine::SetShown(membershipBUtton, false);
        engine::SetShown(diamondShopButton, true);
    } else if (state == kOfferMembership) {
        engine::SetShown(membershipBUtton, true);
        engine::SetShown(diamondShopButton, false);
    }
    SetText(OfferDescription, desc);
}

// A showing starts without an ad until the service has one ready.
void OfflineEarningManager::StartVideoButtonCheck() {
    if (adsButton) adsButton->SetInteractable(false);
    engine::SetShown(adsCheck, true);
    StartCoroutine(VideoButtonCheck());
}

// The first check comes before any wait, so an ad that is already ready enables the button without
// the two-second delay. A missing ad service counts as not ready and is polled for as well. Once
// an ad is found the routine ends, and the button stays enabled for the rest of the showing.
engine::Routine OfflineEarningManager::VideoButtonCheck() {
    while (!AppLovinAds::ins || !platform::Ads::Current().IsRewardedReady(AppLovinAds::ins->adUnitId1))
        co_await engine::WaitForSeconds(kAdCheckSeconds);
    if (adsButton) adsButton->SetInteractable(true);
    engine::SetShown(adsCheck, false);
}

// ---- filling ----

void OfflineEarningManager::SetOfflineErarningPrize(double offlinePrize, int particleState, int absenceTime) {
    try {
        SetMemberTexts();
        prize = offlinePrize;
        activeParticle = particleState;
        // The amount and the effect flag are stored before the slider and the amount texts, so an
        // error in those still leaves the right sum to pay.
        SetSlider(absenceTime);
        SetOfflineEarningText();
    } catch (const std::exception&) {
        // A broken page still closes and pays what it was given.
    }
}

void OfflineEarningManager::SetMemberTexts() {
    const bool member = IsMember();
    SetText(description, member ? kMemberDescription : plainDescription_);
    SetText(sliderTime1, member ? "12:00 H" : plainSliderTime1_);
    SetText(sliderTime2, member ? "24:00 H" : plainSliderTime2_);
}

void OfflineEarningManager::SetSlider(int absence) {
    if (!slider) return;
    const int cap = IsMember() ? kMemberAbsenceCapSeconds : kAbsenceCapSeconds;
    // A negative absence counts as zero. The casts keep the fraction: 3600 seconds fill 0.5 of the
    // 7200-second window, or about 0.04 of a member's 86400, where integer division would give 0.
    slider->SetValue(static_cast<float>(std::max(absence, 0)) / static_cast<float>(cap));
}

void OfflineEarningManager::SetOfflineEarningText() {
    SetText(offlineEarning, "+" + CommonFunctions::GetShowableCoinWithUnit(prize));
    SetText(adsButtenText, CommonFunctions::GetShowableCoinWithUnit(prize * ratioAds));
}

// ---- buttons ----

void OfflineEarningManager::AdsButton() {
    // Both events are logged before the service check, so they count taps, not ads shown.
    FirebaseAnalytics::LogEvent("req_ad_offline");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) {
        LogManager::Error("No ad service to show the offline-earnings video");
        return;
    }
    // The answer can arrive after the page is gone, so the callback tests this reference before
    // using it. The showing's number is copied now, because opening_ may have moved on by then.
    engine::Ref<OfflineEarningManager> self(this);
    const int opening = opening_;
    AppLovinAds::ins->ShowRewardBasedAd([self, opening](bool result) {
        if (self) self->OnAdAnswer(result, opening);
    });
}

void OfflineEarningManager::OnAdAnswer(bool result, int opening) {
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::OfflineEarningByAds, FirebaseLogs::AdsCallback,
                                result ? "True" : "False");
    // The answer is logged in any case but pays only in its own showing: one requested in showing
    // 3 is ignored once showing 4 has begun. If the page was closed within the same showing,
    // HandOver refuses the second payment.
    if (result && opening == opening_) GiveReward();
}

// The multiplied sum replaces the plain prize and is not added to it: a prize of 500 at x3 pays
// 1500 in total.
void OfflineEarningManager::GiveReward() {
    HandOver(prize * ratioAds, activeParticle != 0);
}

void OfflineEarningManager::CloseButton() {
    HandOver(prize, activeParticle != 0);
}

void OfflineEarningManager::OpenMemberShipButton() {
    // Outside the main race the tap does nothing and the page stays open. The flag is tested here
    // as well as in HandOver, because otherwise a second tap would pay nothing but still open the
    // popup.
    if (!GameManager::IsMainRace() || handedOver_) return;
    HandOver(prize, false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenGoldMemberShipPopUp();
}

void OfflineEarningManager::OpenDiamondShopButton() {
    // Keeps a repeated tap from opening the shop again after the prize has been handed over.
    if (handedOver_) return;
    HandOver(prize, false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenDiamondShop(false);
}

// ---- closing ----

void OfflineEarningManager::HandOver(double amount, bool particleState) {
    // The flag starts out true, so nothing can be paid before the first showing. It is set before
    // closing starts, so a call made during the closing is turned away too.
    if (handedOver_) return;
    handedOver_ = true;
    CloseOfflieEarning(amount, particleState);
}

// The window hub closes the page; without one the page closes itself.
void OfflineEarningManager::CloseOfflieEarning(double amount, bool particleState) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (hub) return hub->CloseOfflieEarning(amount, particleState);
    // A failure to hide the page must not stop the payment below.
    try {
        gameObject().SetActive(false);
    } catch (const std::exception&) {
    }
    if (CoinManager::ins) {
        // The routine is static, takes its values by copy and runs on the coin manager, so it does
        // not depend on the page that was just hidden.
        CoinManager::ins->StartCoroutine(OfflineEarningParticle(amount, particleState));
    } else {
        LogManager::Error("No coin manager to pay the offline earnings; paid at once");
        CoinManager::Add(amount);
    }
}

engine::Routine OfflineEarningManager::OfflineEarningParticle(double amount, bool particleState) {
    co_await engine::WaitForSeconds(kPayoutDelaySeconds);
    // The wait for the limited-time offer applies in the main race only; elsewhere the payout
    // follows right after the 0.3 seconds.
    if (GameManager::IsMainRace()) co_await engine::WaitWhile(LimitedOfferShown);
    if (particleState && ParticleManager::ins)
        ParticleManager::ins->CollectCoins(ENUM_coinParticleMode::centerPos);
    // Input is enabled again whether or not the coin effect plays, and before the coins are added.
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
    if (CoinManager::ins) co_await CoinManager::ins->AddCoinDelay(amount);
}
