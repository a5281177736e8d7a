/*
 * Takes App Store purchases from the button to the payout. The entry points go through `Enter`,
 * which opens the loading page, to `BuyProductID`, which either refuses or notes the request and
 * hands it to the store. The store answers through `ProcessPurchase` or `OnPurchaseFailed`; both
 * release `m_PurchaseInProgress`, the held product in `unConsumeProducts` and the timer. A payout
 * that fails throws, and `ProcessPurchase` turns that into a pending answer. `Update` drives the
 * store and watches for requests that stay unanswered.
 */
#include "store/IAPIOSManager.h"

#include <chrono>
#include <stdexcept>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "services/BannerManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "session/SplashManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopNewHud.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/MemberShipManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/OneTimeNotificationManager.h"
#include "store/SpecialOfferManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { IAPIOSManager::Instance = nullptr; });

using platform::AppleProduct;
using platform::ProductKind;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The id stored for the current offer, else the App Store's own.
std::string OfferId(ENUM_prefsKeys key, const char* builtIn) {
    return UplayerPrefs::HasKey(Key(key)) ? UplayerPrefs::GetString(Key(key), "-1") : builtIn;
}

// Gives the payout code a reference it can use at once. A missing owner throws, which
// `ProcessPurchase` catches to leave the purchase pending.
template <class T>
T& Owner(T* instance, const char* name) {
    if (!instance) throw std::runtime_error(std::string(name) + " is not loaded");
    return *instance;
}

// Turns a payout's false into an exception, so that it ends the same way as a missing owner.
void Paid(bool paid, const std::string& id) {
    if (!paid) throw std::runtime_error(id + " was not granted");
}

void CloseLoadingPage() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
}

void ShowMsg(const std::string& message) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(message);
}

// The preference is written even when no banner manager is loaded.
void DestroyBanner() {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), 0);
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->DestroyBannerAfterPurchase();
}

platform::AppleStore& Store() {
    return platform::AppleStore::Current();
}
}  // namespace

// The ids handed to the store at initialization. A consumable added here also needs its payout in
// `GrantConsumable`.
std::vector<platform::ProductDefinition> IAPIOSManager::DeclaredProducts() {
    std::vector<platform::ProductDefinition> declared;
    for (const char* id : {PRODUCT_30_DIAMOND, PRODUCT_180_DIAMOND, PRODUCT_420_DIAMOND, PRODUCT_960_DIAMOND,
                           PRODUCT_2550_DIAMOND, PRODUCT_5700_DIAMOND, PRODUCT_LIMITED_OFFER,
                           PRODUCT_ONETIME_OFFER, PRODUCT_SPECIAL_OFFER, PRODUCT_SHOWROOM1, PRODUCT_SHOWROOM2,
                           PRODUCT_SHOWROOM3, PRODUCT_SHOWROOM4, PRODUCT_SPECIAL_ONE_TIME_OFFER_01,
                           PRODUCT_SPECIAL_ONE_TIME_OFFER_02, PRODUCT_SPECIAL_ONE_TIME_OFFER_03})
        declared.push_back({id, ProductKind::Consumable});
    return declared;
}

// ---------------------------------------------------------------- lifecycle

void IAPIOSManager::Awake() {
    if (!engine::ClaimFirstInstance(Instance, this, engine::DuplicateRule::DestroyComponent)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // Set only for the instance that won the claim. A duplicate leaves `Awake` earlier, so its
    // `OnDestroy` does not make the store forget the listener and its `Update` does not drive the
    // store.
    registered_ = true;
    if (!IsInitialized()) Store().Initialize(DeclaredProducts(), this);
}

void IAPIOSManager::OnDestroy() {
    if (registered_) Store().Forget(this);
    engine::ReleaseInstance(Instance, this);
}

void IAPIOSManager::Update() {
    if (registered_) Store().Update();
    const bool test = DevelopmentManager::ins && DevelopmentManager::ins->IAPIosTest;
    const float wait = test ? kTestWaitSeconds : kWaitSeconds;
    // The timer holds the moment of the request, not the time left. With a wait of 10 seconds, a
    // request made at 100 is confirmed on the first frame after 110.
    if (unconsumeTimer == kIdle || engine::Time::time - unconsumeTimer <= wait) return;
    // Cleared before the loop, so one request triggers the confirmation once and not on every
    // later frame.
    unconsumeTimer = kIdle;
    // Confirmed as pending: nothing is granted, and the ids stay refused until their answer.
    for (const auto& [id, product] : unConsumeProducts) Store().ConfirmPendingPurchase(id);
}

void IAPIOSManager::SetOfferSku(const std::string& sku) {
    // Kept in the member and in the preferences, from which `LoadCurrentOfferSku` restores it.
    OFFER = sku;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::OfferSku), sku);
}

void IAPIOSManager::LoadCurrentOfferSku() {
    OFFER = UplayerPrefs::GetString(Key(ENUM_prefsKeys::OfferSku), "-1");
}

// ---------------------------------------------------------------- entry points

void IAPIOSManager::Enter(const std::string& event, bool goingToPurchase, const std::string& productId) {
    FirebaseAnalytics::LogEvent(event);
    // The loading page opens before the purchase is tried, because a refusal closes it again. In
    // the other order a refused purchase would leave the page open.
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(goingToPurchase);
    BuyProductID(productId);
}

void IAPIOSManager::PurchaseItem(const std::string& sku) {
    Enter("Click Buy " + sku + "Button", true, sku);
}
void IAPIOSManager::BuyMemberShip() {
    Enter("Click_MemeberShip_Button", true, PRODUCT_MEMBER_SHIP);
}
void IAPIOSManager::BuyLimitedOffer() {
    Enter("ClickOfferButton", true, PRODUCT_LIMITED_OFFER);
}
void IAPIOSManager::Buy30Diamond() {
    Enter("Click_30Diamond_Button", true, PRODUCT_30_DIAMOND);
}
void IAPIOSManager::Buy180Diamond() {
    Enter("Click_180Diamond_Button", true, PRODUCT_180_DIAMOND);
}
void IAPIOSManager::Buy420Diamond() {
    Enter("Click_420Diamond_Button", true, PRODUCT_420_DIAMOND);
}
void IAPIOSManager::Buy960Diamond() {
    Enter("Click_960Diamond_Button", true, PRODUCT_960_DIAMOND);
}
void IAPIOSManager::Buy2550Diamond() {
    Enter("Click_2550Diamond_Button", true, PRODUCT_2550_DIAMOND);
}
void IAPIOSManager::Buy5700Diamond() {
    Enter("Click_5700Diamond_Button", true, PRODUCT_5700_DIAMOND);
}

void IAPIOSManager::BuyNewOneTimeOffer(int itemIdx) {
    static constexpr const char* packs[] = {PRODUCT_SPECIAL_ONE_TIME_OFFER_01,
                                            PRODUCT_SPECIAL_ONE_TIME_OFFER_02,
                                            PRODUCT_SPECIAL_ONE_TIME_OFFER_03};
    // Indexes 0, 1 and 2 pick packs 01, 02 and 03. Any other index gives an empty id, and the
    // event name then ends after "Clicked_Buy_".
    const std::string id = itemIdx >= 0 && itemIdx < 3 ? packs[itemIdx] : "";
    Enter("Clicked_Buy_" + id, false, id);
}

void IAPIOSManager::SpecialOffer() {
    if (OFFER.empty()) return;
    Enter("Click_BigOffer_Button", true, OFFER);
}

void IAPIOSManager::Refuse(const std::string& message) {
    ShowMsg(message);
    CloseLoadingPage();
}

void IAPIOSManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) return Refuse("BuyProductID FAIL. Not initialized.");
    // One purchase runs at a time, whichever product it is for.
    if (m_PurchaseInProgress) return Refuse("Another Purchase in progress.");
    const AppleProduct* product = Store().WithId(productId);
    if (!product || !product->availableToPurchase) return Refuse("Not purchasing product!");
    // An id stays held until the store answers its earlier request, so the same product can't be
    // asked for twice meanwhile.
    if (unConsumeProducts.contains(productId)) return Refuse("UnConsumed product!");
    // The flag, the held product and the timer are set before the store is called, since its
    // answer clears them. Set afterwards, they would stay behind if the answer came during the
    // call.
    m_PurchaseInProgress = true;
    unConsumeProducts[productId] = *product;
    unconsumeTimer = static_cast<float>(engine::Time::time);
    Store().InitiatePurchase(productId, "");
}

void IAPIOSManager::PurchaseButtonClick(const std::string& productID) {
    // A quieter way in: a refusal shows no message. The product is not held and the timer not
    // started, so the wait in `Update` does not cover this request, but it shares
    // `m_PurchaseInProgress` with `BuyProductID`.
    if (m_PurchaseInProgress || !IsInitialized() || !Store().WithId(productID)) return;
    m_PurchaseInProgress = true;
    Store().InitiatePurchase(productID, "developerPayload");
}

// ---------------------------------------------------------------- library call-backs

void IAPIOSManager::OnInitialized() {
    initialized_ = true;
    Store().RegisterDeferredListener();
    Store().GetIntroductoryPriceDictionary();
    Store().RefreshProductDetails();
}

void IAPIOSManager::OnInitializeFailed(const std::string& error, const std::string& message) {
    engine::Debug::Log("OnInitializeFailed InitializationFailureReason:" + error + " " + message);
}

platform::AppleStoreListener::ProcessingResult IAPIOSManager::ProcessPurchase(const AppleProduct& purchase) {
    // Released whatever the outcome, so a failed payout does not block the next purchase.
    m_PurchaseInProgress = false;
    ProcessingResult answer = ProcessingResult::Complete;
    if (applePlatform) {
        if (purchase.kind == ProductKind::Subscription) {
            if (!purchase.receipt.empty()) GrantSubscription(purchase);
        } else {
            try {
                // The rewards page is reached only when the payout did not throw. The number is
                // the pack's diamonds, or 0 for offers and showrooms.
                const int diamonds = GrantConsumable(purchase);
                if (CongratulatonManeger::ins)
                    CongratulatonManeger::ins->StartCoroutine(
                        CongratulatonManeger::ins->ShowRewards(diamonds, 0));
            } catch (const std::exception& e) {
                // Not paid: the store keeps the purchase and delivers it again.
                engine::Debug::LogError(std::string("the App Store purchase was not granted: ") + e.what());
                answer = ProcessingResult::Pending;
            }
        }
        CloseLoadingPage();
    }
    // The entry may be absent, for example when the store delivers a purchase again after its
    // first answer was pending, so it is looked up before it is erased.
    if (auto held = unConsumeProducts.find(purchase.id); held != unConsumeProducts.end())
        unConsumeProducts.erase(held);
    unconsumeTimer = kIdle;
    return answer;
}

void IAPIOSManager::GrantSubscription(const AppleProduct& purchase) {
    // Taken once, so that all expiries are compared with the same moment.
    const engine::SystemTime now = engine::DeviceClock::UtcNow();
    for (const engine::SystemTime expiry : purchase.subscriptionExpiries) {
        // An expiry equal to now already counts as over. One three hours ahead gives a remaining
        // time of 10800 seconds. When several lie ahead, the last in the list is the one that
        // stays stored.
        if (expiry <= now) continue;
        if (MemberShipManager* member = MemberShipManager::ins) {
            member->expiredTime = engine::ToUnixSeconds(expiry);
            member->remainingTime = std::chrono::duration<double>(expiry - now).count();
            UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), static_cast<float>(member->expiredTime));
            UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::RemainingTime),
                                   static_cast<float>(member->remainingTime));
        }
        DestroyBanner();
        Report(purchase, true);
        // Comes after the new expiry is in both the manager and the preferences.
        if (MemberShipManager::ins) MemberShipManager::ins->LoadMemberShipData(true);
    }
}

int IAPIOSManager::GrantConsumable(const AppleProduct& purchase) {
    const std::string& id = purchase.id;
    const std::string limited = OfferId(ENUM_prefsKeys::limitedOfferSku, PRODUCT_LIMITED_OFFER);
    const std::string special = OfferId(ENUM_prefsKeys::specialOfferSku, PRODUCT_SPECIAL_OFFER);
    const std::string oneTime = OfferId(ENUM_prefsKeys::oneTimeOfferSku, PRODUCT_ONETIME_OFFER);
    static constexpr const char* showrooms[] = {PRODUCT_SHOWROOM1, PRODUCT_SHOWROOM2, PRODUCT_SHOWROOM3,
                                                PRODUCT_SHOWROOM4};
    bool showroom = false;
    // Reads four preferences by adding `k` to `carExhibitionsku1`: `k` = 2 means the key two
    // places after it. The four showroom keys must therefore stay next to each other in the enum,
    // in the order of `showrooms`.
    for (int k = 0; k < 4; ++k)
        showroom = showroom || id == OfferId(static_cast<ENUM_prefsKeys>(
                                                 static_cast<int>(ENUM_prefsKeys::carExhibitionsku1) + k),
                                             showrooms[k]);
    // The banner and the report come before the payout, so a purchase delivered again after a
    // failed payout passes through both once more.
    DestroyBanner();
    Report(purchase, false);
    // The first match wins. If the stored limited-offer id is also a diamond pack's id, the offer
    // is paid and the pack branch is not reached.
    if (id == limited) {
        Paid(Owner(LimitedTimeOfferHandler::ins, "the limited-time offer").GiveLimitedTimeOfferPrize(), id);
    } else if (id == special) {
        Paid(Owner(SpecialOfferManager::ins, "the special offer").GiveSpecialPrize(), id);
    } else if (id == oneTime) {
        Paid(Owner(OneTimeNotificationManager::ins, "the one-time offer").GiveOneTimeOfferPrize(), id);
    } else if (showroom) {
        Paid(Owner(CarExhibition::CarExhibitionHandler::ins, "the showroom").SetReward(id), id);
    } else if (id.rfind("special_onetime_offer_", 0) == 0) {
        // The search is limited to position 0, which makes it a prefix test:
        // "special_onetime_offer_02" passes, an id with that text further in does not.
        Paid(NewOneTimeOfferManager::GiveRewards(id), id);
    } else {
        // A diamond pack: the count of the catalogue entry whose position holds the id.
        const DiamondShopNewHud& shop = Owner(DiamondShopNewHud::Page(), "the diamond shop");
        int diamonds = 0;
        // Ids and counts are two lists paired by position, so the loop stops at the shorter one.
        // If the id stands at index 1, the count of pack 1 is returned; should two positions hold
        // the same id, the later one counts.
        for (size_t i = 0; i < shop.result.result.size() && i < shop.diamondShopSku.size(); ++i)
            if (shop.diamondShopSku[i] == id) diamonds = shop.result.result[i].count;
        return diamonds;
    }
    return 0;
}

void IAPIOSManager::Report(const AppleProduct& purchase, bool membership) {
    // The report runs as a coroutine on the API client and its answer is ignored, so the payout
    // neither waits for it nor depends on it.
    if (ServerApi::ins)
        ServerApi::ins->StartCoroutine(ServerApi::ins->IosPurchaseLogToServer(
            purchase.receipt, membership ? 1 : 0, [](bool, std::string) {}));
}

void IAPIOSManager::OnPurchaseFailed(const AppleProduct& product,
                                     platform::PurchaseFailureReason /*reason*/) {
    // Releases the product, so `BuyProductID` no longer refuses it as unconsumed.
    if (auto held = unConsumeProducts.find(product.id); held != unConsumeProducts.end())
        unConsumeProducts.erase(held);
    unconsumeTimer = kIdle;
    // While the splash manager is marked external, the message and the closing of the loading page
    // are left out; the in-progress flag is released either way.
    if (!SplashManager::ins || !SplashManager::ins->isExternal) {
        ShowMsg("Purchase failed. Try again!");
        CloseLoadingPage();
    }
    m_PurchaseInProgress = false;
}

void IAPIOSManager::OnDeferred(const AppleProduct& /*product*/) {
    // Only informs the player. The purchase stays in progress and its product held until the store
    // reports it as bought or failed.
    ShowMsg("Your purchase will be completed when it is approved.");
}

nlohmann::json IAPIOSManager::DumpState() const {
    // The held products are dumped by id only.
    nlohmann::json pending = nlohmann::json::array();
    for (const auto& [id, product] : unConsumeProducts) pending.push_back(id);
    return {{"initialized", initialized_},
            {"OFFER", OFFER},
            {"m_PurchaseInProgress", m_PurchaseInProgress},
            {"unConsumeProducts", pending}};
}
