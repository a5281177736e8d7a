/*
 * Plays an app store on this machine: it reads a catalogue from resources, keeps orders in SQLite
 * and answers through the listener. Requests queue their answers with Later, and Update runs them,
 * so a queued answer waits until Update is called. A purchase needs a connection and an earlier
 * product fetch; it opens a sheet, Buy saves a pending order and queues it for the listener, and
 * Confirm marks the same row confirmed. The public scripting fields are read along the way to
 * force failures.
 */
#include "platform/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/core/Resources.h"
#include "engine/core/Statics.h"
#include "engine/storage/DatabaseFile.h"
#include "engine/storage/Preferences.h"

namespace platform {
namespace {
std::shared_ptr<Store> current;
engine::StaticReset reset([] { current.reset(); });

constexpr const char* kPending = "pending";
constexpr const char* kConfirmed = "confirmed";
constexpr const char* kOrdersTable =
    "CREATE TABLE IF NOT EXISTS orders(transaction_id TEXT PRIMARY KEY, product TEXT NOT NULL, "
    "token TEXT NOT NULL, state TEXT NOT NULL, purchased_at INTEGER NOT NULL, "
    "expires_at INTEGER, free_trial INTEGER NOT NULL DEFAULT 0)";

// One prepared statement with text and integer binds; a statement that fails to prepare does
// nothing.
class Query {
  public:
    Query(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Text(int i, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound string may be a temporary
        // that is gone before the statement runs.
        if (stmt_)
            sqlite3_bind_text(stmt_, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Int(int i, int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // Steps to the next result row, and is false at the end of the rows as well as on an error.
    // The column readers below are meant for use after this has returned true.
    bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // For statements that give no rows: success is SQLITE_DONE, reached in a single step.
    bool Run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    std::string TextAt(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    int64_t IntAt(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool NullAt(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Each draw gives 16 digits, zero-padded, and the surplus is cut off: 48 digits take three draws,
// while 4 digits take one draw and drop 12. The generator is seeded once and shared by later
// calls.
std::string RandomHex(size_t digits) {
    static std::mt19937_64 draw{std::random_device{}()};
    std::string out;
    while (out.size() < digits) {
        char part[17];
        std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(draw()));
        out += part;
    }
    out.resize(digits);
    return out;
}

// Orders are stored with times in whole seconds, so any fraction is lost between saving an order
// and reading it back.
int64_t UnixSeconds(engine::SystemTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
}  // namespace

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        // Leaves the switch to share the final return, which also covers a value outside the enum.
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

Store& Store::Current() {
    if (!current) current = std::make_shared<LocalStore>();
    return *current;
}

std::shared_ptr<Store> Store::Shared() {
    // Called for its effect: it makes the local store if there is none, so the pointer returned is
    // not null.
    Current();
    return current;
}

void Store::Install(std::shared_ptr<Store> service) {
    current = std::move(service);
}

std::filesystem::path LocalStore::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

// Picks one of three places for the orders. A usable path with no file yet is remembered in
// pendingFile_, an existing file is opened, and an empty or failing path leaves only memory. In
// the first and last cases db_ is still null afterwards, so the in-memory database is opened and
// the rest of the class always works through db_.
LocalStore::LocalStore(const std::filesystem::path& file) {
    std::string problem;
    if (!file.empty() && engine::FileInput::UsableForDatabase(file, problem) &&
        !engine::DatabaseFile::Exists(file)) {
        // No file holds no orders: it is made at the first one.
        pendingFile_ = file;
        engine::DatabaseFile::RemoveLeftovers(file);
    } else if (!file.empty() && problem.empty() &&
               sqlite3_open_v2(file.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                               nullptr) == SQLITE_OK) {
        engine::DatabaseFile::RemoveLeftovers(file);
    } else {
        if (!file.empty())
            engine::Debug::LogWarning("Store: cannot open " + (problem.empty() ? file.string() : problem) +
                                      "; its orders are kept for this run only");
        // SQLite can hand back a connection even when opening fails, and that one must be closed
        // too. Closing null does nothing.
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (!db_) sqlite3_open(":memory:", &db_);
    // Waits up to 2000 milliseconds for a lock held by another connection before a statement fails
    // as busy.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, kOrdersTable, nullptr, nullptr, nullptr);
    LoadCatalogue();
}

// The orders move from memory to the new file; memory holds none yet, as only Save writes.
void LocalStore::MakeFile() {
    if (pendingFile_.empty()) return;
    // Cleared before the attempt, so the file is tried once: after a failure, later saves return
    // at the check above and stay in memory.
    const std::filesystem::path file = std::exchange(pendingFile_, {});
    std::string problem;
    // Passed to the maker so that the orders table is created as part of making the file.
    const auto fill = [](sqlite3* db) {
        return sqlite3_exec(db, kOrdersTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3* opened = engine::DatabaseFile::Make(file, fill, problem);
    if (!opened) {
        engine::Debug::LogWarning("Store: cannot make " + file.string() + " (" + problem +
                                  "); its orders are kept for this run only");
        return;
    }
    // The in-memory connection is given up only once the new one exists. The busy timeout belongs
    // to a connection, so it has to be set again on the new one.
    sqlite3_close(db_);
    db_ = opened;
    sqlite3_busy_timeout(db_, 2000);
}

LocalStore::~LocalStore() {
    sqlite3_close(db_);
}

// A row without an id or a price is left out; the table is the store's, not the game's.
void LocalStore::LoadCatalogue() {
    const std::optional<std::string> text = engine::Resources::LoadText(kProductsResource);
    if (!text) return;
    const std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(*text, kProductsResource, engine::BoundedJson::kTable);
    if (!table || !table->is_object() || !table->contains("products") || !(*table)["products"].is_array())
        return;
    for (const nlohmann::json& row : (*table)["products"]) {
        // The null default makes a missing member fail the same text test as a member of another
        // type.
        if (!row.is_object() || !row.value("id", nlohmann::json()).is_string() ||
            !row.value("price", nlohmann::json()).is_string())
            continue;
        Catalogued entry;
        entry.product.id = row["id"].get<std::string>();
        // Any kind other than "subscription", or none, makes the product a consumable.
        entry.product.kind = row.value("kind", std::string()) == "subscription" ? ProductKind::Subscription
                                                                                : ProductKind::Consumable;
        entry.product.title = row.value("title", entry.product.id);
        entry.product.priceText = row["price"].get<std::string>();
        entry.product.priceValue = row.value("value", 0.0);
        entry.product.isoCurrencyCode = row.value("currency", std::string("USD"));
        entry.periodDays = row.value("periodDays", 0);
        // A later row with the same id replaces the earlier one.
        catalogue_[entry.product.id] = entry;
    }
}

void LocalStore::InitializeServices(const std::string& environment,
                                    std::function<void(const std::string& error)> done) {
    environment_ = environment;
    ++initializeRequests;
    // The scripted error is read when the event runs, so a test can still set it between this call
    // and the next Update.
    Later([this, done = std::move(done)] {
        if (done) done(failInitialize);
    });
}

void LocalStore::Connect(std::function<void(const std::string& error)> done) {
    Later([this, done = std::move(done)] {
        // The connection counts as made only when this event runs: a purchase requested before
        // that Update fails as not connected. On success the listener hears of it before the
        // caller's callback does.
        if (failConnect.empty()) {
            connected_ = true;
            if (listener_.connected) listener_.connected();
        }
        if (done) done(failConnect);
    });
}

void LocalStore::Disconnect(const std::string& description) {
    connected_ = false;
    // An open sheet is dropped without a failed order, and Buy or Cancel then do nothing.
    sheet_.reset();
    if (listener_.disconnected) listener_.disconnected(description);
}

void LocalStore::FetchProducts(const std::vector<ProductDefinition>& definitions) {
    Later([this, definitions] {
        std::vector<StoreProduct> products;
        // The list is rebuilt by each fetch, so a product left out of the latest definitions can
        // no longer be bought.
        fetched_.clear();
        for (const ProductDefinition& definition : definitions) {
            const auto found = catalogue_.find(definition.id);
            // An id missing from the catalogue is skipped silently; the listener sees it only by
            // its absence from the products.
            if (found == catalogue_.end()) continue;
            StoreProduct product = found->second.product;
            // The listener gets the kind the game asked for, but the catalogue entry is unchanged,
            // and its kind decides whether an order gets a subscription term.
            product.kind = definition.kind;
            product.availableToPurchase =
                std::find(unavailable.begin(), unavailable.end(), product.id) == unavailable.end();
            // An unavailable product is still delivered and remembered as fetched, with its flag
            // false; Purchase is what turns it down.
            products.push_back(product);
            fetched_.push_back(product.id);
        }
        if (listener_.productsFetched) listener_.productsFetched(products);
    });
}

void LocalStore::FetchPurchases() {
    Later([this] {
        // The orders are read when the event runs, so one recorded after the call but before
        // Update is included. Confirmed orders come as one list, before the pending ones, which
        // come one at a time.
        if (listener_.purchasesFetched) listener_.purchasesFetched(Orders(StoreOrder::State::Confirmed));
        for (const StoreOrder& order : Orders(StoreOrder::State::Pending)) {
            // A paid order's grant must last before its confirmation does, even on a start.
            engine::Preferences::EndStartUp();
            if (listener_.pending) listener_.pending(order);
        }
    });
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason,
                      const std::string& message) {
    // A failed order has no transaction id, token or purchased entry; the cart is what tells the
    // listener which product it was for.
    StoreOrder order;
    order.state = StoreOrder::State::Failed;
    order.cart = {productId};
    order.failureReason = reason;
    order.failureMessage = message;
    Later([this, order] {
        if (listener_.failed) listener_.failed(order);
    });
}

void LocalStore::Purchase(const std::string& productId) {
    // The order of these checks decides which failure is reported. The throw comes first and
    // changes nothing, and a scripted failure is used up only when the store is connected, so one
    // set while offline waits for a later purchase.
    if (throwOnPurchase) throw std::runtime_error("the store refused the purchase request");
    if (!connected_) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "not connected");
    if (failNextPurchase) {
        const PurchaseFailureReason reason = *failNextPurchase;
        failNextPurchase.reset();
        return Fail(productId, reason, "scripted failure");
    }
    if (sheet_) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "a sheet is open");
    const bool listed = std::find(fetched_.begin(), fetched_.end(), productId) != fetched_.end();
    // Checked again here because the unavailable list may have changed since the fetch.
    if (!listed || std::find(unavailable.begin(), unavailable.end(), productId) != unavailable.end())
        return Fail(productId, PurchaseFailureReason::ProductUnavailable, "not for sale");
    // The lookup cannot miss: fetched ids were all found in the catalogue, and nothing removes
    // entries from it.
    const StoreProduct& product = catalogue_.at(productId).product;
    sheet_ = Sheet{productId, product.title, product.priceText};
}

void LocalStore::Buy() {
    if (!sheet_) return;
    // The order is saved before the listener hears of it, so if the run ends before the next
    // Update, an order kept in the file can still be delivered by a later purchase fetch.
    const StoreOrder order = RecordPendingOrder(sheet_->productId);
    sheet_.reset();
    Later([this, order] {
        engine::Preferences::EndStartUp();
        if (listener_.pending) listener_.pending(order);
    });
}

void LocalStore::Cancel() {
    if (!sheet_) return;
    // Copied first, because the reset destroys the sheet that holds the id.
    const std::string productId = sheet_->productId;
    sheet_.reset();
    Fail(productId, PurchaseFailureReason::UserCancelled, "the buyer closed the sheet");
}

StoreOrder LocalStore::MakeOrder(const std::string& productId) const {
    StoreOrder order;
    order.transactionId =
        "HGR." + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(5);
    order.purchaseToken = RandomHex(48);
    order.cart = {productId};
    PurchasedProduct purchased{productId, std::nullopt};
    const auto found = catalogue_.find(productId);
    if (found != catalogue_.end() && found->second.product.kind == ProductKind::Subscription) {
        // A missing, zero or negative period counts as one day, so a new subscription does not
        // start out expired. A period of 30 gives 720 hours from now.
        const auto term = std::chrono::hours(24) * std::max(found->second.periodDays, 1);
        purchased.subscription = SubscriptionInfo{
            std::chrono::time_point_cast<engine::SystemTime::duration>(engine::DeviceClock::UtcNow() + term),
            freeTrial};
    }
    order.purchased.push_back(purchased);
    return order;
}

StoreOrder LocalStore::RecordPendingOrder(const std::string& productId) {
    StoreOrder order = MakeOrder(productId);
    Save(order, kPending);
    return order;
}

// Serves both for a new order and for a change of state. The order must have at least one
// purchased product, since the first supplies the row's product and term.
void LocalStore::Save(const StoreOrder& order, const char* state) {
    MakeFile();
    const PurchasedProduct& first = order.purchased.front();
    // On a known transaction id only the state changes: confirming an order keeps its first
    // purchase time and token, although new values are bound here as well.
    Query insert(
        db_,
        "INSERT INTO orders(transaction_id, product, token, state, purchased_at, expires_at, free_trial) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(transaction_id) DO UPDATE SET state = ?4");
    insert.Text(1, order.transactionId).Text(2, first.productId).Text(3, order.purchaseToken).Text(4, state);
    insert.Int(5, UnixSeconds(engine::DeviceClock::UtcNow()));
    // Left unbound, the parameter is NULL, and Orders takes a NULL expiry to mean that the product
    // is not a subscription.
    if (first.subscription) insert.Int(6, UnixSeconds(first.subscription->expiry));
    insert.Int(7, first.subscription && first.subscription->freeTrial ? 1 : 0);
    if (!insert.Run()) engine::Debug::LogWarning("Store: cannot record order " + order.transactionId);
}

// Rebuilds orders from their rows, oldest first; orders bought within the same second are told
// apart by rowid. A state other than Confirmed selects the pending rows, as failed orders are not
// stored.
std::vector<StoreOrder> LocalStore::Orders(StoreOrder::State state) const {
    Query select(db_,
                 "SELECT transaction_id, product, token, expires_at, free_trial FROM orders WHERE state = ?1 "
                 "ORDER BY purchased_at, rowid");
    select.Text(1, state == StoreOrder::State::Confirmed ? kConfirmed : kPending);
    std::vector<StoreOrder> orders;
    while (select.Row()) {
        StoreOrder order;
        order.state = state;
        order.transactionId = select.TextAt(0);
        order.purchaseToken = select.TextAt(2);
        order.cart = {select.TextAt(1)};
        PurchasedProduct purchased{select.TextAt(1), std::nullopt};
        if (!select.NullAt(3))
            purchased.subscription = SubscriptionInfo{
                engine::SystemTime(std::chrono::seconds(select.IntAt(3))), select.IntAt(4) != 0};
        order.purchased.push_back(purchased);
        orders.push_back(order);
    }
    return orders;
}

void LocalStore::Confirm(const StoreOrder& order) {
    StoreOrder answer = order;
    // The flag is read at the call, not at the Update that delivers the answer. The scripted
    // failure skips the save, so the row stays pending and the next purchase fetch delivers it
    // again.
    if (failConfirm) {
        answer.state = StoreOrder::State::Failed;
        answer.failureReason = PurchaseFailureReason::Unknown;
        answer.failureMessage = "the confirmation failed";
    } else {
        Save(order, kConfirmed);
        answer.state = StoreOrder::State::Confirmed;
    }
    // The answer to a confirmation is an order, confirmed or failed, on the same event.
    Later([this, answer] {
        if (listener_.confirmed) listener_.confirmed(answer);
    });
}

void LocalStore::Update(double /*realSeconds*/) {
    if (queued_.empty()) return;
    // Events queued while these run wait for the next update, as a store's round trip would.
    std::vector<std::function<void()>> due;
    // The swap empties the queue before any event runs, so an event may call Later without
    // changing the list being walked. If a pending listener calls Confirm, for example, the answer
    // arrives on the following Update.
    due.swap(queued_);
    for (auto& event : due) event();
}

}  // namespace platform
