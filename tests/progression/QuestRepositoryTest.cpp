/*
 * Runs a QuestRepository against small quest tables written to a temporary resource root, and
 * checks both what it loads and what it keeps in the stored preferences. Each test builds its
 * repository through one fixture helper, which writes both files before the component wakes and
 * loads them. Tests then change rows or preferences by hand, call the load or save method again
 * and compare the statuses as digits. The resource root and the current race type are shared by
 * the whole process, so they have to be put back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarCounter.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "session/GameManager.h"
#include "support/TestWorld.h"

namespace {

// Sixteen years of 365 days make 5840, the leap days of 2012, 2016, 2020 and 2024 add 4, and 14
// more days lead from January 1 to January 15: 5858.
constexpr int kToday = 5858;  // 2026-01-15, the test world's date, from 2010-01-01

// The quest tables written as files under a resource root of their own.
class QuestRepositoryTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    test::TempDir root;
    // Read while the fixture is built, so it holds the root from before the test. TearDown puts it
    // back before the temporary folder is destroyed with the fixture.
    std::filesystem::path before = engine::Resources::Root();

    void TearDown() override { engine::Resources::SetRoot(before); }

    // Replaces a table of the same name. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before a repository reads it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root.path() / "Jsons");
        std::ofstream(root.path() / "Jsons" / (name + ".json")) << text;
    }

    // Gives back a repository that has already loaded its tables. The object is inactive while the
    // component is added, because the two table paths can only be set after that; switching it on
    // then starts the load with the paths in place. The files and the root must also be ready by
    // then. The paths carry no ".json", although the files do.
    QuestRepository& Repository(const std::string& quests, const std::string& daily) {
        Write("quests", quests);
        Write("daily", daily);
        engine::Resources::SetRoot(root.path());
        engine::GameObject* object = world.Object("Quests");
        object->SetActive(false);
        auto* repository = object->AddComponent<QuestRepository>();
        repository->questAssetsUrl = "Jsons/quests";
        repository->dailyQuestAssetsUrl = "Jsons/daily";
        object->SetActive(true);
        return *repository;
    }

    // One digit per row, in row order: 0 is notAvailable, 1 available, 2 completed and 3 done.
    // "310" thus means done, available, notAvailable. This reads clearly only while the values
    // have a single digit.
    static std::string Statuses(const std::vector<STRUCT_quest>& rows) {
        std::string text;
        for (const STRUCT_quest& row : rows) text += std::to_string(static_cast<int>(row.Status));
        return text;
    }
};

constexpr const char* kTwoDaily =
    R"([{"Title":"Videos","dailyMode":"watchedAds","RequireQuantity":3,"PrizeValue":5},
        {"Title":"Merges","dailyMode":"brantel","RequireQuantity":10,"PrizeValue":5}])";

// Ids are the rows' positions; the enumerated fields are read from their member names, and any
// other status text (or none, or a number) is done.
TEST_F(QuestRepositoryTest, TheLoaderReadsMemberNamesSetsPositionsAndFallsBack) {
    // Both rows with Id 40 must come out as 0 and 1. The last row's "Available" differs from the
    // member name only by its capital letter and still falls back to done, so matching is
    // case-sensitive. An unknown race such as "moon", or none, becomes central.
    QuestRepository& quests = Repository(R"([
        {"Id":40,"Status":"available","raceType":"space","RequireQuantity":2,"RequireCarIndex":4,"nextQuest":1},
        {"Id":40,"Status":"notAvailable","raceType":"thunder","RequireQuantity":3},
        {"Status":"completed","raceType":"central","RequireQuantity":1},
        {"RequireQuantity":1,"raceType":"moon"},
        {"Status":1,"RequireQuantity":1},
        {"Status":"Available","RequireQuantity":1}])",
                                         R"([{"dailyMode":"watchedAds","RequireQuantity":3},
            {"dailyMode":"brantel","RequireQuantity":3}, {"RequireQuantity":3},
            {"dailyMode":"ads","RequireQuantity":3}, {"dailyMode":0,"RequireQuantity":3}])");
    struct Row {
        ENUM_questStatus status;
        ENUM_raceType race;
    };
    const std::vector<Row> expected = {
        {ENUM_questStatus::available, ENUM_raceType::space},
        {ENUM_questStatus::notAvailable, ENUM_raceType::thunder},
        {ENUM_questStatus::completed, ENUM_raceType::central},
        {ENUM_questStatus::done, ENUM_raceType::central},
        {ENUM_questStatus::done, ENUM_raceType::central},
        {ENUM_questStatus::done, ENUM_raceType::central},
    };
    // The sizes must match before the loop indexes both lists; an ASSERT ends the test here
    // instead of reading past the end.
    ASSERT_EQ(quests.Quests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("achievement row " + std::to_string(i));
        EXPECT_EQ(quests.Quests[i].Id, static_cast<int>(i));
        EXPECT_EQ(quests.Quests[i].Status, expected[i].status);
        EXPECT_EQ(quests.Quests[i].raceType, expected[i].race);
    }
    EXPECT_EQ(quests.Quests[0].RequireCarIndex, 4);
    EXPECT_EQ(quests.Quests[0].nextQuest, 1);
    // A daily row with no mode, an unknown one or a number counts as brantel.
    const std::vector<ENUM_dailyMode> modes = {ENUM_dailyMode::watchedAds, ENUM_dailyMode::brantel,
                                               ENUM_dailyMode::brantel, ENUM_dailyMode::brantel,
                                               ENUM_dailyMode::brantel};
    ASSERT_EQ(quests.DailyQuest.size(), modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(quests.DailyQuest[i].Id, static_cast<int>(i));
        EXPECT_EQ(quests.DailyQuest[i].dailyMode, modes[i]) << "daily row " << i;
    }
}

// A table that is missing or unreadable stops the loading there: the tables stay empty.
TEST_F(QuestRepositoryTest, AnUnreadableTableLeavesBothTablesEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "[{"},
        {"not an array", R"({"array":[{"RequireQuantity":1}]})"},
        {"a requirement below 1", R"([{"RequireQuantity":0}])"},
        {"a number written as text", R"([{"RequireQuantity":"3"}])"},
        {"no rows", "[]"},
    };
    // The daily table is valid in each case and would give two rows, so its emptiness shows that
    // loading stopped at the first table. An empty array counts as a failed table too. The
    // repository is destroyed at the end so that the next case starts its own.
    for (const auto& [what, table] : cases) {
        SCOPED_TRACE(what);
        QuestRepository& quests = Repository(table, kTwoDaily);
        EXPECT_TRUE(quests.Quests.empty());
        EXPECT_TRUE(quests.DailyQuest.empty()) << "the daily table is not read after a failed one";
        engine::GameObject::DestroyImmediate(&quests.gameObject());
    }
}

// Stored lists apply to the rows both hold; the daily reset runs on a first start and on a
// later day, never on a clock set back.
TEST_F(QuestRepositoryTest, StoredStatusesApplyAndTheDailyResetRunsOnANewDayOnly) {
    auto* counters = world.Object("Counters");
    auto* cars = counters->AddComponent<CarCounter>();
    auto* ads = counters->AddComponent<AdsCounter>();
    QuestRepository& quests = Repository(R"([{"Status":"available","RequireQuantity":1},
        {"Status":"notAvailable","RequireQuantity":1},{"Status":"notAvailable","RequireQuantity":1}])",
                                         kTwoDaily);
    struct Case {
        const char* what;
        int lastVisit;  // -1: none stored
        std::string stored;
        std::string daily;
        std::string expectQuests;
        std::string expectDaily;
        bool reset;
    };
    // With three quest rows, "[3,1]" sets the first two and leaves the third at 0, giving "310";
    // "[3,1,2,3]" gives "312" and its fourth entry is ignored. Text that is no list changes
    // nothing, hence "100". A reset puts the daily rows to available whatever was stored, so
    // "[3,3]" ends as "11", while the quest statuses still load. With the clock set back, "[3]"
    // gives "31".
    const std::vector<Case> cases = {
        {"first start", -1, "[3,1]", "[3,3]", "310", "11", true},
        {"same day", kToday, "[3,1,2,3]", "[3,2]", "312", "32", false},
        {"clock set back", kToday + 2, "[1]", "[3]", "100", "31", false},
        {"a day later", kToday - 1, "not a list", "[3,2]", "100", "11", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One repository serves all the cases, so its rows return to 1,0,0 and 1,1 first;
        // otherwise statuses loaded by one case would show up in the next.
        for (STRUCT_quest& row : quests.Quests) row.Status = ENUM_questStatus::notAvailable;
        quests.Quests[0].Status = ENUM_questStatus::available;
        for (STRUCT_quest& row : quests.DailyQuest) row.Status = ENUM_questStatus::available;
        if (c.lastVisit == -1) {
            UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::LastDailyVisit));
        } else {
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::LastDailyVisit), c.lastVisit);
        }
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::QuestsStatus), c.stored);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::DailyQuestStatus), c.daily);
        // Both counts start above zero, so a zero after the load can only come from the reset.
        cars->brantel = 7;
        ads->watchedAds = 4;
        ads->SaveWatchedAdsCount();

        quests.LoadProgressAndStatus();
        EXPECT_EQ(Statuses(quests.Quests), c.expectQuests);
        EXPECT_EQ(Statuses(quests.DailyQuest), c.expectDaily);
        EXPECT_EQ(cars->brantel, c.reset ? 0 : 7);
        EXPECT_EQ(ads->GetWatchedAds(), c.reset ? 0 : 4);
        // Without a reset the stored day stays as it was, even when it lies ahead: with the clock
        // set back it remains 5860 and is not pulled down to 5858.
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::LastDailyVisit), -1),
                  c.reset ? kToday : c.lastVisit);
        if (c.reset) {
            EXPECT_EQ(quests.lastDailyTime, kToday);
        }
    }
}

TEST_F(QuestRepositoryTest, TheGloryThresholdLoadsAsStoredWith5000WhenNoneOrNoMember) {
    QuestRepository& quests = Repository(R"([{"RequireQuantity":1}])", kTwoDaily);
    // A stored number counts only if it is a member of the ranking: "500" and "0" are, "7" is not
    // and gives 5000, as does text that is no number.
    const std::vector<std::pair<const char*, int>> cases = {
        {nullptr, 5000}, {"500", 500}, {"0", 0}, {"7", 5000}, {"ten", 5000}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? stored : "none");
        if (stored) {
            UplayerPrefs::SetString(ToString(ENUM_prefsKeys::CurrentGloryQuest), stored);
        } else {
            UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::CurrentGloryQuest));
        }
        // Each case starts from the same member, so the threshold loaded by one case cannot pass
        // for the result of the next.
        quests.CurrentGloryQuest = ENUM_gloryRanking::i_3;
        quests.LoadProgressAndStatus();
        EXPECT_EQ(quests.GetGloryQuest(), expected);
    }
}

// The event race's tables are other rows: their statuses go under keys of their own, and the main
// game's stored statuses stay as they were.
TEST_F(QuestRepositoryTest, AnEventRaceKeepsTheMainGamesStatuses) {
    QuestRepository& quests = Repository(R"([{"Status":"available","RequireQuantity":1}])", kTwoDaily);
    quests.Quests[0].Status = ENUM_questStatus::done;
    quests.SaveProgressAndStatus();
    // The save method picks its keys by this static value at the moment of the call, so the same
    // repository now writes to the event's keys.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    quests.Quests[0].Status = ENUM_questStatus::completed;
    quests.DailyQuest[1].Status = ENUM_questStatus::done;
    quests.SaveProgressAndStatus();
    EXPECT_EQ(UplayerPrefs::GetString("QuestsStatus_e", "-1"), "[2]");
    EXPECT_EQ(UplayerPrefs::GetString("DailyQuestStatus_e", "-1"), "[0,3]");
    // Back to central before the final load, which must read the main game's keys. The value is
    // static and would otherwise also carry over into later tests.
    GameManager::enumRaceType = ENUM_raceType::central;
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::QuestsStatus), "-1"), "[3]");
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DailyQuestStatus), "-1"), "[0,0]");
    // The row in memory still holds the event's completed, so done can only come from the main
    // game's "[3]".
    quests.LoadProgressAndStatus();
    EXPECT_EQ(quests.Quests[0].Status, ENUM_questStatus::done);
}

}  // namespace
