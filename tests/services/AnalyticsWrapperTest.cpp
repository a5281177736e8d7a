/*
 * Checks which events reach the analytics platform, in what form, and when they are held back.
 * `FirebaseAnalytics::LogEvent` notes each call in `loggedEvents` and hands it on only while
 * `CrashlyticsInit::isAvailable` is set, a flag raised when the dependency check answers well. The
 * local platform keeps accepted events in memory and appends them to a file, one JSON object to a
 * line. Some tests run the check through the component and frames; others set the flag by hand and
 * go straight to the events. The remaining tests cover the single social start-up and the exact
 * event names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/SocialSdk.h"
#include "services/CrashlyticsInit.h"
#include "services/FacebookInit.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "support/TestWorld.h"

namespace {

using Status = platform::Analytics::DependencyStatus;

class AnalyticsWrapperTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<platform::LocalAnalytics> analytics = std::make_shared<platform::LocalAnalytics>();

    // Installed before a test adds `CrashlyticsInit`, so the check is put to this object and its
    // answer can be scripted.
    void SetUp() override { platform::Analytics::Install(analytics); }
    void TearDown() override { platform::Analytics::Install(nullptr); }

    // Lists names in the order they were taken and leaves out other services, such as "social",
    // that share the same log.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->Of("analytics")) names.push_back(e.name);
        return names;
    }
};

TEST_F(AnalyticsWrapperTest, EventsBeforeTheCheckHasAnsweredAreDroppedAndNeverSentLater) {
    world.Object("Crashlytics")->AddComponent<CrashlyticsInit>();
    // No frame has run yet, so the check cannot have answered.
    FirebaseAnalytics::LogEvent("early");
    EXPECT_FALSE(CrashlyticsInit::isAvailable);
    world.Frames(2);
    ASSERT_TRUE(CrashlyticsInit::isAvailable);
    EXPECT_TRUE(analytics->collectionEnabled);
    FirebaseAnalytics::LogEvent("late");
    world.Frames(2);
    EXPECT_EQ(Sent(), std::vector<std::string>{"late"});
    // The record keeps both calls, each marked by whether it went out at the time. The first stays
    // unsent even though the platform has become available since.
    ASSERT_EQ(FirebaseAnalytics::loggedEvents.size(), 2u);
    EXPECT_FALSE(FirebaseAnalytics::loggedEvents[0].sent);
    EXPECT_TRUE(FirebaseAnalytics::loggedEvents[1].sent);
}

TEST(AnalyticsReadinessTest, AnAnswerOtherThanAvailableKeepsEveryEventOutForTheRun) {
    struct Case {
        const char* name;
        Status status;
        bool throws;
    };
    // The throwing case is given the status `Available`, so the exception alone can account for
    // its events being kept out.
    for (const Case& c : std::vector<Case>{{"disabled", Status::UnavailableDisabled, false},
                                           {"missing", Status::UnavailableMissing, false},
                                           {"other", Status::UnavailableOther, false},
                                           {"throwing check", Status::Available, true}}) {
        test::TestWorld run;
        auto local = std::make_shared<platform::LocalAnalytics>();
        // The answer is scripted before the component exists, because the check is asked only once
        // in a run.
        local->status = c.status;
        local->checkThrows = c.throws;
        platform::Analytics::Install(local);
        run.Object("Crashlytics")->AddComponent<CrashlyticsInit>();
        // Five seconds here and five more after the events leave ample time for a second check or
        // a late delivery to show up.
        run.Advance(5);
        FirebaseAnalytics::LogEvent("a");
        FirebaseAnalytics::LogEvent("b", "p", "v");
        // The explicit `int32_t` picks the integer form of the call, as a separate path from the
        // text form above it.
        FirebaseAnalytics::LogEvent("c", "p", int32_t{3});
        run.Advance(5);
        EXPECT_FALSE(CrashlyticsInit::isAvailable) << c.name;
        EXPECT_TRUE(local->Of("analytics").empty()) << c.name;
        EXPECT_FALSE(local->collectionEnabled) << c.name;
        EXPECT_EQ(local->checksAsked, 1) << c.name << ": no second attempt";
        // A plain TEST has no tear-down, so each case cleans up here. The checks above are
        // EXPECTs, which don't leave the loop early on a failure.
        platform::Analytics::Install(nullptr);
    }
}

TEST_F(AnalyticsWrapperTest, EachFormHandsItsOneParameterOverUnchanged) {
    // Raises the flag by hand, so these events need neither the component nor a frame.
    CrashlyticsInit::isAvailable = true;
    FirebaseAnalytics::LogEvent("Unlock_level_7");
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::SpeedBoosterByAds, FirebaseLogs::AdsCallback, "True");
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::GameTour, FirebaseLogs::TourId, int32_t{-12});
    const auto sent = analytics->Of("analytics");
    ASSERT_EQ(sent.size(), 3u);
    // A call without a parameter gives an empty JSON object, not null.
    EXPECT_EQ(sent[0].parameters, nlohmann::json::object());
    EXPECT_EQ(sent[1].name, "Speed_booster_by_Ads");
    // The extra parentheses keep the preprocessor from splitting the braced list into macro
    // arguments at its comma.
    EXPECT_EQ(sent[1].parameters, (nlohmann::json{{"Ads_Callback", "True"}}));
    EXPECT_EQ(sent[2].name, "Game_tour");
    ASSERT_TRUE(sent[2].parameters["Tour_id"].is_number_integer()) << "an integer, not its text";
    EXPECT_EQ(sent[2].parameters["Tour_id"].get<int>(), -12);
}

TEST_F(AnalyticsWrapperTest, EventsAreAppendedToTheDataFolderAsJsonLines) {
    CrashlyticsInit::isAvailable = true;
    FirebaseAnalytics::LogEvent("one");
    // Goes through another service but lands in the same file, where the `service` field tells the
    // two apart.
    platform::SocialSdk::LogAppEvent("AdImpression", 0.5f, {{"fb_currency", "USD"}});
    std::ifstream in(platform::LocalAnalytics::FilePath());
    std::vector<nlohmann::json> lines;
    // `parse` throws on a line that isn't a complete JSON value, so an event spread over several
    // lines would fail here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["name"], "one");
    EXPECT_EQ(lines[0]["time"], "2026-01-15T12:00:00Z");
    EXPECT_EQ(lines[1]["service"], "social");
    // 0.5 is exact in binary, so the float equals the double after widening; a value such as 0.1f
    // would not.
    EXPECT_EQ(lines[1]["parameters"]["valueToSum"], 0.5);
    EXPECT_EQ(lines[1]["parameters"]["parameters"]["fb_currency"], "USD");
}

TEST_F(AnalyticsWrapperTest, NothingIsWrittenThroughALinkInTheLogsPlace) {
    CrashlyticsInit::isAvailable = true;
    const std::filesystem::path target = world.dataDir() / "elsewhere.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // link is made and the event is logged.
    std::ofstream(target) << "kept\n";
    std::filesystem::create_symlink(target, platform::LocalAnalytics::FilePath());
    FirebaseAnalytics::LogEvent("one");
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept\n");
    // Being kept in memory and being written to the file are separate: refusing the file doesn't
    // lose the event for the run.
    EXPECT_EQ(analytics->Of("analytics").size(), 1u) << "the event still counts as taken";
}

TEST_F(AnalyticsWrapperTest, ASecondSocialStartUpRemovesItsOwnObjectAndTheFirstKeepsRunning) {
    engine::GameObject* first = world.Object("FacebookInit");
    FacebookInit* kept = first->AddComponent<FacebookInit>();
    engine::GameObject* second = world.Object("FacebookInit (2)");
    // The reference turns false once the object is destroyed, whereas the raw pointer `second`
    // must not be followed after the frame below.
    engine::Ref<engine::GameObject> later(second);
    second->AddComponent<FacebookInit>();
    world.Frames(1);
    EXPECT_FALSE(later) << "the later copy's object is gone";
    EXPECT_EQ(FacebookInit::instance, kept);
    EXPECT_TRUE(platform::SocialSdk::IsInitialized());
    // One activation for two components shows that the later copy stepped aside without starting
    // the SDK again.
    EXPECT_EQ(platform::SocialSdk::activations(), 1);
}

TEST(AnalyticsCatalogueTest, NamesAreSentLetterForLetter) {
    // The odd spellings are the data itself. Correcting "Spalsh" or "Memeber" would start a new
    // event name and split its counts from the earlier ones.
    const std::vector<std::pair<std::string, std::string>> names = {
        {FirebaseLogs::StartSpalshScreen, "Start_SpalshScreen"},
        {FirebaseLogs::ClickMemeberShipButton, "Click_MemeberShip_Button"},
        {FirebaseLogs::Click5700DiamondButton, "Click_5700Diamond_Button"},
        {FirebaseLogs::ClickOnInstallCar, "Brantel_Click"},
        {FirebaseLogs::DuriRarThreadUnlock, "durirar_question_unlock_"},
        {FirebaseLogs::IdleAnswerWrong, "durirar_answer_wrong_"},
        {FirebaseParameterNames::LuckySpineByAds, "Lucky_spine_by_Ads"},
        {FirebaseParameterNames::RewardBoxGiveReward, "Giving_reward_by_reward_box"},
        {FirebaseParameterNames::UnlockCar, "Unlock_car_"},
        {FirebaseParameterNames::TestFireBaseLog, "Test_FireBase_Log"},
    };
    for (const auto& [constant, expected] : names) EXPECT_EQ(constant, expected);
    // `StoryQuestion` counts from zero and prints from one, so (0, 2) gives "T1_L3". The unlock
    // event below is passed both numbers one higher, (1, 3), and gives "T2_L4".
    EXPECT_EQ(FirebaseLogs::DuriRarThreadEntry + FirebaseLogs::StoryQuestion(0, 2), "durirar_question_T1_L3");
    EXPECT_EQ(FirebaseLogs::DuriRarThreadUnlock + FirebaseLogs::StoryQuestion(0 + 1, 2 + 1),
              "durirar_question_unlock_T2_L4");
}

}  // namespace
