#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

struct sqlite3;

namespace platform {

// The app store's in-app purchases as the game's purchase library sees them: services started
// for an environment, a connection, products fetched by definition, purchases by id answered by
// pending, confirmed and failed orders, and the confirmation of a paid order. Every event comes
// from Update, on the main thread.

enum class ProductKind { Consumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

// A product as the store sells it to this player.
struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    std::string title;
    // Localised, with its currency sign ("$4.99").
    std::string priceText;
    double priceValue = 0;
    // ISO 4217.
    std::string isoCurrencyCode;
    bool availableToPurchase = true;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// The library's name of a reason ("UserCancelled").
const char* ToString(PurchaseFailureReason reason);

struct SubscriptionInfo {
    engine::SystemTime expiry;
    bool freeTrial = false;
};

// One product bought by an order, with its subscription's term when it is one.
struct PurchasedProduct {
    std::string productId;
    std::optional<SubscriptionInfo> subscription;
};

struct StoreOrder {
    enum class State { Pending, Confirmed, Failed };
    State state = State::Pending;
    std::string transactionId;
    // Proves the purchase to a server: never logged or shown.
    std::string purchaseToken;
    // The cart's product ids, first item first.
    std::vector<std::string> cart;
    std::vector<PurchasedProduct> purchased;
    PurchaseFailureReason failureReason = PurchaseFailureReason::Unknown;
    std::string failureMessage;
};

class Store {
  public:
    struct Listener {
        std::function<void()> connected;
        std::function<void(const std::string& description)> disconnected;
        std::function<void(const std::vector<StoreProduct>&)> productsFetched;
        std::function<void(const std::vector<StoreOrder>& confirmed)> purchasesFetched;
        std::function<void(const StoreOrder&)> pending;
        // The answer to Confirm: the order, confirmed or failed.
        std::function<void(const StoreOrder&)> confirmed;
        std::function<void(const StoreOrder&)> failed;
    };

    virtual ~Store() = default;
    // `done` gets the error text, empty on success; it comes from a later Update.
    virtual void InitializeServices(const std::string& environment,
                                    std::function<void(const std::string& error)> done) = 0;
    virtual void SetListener(Listener listener) = 0;
    virtual void Connect(std::function<void(const std::string& error)> done) = 0;
    virtual void FetchProducts(const std::vector<ProductDefinition>& definitions) = 0;
    // The confirmed orders come to purchasesFetched; those still unconfirmed come again as pending.
    virtual void FetchPurchases() = 0;
    // Throws std::runtime_error when the request cannot be made at all.
    virtual void Purchase(const std::string& productId) = 0;
    virtual void Confirm(const StoreOrder& order) = 0;
    virtual void Update(double realSeconds) = 0;

    // The service in use; a LocalStore until another is installed.
    static Store& Current();
    // The same, shared with a holder that must outlive its replacement.
    static std::shared_ptr<Store> Shared();
    static void Install(std::shared_ptr<Store> service);
};

// The stand-in played here. Products and prices come from the resource table "Store/products";
// orders are kept in "store.sqlite3" in the data folder until confirmed, and the unconfirmed ones
// are delivered again after the next connect's purchase fetch. A purchase opens the store sheet
// (title, price, Buy, Cancel): Buy records the order and delivers it pending, Cancel fails it.
// Tests script every other outcome through the public fields.
class LocalStore final : public Store {
  public:
    static constexpr const char* kFileName = "store.sqlite3";
    static constexpr const char* kProductsResource = "Store/products";

    // Scripted outcomes.
    std::string failInitialize;
    std::string failConnect;
    // The next purchase fails at once with this reason, without a sheet.
    std::optional<PurchaseFailureReason> failNextPurchase;
    bool throwOnPurchase = false;
    // Confirmations are answered with a failed order (the order stays unconfirmed).
    bool failConfirm = false;
    // Products the store lists as not available to purchase.
    std::vector<std::string> unavailable;
    // Subscriptions start with their free trial.
    bool freeTrial = false;
    int initializeRequests = 0;

    // An empty path keeps the orders in memory only.
    explicit LocalStore(const std::filesystem::path& file = FilePath());
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    void InitializeServices(const std::string& environment,
                            std::function<void(const std::string& error)> done) override;
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void Connect(std::function<void(const std::string& error)> done) override;
    void FetchProducts(const std::vector<ProductDefinition>& definitions) override;
    void FetchPurchases() override;
    void Purchase(const std::string& productId) override;
    void Confirm(const StoreOrder& order) override;
    void Update(double realSeconds) override;

    // The sheet on screen.
    struct Sheet {
        std::string productId;
        std::string title;
        std::string priceText;
    };
    const std::optional<Sheet>& Showing() const { return sheet_; }
    void Buy();
    void Cancel();
    // The store drops its connection; Connect makes a new one.
    void Disconnect(const std::string& description);

    // Records an order as a purchase that was paid but never confirmed; the next fetch delivers it.
    StoreOrder RecordPendingOrder(const std::string& productId);
    // Orders by state as kept in the file.
    std::vector<StoreOrder> Orders(StoreOrder::State state) const;
    std::string environment() const { return environment_; }
    bool connected() const { return connected_; }

    static std::filesystem::path FilePath();

  private:
    struct Catalogued {
        StoreProduct product;
        int periodDays = 0;
    };

    void LoadCatalogue();
    StoreOrder MakeOrder(const std::string& productId) const;
    void Save(const StoreOrder& order, const char* state);
    void MakeFile();
    void Later(std::function<void()> event) { queued_.push_back(std::move(event)); }
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message);

    sqlite3* db_ = nullptr;
    // The file made at the first order; empty once made, or when the orders live in memory.
    std::filesystem::path pendingFile_;
    Listener listener_;
    std::map<std::string, Catalogued> catalogue_;
    std::vector<std::string> fetched_;
    std::optional<Sheet> sheet_;
    std::vector<std::function<void()>> queued_;
    std::string environment_;
    bool connected_ = false;
};

}  // namespace platform
