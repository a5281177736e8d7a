/*
 * Sends the game's requests for shop lists, offers, daily rewards, ranks and reports, and turns
 * the replies into callback answers or updates of the shop managers. Except for BigOfferList, the
 * routines first await Probe and go on only when it reports a connection. Get or Post then
 * delivers a ReplyMap, whose entry 1 is the body; OfferReply and ReportReply hold the reply
 * handling that several routines share. A caller cannot count on being answered: several routines
 * stay silent when offline, and a body that cannot be parsed usually ends without a callback.
 */
#include <cmath>
#include <cstdio>

#include "backend/ReplyTree.h"
#include "backend/ServerApi.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/DailyRewardsUtilities.h"
#include "progression/EventGameManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "store/CarExhibitionUtilities.h"
#include "store/DiamondShopManager.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferUtilities.h"
#include "store/MemberShipUtilities.h"
#include "store/OneTimeOfferUtilities.h"
#include "store/StoreManager.h"

namespace {
using Json = nlohmann::json;

constexpr double kMembershipWaitSeconds = 10;
constexpr double kDailyRewardsAuthenticateWaitSeconds = 2.5;
constexpr double kPurchaseLogDelaySeconds = 0.1;
constexpr const char* kNoLocation = "N/A";
constexpr const char* kTryLater = "Please try again later!";

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The store's own folder of a catalogue path; a store outside the table gets `other`.
std::string StorePath(const std::string& base, const std::string& other) {
    // The switch has no default, and a value that matches no case leaves it and reaches the return
    // of `other`.
    switch (StoreManager::CurrentStore()) {
        case ENUM_Store::CafeBazaar:
            return base + "/cafebazaar";
        case ENUM_Store::GooglePlay:
            return base + "/google";
        case ENUM_Store::AppStore:
            return base + "/appStore";
    }
    return other;
}

// A whole number rounded half away from zero, without separators.
std::string WholeText(double amount) {
    // The largest double prints as 309 digits, so 400 characters hold any finite value with its
    // sign and terminator.
    char text[400];
    // The rounding is done before printing because "%.0f" alone commonly rounds halves to even:
    // 2.5 would print as 2, while std::round makes it 3 first.
    std::snprintf(text, sizeof text, "%.0f", std::round(amount));
    return text;
}

std::string TotalCoins() {
    return WholeText(CoinManager::GetTotalQuantity());
}

// Null means that the transfer brought no body. The pointer leads into the reply map, so it must
// not be kept beyond the callback that received the map.
const std::string* Body(const ReplyMap& reply) {
    auto body = reply.find(1);
    return body == reply.end() ? nullptr : &body->second;
}

ServerApi::RankAnswer Rank(const std::string& rank, const std::string& location) {
    return {{"rank", rank}, {"location", location}};
}

// The offer family's reply: a failed transfer answers null; the body "NetworkError" marks the
// wrapper and answers nothing; a body that is no JSON object answers nothing.
template <class Wrapper>
ReplyCallback OfferReply(std::function<void(std::shared_ptr<Wrapper>)> result) {
    // One wrapper is made per request and shared with the callback, which hands the same object to
    // the caller once Fill has accepted the body.
    auto wrapper = std::make_shared<Wrapper>();
    return [wrapper, result = std::move(result)](const ReplyMap& reply) {
        const std::string* body = Body(reply);
        if (!body) {
            if (result) result(nullptr);
            return;
        }
        if (*body == ServerApi::kNetworkErrorBody) {
            wrapper->isError = true;
            return;
        }
        wrapper->isError = false;
        // Fill runs even without a callback; when it refuses the body, the caller hears nothing.
        if (wrapper->Fill(*body) && result) result(wrapper);
    };
}

// The big offer's values, handed on in their order until a number cannot be read; the cover
// address when all were.
std::optional<std::string> HandOnBigOffer(const Json& tree) {
    const Json* result = ReplyTree::Member(&tree, "result");
    const std::string cover = ReplyTree::Text(ReplyTree::Member(result, "cover"));
    const std::optional<int16_t> count = ReplyTree::Int16(ReplyTree::Member(result, "count"));
    // Every number is read before the first manager is called, so an offer refused for an
    // unreadable count or gift leaves the managers and the SKU unchanged.
    if (!count) return std::nullopt;
    const std::string price = ReplyTree::Text(ReplyTree::Member(result, "price"));
    const std::string sku = ReplyTree::Text(ReplyTree::Member(result, "sku"));
    // The gift is optional: without it ShopManager is not called and the offer still goes through.
    // A gift that is present must have both numbers readable.
    if (const Json* gift = ReplyTree::Member(result, "gift")) {
        const std::optional<int16_t> car = ReplyTree::Int16(ReplyTree::Member(gift, "car_number"));
        if (!car) return std::nullopt;
        const std::optional<int16_t> giftCount = ReplyTree::Int16(ReplyTree::Member(gift, "count"));
        if (!giftCount) return std::nullopt;
        if (ShopManager::ins) ShopManager::ins->SetBigOfferCar(*car, *giftCount);
    }
    if (DiamondShopManager::ins) DiamondShopManager::ins->SetOfferDiamondValue(*count, price);
    IAPManager::SetOfferSku(sku);
    return cover;
}

// The answer of a report whose caller is told (success, message).
ReplyCallback ReportReply(std::function<void(bool, std::string)> callBack, std::string offlineText) {
    return [callBack = std::move(callBack), offlineText = std::move(offlineText)](const ReplyMap& reply) {
        auto answer = [&callBack](bool ok, const std::string& text) {
            if (callBack) callBack(ok, text);
        };
        // The key -1 is tested ahead of the body because it has its own message, offlineText; a
        // reply with neither key gets the general one.
        if (reply.contains(-1)) return answer(false, offlineText);
        const std::string* body = Body(reply);
        if (!body) return answer(false, kTryLater);
        const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(*body);
        // A body that is no readable response gives no answer at all, unlike a readable one with
        // another status, which answers false.
        if (!response) return;
        if (response->status == Response_STRUCT::kSuccess) return answer(true, "");
        // The server's error text is meant for display, so it goes through ShownServerText, which
        // swaps an unsuitable one for kTryLater.
        answer(false, ServerApi::ShownServerText(response->result.error, kTryLater));
    };
}
}  // namespace

// Decides whether a text from the server may be displayed. It is taken whole or replaced whole by
// the fallback, never cut or cleaned; the limit counts bytes, so a text in a non-Latin script
// reaches it with fewer characters.
std::string ServerApi::ShownServerText(const std::string& text, const std::string& fallback) {
    if (text.empty() || text.size() > kMaxShownErrorBytes) return fallback;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there, fall
        // below 0x20 and make every non-ASCII text look like control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        // Refuses the ASCII control characters, line breaks and tabs included, and DEL (0x7f).
        if (c < 0x20 || c == 0x7f) return fallback;
        // U+202A-U+202E and U+2066-U+2069 turn the text's direction.
        if (c == 0xe2 && i + 2 < text.size()) {
            // In UTF-8 these characters take three bytes beginning with e2: U+202E is e2 80 ae and
            // matches the first range, U+2066 is e2 81 a6 and matches the second.
            const auto b = static_cast<unsigned char>(text[i + 1]),
                       d = static_cast<unsigned char>(text[i + 2]);
            if ((b == 0x80 && d >= 0xaa && d <= 0xae) || (b == 0x81 && d >= 0xa6 && d <= 0xa9))
                return fallback;
        }
    }
    return text;
}

// Percent-encodes a value so that a slash or question mark in it cannot split the path or start a
// query. It works byte by byte on the UTF-8 text: "a/b" becomes "a%2Fb". The percent sign is
// encoded as well, so a text must pass through only once.
std::string ServerApi::PathSegment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // The high four bits give the first digit and the low four the second: '/' is 0x2F, so
            // 2 and then F.
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

engine::Routine ServerApi::DiamondShop() {
    bool online = false;
    co_await Probe(true, online);
    if (!online) co_return;
    Get("DiamondShop", StorePath("/shop/list", ""), BearerHeader(), kShortTimeout, [](const ReplyMap& reply) {
        const std::string* body = Body(reply);
        // The parsed tree serves only for the success check; the manager receives the raw body and
        // does its own reading.
        if (!body || !ReplyTree::IsSuccess(ReplyTree::Parse(*body))) return;
        if (DiamondShopManager::ins) DiamondShopManager::ins->LoadShopItemsFromServer(*body);
    });
}

// Sends its request without a probe, so a lost connection shows up only as a reply without a body,
// which answers no cover. An unsuccessful status and an unreadable number in the offer answer the
// same way, while a body that cannot be parsed gives no answer.
engine::Routine ServerApi::BigOfferList(std::function<void(std::optional<std::string>)> _callBack) {
    Get("BigOfferList", StorePath("/shop/offer", ""), BearerHeader(), kShortTimeout,
        [_callBack](const ReplyMap& reply) {
            auto answer = [&_callBack](std::optional<std::string> cover) {
                if (_callBack) _callBack(std::move(cover));
            };
            const std::string* body = Body(reply);
            if (!body) return answer(std::nullopt);
            const std::optional<Json> tree = ReplyTree::Parse(*body);
            if (!tree) return;
            if (!ReplyTree::IsSuccess(tree)) return answer(std::nullopt);
            answer(HandOnBigOffer(*tree));
        });
    co_return;
}

engine::Routine ServerApi::GetLimitedTimeOffer(
    std::function<void(std::shared_ptr<LimitedTimeOfferUtilities>)> result) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    Get("GetLimitedTimeOffer", StorePath("/shop/limited_time_offer", "/shop/limited_time_offer"),
        BearerHeader(), kOfferTimeout, OfferReply(std::move(result)));
}

engine::Routine ServerApi::GetOneTimeOffer(
    std::function<void(std::shared_ptr<OneTimeOfferUtilities>)> result) {
    bool online = false;
    co_await Probe(true, online);
    if (!online) co_return;
    Get("GetOneTimeOffer", StorePath("/shop/one_time_offer", "/shop/one_time_offer"), BearerHeader(),
        kOfferTimeout, OfferReply(std::move(result)));
}

engine::Routine ServerApi::GetCarExhibition(
    std::function<void(std::shared_ptr<CarExhibitionUtilities>)> result) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) {
        // Here the caller is told about a missing connection, with the same null as for a failed
        // transfer; the other offer routines return silently at this point.
        if (result) result(nullptr);
        co_return;
    }
    Get("GetCarExhibition", StorePath("/shop/exhibition", "/shop/exhibition"), BearerHeader(), kOfferTimeout,
        OfferReply(std::move(result)));
}

engine::Routine ServerApi::GetMembershipData(
    std::function<void(std::shared_ptr<MemberShipUtilities>)> result) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    co_await engine::WaitForSeconds(kMembershipWaitSeconds);
    // The condition stays false while there is no instance, and the wait has no time limit of its
    // own.
    co_await engine::WaitUntil([] { return ins && ins->updateGameInfoCheck; });
    // The instance is looked up anew after the waits, and the request goes through ins rather than
    // this, because the object that began the routine need not be the current one by now.
    if (!ins) co_return;
    ins->Get("GetMembershipData", StorePath("/shop/membership_offers", "/shop/membership_offers"),
             BearerHeader(), kOfferTimeout, OfferReply(std::move(result)));
}

engine::Routine ServerApi::GetDailyRewardsList(
    std::function<void(std::shared_ptr<DailyRewardsUtilities>)> result) {
    // Holds its own copy of the callback, because both the reply handler and the rest of this
    // coroutine may need to answer.
    auto answer = [result](std::shared_ptr<DailyRewardsUtilities> wrapper) {
        if (result) result(std::move(wrapper));
    };
    bool online = false;
    co_await Probe(true, online);
    if (!online) {
        // Defers the offline answer by a frame, so that it does not arrive in the same step in
        // which the probe ended.
        co_await engine::NextFrame();
        answer(nullptr);
        co_return;
    }
    if (!HasToken()) {
        // The sign-in is started but not awaited. The request goes out after the fixed wait with
        // whatever BearerHeader gives then, whether or not the sign-in has finished.
        StartCoroutine(Authenticate(UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), kNoName), false));
        co_await engine::WaitForSeconds(kDailyRewardsAuthenticateWaitSeconds);
    }
    auto wrapper = std::make_shared<DailyRewardsUtilities>();
    // Shared between the reply handler, which sets it, and the coroutine, which reads it after the
    // wait. A plain local captured by reference could be gone if the reply came after the
    // coroutine had ended.
    auto arrived = std::make_shared<bool>(false);
    Get("GetDailyRewardsList", "/game/daily_rewards/all", BearerHeader(), kDailyRewardsTimeout,
        [wrapper, arrived, answer](const ReplyMap& reply) {
            *arrived = true;
            const std::string* body = Body(reply);
            if (!body) return answer(nullptr);
            // Unlike OfferReply, the network error marker does answer here, with a wrapper whose
            // isError is true.
            if (*body == kNetworkErrorBody) {
                wrapper->isError = true;
                return answer(wrapper);
            }
            wrapper->isError = false;
            if (wrapper->Fill(*body)) answer(wrapper);
        });
    // The coroutine sleeps the full timeout even when the reply comes early. The null below is
    // sent only if no reply came by then; a reply whose body Fill refuses counts as arrived and
    // leaves the caller without an answer.
    co_await engine::WaitForSeconds(kDailyRewardsTimeout);
    if (!*arrived) answer(nullptr);
}

engine::Routine ServerApi::GetMyRankFromDatabase(std::function<void(const RankAnswer&)> rankCallback) {
    bool online = false;
    co_await Probe(true, online);
    if (!online) co_return;
    // Outside the main race the rank is that of the event; both paths take the same field and give
    // the same kind of reply.
    const std::string path = !GameManager::IsMainRace() ? "/event/rank" : "/game/update_rank";
    Post("GetMyRankFromDatabase", path, {{"total_coin_quantity", TotalCoins()}}, BearerHeader(), kRankTimeout,
         [rankCallback](const ReplyMap& reply) {
             auto answer = [&rankCallback](const RankAnswer& rank) {
                 if (rankCallback) rankCallback(rank);
             };
             const std::string* body = Body(reply);
             if (!body) return answer(Rank("0", kNoLocation));
             const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(*body);
             if (!response) return;
             if (response->status != Response_STRUCT::kSuccess) return answer(Rank("0", kNoLocation));
             const std::string& location = response->result.location;
             // Rank 12 with an empty location is answered as "12" and "N/A". A failed transfer or
             // another status answers "0" and "N/A", so the caller always finds both entries.
             answer(Rank(std::to_string(response->result.rank), location.empty() ? kNoLocation : location));
         });
}

engine::Routine ServerApi::UpdateEventData() {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    // The event id stands between two slashes, so it is encoded to remain one segment of the path.
    Post("UpdateEventData", "/event/" + PathSegment(EventGameManager::GetEventId()) + "/update_data",
         {{"total_coin_quantity", TotalCoins()}}, BearerHeader(), kShortTimeout, [](const ReplyMap& reply) {
             if (const std::string* body = Body(reply)) ReplyTree::StatusText(ReplyTree::Parse(*body));
         });
}

// The parameters are taken by value because a coroutine outlives the call that starts it: a
// reference to a caller's temporary would dangle after the first co_await.
engine::Routine ServerApi::NotificationRewards(std::string rewardId, std::function<void(int)> callBack) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    Post("NotificationRewards", "/notification/reward/" + PathSegment(rewardId),
         {{"total_gems", WholeText(DiamondManager::quantity)}}, BearerHeader(), kShortTimeout,
         [callBack](const ReplyMap& reply) {
             auto answer = [&callBack](int gems) {
                 if (callBack) callBack(gems);
             };
             const std::string* body = Body(reply);
             if (!body) return answer(0);
             const std::optional<Json> tree = ReplyTree::Parse(*body);
             if (!tree) return;
             if (!ReplyTree::IsSuccess(tree)) return answer(0);
             const Json* result = ReplyTree::Member(&*tree, "result");
             // A success without a readable number of gems answers 0, the same as a failure. The
             // number is read as 16 bits, so a single reward cannot exceed 32767.
             answer(ReplyTree::Int16(ReplyTree::Member(result, "gems")).value_or(0));
         });
}

engine::Routine ServerApi::ForceRewardReport(std::string rewardValue, std::string rewardType,
                                             std::function<void(bool, std::string)> callBack) {
    bool online = false;
    co_await Probe(true, online);
    if (!online) co_return;
    // A probe that finds no connection has already ended the routine without a callback; the
    // connection message passed here is for a loss reported by the request itself.
    Post("ForceRewardReport", "/reward_reports", {{"reward_value", rewardValue}, {"reward_type", rewardType}},
         BearerHeader(), kShortTimeout, ReportReply(std::move(callBack), "Check your internet connection!"));
}

engine::Routine ServerApi::IosPurchaseLogToServer(std::string purchaseToken, int isMemebership,
                                                  std::function<void(bool, std::string)> callBack) {
    bool online = false;
    co_await Probe(true, online);
    if (!online) {
        if (callBack) callBack(false, "Error!");
        co_return;
    }
    co_await engine::WaitForSeconds(kPurchaseLogDelaySeconds);
    WebRequest::FormValues fields{{"purchaseToken", purchaseToken}, {"type", std::to_string(isMemebership)}};
    // Only type 0 sends the gem total. It is read after the delay, so a change made in the
    // meantime is part of the report.
    if (isMemebership == 0) fields.emplace_back("gems", WholeText(DiamondManager::quantity));
    Post("IosPurchaseLogToServer", "/purchases/consume_ios", fields, BearerHeader(), kShortTimeout,
         ReportReply(std::move(callBack), kCheckConnection));
}
