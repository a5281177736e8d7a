/*
 * Holds the diamond catalogue and the festival pack's remaining time. Start restores the saved
 * offer and asks the server for the catalogue; LoadShopItemsFromServer turns a reply body into
 * items and, for a festival pack, works out the time left and starts a countdown. That routine
 * lowers hours, min and sec once a second, and these fields are what both the visible text and
 * DiamondShopHudManager's fill read. At most one countdown may run at a time, since all of them
 * would share the same fields.
 */
#include "store/DiamondShopManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "backend/ReplyTree.h"
#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "store/DiamondShopHudManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { DiamondShopManager::ins = nullptr; });

// A number node, or a text holding one written with "."; 0 for anything else.
double UnixSeconds(const nlohmann::json* node) {
    if (!node) return 0;
    if (node->is_number()) return node->get<double>();
    const std::string text = ReplyTree::Text(node);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a finite number: "1700000000" is accepted, while "1700000000s" or
    // "inf" gives 0, which SetFestivalTimeLeft treats as expired.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0;
}
}  // namespace

void DiamondShopManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DiamondShopManager::Start() {
    // A duplicate stops here, so it neither reads the saved offer nor sends a second catalogue
    // request.
    if (ins != this) return;
    offerDiamondCount = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::OfferDiamondCount), -1);
    offerDiamondPrice = UplayerPrefs::GetString(ToString(ENUM_prefsKeys::OfferDiamondPrice), "-1");
    if (ServerApi::ins) StartCoroutine(ServerApi::ins->DiamondShop());
}

void DiamondShopManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void DiamondShopManager::InitValue(int i) {
    // Every element is replaced by a fresh one, so nothing of an earlier catalogue survives; a
    // negative count gives an empty list.
    items.assign(static_cast<size_t>(std::max(i, 0)), DiamondElement{});
}

void DiamondShopManager::LoadShopItemsFromServer(const std::string& body) {
    const std::optional<nlohmann::json> tree = ReplyTree::Parse(body);
    if (!tree) return;
    // The packs lie two levels deep, in a "result" inside "result". If no array is found there,
    // the previous catalogue is kept.
    const nlohmann::json* packs = ReplyTree::Member(ReplyTree::Member(&*tree, "result"), "result");
    if (!packs || !packs->is_array()) return;
    InitValue(static_cast<int>(packs->size()));
    for (size_t i = 0; i < packs->size(); ++i) {
        const nlohmann::json* pack = &(*packs)[i];
        DiamondElement& item = items[i];
        item._id = ReplyTree::Text(ReplyTree::Member(pack, "_id"));
        const std::optional<int32_t> count = ReplyTree::Int32(ReplyTree::Member(pack, "count"));
        // A pack without a readable count ends the load. The list already has its full length, so
        // if the second of three packs fails, the first is complete and the third stays at its
        // default values.
        if (!count) return;
        item.count = *count;
        item.discount = ReplyTree::Text(ReplyTree::Member(pack, "discount"));
        item.price = ReplyTree::Text(ReplyTree::Member(pack, "price"));
        item.type = ReplyTree::Text(ReplyTree::Member(pack, "type"));
        item.sku = ReplyTree::Text(ReplyTree::Member(pack, "sku"));
        if (item.type != kFestivalType) continue;
        const std::optional<int32_t> days = ReplyTree::Int32(ReplyTree::Member(pack, "timeWarpDay"));
        if (!days) return;
        day_time_warp = item.timeWarpDay = *days;
        item.expiration = UnixSeconds(ReplyTree::Member(pack, "expiration"));
        SetFestivalTimeLeft(item.expiration, engine::DeviceClock::UtcNow());
        // The old routine must be stopped before a new one starts, or a second reply would make
        // the time fall by two seconds each second.
        if (countdown_) StopCoroutine(*countdown_);
        countdown_.reset();
        if (hours > 0 || min > 0 || sec > 0) countdown_ = StartCoroutine(Countdown());
    }
}

// Both sides are UTC: the expiry is Unix seconds, and so is the device clock's now.
void DiamondShopManager::SetFestivalTimeLeft(double expirationUnixSeconds, engine::SystemTime now) {
    const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const double left = std::floor(expirationUnixSeconds - nowSeconds);
    // More than a 32-bit count of hours holds is as good as never expiring.
    const double whole = std::isfinite(left) ? std::min(left, 3600.0 * 2000000000.0) : 0;
    if (whole <= 0) {
        hours = min = sec = 0;
        return;
    }
    // Hours are not split into days: 90061 seconds become 25 hours, 1 minute and 1 second.
    const auto total = static_cast<int64_t>(whole);
    sec = static_cast<int>(total % 60);
    min = static_cast<int>(total / 60 % 60);
    hours = static_cast<int>(total / 3600);
}

// Takes off one second, borrowing from the next larger unit: 1:00:00 becomes 0:59:59. At zero
// nothing changes and the result is false, which ends Countdown.
bool DiamondShopManager::TickCountdown() {
    if (sec > 0) {
        --sec;
    } else if (min > 0) {
        --min;
        sec = 59;
    } else if (hours > 0) {
        --hours;
        min = sec = 59;
    } else {
        return false;
    }
    return true;
}

engine::Routine DiamondShopManager::Countdown() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        // The step from one second to zero still returns true, so the zero time is shown before
        // the next tick ends the loop.
        if (!TickCountdown()) break;
        ShowCountdown();
    }
    // The finished routine's handle is cleared so that a later load does not try to stop it.
    countdown_.reset();
}

void DiamondShopManager::ShowCountdown() const {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    // Only the drawing is skipped while the window is closed; the time keeps running and the page
    // copies it when it is next enabled.
    if (!hub || !hub->DiamondShopWindow || !hub->DiamondShopWindow->activeInHierarchy()) return;
    if (DiamondShopHudManager* page = DiamondShopHudManager::ins; page && page->expirationDate)
        page->expirationDate->text = CountdownText();
}

std::string DiamondShopManager::CountdownText(int hours, int minutes, int seconds) {
    char text[64];
    // Two digits are the minimum width, not a limit: 100 hours, 5 minutes and 9 seconds give "100
    // : 05 : 09".
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", hours, minutes, seconds);
    return text;
}

void DiamondShopManager::SetOfferDiamondValue(int count, const std::string& price) {
    // The fields serve the current session and the preferences the next one, where Start reads
    // them back; both must be set together.
    offerDiamondCount = count;
    offerDiamondPrice = price;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::OfferDiamondCount), count);
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::OfferDiamondPrice), price);
}

nlohmann::json DiamondShopManager::DumpState() const {
    nlohmann::json list = nlohmann::json::array();
    for (const DiamondElement& item : items)
        list.push_back({{"_id", item._id},
                        {"count", item.count},
                        {"discount", item.discount},
                        {"price", item.price},
                        {"type", item.type},
                        {"sku", item.sku}});
    return {{"items", list},
            {"day_time_warp", day_time_warp},
            {"festivalTimeLeft", CountdownText()},
            {"countdownRunning", countdownRunning()},
            {"offerDiamondCount", offerDiamondCount},
            {"offerDiamondPrice", offerDiamondPrice},
            {"bigOfferLoaded", bigOfferLoaded}};
}
