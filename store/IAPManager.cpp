/*
 * Runs the shop against the store library: it connects, fetches the catalogue, starts purchases,
 * and pays out orders before confirming them. Start-up is a chain of callbacks in which services
 * lead to the listener, then the connection, then products, then earlier purchases, and buying is
 * refused until the connection and product flags are both set. Buy buttons pass through Enter to
 * BuyProductID, which either refuses with a message or hands the id to the store. The outcome
 * arrives later through the listener: a pending order is granted and then confirmed, or waits in
 * waiting_ until the game has loaded. The fetched _products list is shared by price lookups,
 * purchase checks and order matching.
 */
#include "store/IAPManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/DeviceLog.h"
#include "services/FirebaseAnalytics.h"
#include "session/SplashManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
// Clears the statics that would otherwise outlive a reset, so no pointer to an earlier manager and
// no old offer id carries over.
engine::StaticReset reset([] {
    IAPManager::Instance = nullptr;
    IAPManager::OFFER.clear();
});

// The device's own log: always written, apart from the gated development log.
void DeviceLog(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Info, line);
}
void DeviceError(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Error, line);
}

using platform::ProductKind;
using platform::PurchaseFailureReason;
using platform::StoreOrder;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// With no HUD present the message is dropped, so store callbacks can arrive before or after the
// HUD exists.
void ShowMsg(const std::string& message) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(message);
}

void CloseLoadingPage() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
}

// Returns null for a reason without its own wording; OnPurchaseFailed then builds a message from
// the reason's name.
const char* FailureMessage(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::ExistingPurchasePending:
            return "A purchase is already pending.";
        case PurchaseFailureReason::ProductUnavailable:
            return "Product is currently unavailable.";
        case PurchaseFailureReason::SignatureInvalid:
            return "Invalid purchase signature.";
        case PurchaseFailureReason::UserCancelled:
            return "Purchase cancelled.";
        case PurchaseFailureReason::PaymentDeclined:
            return "Payment was declined.";
        case PurchaseFailureReason::DuplicateTransaction:
            return "Duplicate purchase detected.";
        default:
            return nullptr;
    }
}

// Orders carry the purchase token; the log names the product and the transaction only.
std::string Describe(const StoreOrder& order) {
    // Only the first cart entry is named. The empty check must come first, because front() on an
    // empty cart is undefined.
    return (order.cart.empty() ? std::string("(no product)") : order.cart.front()) +
           ", Transaction: " + order.transactionId;
}

// Orders delivered before the main game has loaded its balances wait for it: a grant paid into a
// balance that the loading sequence then reads from the save would be lost.
bool GameReady() {
    // A missing SplashManager counts as ready; otherwise orders would wait forever in a scene that
    // has none.
    return !SplashManager::ins || SplashManager::ins->IsLoadingFinished();
}
}  // namespace

// The list is built once, on the first call, and the same reference is returned afterwards.
// InitializeIAP passes it to FetchProducts, so an id left out here is not requested from the store
// and BuyProductID would find no product for it.
const std::vector<platform::ProductDefinition>& IAPManager::Catalogue() {
    static const std::vector<platform::ProductDefinition> all = [] {
        std::vector<platform::ProductDefinition> list;
        for (const char* id : {PRODUCT_MINI_PACK,
                               PRODUCT_30_DIAMOND,
                               PRODUCT_180_DIAMOND,
                               PRODUCT_420_DIAMOND,
                               PRODUCT_960_DIAMOND,
                               PRODUCT_2550_DIAMOND,
                               PRODUCT_5700_DIAMOND,
                               PRODUCT_LIMITED_OFFER,
                               PRODUCT_ONETIME_OFFER,
                               PRODUCT_SPECIAL_OFFER,
                               PRODUCT_SHOWROOM1,
                               PRODUCT_SHOWROOM2,
                               PRODUCT_SHOWROOM3,
                               PRODUCT_SHOWROOM4,
                               PRODUCT_SHOWROOM5,
                               PRODUCT_SHOWROOM6,
                               PRODUCT_MEMBER_SHIP,
                               PRODUCT_SPECIAL_ONE_TIME_OFFER_01,
                               PRODUCT_SPECIAL_ONE_TIME_OFFER_02,
                               PRODUCT_SPECIAL_ONE_TIME_OFFER_03,
                               Warp_30,
                               Warp_180,
                               Warp_90,
                               Warp_1Year,
                               SpeedTwo30,
                               SpeedTwo180,
                               SpeedTwo90,
                               SpeedTwoLifeTime,
                               ExtraEarning30,
                               ExtraEarning180,
                               ExtraEarning90,
                               ExtraEarningLifeTime,
                               ExtraPlane,
                               ExtraPlane2,
                               ExtraPlane3})
            list.push_back({id, std::string(id) == PRODUCT_MEMBER_SHIP ? ProductKind::Subscription
                                                                       : ProductKind::Consumable});
        return list;
    }();
    return all;
}

// ---------------------------------------------------------------- lifecycle and start-up

void IAPManager::Awake() {
    // The first manager wins. A later copy returns before touching the store, and since Instance
    // is not that copy, its Update and OnDestroy do nothing either.
    if (Instance) return;
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // OFFER stays empty from here until Start loads the saved id, and SpecialOffer ignores clicks
    // during that gap.
    OFFER.clear();
    InitializeIAP();
}

void IAPManager::Start() {
    LoadCurrentOfferSku();
}

void IAPManager::OnDestroy() {
    if (Instance != this) return;
    // The listener's callbacks capture this manager while the store object is shared, so they are
    // replaced with empty ones before the manager goes away.
    if (store_) store_->SetListener({});
    Instance = nullptr;
}

void IAPManager::Update() {
    if (Instance != this || !store_) return;
    store_->Update(engine::Time::realtimeSinceStartup);
    if (!waiting_.empty() && GameReady()) {
        std::vector<StoreOrder> due;
        // Swapping empties waiting_ before any order is handled. If handling one makes the store
        // deliver another, the new order is added to waiting_ or handled directly, without
        // disturbing the vector being looped over.
        due.swap(waiting_);
        for (const StoreOrder& order : due) HandlePendingPurchase(order);
    }
}

// Memory and saved preference are written together, so LoadCurrentOfferSku restores the same offer
// on the next run.
void IAPManager::SetOfferSku(const std::string& sku) {
    OFFER = sku;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::OfferSku), sku);
}

void IAPManager::LoadCurrentOfferSku() {
    // With nothing saved, OFFER becomes "-1" rather than empty.
    OFFER = UplayerPrefs::GetString(Key(ENUM_prefsKeys::OfferSku), "-1");
}

void IAPManager::InitializeIAP() {
    // Stops a second start-up while one is running or after one has succeeded. The flag is cleared
    // at the end of the chain or by InitializationFailed, so a later call can try again after a
    // failure.
    if (m_IsInitializing || IsInitialized()) return;
    m_IsInitializing = true;
    store_ = platform::Store::Shared();
    store_->InitializeServices("production", [this](const std::string& error) {
        // An empty error string means success, here and in the Connect callback below.
        if (!error.empty()) return InitializationFailed(error);
        storeController_ = store_.get();
        platform::Store::Listener events;
        events.pending = [this](const StoreOrder& order) { OnPurchasePending(order); };
        events.confirmed = [this](const StoreOrder& order) { OnPurchaseConfirmed(order); };
        events.failed = [this](const StoreOrder& order) { OnPurchaseFailed(order); };
        events.productsFetched = [this](const auto& products) { OnProductsFetched(products); };
        events.purchasesFetched = [this](const auto& orders) { OnPurchasesFetched(orders); };
        events.connected = [this] { OnStoreConnected(); };
        events.disconnected = [this](const std::string& description) { OnStoreDisconnected(description); };
        // The listener goes in before Connect, so that the connected event, which sets
        // _storeConnected, has somewhere to arrive.
        storeController_->SetListener(std::move(events));
        storeController_->Connect([this](const std::string& connectError) {
            if (!connectError.empty()) return InitializationFailed(connectError);
            // Products are requested only once the connection has succeeded; the answer comes back
            // through OnProductsFetched.
            storeController_->FetchProducts(Catalogue());
            m_IsInitializing = false;
        });
    });
}

void IAPManager::InitializationFailed(const std::string& error) {
    DeviceError("Error initializing IAP: " + error);
    m_IsInitializing = false;
}

void IAPManager::OnStoreConnected() {
    _storeConnected = true;
    DeviceLog("Store Connected.");
}

// The product list and its flag are kept. Purchases are refused from here until OnStoreConnected
// sets the flag again.
void IAPManager::OnStoreDisconnected(const std::string& description) {
    _storeConnected = false;
    DeviceLog("Store disconnected: " + description);
}

void IAPManager::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    DeviceLog("Products fetched: " + std::to_string(products.size()) + " products");
    // Replacing the list invalidates the product pointers handed out by GetProductBySKU and
    // GetFirstProductInOrder, so callers should use them at once and not store them.
    _products = products;
    _productsFetched = true;
    // Earlier purchases are asked for only after the products are in place, because
    // HandlePendingPurchase matches an order against _products and leaves it unconfirmed when
    // there is no match.
    if (storeController_) storeController_->FetchPurchases();
}

// Only counts the orders for the log and the state dump. Granting goes through OnPurchasePending.
void IAPManager::OnPurchasesFetched(const std::vector<StoreOrder>& orders) {
    ordersFetched_ = static_cast<int>(orders.size());
    DeviceLog("Purchases fetched: " + std::to_string(orders.size()) + " orders");
}

// ---------------------------------------------------------------- buying

void IAPManager::Enter(const std::string& event, bool goingToPurchase, const std::string& productId) {
    FirebaseAnalytics::LogEvent(event);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(goingToPurchase);
    BuyProductID(productId);
}

void IAPManager::PurchaseItem(const std::string& sku) {
    Enter("Purchase_Click", true, sku);
}

void IAPManager::BuyMemberShip() {
    Enter("Click_MemeberShip_Button", false, PRODUCT_MEMBER_SHIP);
}

void IAPManager::BuyLimitedOffer() {
    Enter("ClickOfferButton", false, PRODUCT_LIMITED_OFFER);
}

void IAPManager::Buy30Diamond() {
    Enter("Click_30Diamond_Button", false, PRODUCT_30_DIAMOND);
}

void IAPManager::Buy180Diamond() {
    Enter("Click_180Diamond_Button", false, PRODUCT_180_DIAMOND);
}

void IAPManager::Buy420Diamond() {
    Enter("Click_420Diamond_Button", false, PRODUCT_420_DIAMOND);
}

void IAPManager::Buy960Diamond() {
    Enter("Click_960Diamond_Button", false, PRODUCT_960_DIAMOND);
}

void IAPManager::Buy2550Diamond() {
    Enter("Click_2550Diamond_Button", false, PRODUCT_2550_DIAMOND);
}

void IAPManager::Buy5700Diamond() {
    Enter("Click_5700Diamond_Button", false, PRODUCT_5700_DIAMOND);
}

void IAPManager::BuyNewOneTimeOffer(int itemIdx) {
    static constexpr const char* packs[] = {PRODUCT_SPECIAL_ONE_TIME_OFFER_01,
                                            PRODUCT_SPECIAL_ONE_TIME_OFFER_02,
                                            PRODUCT_SPECIAL_ONE_TIME_OFFER_03};
    // Valid indexes are 0 to 2. An index of 3 gives an empty id, logs "Clicked_Buy_" and ends in a
    // refusal, because BuyProductID finds no product for an empty id.
    const std::string id = itemIdx >= 0 && itemIdx < 3 ? packs[itemIdx] : "";
    Enter("Clicked_Buy_" + id, false, id);
}

void IAPManager::SpecialOffer() {
    // The "-1" that stands for no saved offer is not empty, so it passes this check and is left to
    // the product lookup in BuyProductID.
    if (OFFER.empty()) return;
    Enter("Click_BigOffer_Button", false, OFFER);
}

// Follows the same path as Enter, but writes to the development log instead of sending an
// analytics event.
void IAPManager::BuyPowerUp(const std::string& sku) {
    LogManager::Log("BuyPowerUp IAPManager: BuyPowerUp: " + sku);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    BuyProductID(sku);
}

// The shared exit for a purchase that does not start: it tells the player why and closes the page
// opened by the caller.
void IAPManager::Refuse(const std::string& message) {
    ShowMsg(message);
    CloseLoadingPage();
}

// The checks run from general to specific: store readiness, lifetime ownership, then the product
// itself. Once Purchase has been called, nothing is known yet about the result, which comes
// through the listener.
void IAPManager::BuyProductID(const std::string& productId) {
    if (!storeController_ || !_storeConnected || !_productsFetched)
        return Refuse("Purchase not initialized. Please, restart the game.");
    // A flag counts as owned only when it equals 1; the default of -1 means nothing was saved.
    const int speed = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), -1);
    const int earning = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), -1);
    LogManager::Log("IAPMANAGER product id: " + productId);
    LogManager::Log("IAPMANAGER unlimited speed: " + std::to_string(speed));
    LogManager::Log("IAPMANAGER unlimited earning: " + std::to_string(earning));
    const auto among = [&productId](std::initializer_list<const char*> ids) {
        return std::any_of(ids.begin(), ids.end(), [&productId](const char* id) { return productId == id; });
    };
    // This comes before the two family checks so that a repeated lifetime purchase gets its own
    // message. With earning at 1, ExtraEarningLifeTime stops here, while ExtraEarning30 goes on to
    // the next check and is told that the unlimited version is already owned.
    if ((productId == ExtraEarningLifeTime && earning == 1) || (productId == SpeedTwoLifeTime && speed == 1))
        return Refuse("You have already purchased this lifetime product.");
    if (earning == 1 && among({ExtraEarning30, ExtraEarning90, ExtraEarning180, ExtraEarningLifeTime}))
        return Refuse("You cannot purchase another earning booster after buying the unlimited version.");
    if (speed == 1 && among({SpeedTwo30, SpeedTwo90, SpeedTwo180, SpeedTwoLifeTime}))
        return Refuse("You cannot purchase another speed booster after buying the unlimited version.");
    const platform::StoreProduct* product = GetProductBySKU(productId);
    if (!product) return Refuse("Not purchasing product!");
    if (!product->availableToPurchase) {
        LogManager::Log("Product is not available for purchase: " + productId);
        return Refuse("Not purchasing product!");
    }
    // An exception from the store ends as a refusal; otherwise it would leave this method with the
    // loading page still open.
    try {
        storeController_->Purchase(productId);
    } catch (const std::exception& e) {
        DeviceError(e.what());
        Refuse("Failed to start purchase.");
    }
}

// ---------------------------------------------------------------- prices

const platform::StoreProduct* IAPManager::GetProductBySKU(const std::string& sku) const {
    if (!IsInitialized()) {
        LogManager::Log("IAP Store is not connected.");
        return nullptr;
    }
    if (sku.empty()) {
        LogManager::Log("IAP SKU is null or empty.");
        return nullptr;
    }
    const auto found = std::find_if(_products.begin(), _products.end(),
                                    [&sku](const platform::StoreProduct& p) { return p.id == sku; });
    if (found != _products.end()) return &*found;
    LogManager::Log("IAP Product not found: " + sku);
    return nullptr;
}

// Returns the store's own price text, for display. Use one of the numeric methods for arithmetic.
std::string IAPManager::GetProductPriceBySKU(const std::string& sku) const {
    const platform::StoreProduct* product = GetProductBySKU(sku);
    if (!product) {
        LogManager::Log("IAP Product is null for SKU: " + sku);
        LogManager::Log("Product price not found for SKU: " + sku);
        return "";
    }
    LogManager::Log("Product price for " + sku + ": " + product->priceText);
    return product->priceText;
}

// A result of 0 also stands for a product that was not found, so callers cannot read it as a real
// price without checking.
double IAPManager::GetOnlyProductPriceBySKU(const std::string& sku) const {
    const platform::StoreProduct* product = GetProductBySKU(sku);
    if (!product) {
        LogManager::Log("IAP Product is null for SKU: " + sku);
        LogManager::Log("Product price not found for SKU: " + sku);
        return 0;
    }
    LogManager::Log("Product price for " + sku + ": " + product->priceText);
    return product->priceValue;
}

// Gives the same number as GetOnlyProductPriceBySKU; the two differ only in what they log.
double IAPManager::GetProductPriceValueBySKU(const std::string& sku) const {
    const platform::StoreProduct* product = GetProductBySKU(sku);
    if (!product) {
        LogManager::Log("Product price not found for SKU: " + sku);
        return 0;
    }
    LogManager::Log("Product price for " + sku + ": " + product->title + " " + product->priceText);
    return product->priceValue;
}

std::string IAPManager::GetProductISOBySKU(const std::string& sku) const {
    const platform::StoreProduct* product = GetProductBySKU(sku);
    if (!product) {
        LogManager::Log("Product ISO not found for SKU: " + sku);
        return "";
    }
    LogManager::Log("Product ISO for " + sku + ": " + product->isoCurrencyCode);
    return product->isoCurrencyCode;
}

namespace {
// Maps a booster type to its preference key. Null marks an unknown type, which the reader below
// reports as not purchased and the writer does not store.
const char* PlainLifetimeKey(const std::string& boosterType) {
    if (boosterType == "SpeedTwoLifeTime") return "HasPurchasedUnlimitedSpeedBoost";
    if (boosterType == "ExtraEarningLifeTime") return "HasPurchasedUnlimitedEarnings";
    return nullptr;
}
}  // namespace

bool IAPManager::HasPurchasedUnlimitedBooster(const std::string& boosterType) {
    const char* key = PlainLifetimeKey(boosterType);
    // This flag is the text "1" read through engine::Preferences, whereas BuyProductID reads an
    // integer through UplayerPrefs. A change to how one is stored has to take the other into
    // account.
    return key && engine::Preferences::GetString(key) == "1";
}

void IAPManager::SetUnlimitedBoosterPurchased(const std::string& boosterType) {
    if (const char* key = PlainLifetimeKey(boosterType)) engine::Preferences::SetString(key, "1");
    engine::Preferences::Save();
}

// ---------------------------------------------------------------- store answers

void IAPManager::OnPurchasePending(const StoreOrder& pendingOrder) {
    DeviceLog("Purchase pending: " + pendingOrder.transactionId);
    // The order is copied into the queue and is neither granted nor confirmed yet; Update handles
    // it once loading has finished.
    if (!GameReady()) {
        waiting_.push_back(pendingOrder);
        return;
    }
    HandlePendingPurchase(pendingOrder);
}

// The grant comes before the confirmation. If no product matches or CompletePurchase returns
// false, Confirm is not called, so the store is not told that an order was delivered when the
// player received nothing.
void IAPManager::HandlePendingPurchase(const StoreOrder& order) {
    const platform::StoreProduct* product = GetFirstProductInOrder(order);
    if (!product) {
        DeviceError("PendingOrder contains no product.");
        return;
    }
    DeviceLog("Processing pending purchase. Product: " + Describe(order));
    if (!CompletePurchase(order, product)) {
        DeviceError("Purchase was NOT completed, therefore it will NOT be confirmed: " + product->id);
        return;
    }
    DeviceLog("Confirming purchase: " + Describe(order));
    if (storeController_) storeController_->Confirm(order);
}

// Searches _products directly instead of using GetProductBySKU, so matching an order does not
// depend on IsInitialized. Only the first cart entry decides which product is granted.
const platform::StoreProduct* IAPManager::GetFirstProductInOrder(const StoreOrder& order) const {
    if (order.cart.empty()) return nullptr;
    const auto found =
        std::find_if(_products.begin(), _products.end(),
                     [&order](const platform::StoreProduct& p) { return p.id == order.cart.front(); });
    return found == _products.end() ? nullptr : &*found;
}

// Nothing is granted here, since HandlePendingPurchase did that before confirming. The callback
// can also carry a failed order, so the state is checked before the purchase is recorded and
// reported as successful.
void IAPManager::OnPurchaseConfirmed(const StoreOrder& order) {
    if (order.state == StoreOrder::State::Confirmed) {
        DeviceLog("Purchase complete: " + Describe(order));
        confirmedOrders_.push_back(order.transactionId);
        FirebaseAnalytics::LogEvent("Purchase_Successful");
    } else if (order.state == StoreOrder::State::Failed) {
        DeviceLog("Purchase failed : " + Describe(order));
    } else {
        DeviceLog("Unknown OnPurchaseConfirmed result.");
    }
}

void IAPManager::OnPurchaseFailed(const StoreOrder& failedOrder) {
    const char* message = FailureMessage(failedOrder.failureReason);
    ShowMsg(message ? message : std::string("Purchase failed: ") + ToString(failedOrder.failureReason));
    CloseLoadingPage();
}

// Waiting orders are listed by transaction id alone, which keeps their purchase tokens out of the
// dump.
nlohmann::json IAPManager::DumpState() const {
    nlohmann::json waiting = nlohmann::json::array();
    for (const StoreOrder& order : waiting_) waiting.push_back(order.transactionId);
    return {{"initialized", IsInitialized()},
            {"storeConnected", _storeConnected},
            {"productsFetched", _productsFetched},
            {"products", _products.size()},
            {"OFFER", OFFER},
            {"ordersFetched", ordersFetched_},
            {"confirmedThisRun", confirmedOrders_},
            {"waitingForGame", waiting}};
}
