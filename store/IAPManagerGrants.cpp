/*
 * Turns a paid store order into its goods and answers whether the order may be confirmed.
 * CompletePurchase first looks for the transaction id in a saved list, then sends the order down
 * the consumable or the subscription path, saves the game state, adds the id to the list and
 * commits the preference writes together. Consumable grants report failure by throwing, which
 * CompletePurchase turns into false, while the subscription path catches errors in its own
 * processing. Offer ids are read from the preferences at grant time and decide which handler pays.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/PopUps.h"
#include "platform/DeviceLog.h"
#include "services/BannerManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/TimeWrap.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopNewHud.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/MemberShipManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/OneTimeNotificationManager.h"
#include "store/PowerUpShopManager.h"
#include "store/SpecialOfferManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

using platform::StoreOrder;

// The device's own log: always written, apart from the gated development log.
void DeviceLog(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Info, line);
}
void DeviceWarning(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Warning, line);
}
void DeviceError(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Error, line);
}

// A plain key of our own next to the catalogue's: the orders already paid, newest last.
constexpr const char* kGrantedKey = "GrantedTransactions";
constexpr size_t kGrantedKept = 200;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// Reads the saved list leniently: a missing key, text that does not parse or a value that is not
// an array gives an empty list, and entries that are not strings are dropped.
std::vector<std::string> Granted() {
    const std::string text = UplayerPrefs::GetString(kGrantedKey, "[]");
    const std::optional<nlohmann::json> list =
        engine::BoundedJson::Parse(text, kGrantedKey, engine::BoundedJson::kSavedValue);
    std::vector<std::string> ids;
    if (!list || !list->is_array()) return ids;
    for (const nlohmann::json& id : *list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

// The stored id wins whenever its key exists; the built-in one serves only until an id has been
// saved. With no specialOfferSku key, for instance, the special offer is "offer_x1260".
std::string OfferId(ENUM_prefsKeys key, const char* builtIn) {
    return UplayerPrefs::HasKey(Key(key)) ? UplayerPrefs::GetString(Key(key), "-1") : builtIn;
}

// A grant that cannot pay stops here: the order stays unconfirmed and comes again.
void Require(bool paid, const std::string& what) {
    if (!paid) throw std::runtime_error("CUSTOM ERROR! " + what + " was not granted");
}

// Turns a missing scene object into an exception, so a grant whose handler is not loaded fails
// like one that cannot pay instead of dereferencing null.
template <class T>
T& Owner(T* instance, const char* name) {
    if (!instance) throw std::runtime_error(std::string("CUSTOM ERROR! ") + name + " is not loaded");
    return *instance;
}

void DestroyBanner() {
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->DestroyBannerAfterPurchase();
}

void AskToSignIn() {
    if (HudEvenetHandler::ins)
        HudEvenetHandler::ins->StartCoroutine(HudEvenetHandler::ins->OpenLoginWarning());
}

// What a grant changed, saved with the record of its order in one commit.
void SaveGrantedState() {
    // One of the two saves runs, not both: the diamond save is the fallback for when no
    // GameManager exists.
    if (GameManager::ins)
        GameManager::ins->SaveToPrefab();
    else if (DiamondManager::ins)
        DiamondManager::ins->SaveDiamondQuantity();
}
}  // namespace

bool IAPManager::WasGranted(const std::string& transactionId) {
    // An empty id matches nothing, and RecordGranted stores none, so two orders without an id are
    // not taken for the same one.
    if (transactionId.empty()) return false;
    const std::vector<std::string> ids = Granted();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

void IAPManager::RecordGranted(const std::string& transactionId) {
    if (transactionId.empty()) return;
    std::vector<std::string> ids = Granted();
    ids.push_back(transactionId);
    // Drops ids from the front, the oldest end. With 201 ids, end() - 200 is the second element,
    // so just the first goes. An order whose id has been pushed out is no longer recognised as
    // paid.
    if (ids.size() > kGrantedKept) ids.erase(ids.begin(), ids.end() - kGrantedKept);
    UplayerPrefs::SetString(kGrantedKey, nlohmann::json(ids).dump());
}

bool IAPManager::CompletePurchase(const StoreOrder& order, const platform::StoreProduct* product) {
    const auto closeLoading = [] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    };
    // Without a product there is nothing to choose a grant by, so the order stays unconfirmed and
    // no id is recorded.
    if (!product) {
        if (GameHudController::ins)
            GameHudController::ins->ShowMsg("Cannot complete purchase, product is null.");
        closeLoading();
        return false;
    }
    try {
        DeviceLog("Completing purchase: " + product->id);
        if (WasGranted(order.transactionId)) {
            // Paid before the confirmation got through: confirm now, pay nothing.
            DeviceLog("Already granted, confirming again: " + order.transactionId);
            closeLoading();
            return true;
        }
        // Logged before the grant, so an order whose grant fails is logged again at its next
        // attempt.
        FirebaseAnalytics::LogEvent("Pur_Cmp_" + product->id);
        // Opened before the first grant write, so that the goods and the transaction id are
        // committed together. An id saved without its goods would make a later delivery confirm
        // unpaid; goods saved without the id would be paid a second time.
        engine::PrefsBatch together;
        // Every kind other than Consumable takes the subscription path.
        if (product->kind == platform::ProductKind::Consumable)
            ProcessConsumablePurchase(order, *product);
        else
            ProcessSubscriptionPurchase(order, *product);
        SaveGrantedState();
        // Must follow the grant: a throw above skips it, so the next delivery of the order is not
        // mistaken for one already paid.
        RecordGranted(order.transactionId);
        // A failed commit joins the other failures in the catch below, so the order is not
        // confirmed on goods that were not stored.
        if (!together.Commit()) throw std::runtime_error("CUSTOM ERROR! the grant could not be saved");
        closeLoading();
        return true;
    } catch (const std::exception& e) {
        DeviceError(std::string("Error in CompletePurchase: ") + e.what());
        closeLoading();
        if (GameHudController::ins)
            GameHudController::ins->ShowMsg("An error occurred while completing the purchase.");
        return false;
    }
}

void IAPManager::ProcessConsumablePurchase(const StoreOrder& /*order*/,
                                           const platform::StoreProduct& product) {
    const std::string& id = product.id;
    // Just the two lifetime products set a flag here; the timed packages of the same families rely
    // on their row in GrantByRow alone.
    if (id == ExtraEarningLifeTime)
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
    else if (id == SpeedTwoLifeTime)
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), 1);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), 0);
    // May throw, which skips the banner removal, the sign-in prompt and the purchase flag below;
    // those follow only a grant that did not fail.
    GrantByRow(id);
    DestroyBanner();
    AskToSignIn();
    SetPurchaseFlag();
}

// The current offers come first: a server may name any product as its offer.
void IAPManager::GrantByRow(const std::string& id) {
    // The first match wins. If the stored limited offer is "180diamonds", buying that product pays
    // the limited offer's prize and does not reach the diamond shop row at the end. If two offers
    // share an id, limited comes before special and special before one-time.
    const std::string limited = OfferId(ENUM_prefsKeys::limitedOfferSku, PRODUCT_LIMITED_OFFER);
    const std::string special = OfferId(ENUM_prefsKeys::specialOfferSku, PRODUCT_SPECIAL_OFFER);
    const std::string oneTime = OfferId(ENUM_prefsKeys::oneTimeOfferSku, PRODUCT_ONETIME_OFFER);
    static constexpr const char* showrooms[] = {PRODUCT_SHOWROOM1, PRODUCT_SHOWROOM2, PRODUCT_SHOWROOM3,
                                                PRODUCT_SHOWROOM4, PRODUCT_SHOWROOM5, PRODUCT_SHOWROOM6};
    // This id counts as a showroom product even when the fourth showroom key names another one.
    bool showroom = id == PRODUCT_SHOWROOM4;
    // The cast steps from carExhibitionsku1 through the next five enumerators, so the six showroom
    // keys must stay consecutive and in the order of the array: k = 0 pairs the first key with
    // "showroom01", k = 5 the sixth with "showroom06".
    for (int k = 0; k < 6; ++k)
        showroom = showroom || id == OfferId(static_cast<ENUM_prefsKeys>(
                                                 static_cast<int>(ENUM_prefsKeys::carExhibitionsku1) + k),
                                             showrooms[k]);
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    const auto among = [&id](std::initializer_list<const char*> ids) {
        return std::any_of(ids.begin(), ids.end(), [&id](const char* one) { return id == one; });
    };

    if (id == limited) {
        Require(Owner(LimitedTimeOfferHandler::ins, "the limited-time offer").GiveLimitedTimeOfferPrize(),
                id);
    } else if (id == special) {
        Require(Owner(SpecialOfferManager::ins, "the special offer").GiveSpecialPrize(), id);
    } else if (id == oneTime) {
        Require(Owner(OneTimeNotificationManager::ins, "the one-time offer").GiveOneTimeOfferPrize(), id);
    } else if (showroom) {
        Require(Owner(CarExhibition::CarExhibitionHandler::ins, "the showroom").SetReward(id), id);
    } else if (id == PRODUCT_MINI_PACK) {
        MiniMergeGame::Scripts::MiniSave::MiniGamePackPurchased(1);
        // A rescue window open under the pack's page shows the pack's rewards at once.
        if (auto* windows = engine::GameObject::FindObjectOfType<PopUps>(true))
            windows->RedrawWindowsAfterPurchase();
        if (hub) hub->CloseMiniPackWindow();
    } else if (among({ExtraPlane, ExtraPlane2, ExtraPlane3})) {
        // Both owners are looked up before the plane count is written, so a missing one throws
        // while the count is still untouched. The showroom lookup is made for that check alone;
        // its result is not used.
        HudEvenetHandler& owner = Owner(hub, "the window hub");
        Owner(CarExhibition::CarExhibitionHandler::ins, "the showroom");
        if (id == ExtraPlane)
            UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BuyExtraPlaneCount), 1);
        else if (id == ExtraPlane2)
            UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BuyExtraPlaneCount),
                                 UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BuyExtraPlaneCount), -1) + 1);
        owner.GiveExtraPlaneReward();
    } else if (among({Warp_30, Warp_180, Warp_90, Warp_1Year})) {
        // BuyPowerUpWrap is called without an instance, so the presence of the main game is
        // checked separately, before the call.
        Owner(GameManager::ins, "the main game");
        TimeWrap::BuyPowerUpWrap(id);
    } else if (among({SpeedTwo30, SpeedTwo180, SpeedTwo90, SpeedTwoLifeTime})) {
        Owner(SpeedBoosterManager::ins, "the speed booster").BoostByPackage(id);
    } else if (among({ExtraEarning30, ExtraEarning180, ExtraEarning90, ExtraEarningLifeTime})) {
        Require(Owner(PowerShop::PowerUpShopManager::instance, "the power-up shop")
                    .GiveEarningRewardOnPurchesCompeleted(id),
                id);
    } else if (id.rfind("special_onetime_offer_", 0) == 0) {
        Require(NewOneTimeOfferManager::GiveRewards(id), id);
    } else {
        // The last row takes each id that no row above claimed. An id the diamond shop answers
        // with false therefore ends in a throw, and its order stays unconfirmed.
        Require(Owner(DiamondShopNewHud::Page(), "the diamond shop").GiveDiamondPrizes(id), id);
    }
}

void IAPManager::SetPurchaseFlag() {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), 1);
}

void IAPManager::ProcessSubscriptionPurchase(const StoreOrder& order, const platform::StoreProduct& product) {
    DeviceLog("Processing subscription: " + product.id);
    MemberShipManager* member = MemberShipManager::ins;
    if (!member || product.id != member->memberSku) return;
    DeviceLog("Subscription purchase detected, processing subscription info.");
    try {
        // Searches by the fixed membership id, while the guard above compared with memberSku. The
        // two must agree for the subscription info to be found; otherwise the throw below leads to
        // the activation in the catch.
        const auto entry = std::find_if(
            order.purchased.begin(), order.purchased.end(),
            [](const platform::PurchasedProduct& p) { return p.productId == PRODUCT_MEMBER_SHIP; });
        if (entry == order.purchased.end())
            throw std::runtime_error("the order holds no purchased product " +
                                     std::string(PRODUCT_MEMBER_SHIP));
        if (const auto& info = entry->subscription) {
            DeviceLog("Subscription info retrieved. Expiration date:");
            const engine::SystemTime now = engine::DeviceClock::UtcNow();
            // expiredTime is a point in time in Unix seconds; remainingTime is a span from the
            // device clock's now, cut towards zero. An expiry 90.7 s ahead gives 90, one 90.7 s
            // past gives -90.
            member->expiredTime = engine::ToUnixSeconds(info->expiry);
            member->remainingTime = std::trunc(std::chrono::duration<double>(info->expiry - now).count());
            // A float carries 24 significant bits, so Unix seconds around 1,700,000,000 are stored
            // in steps of 128 s. Treat the saved expiry as approximate.
            UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), static_cast<float>(member->expiredTime));
            UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::RemainingTime),
                                   static_cast<float>(member->remainingTime));
            UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), 0);
            DeviceLog("Subscription activated. Expires at: " + engine::ToIso8601(info->expiry));
            if (info->freeTrial) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), 1);
        } else {
            // The expiry fields and their keys keep their earlier values here, and the activation
            // below still runs.
            DeviceWarning("SubscriptionInfo is null, using fallback activation");
        }
        member->ActiveMemberShip(false);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::MemberShipBuyStatus), 1);
        DestroyBanner();
        AskToSignIn();
    } catch (const std::exception& e) {
        DeviceError(std::string("Error processing subscription: ") + e.what());
        // The paid membership is activated even when its details cannot be read. An order lacking
        // the entry skips the buy status and the sign-in prompt, and because the exception ends
        // here, CompletePurchase goes on to record the order.
        member->ActiveMemberShip(false);
        DestroyBanner();
    }
}
