/*
 * Checks how the reply to the configuration request becomes game settings, and when it must leave
 * them alone. A complete reply and its expected result serve as the base; a table row edits both
 * in step, sends the edited reply through the scripted server and compares the holder and the
 * banner preferences as one value. The other tests cover the request itself, failures that must
 * change nothing, and a status sent as text. Numbers, flags and texts follow different rules when
 * a value is missing, and those rules decide which settings fall back to defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "backend/ServerApiFixture.h"
#include "platform/Reachability.h"

namespace {

using apitest::Key;
using apitest::ServerApiTest;
using Json = nlohmann::json;

// What the configuration holder took, in the order of the reply's values.
struct Applied {
    // Read, Defaults and FullApplied fill these members by position, so a new member needs a value
    // at the same place in all three. Two neighbours of the same type that were swapped in one of
    // them would still compile.
    int offline = 0, bigSale = 0, video = 0;
    bool membership = false, bigOffer = false;
    int notification = 0, bonus = 0, btnType = 0;
    std::string btnMessage;
    bool custom = false;
    // Texts, because these three come from the preferences and not from the holder.
    std::string bannerMain, bannerSub, bannerUser;
    int forceReward = 0;
    bool boxActive = false, boxRnd = false;
    int boxInterval = 0, boxStart = 0;
    bool carByGem = false, saleByGem = false, interstitial = false;
    // The colours have fixed places: header, title, body, time, background.
    std::vector<std::string> texts, colours;
    std::string image;

    // Compares every member, so a new one is checked without further work; the printer below has
    // to be extended by hand.
    bool operator==(const Applied&) const = default;
};

// Lets the test framework show a mismatch as named values. Without it the framework would print
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Applied& a) {
    return out << Json{{"offline", a.offline},
                       {"bigSale", a.bigSale},
                       {"video", a.video},
                       {"membership", a.membership},
                       {"bigOffer", a.bigOffer},
                       {"notification", a.notification},
                       {"bonus", a.bonus},
                       {"btnType", a.btnType},
                       {"btnMessage", a.btnMessage},
                       {"custom", a.custom},
                       {"bannerMain", a.bannerMain},
                       {"bannerSub", a.bannerSub},
                       {"bannerUser", a.bannerUser},
                       {"forceReward", a.forceReward},
                       {"boxActive", a.boxActive},
                       {"boxRnd", a.boxRnd},
                       {"boxInterval", a.boxInterval},
                       {"boxStart", a.boxStart},
                       {"carByGem", a.carByGem},
                       {"saleByGem", a.saleByGem},
                       {"interstitial", a.interstitial},
                       {"texts", a.texts},
                       {"colours", a.colours},
                       {"image", a.image}}
                      .dump();
}

// Takes one picture of the two places a configuration lands in, the holder and the banner
// preferences. A banner that was never written reads as "<absent>", which keeps it apart from a
// stored "0".
Applied Read(const GameConfig& c) {
    return {c.offlineEarningCoinOrVideo,
            c.bigSaleTime,
            c.videoInShopTime,
            c.membershipBeforeOfflineEarning,
            c.bigOffer,
            c.notificationFireTime,
            c.bonusOffer,
            c.offlineEarningBtnType,
            c.offlineEarningBtnMessage,
            c.localCustomNotification,
            UplayerPrefs::GetString("BannerMain", "<absent>"),
            UplayerPrefs::GetString("BannerSub", "<absent>"),
            UplayerPrefs::GetString("BannerUser", "<absent>"),
            c.forceReward,
            c.rewardBoxIsActive,
            c.rewardBoxIsRnd,
            c.rewardBoxInterval,
            c.rewardBoxStartLevel,
            c.isGetCarbuttonByGem,
            c.isBigSaleByGem,
            c.interstitialBanner,
            c.localNotificationText,
            c.localNotificationColor,
            c.localNotificationImage};
}

// Every value's fixed default.
Applied Defaults() {
    // These apply once reading has failed, which is not the same as a missing flag or text. The
    // reward box is on by default, but a reply that merely lacks box_is_active turns it off;
    // likewise the button text falls back to this sentence only after a failure and is otherwise
    // empty.
    return {1,     300,   300,   false, false, 120,  0,     1,   "+ Extra 20% Offline Earnings",
            false, "0",   "0",   "0",   0,     true, false, 180, 4,
            false, false, false, {},    {},    ""};
}

// A reply in which every value can be read.
Json FullResult() {
    // The values come in mixed forms on purpose of coverage: a number as the text "600", a flag as
    // the text "True", others as plain JSON. Apart from box_is_active, every value differs from
    // its default, so a setting that was not applied shows up.
    return {{"offline_earning_coin_or_video", 2},
            {"big_sale_time", "600"},
            {"video_in_shop_time", 120},
            {"membership_before_offline_earning", true},
            {"big_offer", "True"},
            {"notification_time", 30},
            {"bonus_offer", 5},
            {"offline_earning_btn_type", 2},
            {"offline_earning_btn_message", "Double it"},
            {"custom_local_notification", true},
            {"banner_main", 1},
            {"banner_sub", 2},
            {"banner_show", 1},
            {"reward_force_value", 70000},
            {"reward",
             {{"android",
               {{"box_is_active", true},
                {"box_is_rnd", true},
                {"box_interval", 90000},
                {"box_start_level", 6},
                {"reward_type", 1},
                {"big_sale_by_gem", 1},
                {"interstitial_ads", 1}}}}},
            {"custom_local",
             {{"text", {"Come back", "Cars wait"}},
              {"color",
               {{"header", "#111"},
                {"title", "#222"},
                {"body", "#333"},
                {"time", "#444"},
                {"background", "#555"}}},
              {"image", "pic.png"}}}};
}

// The result of reading FullResult unedited: "600" becomes 600, banner numbers become texts, a
// reward_type of 1 becomes a true flag, and the colour object becomes a list in its fixed order.
Applied FullApplied() {
    return {2,
            600,
            120,
            true,
            true,
            30,
            5,
            2,
            "Double it",
            true,
            "1",
            "2",
            "1",
            70000,
            true,
            true,
            90000,
            6,
            true,
            true,
            true,
            {"Come back", "Cars wait"},
            {"#111", "#222", "#333", "#444", "#555"},
            "pic.png"};
}

// Values read before the first failure keep what was read; it and all after it take defaults.
// Banner values are the preferences written; a stored BannerUser of 0 is never overwritten, so
// the table starts from none stored.
TEST_F(ServerApiTest, ConfigurationIsReadInOrderUpToTheFirstFailure) {
    // The edit changes the complete reply and the expect function makes the matching change to the
    // complete result, so a row states only its difference.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        std::function<void(Applied&)> expect;
    };
    // The return type has to be spelled out as a reference. A deduced one would return a copy, and
    // the rows' edits would be lost.
    auto android = [](Json& r) -> Json& { return r["reward"]["android"]; };
    // A number that is missing, unreadable, fractional or too large for its width ends the
    // reading. With "abc" as big_sale_time, only the offline value of 2 before it is kept. The
    // width depends on the field: 40000 is above 32767 and fails for video_in_shop_time, while a
    // box_interval of 90000 is read. A missing flag or text, or a flag text other than "True",
    // gives false or an empty text, and reading goes on.
    const Case cases[] = {
        {"every value readable", [](Json&) {}, [](Applied&) {}},
        {"no result", [](Json& r) { r = nullptr; }, [](Applied& a) { a = Defaults(); }},
        {"empty result", [](Json& r) { r = Json::object(); }, [](Applied& a) { a = Defaults(); }},
        {"big_sale_time \"abc\"", [](Json& r) { r["big_sale_time"] = "abc"; },
         [](Applied& a) { a = Defaults(), a.offline = 2; }},
        {"video_in_shop_time beyond 16 bits", [](Json& r) { r["video_in_shop_time"] = 40000; },
         [](Applied& a) { a = Defaults(), a.offline = 2, a.bigSale = 600; }},
        {"a fractional number", [](Json& r) { r["notification_time"] = 1.5; },
         [](Applied& a) {
             // Copied before the defaults overwrite it, as the values read ahead of the failure
             // have to be put back.
             const Applied read = a;
             a = Defaults();
             a.offline = read.offline, a.bigSale = read.bigSale, a.video = read.video;
             a.membership = read.membership, a.bigOffer = read.bigOffer;
         }},
        {"box_is_active absent after valid numbers", [&](Json& r) { android(r).erase("box_is_active"); },
         [](Applied& a) { a.boxActive = false; }},
        {"button text absent after valid numbers", [](Json& r) { r.erase("offline_earning_btn_message"); },
         [](Applied& a) { a.btnMessage = ""; }},
        {"big_offer as the string \"true\"", [](Json& r) { r["big_offer"] = "true"; },
         [](Applied& a) { a.bigOffer = false; }},
        {"big_offer as JSON true", [](Json& r) { r["big_offer"] = true; }, [](Applied&) {}},
        {"colour with header and title only",
         [](Json& r) {
             r["custom_local"]["color"] = {{"header", "#111"}, {"title", "#222"}};
         },
         [](Applied& a) {
             // A colour missing from a non-empty object keeps its place as an empty text, so the
             // list still has five entries. An empty object gives an empty list instead.
             a.colours = {"#111", "#222", "", "", ""};
         }},
        {"colour as an empty object", [](Json& r) { r["custom_local"]["color"] = Json::object(); },
         [](Applied& a) { a.colours = {}; }},
        {"custom_local as a text", [](Json& r) { r["custom_local"] = "none"; },
         [](Applied& a) { a.texts = {}, a.colours = {}, a.image = ""; }},
        {"reward_type 2 and interstitial_ads 3",
         [&](Json& r) { android(r)["reward_type"] = 2, android(r)["interstitial_ads"] = 3; },
         [](Applied& a) { a.carByGem = false, a.interstitial = true; }},
        {"no reward object", [](Json& r) { r.erase("reward"); },
         [](Applied& a) {
             // The reward object is read after the fourteen values restored here and before
             // custom_local. Losing it therefore also empties the texts, colours and image,
             // although the reply still carries them.
             const Applied read = a;
             a = Defaults();
             a.offline = read.offline, a.bigSale = read.bigSale, a.video = read.video;
             a.membership = read.membership, a.bigOffer = read.bigOffer, a.notification = read.notification;
             a.bonus = read.bonus, a.btnType = read.btnType, a.btnMessage = read.btnMessage;
             a.custom = read.custom, a.bannerMain = read.bannerMain, a.bannerSub = read.bannerSub;
             a.bannerUser = read.bannerUser, a.forceReward = read.forceReward;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder is not rebuilt between rows and still has the previous row's settings, so a
        // row that expects defaults also shows that they are actively written.
        UplayerPrefs::DeleteAll();
        Json result = FullResult();
        c.edit(result);
        Json body = {{"status", 200}};
        // A null result is left out of the body altogether, so the "no result" row sends nothing
        // but the status.
        if (!result.is_null()) body["result"] = result;
        server.AnswerAll(body.dump());
        ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
        Applied expected = FullApplied();
        c.expect(expected);
        EXPECT_EQ(Read(*config), expected);
        // Defaults are cached too: the row with "abc" stores "300".
        EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::BigSaleTime), "<absent>"),
                  std::to_string(expected.bigSale))
            << "applied values are cached";
    }
}

TEST_F(ServerApiTest, ConfigurationRequestIsAGetOfConfigWithTheBearer) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "tok");
    server.AnswerAll(R"({"status":200,"result":{}})");
    ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
    // The count is asserted first, because the checks below index the first request.
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/config");
    EXPECT_EQ(seen[0].authorization, "Bearer tok");
    EXPECT_TRUE(seen[0].fields.empty());
}

// Offline, a failed transfer, a refused status or a body that is not JSON change nothing: the
// holder keeps its values and nothing is cached.
TEST_F(ServerApiTest, AFailedConfigurationRequestChangesNothing) {
    struct Case {
        const char* name;
        bool offline;
        int httpStatus;
        std::string body;
    };
    // The offline and HTTP 500 rows carry this complete reply, so nothing in the body can be the
    // reason it is not applied.
    const Json good = {{"status", 200}, {"result", FullResult()}};
    const Case cases[] = {
        {"offline", true, 200, good.dump()},
        {"HTTP 500 (-2)", false, 500, good.dump()},
        {"status 500", false, 200, R"({"status":500,"result":{"big_sale_time":9}})"},
        {"status as text \"201\"", false, 200, R"({"status":"201","result":{"big_sale_time":9}})"},
        {"no status", false, 200, R"({"result":{"big_sale_time":9}})"},
        {"not JSON", false, 200, "NetworkError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UplayerPrefs::DeleteAll();
        // Differs from the default 300, from the 600 of the complete reply and from the 9 in the
        // refused ones, so any of them being applied would show.
        config->bigSaleTime = 777;
        // The scripted state outlives a row. Passing no value removes it, which brings the rows
        // after the offline one back online.
        platform::Reachability::Script(c.offline ? std::optional(platform::NetworkReachability::NotReachable)
                                                 : std::nullopt);
        server.Answer([&](const test::ScriptedApiServer::Seen&) {
            return test::ScriptedApiServer::Reply{c.httpStatus, c.body};
        });
        // Offline, no request leaves the client, so there is no reply to wait for; the coroutine
        // is run to its end instead and must have sent nothing.
        if (c.offline) {
            ASSERT_TRUE(RunToEnd(api->ConfigGame()));
            EXPECT_EQ(Sent("ConfigGame"), 0);
        } else {
            ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
        }
        EXPECT_EQ(config->bigSaleTime, 777);
        EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::BigSaleTime)));
    }
}

// The status may come as text: "200" is success as well.
TEST_F(ServerApiTest, AStatusOf200AsTextIsSuccess) {
    server.AnswerAll(R"({"status":"200","result":{"offline_earning_coin_or_video":"3"}})");
    ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
    EXPECT_EQ(config->offlineEarningCoinOrVideo, 3);
    // The reply has no big_sale_time, so reading stops right after the first value and the default
    // of 300 is applied.
    EXPECT_EQ(config->bigSaleTime, 300);
}

}  // namespace
