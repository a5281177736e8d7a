/*
 * Follows an ad revenue report from the settings and the form text to the POST that a loopback
 * HTTP server receives. The request and settings tests call the client directly, while the fixture
 * tests run the ads service on a local ad platform and let frames pass until the report is in. The
 * server's handler stores each request under a mutex, and the test thread reads copies of that
 * list. Settings, the installed platforms and the log channels are process-wide, so the set-up
 * fills them before the service is created and the tear-down takes back its subscriptions and
 * platforms.
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/NetworkActivity.h"
#include "engine/storage/Preferences.h"
#include "foundations/DebugLogger.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/Reachability.h"
#include "services/AdRevenueClient.h"
#include "services/AppLovinAds.h"
#include "services/ApssFlyerInitScript.h"
#include "services/ServicesSettings.h"
#include "services/SessionController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"

namespace {

using platform::NetworkReachability;

// A comma for a decimal point, as a German device writes numbers.
struct CommaDecimal : std::numpunct<char> {
    // Streams ask this hook for the decimal separator. Grouping stays at the base class's default,
    // which is none, so 0.5 prints as "0,5" and nothing else about a number changes.
    char do_decimal_point() const override { return ','; }
};

// Holds copies of the parts the assertions read, because the handler's request reference must not
// be used after the handler returns.
struct Received {
    std::string body;
    std::string key;
    std::string contentType;
};

// The ads service on the stand-in network, reporting to a loopback endpoint.
class AdRevenueReportTest : public ::testing::Test {
  protected:
    // Guards `received`, which the handler fills on the server's thread while the test thread
    // reads it. Both are declared ahead of `endpoint`, so they exist before the handler can run
    // and are destroyed after the endpoint.
    std::mutex mutex;
    std::vector<Received> received;
    test::LoopbackHttpServer endpoint{[this](httplib::Server& server) {
        server.Post("/Helvix/adrevenue.php",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        std::lock_guard lock(mutex);
                        received.push_back({request.body, request.get_header_value("Key01"),
                                            request.get_header_value("Content-Type")});
                        response.set_content("ok", "text/plain");
                    });
    }};
    test::TestWorld world;
    std::shared_ptr<platform::LocalAds> sdk = std::make_shared<platform::LocalAds>();
    std::shared_ptr<platform::LocalAttribution> attribution = std::make_shared<platform::LocalAttribution>();
    // Points at a component created through the test world; the fixture doesn't delete it.
    AppLovinAds* ads = nullptr;
    std::vector<std::string> firstChannel, secondChannel;

    // The platforms, the scripted network and the settings are in place before the service is
    // added, so its first frames already see them. The country code set here is the one expected
    // as "CountryCode=DE" in the report bodies.
    void SetUp() override {
        platform::Ads::Install(sdk);
        platform::Attribution::Install(attribution);
        platform::Reachability::Script(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServicesSettings settings;
        // The endpoint's port is known only at run time, so the host is put together here and not
        // written as a constant.
        settings.adRevenueHost = "http://127.0.0.1:" + std::to_string(endpoint.port());
        ServicesSettings::Use(settings);
        sdk->countryCode = "DE";
        DebugLogger::OnLogAdded.Add([this](const std::string& line) { firstChannel.push_back(line); });
        DebugLogger::OnLogAdded2.Add([this](const std::string& line) { secondChannel.push_back(line); });
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        ads = world.Object("AppLovinAds")->AddComponent<AppLovinAds>();
        // Gives the service its first frames, so that a test can ask for an ad straight away.
        world.Advance(0.1);
    }
    // The log subscriptions capture this fixture. Left in place, the next logged line would write
    // into vectors that no longer exist.
    void TearDown() override {
        DebugLogger::OnLogAdded.Clear();
        DebugLogger::OnLogAdded2.Clear();
        platform::Ads::Install(nullptr);
        platform::Attribution::Install(nullptr);
        platform::Reachability::Script(std::nullopt);
    }

    // Plays frames until `count` reports have arrived (the server answers on its own thread).
    std::vector<Received> Arrived(size_t count) {
        // Each pass plays a sixtieth of a second, so 600 passes come to at most ten seconds of
        // game time.
        for (int i = 0; i < 600; ++i) {
            {
                // The lock ends with this block. Held across the frame below, it would keep the
                // handler from adding the very report being waited for.
                std::lock_guard lock(mutex);
                if (received.size() >= count) return received;
            }
            world.Advance(1.0 / 60);
            engine::net::NetworkActivity::Settle(5);
        }
        // When time runs out, whatever has come is returned, so the caller's check of the size
        // fails with a count and the test doesn't hang.
        std::lock_guard lock(mutex);
        return received;
    }
};

// Needs no server, since the request is built but not sent. The campaign "spring sale" has a blank
// to show the form encoding, which gives "spring+sale", and the "-1" values pass through as
// ordinary text.
TEST(AdRevenueRequestTest, SevenFieldsInOrderTheAccessKeyAndFifteenSeconds) {
    test::TestWorld world;
    ServicesSettings settings;
    settings.adRevenueHost = "https://revenue.example.org";
    settings.adRevenueKey = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    ServicesSettings::Use(settings);
    const AdRevenueData data("US", "unit-1", "REWARDED", 0.0125, "-1", "spring sale", "-1");
    const engine::net::HttpRequest request = AdRevenueClient::Request(data);
    EXPECT_EQ(request.method, engine::net::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://revenue.example.org/Helvix/adrevenue.php");
    EXPECT_EQ(
        request.body,
        "CountryCode=US&AdUnit=unit-1&AdType=REWARDED&AdRevenue=0.0125&MediaSource=-1&Campaign=spring+sale&"
        "CampaignId=-1");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>{"Key01", settings.adRevenueKey}));
    EXPECT_EQ(request.timeout, std::chrono::seconds(15));
}

TEST(AdRevenueRequestTest, TheRevenueKeepsItsPointWhateverTheDevicesLanguage) {
    // A stream takes the global locale when it is constructed, so the switch has to come before
    // `german` is. The new locale owns the facet and deletes it.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream german;
    german << 0.5;
    const std::string revenue = AdRevenueClient::RevenueText(0.0125);
    const std::string body = AdRevenueClient::FormBody(
        AdRevenueClient::FormFields(AdRevenueData("DE", "u", "BANNER", 1.5, "-1", "-1", "-1")));
    // Put back before the first assertion: a failed ASSERT leaves the test at once and would
    // otherwise pass the comma on to later tests.
    std::locale::global(before);
    ASSERT_EQ(german.str(), "0,5") << "the fixture's locale is in force";
    EXPECT_EQ(revenue, "0.0125");
    // The "&" after the number is part of the search, so "1.50" or "1.500000" would not match
    // either.
    EXPECT_NE(body.find("AdRevenue=1.5&"), std::string::npos) << body;
}

TEST(AdRevenueSettingsTest, UnfitEntriesKeepTheirBuiltInValues) {
    const ServicesSettings builtIn;
    // Two units with the same id, a host that isn't http and a key that isn't a GUID are each
    // refused, while the sound `attributionDevKey` beside them is taken. A bad entry therefore
    // costs its own group and not the whole table.
    const ServicesSettings read = ServicesSettings::Read(R"({
        "adUnitIdReward": "same", "bannerAdUnitId": "same",
        "adRevenueHost": "ftp://elsewhere", "adRevenueKey": "not-a-guid",
        "attributionDevKey": "dev-key-2"})");
    EXPECT_EQ(read.adUnitIdReward, builtIn.adUnitIdReward) << "five distinct units or none";
    EXPECT_EQ(read.adRevenueHost, builtIn.adRevenueHost);
    EXPECT_EQ(read.adRevenueKey, builtIn.adRevenueKey);
    EXPECT_EQ(read.attributionDevKey, "dev-key-2");
    EXPECT_TRUE(ServicesSettings::IsGuid(builtIn.adRevenueKey));
    EXPECT_FALSE(ServicesSettings::IsGuid("3F6C2A8E-91D4-4B7A-A0E5-6D2C8B1F4E93")) << "lower case only";
    const ServicesSettings shipped = ServicesSettings::Current();
    EXPECT_TRUE(ServicesSettings::IsGuid(shipped.adRevenueKey)) << "the shipped table is fit";
}

TEST_F(AdRevenueReportTest, ARewardedImpressionPostsOnceWithNoAttributionBeforeConversionData) {
    // Passes no callback, which shows that the report doesn't depend on a caller waiting for the
    // reward.
    ads->ShowRewardBasedAd(nullptr);
    const std::vector<Received> got = Arrived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, ServicesSettings::Current().adRevenueKey);
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].body, "CountryCode=DE&AdUnit=" + ads->adUnitId1 +
                               "&AdType=REWARDED&AdRevenue=0.0125&MediaSource=-1&Campaign=-1&CampaignId=-1");
    EXPECT_FALSE(firstChannel.empty()) << "rewarded lines on the first channel";
    EXPECT_TRUE(secondChannel.empty());
    // The second channel has just been found empty, so looking through the first covers every line
    // collected.
    for (const std::string& line : firstChannel)
        EXPECT_EQ(line.find(ServicesSettings::Current().adRevenueKey), std::string::npos) << "never logged";
}

TEST_F(AdRevenueReportTest, ConversionDataFillsTheReportAndAMissingSourceLeavesTheBlank) {
    auto* script = world.Object("Attribution")->AddComponent<ApssFlyerInitScript>();
    world.Advance(0.1);
    ASSERT_EQ(attribution->receiver(), script);
    // The payload has a status but no media source. The stored value is then the status with a
    // blank in front, and the form encoding turns that blank into the "+" of
    // "MediaSource=+Non-organic".
    attribution->Deliver(R"({"af_status": "Non-organic", "campaign": "Spring", "campaign_id": "77"})");
    EXPECT_EQ(engine::Preferences::GetString("MediaSource"), " Non-organic");
    ads->ShowRewardBasedAd(nullptr);
    const std::vector<Received> got = Arrived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].body.find("MediaSource=+Non-organic&Campaign=Spring&CampaignId=77"), std::string::npos)
        << got[0].body;
}

TEST_F(AdRevenueReportTest, BannerReportsGoToTheSecondChannelWithTheSessionInTheAttributionRecord) {
    // Turns on the stored switch for the main-page banner; without it the request below would show
    // none and no report would come.
    UplayerPrefs::SetString("MainBanner", "True");
    world.Object("Session")->AddComponent<SessionController>();
    // Lets the session run for half a second before the banner is asked for, so the uptime in the
    // record is above zero.
    world.Advance(0.5);
    ads->StartCoroutine(ads->RequestMainPageBanner());
    const std::vector<Received> got = Arrived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].body.find("AdType=BANNER"), std::string::npos);
    EXPECT_FALSE(secondChannel.empty());
    EXPECT_TRUE(firstChannel.empty());
    ASSERT_NE(SessionController::Instance(), nullptr);
    const std::string session = SessionController::Instance()->SessionId();
    EXPECT_EQ(session.size(), 36u);
    // A cast to a reference throws if another kind of analytics is installed. This fixture
    // installs none, so the test relies on the current one being the local log.
    auto& log = dynamic_cast<platform::LocalAnalytics&>(platform::Analytics::Current());
    int records = 0;
    for (const auto& e : log.Of("attribution")) {
        if (e.name != "ad_revenue") continue;
        ++records;
        EXPECT_EQ(e.parameters["additional"]["session_id"], session);
        EXPECT_EQ(e.parameters["additional"]["ad_type"], "BANNER");
        // The uptime travels as text, so it is read as a string and then parsed; `get` would throw
        // on a JSON number.
        EXPECT_GT(std::stoll(e.parameters["additional"]["session_uptime"].get<std::string>()), 0);
    }
    // Also makes sure the loop met a matching record, since with none its expectations would pass
    // without having run.
    EXPECT_EQ(records, 1);
}

}  // namespace
