/*
 * Fetches the one-time offer, shows its page and pays its prize. Start sends the request and runs
 * PeriodicCheck, while TakeReply stores the answer and sets resultLoaded. PeriodicCheck and
 * Initialize are two routes to the same page: whichever first sets resultHandled goes on through
 * ShowWhenPagesClosed to CreateFromCallback. Buying goes through StoreManager by sku, and
 * GiveOneTimeOfferPrize pays from the stored result.
 */
#include "store/OneTimeNotificationManager.h"

#include <cstdio>
#include <optional>

#include "backend/ServerApi.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "services/BannerManager.h"
#include "services/FirebaseCloudMessaging.h"
#include "session/DiamondManager.h"
#include "session/SplashManager.h"
#include "store/LimitedTimeOfferManager.h"
#include "store/OfferPrizes.h"
#include "store/StoreManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/TouchController.h"

namespace {
engine::StaticReset reset([] { OneTimeNotificationManager::ins = nullptr; });

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

bool LoadingFinished() {
    return SplashManager::ins && SplashManager::ins->splashLoadingFinished;
}
}  // namespace

void OneTimeNotificationManager::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void OneTimeNotificationManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void OneTimeNotificationManager::Start() {
    LoadData();
    StartCoroutine(PeriodicCheck());
}

void OneTimeNotificationManager::LoadData() {
    if (!ServerApi::ins) return;
    // The request runs as a coroutine of ServerApi, so its answer can arrive after this component
    // is gone; the captured Ref is tested before use for that reason.
    const engine::Ref<OneTimeNotificationManager> self(this);
    ServerApi::ins->StartCoroutine(
        ServerApi::ins->GetOneTimeOffer([self](std::shared_ptr<OneTimeOfferUtilities> reply) {
            if (self) self->TakeReply(reply);
        }));
}

void OneTimeNotificationManager::TakeReply(const std::shared_ptr<OneTimeOfferUtilities>& reply) {
    if (!reply) return;
    if (reply->isError) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("");
        return;
    }
    // Any other status leaves resultLoaded false, so nothing is shown or granted and both routes
    // keep waiting.
    if (reply->oneTimeOfferModel.status != 200) return;
    oneTimeOfferResult = reply->oneTimeOfferModel.result;
    resultLoaded = true;
    // Shifts the types down by one to fit kOfferTypes, which counts from 0: type 1 becomes 0, the
    // earnings boost, and 7 becomes 6, 48 hours of income. A 0 becomes -1, which OfType rejects.
    // The shift is made on the fresh copy, so taking the same reply again does not shift it twice.
    for (ResultBundle& item : oneTimeOfferResult.bundle) --item.type;
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::oneTimeOfferSku), oneTimeOfferResult.sku);
}

engine::Routine OneTimeNotificationManager::PeriodicCheck() {
    // Each round waits for the loading screen first, then looks for a loaded offer and the push
    // message's flag. It ends once either route has claimed the page, and otherwise looks again
    // after 5 seconds.
    while (!(resultHandled && resultLoaded)) {
        while (!LoadingFinished()) co_await engine::WaitForSeconds(kLoadingPollSeconds);
        if (resultLoaded && !resultHandled && FirebaseCloudMessaging::oneTimeCheck) {
            // Set before the wait below: Initialize tests the same flag and could otherwise build
            // a second page while this routine is suspended.
            resultHandled = true;
            co_await ShowWhenPagesClosed();
            co_return;
        }
        if (resultHandled) co_return;
        co_await engine::WaitForSeconds(kRecheckSeconds);
    }
}

engine::Routine OneTimeNotificationManager::Initialize() {
    bool online = false;
    if (WebRequest::ins) {
        // The callback writes to a local by reference. That works because the coroutine's frame
        // keeps the local alive across the co_await. Without a WebRequest it stays false and the
        // routine ends.
        WebRequest::StatusCallback onAnswer = [&online](bool status) { online = status; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    if (!online) co_return;
    while (!resultLoaded) co_await engine::WaitForSeconds(kPagePollSeconds);
    // Tested again after the waits, since PeriodicCheck may have claimed the page meanwhile.
    if (resultHandled) co_return;
    resultHandled = true;
    co_await ShowWhenPagesClosed();
}

engine::Routine OneTimeNotificationManager::ShowWhenPagesClosed() {
    if (TouchController::ins)
        while (!TouchController::AllPagesDeactive()) co_await engine::WaitForSeconds(kRecheckSeconds);
    // Started as a coroutine of its own, so the caller finishes without waiting for the page to
    // open.
    StartCoroutine(CreateFromCallback());
}

bool OneTimeNotificationManager::StartPageShows() const {
    return Shown(offlineEarningObject) || Shown(dailyRewardObject);
}

bool OneTimeNotificationManager::TutorialShows() const {
    if (!Shown(tutorialCanvasObject)) return false;
    for (size_t i = 0; i < tutorialCanvasObject->childCount(); ++i) {
        // The canvas is known to be active in the hierarchy here, so a direct child's own flag is
        // enough to tell whether it shows.
        const engine::GameObject* child = tutorialCanvasObject->GetChild(i);
        if (child != tutorialHandObject.get() && child->activeSelf()) return true;
    }
    return false;
}

engine::Routine OneTimeNotificationManager::CreateFromCallback() {
    // Counted on entry, so it also rises when the price check below keeps the page closed.
    ++pagesBuilt;
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, true);
    if (prizePrefab && parentOfPrizes)
        for (const ResultBundle& item : oneTimeOfferResult.bundle)
            LimitedTimeOffer::AddPrize(prizePrefab, *parentOfPrizes, item, prizesSprites, prizesDescription);
    SetText(diamondCount, std::to_string(oneTimeOfferResult.diamond_count));
    SetText(discountPercent, oneTimeOfferResult.discount);
    SetText(discountPrice, oneTimeOfferResult.price);

    const std::string& price = oneTimeOfferResult.price;
    const std::string& discount = oneTimeOfferResult.discount;
    // Price and discount arrive as text, and both must read as numbers before the page may open.
    // After a refusal resultHandled stays true, so this run does not try again.
    if (!LimitedTimeOffer::OfferNumber(price, "$") || !LimitedTimeOffer::OfferNumber(discount, "%+-")) {
        LogManager::Warning("One-time offer: price \"" + price + "\" or discount \"" + discount +
                            "\" is not a number; the page is not shown");
        co_return;
    }
    // A discount outside 0 to under 100 has no old price.
    const std::optional<double> old = LimitedTimeOffer::OldPrice(price, discount);
    // 0 stands for no old price, and the label is then emptied. Otherwise two decimals are shown,
    // so 9.5 reads "$9.50".
    originalPrice = old.value_or(0);
    std::string shown;
    if (old) {
        char text[64];
        std::snprintf(text, sizeof text, "$%.2f", *old);
        shown = text;
    }
    SetText(oldPrice, shown);

    while (StartPageShows()) co_await engine::WaitForSeconds(kPagePollSeconds);
    // The start pages are not looked at again after this pause, but a congratulation or tutorial
    // that appears during it still holds the offer back in the next loop.
    co_await engine::WaitForSeconds(kAfterStartPagesSeconds);
    while (Shown(congratAnimationObject) || TutorialShows())
        co_await engine::WaitForSeconds(kPagePollSeconds);
    engine::SetShown(oneTimeOfferObject, true);
}

void OneTimeNotificationManager::OnClickedBuy() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(oneTimeOfferResult.sku);
}

void OneTimeNotificationManager::OpenWarningMsg() {
    engine::SetShown(warningMessage, true);
}

void OneTimeNotificationManager::CloseWarningMsg() {
    engine::SetShown(warningMessage, false);
}

void OneTimeNotificationManager::CloseWindow() {
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
    // Counterpart of the (true, true) call made when the page is built.
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, false);
    engine::SetShown(warningMessage, false);
    engine::SetShown(oneTimeOfferObject, false);
}

bool OneTimeNotificationManager::GiveOneTimeOfferPrize() {
    // resultLoaded is not cleared by a grant, so each call pays in full and the caller must call
    // once per purchase.
    if (!resultLoaded) return false;
    engine::SetShown(oneTimeOfferObject, false);
    DiamondManager::Add(oneTimeOfferResult.diamond_count);
    // The types were already shifted by TakeReply, so they index kOfferTypes directly.
    OfferPrizes::GrantBundle(OfferPrizes::kOfferTypes, oneTimeOfferResult.bundle);
    return true;
}

nlohmann::json OneTimeNotificationManager::DumpState() const {
    return {{"resultLoaded", resultLoaded},
            {"resultHandled", resultHandled},
            {"pagesBuilt", pagesBuilt},
            {"sku", oneTimeOfferResult.sku},
            {"price", oneTimeOfferResult.price},
            {"discount", oneTimeOfferResult.discount},
            {"diamond_count", oneTimeOfferResult.diamond_count},
            {"bundle", ResultBundle::Dump(oneTimeOfferResult.bundle)},
            {"originalPrice", originalPrice}};
}
