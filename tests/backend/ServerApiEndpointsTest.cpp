/*
 * Runs the client's server calls against a scripted server and checks both the request that goes
 * out and what the caller, the stored values or the message strip show afterwards. A table of
 * operations is crossed with six kinds of reply, and the expected text is looked up by operation
 * name and reply position, so these tables must stay in step. The later tests take single calls
 * into conditions that the table does not vary, such as the store, delays, partial replies and odd
 * ids. The tests share one fixture: SetUp builds the scene, and SeedAccount runs before each case
 * because preferences, configuration and shop objects keep what the previous call wrote.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/ServerApiFixture.h"
#include "foundations/TimeManager.h"
#include "platform/Reachability.h"
#include "progression/CountryRepository.h"
#include "progression/DailyRewardsUtilities.h"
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
#include "ui/GameHudController.h"

namespace {

using apitest::Fields;
using apitest::Key;
using Seen = test::ScriptedApiServer::Seen;
using Reply = test::ScriptedApiServer::Reply;

// A 200 answer that every operation can read its success from.
const std::string kSuccessBody = R"({"status":200,"result":{"token":"new","user_name":"Skyhawk","rank":7,
    "location":"Chile","gems":25,"cover":"pic.png","count":3,"price":"$1","sku":"big.sku",
    "result":[{"_id":"d1","count":10}]}})";
// Arrives with HTTP 200, so only the status inside the body refuses. It still carries a token and
// gems: a call that skipped the status check would show "new" or 25 instead of the kept values.
const std::string kRefusedBody =
    R"({"status":500,"result":{"error":"Refused here","token":"new","gems":25}})";

// What callers were handed, in order.
struct Handed {
    std::vector<std::string> calls;
    // The separator makes a callback that ran twice visible, as in "null | null". "nothing" means
    // that no callback ran, which differs from a callback that was given null.
    std::string Text() const {
        std::string text;
        for (const std::string& call : calls) text += (text.empty() ? "" : " | ") + call;
        return text.empty() ? "nothing" : text;
    }
};

// The wrapper type has to be named at the call, since it cannot be deduced from a lambda. The
// lambda passed as status must capture nothing, because it is converted to a plain function
// pointer.
template <class Wrapper>
std::function<void(std::shared_ptr<Wrapper>)> Record(Handed& handed, int (*status)(const Wrapper&)) {
    // Holds handed by reference, so the Handed object has to outlive the routine and any late
    // reply. A wrapper with isError set and status 0 is recorded as "status 0 error".
    return [&handed, status](std::shared_ptr<Wrapper> wrapper) {
        handed.calls.push_back(wrapper ? "status " + std::to_string(status(*wrapper)) +
                                             (wrapper->isError ? " error" : "")
                                       : "null");
    };
}

// The quotes keep an empty text visible: a success without a message is recorded as true "". The
// same lifetime rule holds for handed as in Record.
std::function<void(bool, std::string)> RecordReport(Handed& handed) {
    return [&handed](bool ok, std::string text) {
        handed.calls.push_back(std::string(ok ? "true" : "false") + " \"" + text + "\"");
    };
}

// The API client in a main-scene-like world: the top bar's message strip, the shop, the diamond
// shop and a stored token, name and balances.
class ApiOperationsTest : public apitest::ServerApiTest {
  protected:
    GameHudController* hud = nullptr;
    // Kept so that a test can change the store in force between calls.
    StoreManager* store = nullptr;

    // Builds the scene objects that the calls write to, then lets the start-up traffic finish, so
    // that each test begins with an empty request log.
    void SetUp() override {
        ServerApiTest::SetUp();
        hud = AddMessageStrip();
        world->Object("Shop")->AddComponent<ShopManager>();
        store = world->Object("Store")->AddComponent<StoreManager>();
        // Must be scripted before the diamond shop is added, because that object sends a request
        // by itself. The empty body has no token and no items to take over.
        server.Answer([](const Seen&) { return Reply{404, ""}; });
        world->Object("DiamondShop")->AddComponent<DiamondShopManager>();
        // The diamond shop asks for its list when it starts; its probe signs in first.
        EXPECT_TRUE(test::RunFramesUntil(*world, [&] {
            // The first half ensures that the list was really asked for; the second alone would
            // already hold at 0 == 0. Together they leave no start-up reply to arrive in the
            // middle of a test.
            return Answered("DiamondShop") == 1 && Answered("Authenticate") == Sent("Authenticate");
        }));
        server.ClearRequests();
        // SetFlag(3) is expected to send "Chile", the third entry here, although its own number is
        // 2.
        CountryRepository::countries = {{"Albania", 0}, {"Brazil", 1}, {"Chile", 2}};
        // The half shows how the total is rounded: 1235 is expected in the request, while rounding
        // half to even would give 1234.
        CoinManager::totalCoinEarnednew = 1234.5;
        // Sent as "total_gems" by NotificationRewards and as "gems" by a purchase log of type 0.
        DiamondManager::quantity = 40;
        // GetMembershipData holds its request back until this flag is set, so its rows in the
        // table need it from the start.
        api->updateGameInfoCheck = true;
        // The main scene's loading has finished: the start-up time-out no longer holds requests.
        WebRequest::ins->timerStatus = true;
    }

    // Stores values that differ from those in kSuccessBody: "old" against "new", "Pilot" against
    // "Skyhawk", day 50 against today. The outcome text then tells exactly which of them a call
    // replaced.
    void SeedAccount() {
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), 50);
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), "Pilot");
        // With no notification token set, Authenticate is expected to send "-1" in its place.
        api->notificationToken.reset();
        // A marker that shows whether ConfigGame wrote the value. kSuccessBody names no sale time,
        // and 300 is expected after it; every other reply has to leave 777.
        config->bigSaleTime = 777;
        // The item count checked later must come from the current call alone.
        DiamondShopManager::ins->items.clear();
        // A message strip of the case before, with its pending hide, is gone.
        hud->StopAllCoroutines();
        hud->warningMsg->SetActive(false);
        hud->messageText->text.clear();
        // Each call probes afresh.
        WebRequest::_lastInternetConnectivityCheckResult = false;
    }

  public:
    // Public because the table's outcome functions are not members of the fixture. A hidden strip
    // gives an empty text even if an old message is still in it.
    std::string Message() const {
        return hud->warningMsg->activeSelf() ? "message \"" + hud->messageText->text + "\"" : "";
    }

  protected:
    // Runs the routine with frames of the fixed step until it has ended and what it sent (if
    // anything) has been answered.
    bool RunOut(const std::string& operation, engine::Routine routine) {
        // The counts are taken before the start and compared as differences, so earlier calls of
        // the same name do not matter. A routine that ends without sending gives 0 == 0 and is
        // done; one that ends before its reply arrives is still waited for.
        const int sent = Sent(operation), answered = Answered(operation);
        const engine::RoutineHandle handle = api->StartCoroutine(std::move(routine));
        return RunPacedUntil([&] {
            return !api->IsRunning(handle) && Answered(operation) - answered == Sent(operation) - sent;
        });
    }
};

// One row of the table: how to start a call, the request it must send, and how to read its effect
// as a text that can be compared with Expected().
struct Operation {
    // Serves as the key in Expected() and as the name under which sent and answered requests are
    // counted, so it has to match both.
    std::string name;
    std::string method;
    std::string path;
    std::string authorization;
    // May be listed in any order, since the comparison sorts them first.
    Fields fields;
    // Only creates the routine; it runs once it is passed to StartCoroutine. Callbacks made here
    // keep a reference to the given Handed.
    std::function<engine::Routine(ServerApi&, Handed&)> start;
    // What the caller was handed or what changed, after the reply.
    std::function<std::string(const ApiOperationsTest&, const Handed&)> outcome;
};

// Also used for TokenExpTime, which SeedAccount writes with SetInt; the expectations count on
// reading it back as the text "50". A missing key gives "<absent>" and so differs from an empty
// value.
std::string Stored(ENUM_prefsKeys key) {
    return UplayerPrefs::GetString(Key(key), "<absent>");
}

// The sign-in and refresh routines are started without a callback, so their effect is read from
// the stored values.
std::string TokenOutcome(const ApiOperationsTest&, const Handed&) {
    return "token " + Stored(ENUM_prefsKeys::Token) + ", day " + Stored(ENUM_prefsKeys::TokenExpTime) +
           ", name " + Stored(ENUM_prefsKeys::userName);
}

// UpdateEventData is started without a callback and therefore gives "nothing" for each reply; its
// rows prove the request and no more.
std::string CallsOutcome(const ApiOperationsTest&, const Handed& handed) {
    return handed.Text();
}

// The shop paths end in "google", which belongs to store value 1, so the table depends on that
// store being in force. The "-1" in the path of UpdateEventData goes with SeedAccount storing no
// event id.
std::vector<Operation> Operations() {
    const std::string uuid = ServerApi::DeviceUniqueIdentifier();
    return {
        {"Authenticate",
         "POST",
         "/api/authenticate",
         "<none>",
         {{"uuid", uuid}, {"userName", "Ace"}, {"notification_token", "-1"}},
         [](ServerApi& a, Handed&) { return a.Authenticate("Ace", false); },
         TokenOutcome},
        {"SaveUsernameToDatabaseForFirstTimePlay",
         "POST",
         "/api/authenticate",
         "<none>",
         {{"uuid", uuid}},
         [](ServerApi& a, Handed&) { return a.SaveUsernameToDatabaseForFirstTimePlay(); },
         TokenOutcome},
        {"SaveUsernameToDatabaseAfterOflinePlay",
         "POST",
         "/api/authenticate",
         "<none>",
         {{"uuid", uuid}, {"userName", "Pilot"}},
         [](ServerApi& a, Handed&) { return a.SaveUsernameToDatabaseAfterOflinePlay("Pilot"); },
         TokenOutcome},
        {"RefreshToken",
         "GET",
         "/api/refresh_token",
         "Bearer old",
         {},
         [](ServerApi& a, Handed&) { return a.RefreshToken(); },
         TokenOutcome},
        {"ConfigGame",
         "GET",
         "/api/config",
         "Bearer old",
         {},
         [](ServerApi& a, Handed&) { return a.ConfigGame(); },
         [](const ApiOperationsTest& t, const Handed&) {
             // Added without a blank, and the expected texts hold the number alone, so any message
             // shown by ConfigGame makes the comparison fail.
             return "big sale " + std::to_string(GameConfig::Ins->bigSaleTime) + t.Message();
         }},
        {"SetAvatar",
         "POST",
         "/api/user/avatar",
         "Bearer old",
         {{"avatar", "7"}},
         [](ServerApi& a, Handed&) { return a.SetAvatar(7); },
         [](const ApiOperationsTest& t, const Handed&) {
             // The blank stays when no message shows, hence the trailing blank in "picture 7 ".
             // The picture is expected to be stored even offline, so the choice does not wait for
             // the server's consent.
             return "picture " + Stored(ENUM_prefsKeys::avatarID) + " " + t.Message();
         }},
        {"SetFlag",
         "POST",
         "/api/user/location",
         "Bearer old",
         {{"location", "Chile"}},
         [](ServerApi& a, Handed&) { return a.SetFlag(3); },
         [](const ApiOperationsTest& t, const Handed&) {
             // Stored under a literal key and as the country's name, not as the number 3 that was
             // passed in.
             return "flag " + UplayerPrefs::GetString("flagID", "<absent>") + " " + t.Message();
         }},
        {"SignOutAccount",
         "GET",
         "/api/sign_out",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.SignOutAccount([&h](bool ok) { h.calls.push_back(ok ? "true" : "false"); });
         },
         CallsOutcome},
        {"DiamondShop",
         "GET",
         "/api/shop/list/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed&) { return a.DiamondShop(); },
         [](const ApiOperationsTest&, const Handed&) {
             // Read from the shop object because DiamondShop takes no callback. The inner result
             // array of kSuccessBody has one entry, hence "shop items 1".
             return "shop items " + std::to_string(DiamondShopManager::ins->items.size());
         }},
        {"BigOfferList",
         "GET",
         "/api/shop/offer/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.BigOfferList([&h](std::optional<std::string> cover) {
                 h.calls.push_back(cover ? "cover " + *cover : "null");
             });
         },
         CallsOutcome},
        {"GetLimitedTimeOffer",
         "GET",
         "/api/shop/limited_time_offer/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.GetLimitedTimeOffer(Record<LimitedTimeOfferUtilities>(
                 h, [](const LimitedTimeOfferUtilities& w) { return w.limitedOfferModel.status; }));
         },
         CallsOutcome},
        {"GetOneTimeOffer",
         "GET",
         "/api/shop/one_time_offer/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.GetOneTimeOffer(Record<OneTimeOfferUtilities>(
                 h, [](const OneTimeOfferUtilities& w) { return w.oneTimeOfferModel.status; }));
         },
         CallsOutcome},
        {"GetCarExhibition",
         "GET",
         "/api/shop/exhibition/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.GetCarExhibition(Record<CarExhibitionUtilities>(
                 h, [](const CarExhibitionUtilities& w) { return w.carExhibitionModel.status; }));
         },
         CallsOutcome},
        {"GetMembershipData",
         "GET",
         "/api/shop/membership_offers/google",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.GetMembershipData(Record<MemberShipUtilities>(
                 h, [](const MemberShipUtilities& w) { return w.membershipModel.status; }));
         },
         CallsOutcome},
        {"GetDailyRewardsList",
         "GET",
         "/api/game/daily_rewards/all",
         "Bearer old",
         {},
         [](ServerApi& a, Handed& h) {
             return a.GetDailyRewardsList(Record<DailyRewardsUtilities>(
                 h, [](const DailyRewardsUtilities& w) { return w.dailyRewardModel.status; }));
         },
         CallsOutcome},
        {"GetMyRankFromDatabase",
         "POST",
         "/api/game/update_rank",
         "Bearer old",
         {{"total_coin_quantity", "1235"}},
         [](ServerApi& a, Handed& h) {
             return a.GetMyRankFromDatabase([&h](const ServerApi::RankAnswer& rank) {
                 std::string text;
                 // Joins the pairs in the container's own order; the expected text "rank 7
                 // location Chile" needs rank to come first.
                 for (const auto& [key, value] : rank) text += (text.empty() ? "" : " ") + key + " " + value;
                 h.calls.push_back(text);
             });
         },
         CallsOutcome},
        {"UpdateEventData",
         "POST",
         "/api/event/-1/update_data",
         "Bearer old",
         {{"total_coin_quantity", "1235"}},
         [](ServerApi& a, Handed&) { return a.UpdateEventData(); },
         CallsOutcome},
        {"NotificationRewards",
         "POST",
         "/api/notification/reward/-1",
         "Bearer old",
         {{"total_gems", "40"}},
         [](ServerApi& a, Handed& h) {
             return a.NotificationRewards(
                 "-1", [&h](int gems) { h.calls.push_back("gems " + std::to_string(gems)); });
         },
         CallsOutcome},
        {"ForceRewardReport",
         "POST",
         "/api/reward_reports",
         "Bearer old",
         {{"reward_value", "50"}, {"reward_type", "1"}},
         [](ServerApi& a, Handed& h) { return a.ForceRewardReport("50", "1", RecordReport(h)); },
         CallsOutcome},
        {"IosPurchaseLogToServer",
         "POST",
         "/api/purchases/consume_ios",
         "Bearer old",
         {{"purchaseToken", "receipt"}, {"type", "0"}, {"gems", "40"}},
         [](ServerApi& a, Handed& h) { return a.IosPurchaseLogToServer("receipt", 0, RecordReport(h)); },
         CallsOutcome},
    };
}

// Offline has no network from the start, while MinusOne loses it with the probe under way.
// MinusTwo is a failing HTTP status around a good body; Refused is a good HTTP status around a
// failing body.
enum class Kind { Offline, MinusOne, MinusTwo, Refused, Success, NetworkError };
// This order is also the column order in Expected(), which is read by position. A kind added or
// moved here needs the same change in each row there.
constexpr Kind kKinds[] = {Kind::Offline, Kind::MinusOne, Kind::MinusTwo,
                           Kind::Refused, Kind::Success,  Kind::NetworkError};
const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Offline:
            return "offline";
        case Kind::MinusOne:
            return "-1 (offline after the probe)";
        case Kind::MinusTwo:
            return "-2 (HTTP 500)";
        case Kind::Refused:
            return "status 500";
        case Kind::Success:
            return "200";
        case Kind::NetworkError:
            return "body NetworkError";
    }
    return "";
}

// What each operation's caller gets, per reply: offline, -1, -2, a refused status, 200 and the body
// "NetworkError". Operations that do not probe meet "offline" as an at-once -1.
const std::map<std::string, std::vector<std::string>>& Expected() {
    const std::string today = std::to_string(TimeManager::Today());
    // What SeedAccount stored, untouched. It is expected after every reply except a 200 with a
    // readable body.
    const std::string kept = "token old, day 50, name Pilot";
    // How much a success replaces depends on the call: Authenticate changes the token alone,
    // RefreshToken the token and the day, and the two username calls all three values.
    const std::string issued = "token new, day " + today + ", name Skyhawk";
    // Offline, only BigOfferList, GetCarExhibition, GetDailyRewardsList and IosPurchaseLogToServer
    // tell their caller; the other callbacks stay silent. For the body "NetworkError" only
    // GetDailyRewardsList calls back, with an error wrapper. The map is built once, so it keeps
    // the day of the first call.
    static const std::map<std::string, std::vector<std::string>> expected = {
        {"Authenticate", {kept, kept, kept, kept, "token new, day 50, name Pilot", kept}},
        {"SaveUsernameToDatabaseForFirstTimePlay", {kept, kept, kept, kept, issued, kept}},
        {"SaveUsernameToDatabaseAfterOflinePlay", {kept, kept, kept, kept, issued, kept}},
        {"RefreshToken", {kept, kept, kept, kept, "token new, day " + today + ", name Pilot", kept}},
        {"ConfigGame",
         {"big sale 777", "big sale 777", "big sale 777", "big sale 777", "big sale 300", "big sale 777"}},
        {"SetAvatar",
         {"picture 7 ", "picture 7 message \"Check your connection!\"", "picture 7 ",
          "picture 7 message \"Refused here\"", "picture 7 ", "picture 7 "}},
        {"SetFlag",
         {"flag Chile message \"Check your connection!\"", "flag Chile message \"Check your connection!\"",
          "flag Chile ", "flag Chile message \"Refused here\"", "flag Chile ", "flag Chile "}},
        {"SignOutAccount", {"nothing", "false", "false", "false", "true", "nothing"}},
        {"DiamondShop",
         {"shop items 0", "shop items 0", "shop items 0", "shop items 0", "shop items 1", "shop items 0"}},
        {"BigOfferList", {"null", "null", "null", "null", "cover pic.png", "nothing"}},
        {"GetLimitedTimeOffer", {"nothing", "null", "null", "status 500", "status 200", "nothing"}},
        {"GetOneTimeOffer", {"nothing", "null", "null", "status 500", "status 200", "nothing"}},
        {"GetCarExhibition", {"null", "null", "null", "status 500", "status 200", "nothing"}},
        {"GetMembershipData", {"nothing", "null", "null", "status 500", "status 200", "nothing"}},
        {"GetDailyRewardsList", {"null", "null", "null", "status 500", "status 200", "status 0 error"}},
        {"GetMyRankFromDatabase",
         {"nothing", "rank 0 location N/A", "rank 0 location N/A", "rank 0 location N/A",
          "rank 7 location Chile", "nothing"}},
        {"UpdateEventData", {"nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}},
        {"NotificationRewards", {"nothing", "gems 0", "gems 0", "gems 0", "gems 25", "nothing"}},
        {"ForceRewardReport",
         {"nothing", "false \"Check your internet connection!\"", "false \"Please try again later!\"",
          "false \"Refused here\"", "true \"\"", "nothing"}},
        {"IosPurchaseLogToServer",
         {"false \"Error!\"", "false \"Check your connection!\"", "false \"Please try again later!\"",
          "false \"Refused here\"", "true \"\"", "nothing"}},
    };
    return expected;
}

// Each round seeds the account, scripts the reply and the network, runs the call to its end and
// compares first the outcome, then the request. The outcome is checked in offline rounds too,
// before they skip the request checks.
TEST_F(ApiOperationsTest, EveryOperationsRequestAndWhatItsCallerGetsForEachReply) {
    const std::vector<Operation> operations = Operations();
    // Catches a row added to one table and not to the other. A differing name passes here, but
    // then at() throws in the lookup below.
    ASSERT_EQ(operations.size(), Expected().size());
    for (const Operation& op : operations) {
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            const Kind kind = kKinds[k];
            SCOPED_TRACE(op.name + ", " + Name(kind));
            SeedAccount();
            server.ClearRequests();
            // Captures kind by value, since the server calls this later, when a request arrives.
            server.Answer([kind](const Seen&) {
                switch (kind) {
                    case Kind::MinusTwo:
                        // The body would be a success, so a call that read it despite HTTP 500
                        // would give itself away in the outcome.
                        return Reply{500, kSuccessBody};
                    case Kind::Refused:
                        return Reply{200, kRefusedBody};
                    case Kind::NetworkError:
                        return Reply{200, "NetworkError"};
                    default:
                        // Offline and MinusOne land here as well: a request sent by mistake would
                        // be answered with success and change the outcome.
                        return Reply{200, kSuccessBody};
                }
            });
            // A call without a probe meets a lost network at once.
            const bool probes = op.name != "SetFlag" && op.name != "BigOfferList";
            // SetFlag and BigOfferList have no probe during which the network could be lost, so
            // MinusOne is offline from the start for them. That is why their first two expected
            // texts are equal.
            const bool offlineFirst = kind == Kind::Offline || (kind == Kind::MinusOne && !probes);
            platform::Reachability::Script(
                offlineFirst ? std::optional(platform::NetworkReachability::NotReachable) : std::nullopt);
            Handed handed;
            // Taken before the start, so that the wait below recognises this call's own probe.
            const int probesBefore = server.Probes();
            std::shared_ptr<test::Gate> held;
            // Has to be in place before the routine starts, or the probe could be answered before
            // the network is taken away.
            if (kind == Kind::MinusOne && probes) held = server.HoldProbes();
            const int sent = Sent(op.name), answered = Answered(op.name);
            const engine::RoutineHandle handle = api->StartCoroutine(op.start(*api, handed));
            if (held) {
                // The device loses the network while the probe is out.
                ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return server.Probes() > probesBefore; }));
                // The network must be gone before the probe is released. In the other order the
                // routine could go on with a working network and send its request.
                platform::Reachability::Script(platform::NetworkReachability::NotReachable);
                server.ReleaseProbes();
            }
            // The same condition as in RunOut, written out because the network has to change
            // between the start and the end of the call.
            ASSERT_TRUE(RunPacedUntil([&] {
                return !api->IsRunning(handle) && Answered(op.name) - answered == Sent(op.name) - sent;
            }));
            // Gives work that follows the counted answer a few frames to run before the outcome is
            // read.
            world->Frames(3);
            EXPECT_EQ(op.outcome(*this, handed), Expected().at(op.name)[k]);

            const std::vector<Seen> seen = server.Requests();
            if (kind == Kind::Offline || kind == Kind::MinusOne) {
                EXPECT_TRUE(seen.empty()) << "nothing is sent without the network";
                continue;
            }
            // Exactly one, because a token is stored and the probe then adds no sign-in of its
            // own. The daily list test shows the extra sign-ins that occur without a token.
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].method, op.method);
            EXPECT_EQ(seen[0].path, op.path);
            EXPECT_EQ(seen[0].authorization, op.authorization);
            EXPECT_EQ(seen[0].fields, apitest::Sorted(op.fields));
        }
    }
}

}  // namespace

namespace {

// The six catalogue calls take their path from the store in force.
TEST_F(ApiOperationsTest, CataloguePathsFollowTheStore) {
    struct Store {
        int value;
        std::vector<std::string> paths;
    };
    // The paths in each row follow the order of the six calls in the loop below, as the request
    // log is compared as a whole.
    const Store stores[] = {
        {0,
         {"/api/shop/list/cafebazaar", "/api/shop/offer/cafebazaar",
          "/api/shop/limited_time_offer/cafebazaar", "/api/shop/one_time_offer/cafebazaar",
          "/api/shop/exhibition/cafebazaar", "/api/shop/membership_offers/cafebazaar"}},
        {1,
         {"/api/shop/list/google", "/api/shop/offer/google", "/api/shop/limited_time_offer/google",
          "/api/shop/one_time_offer/google", "/api/shop/exhibition/google",
          "/api/shop/membership_offers/google"}},
        {2,
         {"/api/shop/list/appStore", "/api/shop/offer/appStore", "/api/shop/limited_time_offer/appStore",
          "/api/shop/one_time_offer/appStore", "/api/shop/exhibition/appStore",
          "/api/shop/membership_offers/appStore"}},
        // Another store: the list and the offer ask the API base itself.
        {7,
         {"/api", "/api", "/api/shop/limited_time_offer", "/api/shop/one_time_offer", "/api/shop/exhibition",
          "/api/shop/membership_offers"}},
    };
    server.Answer([](const Seen&) { return Reply{200, kSuccessBody}; });
    for (const Store& s : stores) {
        SCOPED_TRACE("store " + std::to_string(s.value));
        SeedAccount();
        // The cast also lets through 7, which stands for a store that has no path ending of its
        // own.
        store->store = static_cast<ENUM_Store>(s.value);
        server.ClearRequests();
        // Each call runs to its end before the next one starts, which keeps the log in call order.
        // The empty callbacks below show that a caller need not take the answer.
        ASSERT_TRUE(RunOut("DiamondShop", api->DiamondShop()));
        ASSERT_TRUE(RunOut("BigOfferList", api->BigOfferList({})));
        ASSERT_TRUE(RunOut("GetLimitedTimeOffer", api->GetLimitedTimeOffer({})));
        ASSERT_TRUE(RunOut("GetOneTimeOffer", api->GetOneTimeOffer({})));
        ASSERT_TRUE(RunOut("GetCarExhibition", api->GetCarExhibition({})));
        ASSERT_TRUE(RunOut("GetMembershipData", api->GetMembershipData({})));
        std::vector<std::string> paths;
        for (const Seen& seen : server.Requests()) paths.push_back(seen.path);
        EXPECT_EQ(paths, s.paths);
    }
}

// Ids from outside stay one path segment: the push reward id and the event id are percent-encoded.
TEST_F(ApiOperationsTest, OutsideIdsArePercentEncodedIntoThePath) {
    server.AnswerAll(R"({"status":200,"result":{"gems":5}})");
    SeedAccount();
    int gems = -1;
    ASSERT_TRUE(
        RunOut("NotificationRewards", api->NotificationRewards("../admin?x=1 #", [&](int g) { gems = g; })));
    // UpdateEventData takes no id as an argument, so the id is put into the preferences before the
    // call.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventId), "ev/7");
    ASSERT_TRUE(RunOut("UpdateEventData", api->UpdateEventData()));
    const std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // Compares target instead of path, because the encoding itself is under test: "/" becomes %2F,
    // "?" %3F, "=" %3D, the blank %20 and "#" %23, while the two dots stay.
    EXPECT_EQ(seen[0].target, "/api/notification/reward/..%2Fadmin%3Fx%3D1%20%23");
    EXPECT_EQ(seen[1].target, "/api/event/ev%2F7/update_data");
    EXPECT_EQ(gems, 5);
    EXPECT_EQ(ServerApi::PathSegment("-1"), "-1");
    // Letters, digits and the signs - _ . ~ are unreserved in URLs and pass unchanged; so does the
    // "-1" used as an id in the table.
    EXPECT_EQ(ServerApi::PathSegment("A-z_0.9~"), "A-z_0.9~");
}

// The big offer hands its values on in order; the gift only when the reply has one; a number that
// is no 16-bit whole number stops the handing on and the caller gets null.
TEST_F(ApiOperationsTest, TheBigOfferHandsItsValuesOnUntilANumberFails) {
    // Holds one reply and the state expected after it. A giftCar of -1 means that the gift was
    // left alone.
    struct Case {
        const char* name;
        std::string result;
        std::string cover;
        int diamonds;
        std::string sku;
        int giftCar;
    };
    // A count written as the text "12" is accepted like the number, while 40000 exceeds the 16-bit
    // maximum of 32767. In the last case 12 and 9 are readable, yet diamonds, sku and gift all
    // stay untouched: the bad gift count holds them back too.
    const Case cases[] = {
        {"no gift", R"({"cover":"c.png","count":12,"price":"$2","sku":"offer.1"})", "c.png", 12, "offer.1",
         -1},
        {"with a gift",
         R"({"cover":"c.png","count":"12","price":"$2","sku":"offer.1","gift":{"car_number":9,"count":2}})",
         "c.png", 12, "offer.1", 9},
        {"count beyond 16 bits", R"({"cover":"c.png","count":40000,"price":"$2","sku":"offer.1"})", "null", 0,
         "", -1},
        {"gift count not a number",
         R"({"cover":"c.png","count":12,"price":"$2","sku":"offer.1","gift":{"car_number":9,"count":"two"}})",
         "null", 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedAccount();
        // SeedAccount does not reset these three. Without this, the 12 from the case with a gift
        // would remain in the next one, where 0 is expected.
        DiamondShopManager::ins->offerDiamondCount = 0;
        IAPManager::OFFER.clear();
        ShopManager::ins->giftCarId = -1;
        server.AnswerAll(R"({"status":200,"result":)" + c.result + "}");
        // Sets a callback that never ran apart from one that was given no cover.
        std::string cover = "nothing";
        ASSERT_TRUE(RunOut("BigOfferList", api->BigOfferList([&](std::optional<std::string> got) {
            cover = got.value_or("null");
        })));
        EXPECT_EQ(cover, c.cover);
        EXPECT_EQ(DiamondShopManager::ins->offerDiamondCount, c.diamonds);
        EXPECT_EQ(IAPManager::OFFER, c.sku);
        EXPECT_EQ(ShopManager::ins->giftCarId, c.giftCar);
    }
}

// The diamond list reaches the shop only with status 200.
TEST_F(ApiOperationsTest, TheDiamondListReachesTheShopOnlyWithStatus200) {
    // The refused status goes first, so that the two items of the accepted reply are still in the
    // shop for the checks after the loop.
    for (const char* status : {"500", "200"}) {
        SCOPED_TRACE(status);
        SeedAccount();
        server.AnswerAll(
            std::string(R"({"status":)") + status +
            R"(,"result":{"result":[{"_id":"gem10","count":10,"price":"$1"},{"_id":"gem50","count":50}]}})");
        ASSERT_TRUE(RunOut("DiamondShop", api->DiamondShop()));
        EXPECT_EQ(DiamondShopManager::ins->items.size(), std::string(status) == "200" ? 2u : 0u);
    }
    EXPECT_EQ(DiamondShopManager::ins->items[1]._id, "gem50");
    EXPECT_EQ(DiamondShopManager::ins->items[1].count, 50);
}

// Without a token the daily list first signs in and waits 2.5 s; the request then carries the
// token that arrived meanwhile. An answer later than 14 s gives null first, then the late wrapper.
TEST_F(ApiOperationsTest, TheDailyListSignsInFirstAndAnswersNullWhenItsReplyIsLate) {
    SeedAccount();
    // Has to follow SeedAccount, which stores a token.
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::Token));
    auto signIn = std::make_shared<test::Gate>();
    auto list = std::make_shared<test::Gate>();
    // Holds both replies until the test opens their gates. The lambda shares ownership of the
    // gates, so they exist as long as the server can call it. The list gate gets 30 s to outlast
    // the 14 s limit.
    server.Answer([signIn, list](const Seen& seen) {
        if (seen.path == "/api/authenticate") {
            signIn->Wait();
            return Reply{200, R"({"status":200,"result":{"token":"fresh"}})"};
        }
        list->Wait(std::chrono::seconds(30));
        return Reply{200,
                     R"({"status":200,"result":{"daily":[{"day":1,"rewards":[{"type":4,"quantity":20}]}]}})"};
    });
    std::vector<std::string> handed;
    const double started = engine::Time::time;
    const engine::RoutineHandle handle =
        api->StartCoroutine(api->GetDailyRewardsList([&](std::shared_ptr<DailyRewardsUtilities> w) {
            handed.push_back(w ? std::to_string(w->dailyRewardModel.result.daily.size()) + " days" : "null");
        }));
    // The probe's sign-in and the list's own are both out, the token not yet back.
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return Sent("Authenticate") == 2; }));
    signIn->Open();
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return ServerApi::HasToken(); }));
    // The token is already there, yet nothing has been sent: its arrival does not shorten the 2.5
    // s wait.
    EXPECT_EQ(Sent("GetDailyRewardsList"), 0);
    ASSERT_TRUE(test::RunTimedFramesUntil(*world, [&] { return Sent("GetDailyRewardsList") == 1; }));
    // The tolerance allows for time moving in whole frame steps.
    EXPECT_NEAR(engine::Time::time - started, 2.5, 0.05);
    ASSERT_TRUE(test::RunTimedFramesUntil(*world, [&] { return !api->IsRunning(handle); }));
    EXPECT_EQ(handed, std::vector<std::string>{"null"}) << "no reply within 14 s";
    // Opened only after the routine has ended, so the reply comes in late and calls the same
    // callback a second time. A caller of the daily list must therefore cope with two answers.
    list->Open();
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return handed.size() == 2; }));
    EXPECT_EQ(handed[1], "1 days");
    const std::vector<Seen> seen = server.Requests();
    // Two sign-ins and the list request, which must be the last.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().path, "/api/game/daily_rewards/all");
    EXPECT_EQ(seen.back().authorization, "Bearer fresh");
}

// The membership offers are asked for 10 s after the probe and only once the game info is set.
TEST_F(ApiOperationsTest, TheMembershipRequestWaitsForTheGameInfo) {
    SeedAccount();
    api->updateGameInfoCheck = false;
    server.AnswerAll(R"({"status":200,"result":{"sku":"member.week","is_active":true}})");
    std::shared_ptr<MemberShipUtilities> got;
    const engine::RoutineHandle handle = api->StartCoroutine(
        api->GetMembershipData([&](std::shared_ptr<MemberShipUtilities> w) { got = std::move(w); }));
    // Far beyond the 10 s wait, so that only the flag can still be holding the request back.
    world->Advance(60);
    EXPECT_TRUE(api->IsRunning(handle));
    EXPECT_EQ(Sent("GetMembershipData"), 0) << "no request while the game info is not set";
    api->updateGameInfoCheck = true;
    ASSERT_TRUE(RunPacedUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->membershipModel.result.sku, "member.week");
    EXPECT_TRUE(got->membershipModel.result.is_active);
}

// The rank of an event race comes from the event's path; a 200 reply without a location gives
// "N/A"; the coin total goes rounded to a whole number.
TEST_F(ApiOperationsTest, TheRankPathFollowsTheRaceAndTheLocationFallsBack) {
    SeedAccount();
    // Any expectation about the usual rank path no longer applies once this race type is set; the
    // request goes to "/api/event/rank" instead.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    CoinManager::totalCoinEarnednew = 99.5;
    server.AnswerAll(R"({"status":200,"result":{"rank":3}})");
    ServerApi::RankAnswer rank;
    ASSERT_TRUE(RunOut("GetMyRankFromDatabase",
                       api->GetMyRankFromDatabase([&](const ServerApi::RankAnswer& r) { rank = r; })));
    // "N/A" is also the location given after a failure, but there the rank is "0"; the "3" shows
    // that this reply was read.
    EXPECT_EQ(rank, (ServerApi::RankAnswer{{"rank", "3"}, {"location", "N/A"}}));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/api/event/rank");
    EXPECT_EQ(server.Requests()[0].fields, (Fields{{"total_coin_quantity", "100"}}));
}

// A membership purchase is logged as type 1 and without the diamond balance; a 200 reply
// without gems gives 0 diamonds.
TEST_F(ApiOperationsTest, AMembershipPurchaseLogSendsNoGems) {
    SeedAccount();
    server.AnswerAll(R"({"status":200,"result":{}})");
    ASSERT_TRUE(RunOut("IosPurchaseLogToServer", api->IosPurchaseLogToServer("receipt", 1, {})));
    // Starts at -1, so that the 0 expected below proves that the callback ran.
    int gems = -1;
    ASSERT_TRUE(RunOut("NotificationRewards", api->NotificationRewards("-1", [&](int g) { gems = g; })));
    const std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // There is no "gems" field here, whereas type 0 in the table sends the balance of 40 along.
    EXPECT_EQ(seen[0].fields, apitest::Sorted({{"purchaseToken", "receipt"}, {"type", "1"}}));
    EXPECT_EQ(gems, 0);
}

}  // namespace
