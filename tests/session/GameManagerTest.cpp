/*
 * Pins down the order in which the game manager loads, saves and reloads the session, and what it
 * does about the clock, reminders and exit around those steps. An observer records each step by
 * name and can throw to make one fail, and the record is compared with fixed lists. A failing
 * loader skips the rest of its block, a failing saver does not stop the others, and a save leaves
 * alone the stored values whose loader did not finish. The preferences object must exist before a
 * scene is built, as the loaders read from it. Later tests store a quit or claim time and check
 * the warning, the saved values and the scheduled notifications that follow from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/Preferences.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/Notifications.h"
#include "platform/Reachability.h"
#include "platform/SocialSdk.h"
#include "playfield/ParkingLotManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "store/MemberShipManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

using Names = std::vector<std::string>;

// One block in which a step runs only if those before it succeeded. The order matters to the
// failure test too, which picks loaders by index (6 is the coins, 12 the diamonds, 14 the parked
// cars), so a step added or moved here changes what those indices mean.
const Names kStartBlock = {
    "GameHudManager.CalculateScreenRatio",
    "HudEvenetHandler.OpenTimeWarningWindow",
    "RaceEarningIncreaseRepository.LoadLastIsOwnedearningIncreasement",
    "TycoonBoosterManager.LoadCurrentLevelNum",
    "CarRepository.LoadCarLatestCosts",
    "RestoreGameDataManager.LoadRestoredDataFlag",
    "CoinManager.LoadLatestAndTotalCoin",
    "TimeManager.LoadTimeInSecondWhenQuittingAndLatestCoinEstimation",
    "CarDiscountRepository.LoadLastIsOwnedCarDiscount",
    "SpeedBoosterManager.LoadRemainingTime",
    "BoxManager.LoadBoxQueue",
    "GoldManager.LoadGold",
    "DiamondManager.LoadDiamondQuantity",
    "LevelManager.LoadCurrentLevelIndexAndXp",
    "ParkingLotManager.LoadDraggableAndUndraggableCarsInTheParking",
    "CarCounter.LoadCarCounter",
    "AdsCounter.LoadWatchedAdsCount",
    "QuestRepository.LoadProgressAndStatus",
    "ChargeLuckyChanceManeger.LoadLastChargeChance",
    "BigSaleManager.LoadFreeUpgradeData",
    "TutorialManager.LoadTutorialState",
    "TutorialManager.CheckBottomPanelActivity",
};
// These follow the block but are not part of it, so they run even when a loader inside it fails.
const Names kAfterBlock = {"UserManager.LoadPofileId", "SpeedRewardManager.LoadLastShowTime"};
// Savers do not depend on one another's success. The mark at the end comes last and also runs
// after a failed saver, so the save is still noted as a local change.
const Names kSave = {
    "DiamondManager.SaveDiamondQuantity",
    "LevelManager.SaveCurrentLevelIndexAndXp",
    "ParkingLotManager.SaveDraggableAndUndraggableCarsInTheParking",
    "RaceEarningIncreaseRepository.SaveLastIsOwnedEarningIncreasement",
    "CarDiscountRepository.SaveLastIsOwnedCarDiscount",
    "SpeedBoosterManager.SaveRemainingTime",
    "EarningBoosterManager.SaveRemainingTime",
    "CarRepository.SaveCarLatestCosts",
    "UserManager.SaveUserNameAndProfileId",
    "GoldManager.SaveGold",
    "CoinManager.SaveLatestAndTotalCoin",
    "BoxManager.SaveBoxQueue",
    "TimeManager.SaveTimeInSecondWhenQuittingAndLatestCoinEstimation",
    "TycoonBoosterManager.SaveCurrentLevelNum",
    "CarCounter.SaveCarCounter",
    "AdsCounter.SaveWatchedAdsCount",
    "QuestRepository.SaveProgressAndStatus",
    "ChargeLuckyChanceManeger.SaveLastChargeChance",
    "BigSaleManager.SaveFreeUpgradeData",
    "TutorialManager.SaveTutorialState",
    "SpeedRewardManager.SaveLastShowTime",
    "GameManager.MarkLocalDataChanged",
};
// Shorter than the start: diamonds and car costs, for example, are not read again at a resume. The
// earning booster is missing because it loads later, after the very late start delay.
const Names kResume = {
    "TycoonBoosterManager.LoadCurrentLevelNum",
    "CoinManager.LoadLatestAndTotalCoin",
    "TimeManager.LoadTimeInSecondWhenQuittingAndLatestCoinEstimation",
    "RaceEarningIncreaseRepository.LoadLastIsOwnedearningIncreasement",
    "CarDiscountRepository.LoadLastIsOwnedCarDiscount",
    "SpeedBoosterManager.LoadRemainingTime",
    "BoxManager.LoadBoxQueue",
    "GoldManager.LoadGold",
    "LevelManager.LoadCurrentLevelIndexAndXp",
    "ParkingLotManager.LoadDraggableAndUndraggableCarsInTheParking",
    "CarCounter.LoadCarCounter",
    "QuestRepository.LoadProgressAndStatus",
    "InGameTutorial.DeactiveHandObject",
};

// Keeps the order and any repeats, since the recorded steps are compared one by one.
Names Join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The part of a scheduled notification that the tests compare. The fire time is held as whole
// minutes from now, which keeps the expected rows independent of the date.
struct Reminder {
    std::string channel, title, text, largeIcon;
    int minutes;
    bool operator==(const Reminder&) const = default;
};

// Lets the test library print a readable row when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Reminder& r) {
    return out << r.channel << " \"" << r.title << "\" \"" << r.text << "\" " << r.largeIcon << " "
               << r.minutes;
}

// The marker tells a key that was never written from one that holds an empty string. Values stored
// as integers come back as text too, so a stored 1 reads "1".
std::string Stored(ENUM_prefsKeys key) {
    return UplayerPrefs::GetString(ToString(key), "<absent>");
}

class GameManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Names steps;

    void SetUp() override { world.Object("Prefs")->AddComponent<UplayerPrefs>(); }

    // Builds the scene and records its steps from creation on; `fail` names a step to fail.
    test::SessionScene& Build(const std::string& fail = "", test::SessionSceneOptions options = {}) {
        // The observer is attached right after the scene is built and before a frame runs, so the
        // start steps are recorded as well.
        scene_ = std::make_unique<test::SessionScene>(world, std::move(options));
        // The name is captured by value because the argument is gone by the time the steps run.
        scene_->game->stepObserver = [this, fail](const std::string& step) {
            // Recorded before the throw, so a failing step still appears in the list as the last
            // one of its block.
            steps.push_back(step);
            if (step == fail) throw std::runtime_error("injected failure");
        };
        return *scene_;
    }
    GameManager& game() { return *scene_->game; }

    static void StoreQuitTime(int seconds) {
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting), seconds);
    }

  private:
    // Declared after the world and therefore destroyed before it, as the scene is built on that
    // world.
    std::unique_ptr<test::SessionScene> scene_;
};

TEST_F(GameManagerTest, StartSaveAndResumeOrders) {
    struct Case {
        const char* name;
        std::function<void()> act;
        Names expected;
    };
    // The rows share one scene and run in this order, each going on from the state the one before
    // left: the resume needs the pause, and the periodic save counts on in the same session.
    const Case cases[] = {
        {"start", [this] { world.Frames(1); }, Join({kStartBlock, kAfterBlock})},
        {"very late start",
         [this] { world.Advance(GameManager::kVeryLateStartSeconds + 0.1); },
         {"EarningBoosterManager.LoadRemainingTime"}},
        {"save", [this] { game().SaveToPrefab(); }, kSave},
        {"pause", [this] { world.runtime().Pause(); }, kSave},
        {"resume",
         [this] {
             // A resume starts the late delay again, so the earning booster's loader is due a
             // second time once that delay has passed. The wait is too short for a periodic save,
             // which would show up in the list.
             world.runtime().Resume(30);
             world.Advance(GameManager::kVeryLateStartSeconds + 0.1);
         },
         Join({kResume, {"EarningBoosterManager.LoadRemainingTime"}})},
        {"periodic save", [this] { world.Advance(GameManager::kSavePeriodSeconds); }, kSave},
    };
    // The rows only capture the fixture and reach the scene when they run, so it can be built
    // after them.
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the steps of the row before, so that each list holds just what its own action
        // caused.
        steps.clear();
        c.act();
        EXPECT_EQ(steps, c.expected);
    }
}

TEST_F(GameManagerTest, ALoaderFailingSkipsTheRestOfTheBlockAndTheirStoredValuesSurviveASave) {
    struct Stores {
        std::string coins, gold, diamonds, level, parking;
    };
    const auto read = [] {
        return Stores{Stored(ENUM_prefsKeys::coinQuantity), Stored(ENUM_prefsKeys::GoldQuantity),
                      Stored(ENUM_prefsKeys::DiamondQuantity), Stored(ENUM_prefsKeys::currentLevelIndex),
                      Stored(ENUM_prefsKeys::CarsInTheParkingLot)};
    };
    // Covers both ends and the points between the stored values. At 0 nothing is loaded, at 6 the
    // coins themselves fail, at 12 coins and gold are in, at 14 only the parked cars are missing,
    // and at the last index all five are loaded.
    for (size_t k : {size_t{0}, size_t{6}, size_t{12}, size_t{14}, kStartBlock.size() - 1}) {
        SCOPED_TRACE(kStartBlock[k]);
        // A world for each round, so that no value loaded or saved in one round reaches the next.
        test::TestWorld fresh;
        fresh.Object("Prefs")->AddComponent<UplayerPrefs>();
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::coinQuantity), "5000");
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::GoldQuantity), "70");
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::DiamondQuantity), "33");
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::currentLevelIndex), 3);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::CarsInTheParkingLot), "{\"1\":4,\"2\":4}");
        // Taken before the scene exists, so it holds the stored state that no loader or saver has
        // touched.
        const Stores before = read();

        // Declared before the scene, whose observer keeps a reference to it.
        Names seen;
        test::SessionScene scene(fresh);
        scene.game->stepObserver = [&seen, k](const std::string& step) {
            seen.push_back(step);
            if (step == kStartBlock[k]) throw std::runtime_error("injected failure");
        };
        engine::LogCapture log;
        fresh.Frames(1);
        // The end is one past k, because the failing step is recorded too. For k = 6 that makes
        // seven names.
        const Names ran(kStartBlock.begin(), kStartBlock.begin() + static_cast<long>(k) + 1);
        EXPECT_EQ(seen, Join({ran, kAfterBlock}));
        EXPECT_TRUE(log.Contains(kStartBlock[k])) << "the failing loader is named";

        // What the game holds now differs from every stored value; the save writes only what was loaded.
        CoinManager::quantity = 1;
        GoldManager::quantity = 2;
        DiamondManager::quantity = 3;
        LevelManager::ins->currentLevel.index = 9;
        ParkingLotManager::ins->usedParkingLot.Clear();
        ParkingLotManager::ins->_areParkingCarsSaved = false;
        scene.game->SaveToPrefab();
        const Stores after = read();
        // Counts only the loaders before k. The one at k started but failed, so its value must be
        // treated as not loaded.
        const auto loaded = [k](const char* loader) {
            for (size_t i = 0; i < k; ++i)
                if (kStartBlock[i] == loader) return true;
            return false;
        };
        // The check works in both directions: a value that was not loaded must stay as stored, and
        // a loaded one must be written. At k = 12 the coins turn from 5000 to 1 while the 33
        // diamonds stay.
        EXPECT_EQ(after.coins == before.coins, !loaded("CoinManager.LoadLatestAndTotalCoin"));
        EXPECT_EQ(after.gold == before.gold, !loaded("GoldManager.LoadGold"));
        EXPECT_EQ(after.diamonds == before.diamonds, !loaded("DiamondManager.LoadDiamondQuantity"));
        EXPECT_EQ(after.level == before.level, !loaded("LevelManager.LoadCurrentLevelIndexAndXp"));
        EXPECT_EQ(after.parking == before.parking,
                  !loaded("ParkingLotManager.LoadDraggableAndUndraggableCarsInTheParking"));
        // The save counts as a local change even when almost nothing was loaded.
        EXPECT_EQ(Stored(ENUM_prefsKeys::HasLocalChanges), "1");
    }
}

TEST_F(GameManagerTest, AMissingManagerFailsItsLoaderAndTheRestOfTheBlock) {
    test::SessionSceneOptions options;
    // Here the failure comes from the scene itself and not from the observer, which shows that a
    // missing manager is handled like a loader that throws.
    options.leaveOut = {"DiamondManager"};
    Build("", options);
    engine::LogCapture log;
    world.Frames(1);
    const auto diamonds =
        std::find(kStartBlock.begin(), kStartBlock.end(), "DiamondManager.LoadDiamondQuantity");
    // The step of the missing manager is in the list, since the observer hears of a step before
    // the manager is needed.
    EXPECT_EQ(steps, Join({Names(kStartBlock.begin(), diamonds + 1), kAfterBlock}));
    EXPECT_TRUE(log.Contains("DiamondManager is missing"));
    // Levels load after the diamonds and are skipped, while gold loads just before them and counts
    // as loaded.
    EXPECT_FALSE(game().loadedManagers().contains("LevelManager"));
    EXPECT_TRUE(game().loadedManagers().contains("GoldManager"));
}

TEST_F(GameManagerTest, EverySaverRunsAfterOneFails) {
    // The name belongs to a saver, so the start runs through undisturbed and only the save meets
    // the failure.
    Build("LevelManager.SaveCurrentLevelIndexAndXp");
    // Goes past the late delay, so that the earning booster is loaded as well before the save.
    world.Advance(GameManager::kVeryLateStartSeconds + 0.1);
    steps.clear();
    engine::LogCapture log;
    CoinManager::quantity = 1234;
    game().SaveToPrefab();
    EXPECT_EQ(steps, kSave);
    EXPECT_TRUE(log.Contains("LevelManager.SaveCurrentLevelIndexAndXp"));
    // The coins are saved well after the failing level saver, so their value shows that the save
    // went on.
    EXPECT_EQ(Stored(ENUM_prefsKeys::coinQuantity), "1234");
    EXPECT_EQ(Stored(ENUM_prefsKeys::HasLocalChanges), "1");
    // The scripted clock does not move between the save and this line, so the times can be
    // compared exactly.
    EXPECT_EQ(Stored(ENUM_prefsKeys::LastLocalUpdateTime),
              std::to_string(TimeManager::GetCurrentUnixTimestamp()));
    const nlohmann::json state = game().DumpState();
    EXPECT_EQ(state["lastSaveTime"], engine::ToIso8601(engine::DeviceClock::UtcNow()));
    EXPECT_EQ(state["enumRaceType"], 0);
    EXPECT_EQ(state["TimeIsCorrect"], true);
}

// The whole save is one transaction: a crash before its end keeps the previous save whole, a
// crash after it keeps all of it, and a saver that fails does not cost the others their values.
TEST_F(GameManagerTest, ASaveIsOneCommitAndAFailingSaverLeavesTheOthersCommitted) {
    // The failing saver sits in the middle: diamonds, gold and coins are saved before it and the
    // change mark after it. The values read back at the end thus cover both sides of the failure.
    Build("BoxManager.SaveBoxQueue");
    world.Advance(GameManager::kVeryLateStartSeconds + 0.1);
    CoinManager::quantity = 4321;
    GoldManager::quantity = 65;
    DiamondManager::quantity = 87;
    // Earlier steps may have committed too, so the test measures the difference. One more commit
    // means that the savers do not commit one by one.
    const uint64_t commitsBefore = engine::Preferences::Store().commitCount();
    steps.clear();
    game().SaveToPrefab();
    EXPECT_EQ(steps, kSave) << "every saver ran";
    EXPECT_EQ(engine::Preferences::Store().commitCount(), commitsBefore + 1);
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());

    // Read back from the file alone, as the next start after a crash would.
    engine::Preferences::Close();
    EXPECT_EQ(Stored(ENUM_prefsKeys::coinQuantity), "4321");
    EXPECT_EQ(Stored(ENUM_prefsKeys::GoldQuantity), "65");
    EXPECT_EQ(Stored(ENUM_prefsKeys::DiamondQuantity), "87");
    EXPECT_EQ(Stored(ENUM_prefsKeys::HasLocalChanges), "1");
    EXPECT_EQ(Stored(ENUM_prefsKeys::LastLocalUpdateTime),
              std::to_string(TimeManager::GetCurrentUnixTimestamp()));
}

TEST_F(GameManagerTest, ClockCheck) {
    struct Case {
        const char* name;
        // Seconds of the stored quit time relative to now; none when absent.
        std::optional<int> quitOffset;
        // Text put in place of a number; null stores none. Without this and without an offset the
        // key stays absent, as on a first launch.
        const char* storedText;
        bool trusted;
    };
    // Only a quit time ahead of the clock counts as proof of a wrong clock. A missing or
    // unreadable one is accepted, or a new player or a damaged value would lock the game behind
    // the warning.
    const Case cases[] = {
        {"first launch", std::nullopt, nullptr, true},
        {"quit an hour ago", -3600, nullptr, true},
        {"quit time ahead of the clock", 3600, nullptr, false},
        {"quit time that does not parse", std::nullopt, "soon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        fresh.Object("Prefs")->AddComponent<UplayerPrefs>();
        const std::string key = ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting);
        // A negative offset lies in the past: -3600 is an hour ago, and 3600 has the player
        // quitting an hour from now.
        if (c.quitOffset) UplayerPrefs::SetInt(key, TimeManager::CurrentTime_seconds() + *c.quitOffset);
        if (c.storedText) UplayerPrefs::SetString(key, c.storedText);
        engine::LogCapture log;
        test::SessionScene scene(fresh);
        fresh.Advance(GameManager::kVeryLateStartSeconds + 0.1);
        EXPECT_EQ(DevelopmentManager::ins->TimeIsCorrect, c.trusted);
        EXPECT_EQ(HudEvenetHandler::ins->timeWarningIsOpen, !c.trusted);
        // A refused clock leaves the earning booster unloaded and isRunnningGame true. A trusted
        // clock gives the opposite of both.
        EXPECT_EQ(scene.game->loadedManagers().contains("EarningBoosterManager"), c.trusted);
        EXPECT_EQ(scene.game->isRunnningGame, !c.trusted);
        if (c.storedText) {
            // An unreadable value is accepted but not silently: the log names its key.
            EXPECT_TRUE(log.Contains(key));
        }

        // Lowered by hand, so that the resume has to make its own check and raise the warning
        // again.
        HudEvenetHandler::ins->timeWarningIsOpen = false;
        fresh.runtime().Pause();
        fresh.runtime().Resume(5);
        EXPECT_EQ(HudEvenetHandler::ins->timeWarningIsOpen, !c.trusted) << "at resume";

        // The pause may have left this mark, so it is removed. If it is there after the exit, the
        // exit wrote it.
        UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::HasLocalChanges));
        // With a trusted clock the 0 must be replaced by the exit's save. With a refused one the
        // time is set an hour ahead again and must stay, since saving would replace the evidence
        // of the wrong clock.
        UplayerPrefs::SetInt(key, c.trusted ? 0 : TimeManager::CurrentTime_seconds() + 3600);
        const std::string quitBeforeExit = UplayerPrefs::GetString(key, "");
        scene.game->ManualExitGame();
        // The quit request is looked at after one more frame.
        fresh.Frames(1);
        EXPECT_TRUE(fresh.runtime().quitRequested());
        EXPECT_EQ(UplayerPrefs::HasKey(ToString(ENUM_prefsKeys::HasLocalChanges)), c.trusted) << "exit saves";
        EXPECT_EQ(UplayerPrefs::GetString(key, "") == quitBeforeExit, !c.trusted);
    }
}

TEST_F(GameManagerTest, RemindersOnPause) {
    struct Case {
        const char* name;
        bool member;
        // Seconds since the last daily claim; none when never claimed.
        std::optional<int> claimedAgo;
        // Hours until the three come-back reminders. Zero or a negative number schedules none, and
        // each period is judged alone, so {0, 5, 0} gives just the second one after 300 minutes.
        int periods[3];
        std::vector<Reminder> expected;
    };
    // The offline reminder comes after 120 minutes, or after 1440 for a member, whose copy below
    // differs only in that.
    const Reminder offline{"Offline_id", "You've been stopped earning 🥺",
                           "Come Back Now To Stop Wasting Money.", "icon_offline", 120};
    Reminder memberOffline = offline;
    memberOffline.minutes = 1440;
    // Due a day after the claim. Claimed 3570 s ago leaves 82830 s, which is 1380.5 minutes and is
    // cut to 1380, or 23 h. The odd 30 s in the rows keep the result half a minute away from the
    // next whole minute.
    const auto daily = [](int minutes) {
        return Reminder{"DailyReward_Id", "You're daily reward is ready.",
                        "Click here to claim your daily reward", "icon_daily", minutes};
    };
    const auto comeBack = [](const char* channel, int minutes) {
        return Reminder{channel, "Come back", "A reward waits", "icon_offline", minutes};
    };
    // The daily reminder is left out when never claimed, when already due (90000 s is over a day)
    // and when 90 s remain, which is under two minutes. The last row leaves 9030 s, so 150
    // minutes.
    const Case cases[] = {
        {"non-member with every reminder",
         false,
         3600 - 30,
         {47, 168, 336},
         {offline, daily(23 * 60), comeBack("Offline_id_one", 47 * 60), comeBack("Offline_id_two", 168 * 60),
          comeBack("Offline_id_three", 336 * 60)}},
        {"member, never claimed, no come-back periods", true, std::nullopt, {0, 0, 0}, {memberOffline}},
        {"daily reward due in under two minutes",
         false,
         86400 - 90,
         {0, 5, 0},
         {offline, comeBack("Offline_id_two", 300)}},
        {"daily reward already due", false, 90000, {-3, 0, 1}, {offline, comeBack("Offline_id_three", 60)}},
        {"daily in 2 h 30 min", true, 86400 - 9000 - 30, {0, 0, 0}, {memberOffline, daily(150)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        fresh.Object("Prefs")->AddComponent<UplayerPrefs>();
        test::SessionScene scene(fresh);
        // The start steps run first, so the claim, the membership and the hub's texts set below
        // are not replaced by a load.
        fresh.Frames(1);
        if (c.claimedAgo) {
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::DailyRewardsTime),
                                 TimeManager::GetCurrentUnixTimestamp() - *c.claimedAgo);
        }
        MemberShipManager::ins->isMember = c.member;
        HudEvenetHandler* hub = HudEvenetHandler::ins;
        hub->Title = "Come back";
        hub->Message = "A reward waits";
        hub->PeriodHours_1 = c.periods[0];
        hub->Period_2 = c.periods[1];
        hub->Period_3 = c.periods[2];
        // Left over from before. It is missing from the expected rows, so the pause must cancel
        // what is scheduled before it adds its own.
        platform::Notifications::Current().Schedule({"stale", "old", "old", "icon_1", "icon_offline", {}});
        fresh.runtime().Pause();

        // The clock has not moved since the pause, so the differences below are the delays the
        // game asked for.
        const auto now = engine::DeviceClock::UtcNow();
        std::vector<Reminder> scheduled;
        for (const platform::LocalNotification& n : platform::Notifications::Current().Scheduled()) {
            EXPECT_EQ(n.smallIcon, "icon_1");
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - now).count();
            scheduled.push_back({n.channelId, n.title, n.text, n.largeIcon, static_cast<int>(minutes)});
        }
        EXPECT_EQ(scheduled, c.expected);

        // The reminders must be in the file as well, in the same order, and not just in memory.
        std::ifstream file(platform::LocalNotifications::FilePath());
        // Parsing with exceptions turned off gives a discarded value for bad or missing content,
        // which the array check then reports as a test failure.
        const nlohmann::json stored = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(stored.is_array());
        ASSERT_EQ(stored.size(), c.expected.size());
        for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i]["channelId"], c.expected[i].channel);

        fresh.runtime().Resume(10);
        EXPECT_TRUE(platform::Notifications::Current().Scheduled().empty()) << "resume cancels them";
    }
}

// A claim stored after 2038 is past an int of Unix seconds; its reminder still falls a day later.
TEST_F(GameManagerTest, DailyReminderAfter2038) {
    // The world starts at noon, twelve hours after the claim stored below.
    test::TestWorld later("2040-01-01T12:00:00Z");
    later.Object("Prefs")->AddComponent<UplayerPrefs>();
    test::SessionScene scene(later);
    later.Frames(1);
    // Claimed at 2040-01-01T00:00:00Z.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::DailyRewardsTime), "2208988800");
    later.runtime().Pause();
    std::optional<int> minutes;
    for (const platform::LocalNotification& n : platform::Notifications::Current().Scheduled())
        if (n.channelId == "DailyReward_Id")
            minutes = static_cast<int>(
                std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - engine::DeviceClock::UtcNow())
                    .count());
    ASSERT_TRUE(minutes) << "no daily reminder";
    // Due at midnight of the next day, 720 minutes after noon. The frame run before the pause
    // takes a little off, and the cut to whole minutes can then give 719, hence the tolerance of
    // 1.
    EXPECT_NEAR(*minutes, 12 * 60, 1);
}

// Before network time the request client's clock stands at the zero date: the daily reminder
// counts on the device clock, and a player who never claimed gets none.
TEST_F(GameManagerTest, DailyReminderBeforeNetworkTime) {
    const struct {
        const char* name;
        std::optional<int> claimedAgo;
        std::optional<int> dailyMinutes;
    } cases[] = {{"never claimed", std::nullopt, std::nullopt}, {"claimed an hour ago", 3600 - 30, 23 * 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        fresh.Object("Prefs")->AddComponent<UplayerPrefs>();
        // Scripted before the request client is created, so that it cannot fetch the time in its
        // first frame.
        platform::Reachability::Script(platform::NetworkReachability::NotReachable);
        fresh.Object("WebRequest")->AddComponent<WebRequest>();
        test::SessionScene scene(fresh);
        fresh.Frames(1);
        // The case means nothing once network time has arrived, so the test stops here in that
        // event.
        ASSERT_FALSE(WebRequest::ins->gotTime);
        if (c.claimedAgo) {
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::DailyRewardsTime),
                                 TimeManager::GetCurrentUnixTimestamp() - *c.claimedAgo);
        }
        fresh.runtime().Pause();
        // Stays empty when no daily reminder is found. Comparing it with the optional of the row
        // covers both the missing reminder and its delay.
        std::optional<int> daily;
        for (const platform::LocalNotification& n : platform::Notifications::Current().Scheduled()) {
            if (n.channelId != "DailyReward_Id") continue;
            daily = static_cast<int>(
                std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - engine::DeviceClock::UtcNow())
                    .count());
        }
        EXPECT_EQ(daily, c.dailyMinutes);
        // The script is shared by the whole process, so it is lifted before the next round builds
        // its world.
        platform::Reachability::Script(std::nullopt);
    }
}

TEST_F(GameManagerTest, SocialActivationAtCreationAndResume) {
    Build();
    world.Frames(1);
    EXPECT_EQ(platform::SocialSdk::activations(), 1);
    world.runtime().Pause();
    world.runtime().Resume(1);
    // One activation came with the start, and the pause and resume together add exactly one more.
    EXPECT_EQ(platform::SocialSdk::activations(), 2);
}

}  // namespace
