/*
 * Pins how the quiz's saved state behaves and how it is laid out in the store. The tests write
 * through SaveSystem, then read back either through its getters or straight from UplayerPrefs,
 * where key and value must match exactly. Time comes from the test world's device clock, so a wait
 * ends when a test moves that clock on. The expectations count on an empty store at the start of a
 * test, and the last test follows the same keys into the cloud upload.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/SaveSystem.h"
#include "support/TestWorld.h"

namespace {

using std::chrono::seconds;

class QuizSaveTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so the clock starts at this noon again and no test
    // sees the time another one set.
    test::TestWorld world{"2026-01-15T12:00:00Z"};
    // Reads the clock that world.clock().Set() changes, so Set(Now() + x) moves on from the
    // present moment, not from the start time.
    engine::SystemTime Now() { return engine::DeviceClock::UtcNow(); }
};

TEST_F(QuizSaveTest, AFreshInstallationHasNoProgressNoWaitAndNoTotals) {
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(SaveSystem::LoadProgress(s), -1) << s;
        EXPECT_EQ(SaveSystem::GetTotalRewards(s), 0) << s;
        EXPECT_FALSE(SaveSystem::HasSeenDemo(s)) << s;
        EXPECT_EQ(SaveSystem::GetAllCharacterRewards(s, 3), (std::vector<int>{0, 0, 0})) << s;
        for (int q = 0; q < 12; ++q) {
            EXPECT_TRUE(SaveSystem::CanRetry(s, q));
            EXPECT_EQ(SaveSystem::GetRemainingWaitTime(s, q), seconds{0});
            EXPECT_FALSE(SaveSystem::IsLevelFailed(s, q));
            EXPECT_FALSE(SaveSystem::IsLevelCompleted(s, q));
            EXPECT_FALSE(SaveSystem::HasRetryChoiceBeenMade(s, q));
            EXPECT_FALSE(SaveSystem::HasTakenMiniGameReward(s, q));
            EXPECT_EQ(SaveSystem::GetSelectedAnswer(s, q), -1);
        }
    }
    EXPECT_FALSE(SaveSystem::HasSeenMiniGameToturial());
}

TEST_F(QuizSaveTest, AFourHourWaitRunsOnTheDeviceClockAndEndsAtItsTime) {
    // Four hours are 4 * 3600 = 14400 seconds. Stories and questions are given as indices from 0,
    // here story 1, question 2.
    SaveSystem::SetRetryTime(1, 2, Now() + seconds{14400});
    EXPECT_FALSE(SaveSystem::CanRetry(1, 2));
    EXPECT_EQ(SaveSystem::GetRemainingWaitTime(1, 2), seconds{14400});
    world.clock().Set(Now() + seconds{90});
    EXPECT_FALSE(SaveSystem::CanRetry(1, 2));
    EXPECT_EQ(SaveSystem::GetRemainingWaitTime(1, 2), seconds{14310}) << "just under four hours";
    EXPECT_TRUE(SaveSystem::CanRetry(1, 3)) << "another question waits for nothing";
    // The clock already stands 90 seconds in, and 90 + 14310 = 14400, so this lands exactly on the
    // stored time. The retry must open at that moment, not one second after it.
    world.clock().Set(Now() + seconds{14310});
    EXPECT_TRUE(SaveSystem::CanRetry(1, 2)) << "at the stored time";
    EXPECT_EQ(SaveSystem::GetRemainingWaitTime(1, 2), seconds{0});
}

// Clearing the failure has to drop the stored wait along with the flag. If the four-hour time
// stayed behind, CanRetry would still refuse.
TEST_F(QuizSaveTest, ClearingAFailureAllowsTheRetryAtOnce) {
    SaveSystem::SetLevelFailed(0, 5, true);
    SaveSystem::SetRetryTime(0, 5, Now() + seconds{14400});
    SaveSystem::ClearFailedStatus(0, 5);
    EXPECT_FALSE(SaveSystem::IsLevelFailed(0, 5));
    EXPECT_TRUE(SaveSystem::CanRetry(0, 5));
    EXPECT_EQ(SaveSystem::GetRemainingWaitTime(0, 5), seconds{0});
}

// A retry text another build or a tampered store left: never a crash, always retry allowed.
TEST_F(QuizSaveTest, ARetryTextThatIsNoDateAllowsTheRetry) {
    // Besides plain words and the empty text, these cover a number with a space before or a letter
    // after it and one with too many digits for 64 bits. For the range case, 7767064994427387904
    // less 2^62 leaves 3155378976000000000, one step past the last moment of the year 9999.
    const std::vector<std::string> texts = {
        "soon", "", " 5250398882427387904", "5250398882427387904x", "99999999999999999999999",
        // 100 ns steps past 9999-12-31 with the UTC kind, and the same past the 62 bits' room.
        "7767064994427387904", "9223372036854775807", "-1"};
    for (const std::string& text : texts) {
        UplayerPrefs::SetString("retry_2_7", text);
        EXPECT_TRUE(SaveSystem::CanRetry(2, 7)) << "[" << text << "]";
        EXPECT_EQ(SaveSystem::GetRemainingWaitTime(2, 7), seconds{0}) << "[" << text << "]";
    }
}

// The text is one decimal number: the steps since 0001-01-01 in the low 62 bits, plus 2^62 =
// 4611686018427387904 as the UTC mark. For 1970 that is 621355968000000000 + 4611686018427387904 =
// 5233041986427387904. The half second in the last case adds 5000000 steps, so fractions must
// survive the conversion.
TEST_F(QuizSaveTest, TheRetryTimeIsStoredAsAUtcDateOfHundredNanosecondSteps) {
    const struct {
        const char* iso;
        const char* text;
    } cases[] = {
        {"2025-01-01T00:00:00Z", "5250398882427387904"},
        {"1970-01-01T00:00:00Z", "5233041986427387904"},
        {"2026-01-15T12:00:00.5Z", "5250726770432387904"},
    };
    for (const auto& c : cases) {
        const auto time = engine::ParseIso8601(c.iso);
        ASSERT_TRUE(time) << c.iso;
        EXPECT_EQ(SaveSystem::ToDateText(*time), c.text) << c.iso;
    }
    SaveSystem::SetRetryTime(3, 1, *engine::ParseIso8601("2025-01-01T00:00:00Z"));
    EXPECT_EQ(UplayerPrefs::GetString("retry_3_1", ""), "5250398882427387904");
    EXPECT_TRUE(SaveSystem::CanRetry(3, 1)) << "a year before the device's now";
}

TEST_F(QuizSaveTest, ClearsLeaveTheStoredChoiceAndSelectionReadable) {
    SaveSystem::SaveSelectedAnswer(0, 3, 2);
    SaveSystem::ClearSelectedAnswer(0, 3);
    EXPECT_EQ(SaveSystem::GetSelectedAnswer(0, 3), 2);
    SaveSystem::SetRetryChoiceMade(0, 3, true);
    SaveSystem::ClearRetryChoice(0, 3);
    EXPECT_TRUE(SaveSystem::HasRetryChoiceBeenMade(0, 3));
}

TEST_F(QuizSaveTest, TotalsAddUpWithoutBoundsOfTheirOwn) {
    SaveSystem::AddReward(2, 500);
    SaveSystem::AddReward(2, 500);
    // A negative reward lowers the total: 500 + 500 - 200 = 800. Story 3 stays at 0 because each
    // story has its own key.
    SaveSystem::AddReward(2, -200);
    EXPECT_EQ(SaveSystem::GetTotalRewards(2), 800);
    EXPECT_EQ(SaveSystem::GetTotalRewards(3), 0);
    SaveSystem::AddCharacterReward(1, 0, 3);
    SaveSystem::AddCharacterReward(1, 2, -4);
    SaveSystem::AddCharacterReward(1, 2, 1);
    EXPECT_EQ(SaveSystem::GetAllCharacterRewards(1, 3), (std::vector<int>{3, 0, -3}));
    SaveSystem::AddReward(0, 2'000'000'000);
    // The sum would be 4000000000, beyond a 32-bit int, so the total has to stop at the largest
    // value.
    SaveSystem::AddReward(0, 2'000'000'000);
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 2'147'483'647) << "the stored int's end, not a wrap";
}

// The cloud copy and other builds read these keys: each operation writes the key its format
// names, with the value stored as the flag's 1 or the number itself.
TEST_F(QuizSaveTest, EveryOperationWritesTheKeyItsFormatNames) {
    const struct {
        std::function<void()> write;
        const char* key;
        int stored;
    } cases[] = {
        {[] { SaveSystem::SaveProgress(2, 5); }, "CurrentStoryLevel_2", 5},
        {[] { SaveSystem::SetLevelFailed(1, 4, true); }, "failed_1_4", 1},
        {[] { SaveSystem::SetLevelCompleted(3, 11, true); }, "completed_3_11", 1},
        {[] { SaveSystem::SetRetryChoiceMade(0, 9, true); }, "retry_choice_0_9", 1},
        {[] { SaveSystem::SaveSelectedAnswer(2, 0, 3); }, "selected_answer_2_0", 3},
        {[] { SaveSystem::SetDemoSeen(0, true); }, "demo_Seen_0", 1},
        {[] { SaveSystem::AddReward(3, 70); }, "total_rewards_3", 70},
        {[] { SaveSystem::AddCharacterReward(1, 2, 6); }, "char_rewards_1_2", 6},
        {[] { SaveSystem::MarkMiniGameRewardTaken(0, 4); }, "idleminigame_reward_0_4", 1},
        {[] { SaveSystem::MarkHasSeenMiniGameToturial(); }, "HasSeenToturial", 1},
    };
    for (const auto& c : cases) {
        c.write();
        // No case stores -99, so a missing or differently spelt key shows up as that default
        // instead of passing by chance.
        EXPECT_EQ(UplayerPrefs::GetInt(c.key, -99), c.stored) << c.key;
    }
    EXPECT_TRUE(SaveSystem::IsLevelCompleted(3, 11));
    SaveSystem::SetLevelCompleted(3, 11, false);
    // Unsetting a flag writes 0 and keeps the key; a deleted key would give -99 here.
    EXPECT_EQ(UplayerPrefs::GetInt("completed_3_11", -99), 0);
    UplayerPrefs::SetInt("failed_1_5", 2);
    EXPECT_FALSE(SaveSystem::IsLevelFailed(1, 5)) << "only 1 reads as set";
}

TEST_F(QuizSaveTest, TheCloudUploadReadsTheQuizThroughTheSameKeys) {
    SaveSystem::MarkHasSeenMiniGameToturial();
    SaveSystem::AddCharacterReward(1, 1, 7);
    SaveSystem::AddReward(2, 5000);
    SaveSystem::AddReward(3, -30);
    SaveSystem::SaveProgress(3, 11);
    SaveSystem::SetLevelCompleted(3, 11, true);
    SaveSystem::SetDemoSeen(0, true);
    nlohmann::json upload = nlohmann::json::object();
    // Asks for 4 stories of 15 questions, more than the 12 a story has, so completed_0_14 exists
    // in the upload although nothing ever stored it.
    ServerApi::AddIdleMiniGameKeys(upload, 4, 15);
    // The tutorial and demo flags go up as JSON booleans, while completed goes up as a number. The
    // json library does not treat true and 1 as equal, so a changed type fails here.
    EXPECT_EQ(upload["HasSeenToturial"], true);
    EXPECT_EQ(upload["char_rewards_1_1"], 7);
    EXPECT_EQ(upload["char_rewards_1_0"], 0);
    EXPECT_EQ(upload["total_rewards_2"], 5000);
    EXPECT_EQ(upload["total_rewards_3"], -30);
    EXPECT_EQ(upload["CurrentStoryLevel_3"], 11);
    EXPECT_EQ(upload["CurrentStoryLevel_0"], -1);
    EXPECT_EQ(upload["completed_3_11"], 1);
    EXPECT_EQ(upload["completed_0_14"], -1) << "absent entries go up as -1";
    EXPECT_EQ(upload["demo_Seen_0"], true);
    // One tutorial flag, 3 character totals, 2 reward totals, 4 * 15 = 60 completed entries, 4
    // progress entries and one demo flag make 71. Reading a missing key with [] inserts a null, so
    // a misspelt key above would raise this count as well.
    EXPECT_EQ(upload.size(), 1u + 3 + 2 + 60 + 4 + 1);
}

}  // namespace
