/*
 * Runs the lucky wheel, from paying for a turn to handing over its prize. A turn costs either a
 * stored charge, taken after a rewarded ad, or diamonds; both ways end in StartRounding, which
 * draws the prize and plays its animation. StopRounding waits out the turn, records the prize as
 * unpaid and opens the congratulation page. TakeSpinPrize then releases a recorded prize. The
 * charge count belongs to ChargeLuckyChanceManeger, and _chancesQuantity is a working copy of it.
 */
#include "session/LuckySpinMechanism.h"

#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/GameConfig.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/DiamondManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/ShopingSoundFxController.h"

namespace {

engine::StaticReset reset([] { LuckySpinMechanism::ins = nullptr; });

int StoredCharges() {
    return ChargeLuckyChanceManeger::ins ? ChargeLuckyChanceManeger::ins->GetCountChance() : 0;
}

std::string ChargesText(int charges) {
    return "(" + std::to_string(charges) + "/5)";
}

}  // namespace

void LuckySpinMechanism::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    if (GameConfig::Ins && !GameConfig::Ins->isActiveDiamondButtonLuckySpine && UsingDiamondButotn)
        UsingDiamondButotn->gameObject().SetActive(false);
}

void LuckySpinMechanism::OnEnable() {
    isRounding = false;
    ShowChances();
    UpdateAdButtonInteractability();
    // With _4h as the last prize, the next turn's animation plays from its beginning.
    _enumLuckySpinState = ENUM_luckyBonus::_4h;
    if (exitButton) exitButton->SetActive(true);
}

void LuckySpinMechanism::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Picks the component that carries the StopRounding routine: the charge manager when there is one,
// otherwise the wheel itself.
engine::Component& LuckySpinMechanism::LongLivedOwner() {
    if (ChargeLuckyChanceManeger::ins) return *ChargeLuckyChanceManeger::ins;
    return *this;
}

// The limits are inclusive and tested in rising order, so each prize takes the draws above the
// previous limit: 7 and 8 give _1Day, 31 to 65 give _150s, 66 and up give _x4Cars. A negative
// start point means the animation has no offset of its own.
LuckySpinMechanism::Prize LuckySpinMechanism::DrawPrize(int r) {
    if (r <= 6) return {ENUM_luckyBonus::_20Diamond, "20xDiamond", 0.10948905f};
    if (r <= 8) return {ENUM_luckyBonus::_1Day, "5-x1Day", 0.1569343f};
    if (r <= 11) return {ENUM_luckyBonus::_4h, "1-x4h", -1};
    if (r <= 30) return {ENUM_luckyBonus::_earning5x, "Earning5X", 0.13138686f};
    if (r <= 65) return {ENUM_luckyBonus::_150s, "6-x150s", 0.17518248f};
    return {ENUM_luckyBonus::_x4Cars, "x4Cars", 0.21167883f};
}

void LuckySpinMechanism::ShowChances() {
    _chancesQuantity = static_cast<uint8_t>(StoredCharges());
    if (chancesQuantityText) chancesQuantityText->text = ChargesText(_chancesQuantity);
}

void LuckySpinMechanism::UpdateAdButtonInteractability() {
    _chancesQuantity = static_cast<uint8_t>(StoredCharges());
    if (watchingByAdButton) watchingByAdButton->SetInteractable(_chancesQuantity != 0);
}

bool LuckySpinMechanism::IfHaveChance() const {
    return StoredCharges() > 0;
}

void LuckySpinMechanism::RoundByWatchingAd() {
    if (isRounding || !IfHaveChance()) return;
    // The cool-down starts before the ad is requested, so the button is already disabled while the
    // request runs.
    StartCoroutine(CoolDownButton());
    FirebaseAnalytics::LogEvent("req_ad_spin");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    const int request = ++nextAdRequest_;
    // The answer may come after the wheel is destroyed; the reference lets the callback notice
    // that and do nothing.
    engine::Ref<LuckySpinMechanism> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self, request](bool rewarded) {
        if (self) self->AnswerAd(request, rewarded);
    });
}

// Each request pays at most once, however often or late its answer comes.
void LuckySpinMechanism::AnswerAd(int request, bool rewarded) {
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::LuckySpineByAds, FirebaseLogs::AdsCallback,
                                rewarded ? "True" : "False");
    // Only a rewarded answer marks the request as answered, so an unrewarded one does not block a
    // later rewarded answer to the same request.
    if (!rewarded || !answeredAds_.insert(request).second) return;
    GiveReward();
}

void LuckySpinMechanism::GiveReward() {
    if (AppLovinAds::ins) AppLovinAds::ins->ResetFulfilled();
    // Tested again because a diamond turn may have started, or the charges may have changed, since
    // the ad was requested.
    if (isRounding || !IfHaveChance()) return;
    ReduceFromChancesQuantity();
    StartRounding();
}

engine::Routine LuckySpinMechanism::CoolDownButton() {
    if (watchingByAdButton) watchingByAdButton->SetInteractable(false);
    co_await engine::WaitForSeconds(kAdCoolDownSeconds);
    // The button's state is taken from the stored charges, so it stays disabled after the wait
    // when none are left.
    UpdateAdButtonInteractability();
}

void LuckySpinMechanism::ReduceFromChancesQuantity() {
    ChargeLuckyChanceManeger* charges = ChargeLuckyChanceManeger::ins;
    if (_chancesQuantity == 0) return;
    // Noted before the decrement: going from 1 to 0 is what starts the charge timer.
    const bool last = _chancesQuantity == 1;
    --_chancesQuantity;
    if (charges) {
        if (last) charges->SetTimer();
        charges->SetChanceCount(_chancesQuantity);
        charges->SaveLastChargeChance();
    }
    // This reads the stored count back into _chancesQuantity, so it has to follow SetChanceCount;
    // earlier, it would bring back the old count.
    UpdateAdButtonInteractability();
    if (chancesQuantityText) chancesQuantityText->text = ChargesText(_chancesQuantity);
}

void LuckySpinMechanism::RoundByDiamond() {
    // Checked before payment, so no diamonds are taken while the wheel is turning.
    if (isRounding) return;
    if (DiamondManager::quantity < kSpinPrice) {
        DiamondManager::ShortOfDiamonds();
        return;
    }
    DiamondManager::Reduce(kSpinPrice);
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (ShopingSoundFxController::ins) ShopingSoundFxController::ins->playSoundFx();
    StartRounding();
}

// One turn at a time: a second start while the wheel turns would open a second prize page.
void LuckySpinMechanism::StartRounding(int r) {
    if (isRounding) return;
    if (exitButton) exitButton->SetActive(false);
    isRounding = true;
    // A positive r is used as the draw itself; otherwise the draw is random.
    lastDraw = r > 0 ? r : engine::Random::Range(1, 100);
    const Prize prize = DrawPrize(lastDraw);
    if (animator) {
        // The previous prize decides this, so it must be read before _enumLuckySpinState is
        // overwritten below. After a _4h, a draw of 70 plays x4Cars from 0; after another prize it
        // starts at 0.21167883.
        const bool fromStart = _enumLuckySpinState == ENUM_luckyBonus::_4h || prize.startPoint < 0;
        animator->Play(prize.state, 0, fromStart ? 0 : prize.startPoint);
    }
    _enumLuckySpinState = prize.bonus;
    ++spins;
    LongLivedOwner().StartCoroutine(StopRounding());
}

engine::Routine LuckySpinMechanism::StopRounding() {
    // Copied before the wait, because OnEnable can reset _enumLuckySpinState while the wheel
    // turns.
    const ENUM_luckyBonus prize = _enumLuckySpinState;
    engine::Ref<LuckySpinMechanism> self(this);
    co_await engine::WaitForSeconds(kTurnSeconds);
    // The routine may be running on the charge manager and so outlast the wheel; no member is
    // touched until this check passes.
    if (!self) co_return;
    isRounding = false;
    if (exitButton) exitButton->SetActive(true);
    // Recorded before the page opens, so TakeSpinPrize can already find the prize when the page
    // asks for it.
    RecordFinishedSpin(prize);
    if (CongratulatonManeger::ins) CongratulatonManeger::ins->SetCongratulatonEvent(prize);
}

void LuckySpinMechanism::RecordFinishedSpin(ENUM_luckyBonus prize) {
    _enumLuckySpinState = prize;
    unpaidPrizes_.insert(static_cast<int>(prize));
}

// Says whether the shown prize was won and still unpaid, and removes the entry found, so one
// recorded entry cannot be claimed twice.
bool LuckySpinMechanism::TakeSpinPrize(ENUM_luckyBonus shown) {
    const auto found = unpaidPrizes_.find(static_cast<int>(shown));
    if (found == unpaidPrizes_.end()) return false;
    unpaidPrizes_.erase(found);
    return true;
}

void LuckySpinMechanism::AddToChancesQuantity() {
    ++_chancesQuantity;
    UpdateAdButtonInteractability();
    if (_chancesQuantity > 5) _chancesQuantity = 5;
    if (chancesQuantityText) chancesQuantityText->text = ChargesText(_chancesQuantity);
}

nlohmann::json LuckySpinMechanism::DumpState() const {
    return {{"chancesQuantity", _chancesQuantity},
            {"isRounding", isRounding},
            {"lastPrize", static_cast<int>(_enumLuckySpinState)},
            {"lastDraw", lastDraw},
            {"spins", spins},
            {"unpaidPrizes", unpaidPrizes_.size()},
            {"wheelState", animator ? animator->currentStateName() : ""}};
}
