/*
 * Keeps one limited-time offer and decides when its page opens during the main race. The offer
 * comes from the built-in JSON at Start and can be replaced by a server reply; both go through
 * TakeResult, which also saves the product id that the purchase grant compares against.
 * CheckForOffer opens the page only when armed, within a band of level progress and outside a
 * cool-down, which Update then counts down before switching itself off. ResetValuesForCheck arms
 * the next check, and GiveLimitedTimeOfferPrize pays whatever offer is loaded at that moment.
 */
#include "store/LimitedTimeOfferHandler.h"

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "services/BannerManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "store/OfferPrizes.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { LimitedTimeOfferHandler::ins = nullptr; });

constexpr float kLowestProgress = 0.7f;
constexpr float kHighestProgress = 0.99f;
// Below this top level a trigger only uses up the armed check.
constexpr int kPageFromLevel = 15;
constexpr double kNoThanksSeconds = 2;

// An unassigned reference counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void RemoveBanners() {
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, true);
}
}  // namespace

void LimitedTimeOfferHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LimitedTimeOfferHandler::Start() {
    LoadData();
}

void LimitedTimeOfferHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LimitedTimeOfferHandler::Update() {
    CountDown();
    // Run out: every further frame would write the same 0 and true, until CheckForOffer sets a
    // new count.
    if (countDown == 0 && countDownState) SetUpdating(false);
}

// The end takes two steps: with 0.010 s left, a 0.016 s frame leaves -0.006 and the state
// unchanged, and the next call sets the count to exactly 0 and the state to true. Update's
// comparison with 0 relies on that clamp.
void LimitedTimeOfferHandler::CountDown() {
    if (countDown > 0) {
        countDown -= static_cast<float>(engine::Time::deltaTime);
    } else {
        countDown = 0;
        countDownState = true;
    }
}

void LimitedTimeOfferHandler::TakeResult(const LimitedOfferResult& result) {
    limitedOfferResult = result;
    // The data numbers its types one higher than the grant takes them: the built-in 2, 4 and 6
    // become 1, 3 and 5. This must happen once per loaded offer, so it works on the fresh copy and
    // leaves the source unchanged.
    for (ResultBundle& item : limitedOfferResult.bundle) --item.type;
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::limitedOfferSku), limitedOfferResult.sku);
    resultLoaded = true;
}

void LimitedTimeOfferHandler::LoadData() {
    if (resultLoaded) return;
    LimitedTimeOfferUtilities holder;
    holder.Fill(kBuiltInOffer);
    TakeResult(holder.limitedOfferModel.result);
    CheckForOffer();
}

void LimitedTimeOfferHandler::LoadData2() {
    if (!ServerApi::ins) return;
    // The reply arrives later, when this component may already be destroyed; the callback tests
    // this reference before touching any member.
    const engine::Ref<LimitedTimeOfferHandler> self(this);
    ServerApi::ins->StartCoroutine(
        ServerApi::ins->GetLimitedTimeOffer([self](std::shared_ptr<LimitedTimeOfferUtilities> reply) {
            if (!self) return;
            // No reply keeps the current offer and shows the network problem page.
            if (!reply) {
                engine::SetShown(self->netProblemPageGo, true);
                if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
                return;
            }
            engine::SetShown(self->netProblemPageGo, false);
            if (reply->isError) {
                if (GameHudController::ins) GameHudController::ins->ShowMsg("");
                return;
            }
            if (reply->limitedOfferModel.status != 200) return;
            self->TakeResult(reply->limitedOfferModel.result);
            self->CheckForOffer();
        }));
}

void LimitedTimeOfferHandler::ResetValuesForCheck() {
    // Arms the check without running it, unless no offer is loaded yet: LoadData then runs
    // CheckForOffer itself.
    checkPercentage = true;
    if (!resultLoaded) LoadData();
}

void LimitedTimeOfferHandler::CheckForOffer() {
    if (!GameManager::IsMainRace()) return;
    if (CarProgressManager::ins) progressPercent = CarProgressManager::ins->progressPercent;
    const int top = CarRepository::lastFreeCar;
    if (top < limitedStartLevel || !resultLoaded || MiniGameManager::IsInMiniGame()) return;
    if (MiniGameManager::InMiniMergeGameForLimitedTimeOffer) {
        LogManager::Log("In Mini Merge Game, not showing limited time offer");
        return;
    }
    LogManager::Log(std::string("LimitedOffer: CheckForOffer ") +
                    (VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer ? "True" : "False"));
    if (VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer) {
        LogManager::Log("In Idle Guy Mini Game, not showing limited time offer");
        return;
    }
    if (!checkPercentage) return;
    // Both limits are included. This and the other early returns above the disarming leave the
    // check armed, so a later call can still succeed.
    if (progressPercent < kLowestProgress || progressPercent > kHighestProgress) return;
    if (Shown(limitedTimeOffer)) return;
    // Only even top levels qualify: 16 can open the page, 17 cannot.
    if (top % 2 != 0) return;
    if (!countDownState) return;
    // From here the trigger is spent until ResetValuesForCheck. Updating must be switched back on
    // because Update turns it off once a count has run out; without it the new count would not
    // fall.
    checkPercentage = false;
    countDown = static_cast<float>(limitedOfferResult.activation_timer);
    SetUpdating(true);
    RemoveBanners();
    // A top level of 12 leaves here with countDownState still true, so the count just started does
    // not hold back the next armed check.
    if (top < kPageFromLevel) return;
    SetPriceLook();
    if (lastFreeCarDiamondShop < top) {
        lastFreeCarDiamondShop = top;
        if (planeIcon) planeIcon->sprite = CarProgressGuiController::ParkedSprite(top);
    }
    engine::SetShown(limitedTimeOffer2, true);
    // Blocks further openings until CountDown sets it again at the end of the count.
    countDownState = false;
    engine::SetShown(noThanksLimitedTimeOffer, false);
    StartCoroutine(NoThanksShow());
}

void LimitedTimeOfferHandler::SetPriceLook() {
    for (const auto* sale : {&newoldPriceEvent, &newnewPriceEvent, &newredLineEvent, &newbadge})
        engine::SetShown(*sale, true);
    for (const auto* plain : {&newoldPrice, &newnewPrice, &newredLine, &newDiscount})
        engine::SetShown(*plain, false);
}

engine::Routine LimitedTimeOfferHandler::NoThanksShow() {
    co_await engine::WaitForSeconds(kNoThanksSeconds);
    engine::SetShown(noThanksLimitedTimeOffer, true);
}

bool LimitedTimeOfferHandler::GiveLimitedTimeOfferPrize() {
    // The false makes the purchase grant throw, so the order is not confirmed.
    if (!resultLoaded) return false;
    engine::SetShown(limitedTimeOffer, false);
    // The amount comes from the loaded offer, not from the order: 10000 diamonds with the built-in
    // one.
    DiamondManager::Add(limitedOfferResult.diamond_count);
    OfferPrizes::GrantBundle(OfferPrizes::kOfferTypes, limitedOfferResult.bundle);
    return true;
}

nlohmann::json LimitedTimeOfferHandler::DumpState() const {
    return {{"resultLoaded", resultLoaded},
            {"sku", limitedOfferResult.sku},
            {"price", limitedOfferResult.price},
            {"diamond_count", limitedOfferResult.diamond_count},
            {"bundle", ResultBundle::Dump(limitedOfferResult.bundle)},
            {"checkPercentage", checkPercentage},
            {"countDownState", countDownState},
            {"countDown", countDown},
            {"progressPercent", progressPercent},
            {"lastFreeCarDiamondShop", lastFreeCarDiamondShop}};
}
