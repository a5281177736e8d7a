/*
 * Fetches the game's configuration from the server and hands it to GameConfig as one set of
 * values. ConfigGame probes the connection, requests /config and, on a success reply, passes the
 * result node to ApplyConfiguration. There one ConfigReading goes through the members in sequence
 * and carries a failure flag from one read to the next, so the sequence of the reads decides which
 * values fall back to defaults. Offline, on a failed transfer or on a reply without success,
 * GameConfig is not touched.
 */
#include "backend/ReplyTree.h"
#include "backend/ServerApi.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"

namespace {
using Json = nlohmann::json;

// Reads the configuration values in their fixed order. The first value that cannot be read
// stops the reading: it and every value after it take their defaults.
class ConfigReading {
  public:
    bool failed() const { return failed_; }

    // A member looked up in a node that is no object fails the reading.
    const Json* In(const Json* node, const char* name) {
        if (failed_) return nullptr;
        // A null node counts as no object, so a missing parent fails the reading at the first
        // member looked up in it.
        if (!node || !node->is_object()) {
            failed_ = true;
            return nullptr;
        }
        return ReplyTree::Member(node, name);
    }
    int Int16(const Json* node, int fallback) { return Whole(ReplyTree::Int16(node), fallback); }
    int Int32(const Json* node, int fallback) { return Whole(ReplyTree::Int32(node), fallback); }
    // Flag and Text never fail the reading themselves; only In, or a whole number that cannot be
    // read, sets failed_.
    bool Flag(const Json* node, bool fallback) const { return failed_ ? fallback : ReplyTree::IsTrue(node); }
    std::string Text(const Json* node, const std::string& fallback) const {
        return failed_ ? fallback : ReplyTree::Text(node);
    }

  private:
    // Serves the 16-bit and the 32-bit reads alike and widens both to int. The caller's In call is
    // evaluated before this body runs, so a failure raised there is already seen here.
    template <class T>
    int Whole(std::optional<T> value, int fallback) {
        if (failed_) return fallback;
        if (!value) {
            failed_ = true;
            return fallback;
        }
        return *value;
    }
    // Nothing resets it, so a new configuration needs a new ConfigReading.
    bool failed_ = false;
};

// A "text" member that is no array gives an empty list without failing the reading. A customLocal
// that is no object does fail it, and the colours and the image read afterwards then take their
// defaults too.
std::vector<std::string> Texts(ConfigReading& read, const Json* customLocal) {
    std::vector<std::string> texts;
    const Json* list = read.In(customLocal, "text");
    if (read.failed() || !list || !list->is_array()) return texts;
    for (const Json& item : *list) texts.push_back(ReplyTree::Text(&item));
    return texts;
}

// The five colours in a fixed order, only when the colour object has any member; an absent or
// null colour is kept as an empty entry, so the positions stay.
std::vector<std::string> Colours(ConfigReading& read, const Json* customLocal) {
    std::vector<std::string> colours;
    const Json* color = read.In(customLocal, "color");
    if (read.failed() || !color || !color->is_object() || color->empty()) return colours;
    // A colour object holding only "body" gives five entries with its text at index 2.
    for (const char* name : {"header", "title", "body", "time", "background"})
        colours.push_back(ReplyTree::Text(ReplyTree::Member(color, name)));
    return colours;
}
}  // namespace

engine::Routine ServerApi::ConfigGame() {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    Get("ConfigGame", "/config", BearerHeader(), kShortTimeout, [](const ReplyMap& reply) {
        auto body = reply.find(1);
        if (body == reply.end()) return;
        const std::optional<Json> tree = ReplyTree::Parse(body->second);
        if (!ReplyTree::IsSuccess(tree)) return;
        // A success reply without a result passes a null node, which is no object: the first
        // lookup fails and every value read takes its default.
        ApplyConfiguration(ReplyTree::Member(&*tree, "result") ? *ReplyTree::Member(&*tree, "result")
                                                               : Json());
    });
}

void ServerApi::ApplyConfiguration(const nlohmann::json& result) {
    // Example: with big_sale_time unreadable, offline_earning_coin_or_video keeps the server's
    // value, while big_sale_time becomes 300, notification_time 120 and box_interval 180, whatever
    // the reply holds for them.
    ConfigReading read;
    const Json* r = &result;
    const int offlineEarning = read.Int16(read.In(r, "offline_earning_coin_or_video"), 1);
    const int bigSaleTime = read.Int16(read.In(r, "big_sale_time"), 300);
    const int videoInShopTime = read.Int16(read.In(r, "video_in_shop_time"), 300);
    const bool membership = read.Flag(read.In(r, "membership_before_offline_earning"), false);
    const bool bigOffer = read.Flag(read.In(r, "big_offer"), false);
    const int notificationTime = read.Int16(read.In(r, "notification_time"), 120);
    const int bonusOffer = read.Int16(read.In(r, "bonus_offer"), 0);
    const int offlineBtnType = read.Int16(read.In(r, "offline_earning_btn_type"), 1);
    const std::string offlineBtnMessage =
        read.Text(read.In(r, "offline_earning_btn_message"), "+ Extra 20% Offline Earnings");
    const bool customNotification = read.Flag(read.In(r, "custom_local_notification"), false);
    const int bannerMain = read.Int16(read.In(r, "banner_main"), 0);
    const int bannerSub = read.Int16(read.In(r, "banner_sub"), 0);
    const int bannerShow = read.Int16(read.In(r, "banner_show"), 0);
    const int forceReward = read.Int32(read.In(r, "reward_force_value"), 0);
    // Both levels must be objects. Otherwise the values read above stay as they are and everything
    // from box_is_active (true) down takes its default, the custom texts, colours and image
    // included.
    const Json* android = read.In(read.In(r, "reward"), "android");
    const bool boxIsActive = read.Flag(read.In(android, "box_is_active"), true);
    const bool boxIsRnd = read.Flag(read.In(android, "box_is_rnd"), false);
    const int boxInterval = read.Int32(read.In(android, "box_interval"), 180);
    const int boxStartLevel = read.Int16(read.In(android, "box_start_level"), 4);
    const int rewardType = read.Int16(read.In(android, "reward_type"), 0);
    const int bigSaleByGem = read.Int16(read.In(android, "big_sale_by_gem"), 0);
    const int interstitialAds = read.Int16(read.In(android, "interstitial_ads"), 0);
    const Json* customLocal = read.In(r, "custom_local");
    const std::vector<std::string> texts = Texts(read, customLocal);
    const std::vector<std::string> colours = Colours(read, customLocal);
    const std::string image = read.Text(read.In(customLocal, "image"), "");

    if (!GameConfig::Ins) {
        LogManager::Warning("ConfigGame: no GameConfig to take the configuration");
        return;
    }
    // The parameters do not follow the reading order, and many neighbours share the type int or
    // bool, so a swapped pair still compiles. For a new value, the place of its read above decides
    // which values survive a failure.
    GameConfig::Ins->ConfigVariable(offlineEarning, membership, bigOffer, bigSaleTime, videoInShopTime,
                                    notificationTime, bonusOffer, offlineBtnType, offlineBtnMessage, true,
                                    customNotification, texts, colours, image, boxIsActive, boxIsRnd,
                                    boxInterval, boxStartLevel, rewardType, bigSaleByGem, bannerMain,
                                    bannerSub, bannerShow, interstitialAds, forceReward);
}
