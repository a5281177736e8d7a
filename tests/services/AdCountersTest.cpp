/*
 * Drives the ads service and the daily ad counter directly and checks which milestone events go
 * out and what counts are stored. Store sets the saved session and video counts to just below a
 * threshold, a call to CheckPlayerSessions or WatchedVideoCalculator crosses it, and a recording
 * analytics object keeps what was sent to each service. Milestones drains that recorder, so its
 * result covers just the calls since the last drain, while Named reads it and leaves it as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Analytics.h"
#include "services/AdsCounter.h"
#include "services/AppLovinAds.h"
#include "services/CrashlyticsInit.h"
#include "support/TestWorld.h"

namespace {

// The counters run on the ads service's own operations; no frame runs, so its start-up does not.
class AdCountersTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<platform::LocalAnalytics> analytics = std::make_shared<platform::LocalAnalytics>();
    AppLovinAds* ads = nullptr;
    AdsCounter* counter = nullptr;

    void SetUp() override {
        platform::Analytics::Install(analytics);
        CrashlyticsInit::isAvailable = true;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        ads = world.Object("Ads")->AddComponent<AppLovinAds>();
        counter = world.Object("Counter")->AddComponent<AdsCounter>();
    }
    // Install reaches beyond the fixture, so the recorder of one test is taken out before the next
    // test starts.
    void TearDown() override { platform::Analytics::Install(nullptr); }

    // Sets the counts as they stand before the next call: after Store(4, 0) a launch becomes
    // session 5. The session count is stored as an int and the video count as decimal text, each
    // under its own store.
    void Store(int sessions, int videos) {
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::PlayerSession), sessions);
        engine::Preferences::SetString(AppLovinAds::kWatchVideoCounterKey, std::to_string(videos));
    }
    // Milestone names sent since the last call, as analytics got them; the social and attribution
    // services must have got the same ones.
    std::vector<std::string> Milestones() {
        std::vector<std::string> analyticsNames, socialNames, attributionNames;
        for (const auto& e : analytics->records) {
            // The PlayerSession prefix also lets the combined PlayerSession_AdWatched_ names
            // through; WatchedAd_Ten_ and skn_ad10 events match neither prefix and are dropped
            // here.
            if (e.name.rfind("AdWatched_", 0) != 0 && e.name.rfind("PlayerSession", 0) != 0) continue;
            (e.service == "analytics" ? analyticsNames
             : e.service == "social"  ? socialNames
                                      : attributionNames)
                .push_back(e.name);
        }
        EXPECT_EQ(socialNames, analyticsNames);
        EXPECT_EQ(attributionNames, analyticsNames);
        // Clears the filtered-out events as well, so Named finds nothing from before this call.
        analytics->records.clear();
        return analyticsNames;
    }
    std::vector<std::string> Named(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : analytics->Of("analytics"))
            if (e.name.rfind(prefix, 0) == 0) found.push_back(e.name);
        return found;
    }
};

using Names = std::vector<std::string>;

TEST_F(AdCountersTest, LaunchesCountAndSendTheirMilestones) {
    ads->CheckPlayerSessions();
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayerSession), 0), 1);
    EXPECT_EQ(Milestones(), Names{}) << "first launch";
    Store(4, 0);
    ads->CheckPlayerSessions();
    EXPECT_EQ(Milestones(), Names{"PlayerSession5"});
    Store(29, 0);
    ads->CheckPlayerSessions();
    EXPECT_EQ(Milestones(), Names{"PlayerSession30"});
    Store(34, 0);
    ads->CheckPlayerSessions();
    EXPECT_EQ(Milestones(), Names{}) << "35 is past the last milestone";
}

TEST_F(AdCountersTest, MilestonesCarryTheirDescriptionAndValues) {
    Store(11, 12);
    ads->CheckPlayerSessions();
    std::map<std::string, nlohmann::json> by;
    // A later record of the same service replaces an earlier one, so each entry holds the last
    // event sent there.
    for (const auto& e : analytics->records) by[e.service] = e.parameters;
    EXPECT_EQ(by["social"]["parameters"]["fb_description"], "Player Session is 12 and Player watch 12 Ads ");
    EXPECT_EQ(by["social"]["valueToSum"], 1.0);
    EXPECT_EQ(by["attribution"], (nlohmann::json{{"playerSessionNumber", "12"}, {"adsNumber", "12"}}));
    EXPECT_EQ(by["analytics"], nlohmann::json::object());
}

TEST_F(AdCountersTest, VideoCountsSendTheirMilestonesBeforeCountingTheVideo) {
    Store(1, 0);
    // Each pair is the number of a video and the names it must send. The name carries the count
    // before that video: the 10th sends AdWatched_9.
    const std::vector<std::pair<int, Names>> videos = {
        {1, {}}, {2, {"AdWatched_1"}}, {10, {"AdWatched_9"}}, {11, {"AdWatched_10"}}, {12, {}}};
    int shown = 0;
    for (const auto& [nth, expected] : videos) {
        while (shown < nth - 1) {
            ads->WatchedVideoCalculator();
            ++shown;
        }
        // Discards what the run-up videos sent, so the next check sees the nth video alone.
        Milestones();
        ads->WatchedVideoCalculator();
        ++shown;
        EXPECT_EQ(Milestones(), expected) << "video " << nth;
    }
    EXPECT_EQ(engine::Preferences::GetString(AppLovinAds::kWatchVideoCounterKey), "12");
    EXPECT_EQ(counter->GetWatchedAds(), 12) << "the day's count follows";
}

// The launch makes 12 sessions with 12 videos and sends the first tier. The next video still reads
// 12, sends the second tier and raises the count to 13, which the third tier's name then shows.
TEST_F(AdCountersTest, TiersGoOutOneAtATimeHighestFirst) {
    Store(11, 12);
    ads->CheckPlayerSessions();
    EXPECT_EQ(Milestones(), Names{"PlayerSession_AdWatched_12_12"});
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RewardedAdWatchedOverten), 0), 1);
    ads->WatchedVideoCalculator();
    EXPECT_EQ(Milestones(), Names{"PlayerSession_AdWatched_12_12"});
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RewardedAdWatchedOverfive), 0), 1);
    ads->WatchedVideoCalculator();
    EXPECT_EQ(Milestones(), Names{"PlayerSession_AdWatched_12_13"});
    ads->WatchedVideoCalculator();
    EXPECT_EQ(Milestones(), Names{}) << "every tier reached has gone";
}

TEST_F(AdCountersTest, OverAHundredVideosIsSentOnce) {
    Store(1, 101);
    ads->WatchedVideoCalculator();
    EXPECT_EQ(Milestones(), Names{"AdWatched_101"});
    ads->WatchedVideoCalculator();
    ads->WatchedVideoCalculator();
    EXPECT_EQ(Milestones(), Names{});
}

// Here the count includes the video just watched, divided by ten: 9 stored becomes 10 and gives
// 01, 999 becomes 1000 and gives 100.
TEST_F(AdCountersTest, EveryTenthVideoSendsItsCountWithAtLeastTwoDigits) {
    for (const auto& [before, expected] : std::vector<std::pair<int, std::string>>{
             {9, "WatchedAd_Ten_01"}, {119, "WatchedAd_Ten_12"}, {999, "WatchedAd_Ten_100"}}) {
        analytics->records.clear();
        Store(1, before);
        ads->WatchedVideoCalculator();
        EXPECT_EQ(Named("WatchedAd_Ten_"), Names{expected});
        EXPECT_EQ(Named("skn_ad10"), Names{"skn_ad10"});
        ads->WatchedVideoCalculator();
        EXPECT_EQ(Named("WatchedAd_Ten_").size(), 1u) << "only the tenth";
    }
}

TEST_F(AdCountersTest, TheDaysCountResetsAndReadsZeroWhenMissing) {
    EXPECT_EQ(counter->GetWatchedAds(), 0);
    counter->SetWatchedAds();
    counter->SetWatchedAds();
    EXPECT_EQ(counter->GetWatchedAds(), 2);
    counter->ResetWatchedAds();
    EXPECT_EQ(counter->GetWatchedAds(), 0);
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::WatchAds), -1), 0);
}

}  // namespace
