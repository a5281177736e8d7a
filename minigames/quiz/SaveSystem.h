#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"

// The story quiz's saved state. Nothing is held in memory: every call builds its key from the
// catalogue's key format and reads or writes one enciphered preference, saved at once.
// s = story, q = question, c = character of the story; flags are stored as 1 or 0.
class SaveSystem {
  public:
    static int LoadProgress(int s);
    static void SaveProgress(int s, int q);

    static void SetRetryTime(int s, int q, engine::SystemTime time);
    // True without a stored time, with a text that is no whole 64-bit date, or once the clock is there.
    static bool CanRetry(int s, int q);
    // Zero unless a readable stored time lies in the future.
    static std::chrono::seconds GetRemainingWaitTime(int s, int q);
    // Not failed any more, retry time now.
    static void ClearFailedStatus(int s, int q);

    static void SetLevelFailed(int s, int q, bool failed);
    static bool IsLevelFailed(int s, int q);
    static void SetLevelCompleted(int s, int q, bool completed);
    static bool IsLevelCompleted(int s, int q);
    static void SetRetryChoiceMade(int s, int q, bool made);
    static bool HasRetryChoiceBeenMade(int s, int q);
    // Leaves the stored choice readable: the answer rules read it back afterwards.
    static void ClearRetryChoice(int s, int q);

    static void SaveSelectedAnswer(int s, int q, int option);
    // -1 when none is stored.
    static int GetSelectedAnswer(int s, int q);
    // Leaves the stored selection readable: the correct panel shows that option's feedback.
    static void ClearSelectedAnswer(int s, int q);

    static bool HasSeenDemo(int s);
    static void SetDemoSeen(int s, bool seen);

    static void AddReward(int s, int amount);
    static int GetTotalRewards(int s);
    static void AddCharacterReward(int s, int c, int amount);
    static int GetCharacterRewards(int s, int c);
    static std::vector<int> GetAllCharacterRewards(int s, int count);

    static bool HasTakenMiniGameReward(int s, int q);
    static void MarkMiniGameRewardTaken(int s, int q);
    static bool HasSeenMiniGameToturial();
    static void MarkHasSeenMiniGameToturial();

    // The retry time's text: the decimal form of a 64-bit date whose low 62 bits count 100 ns
    // from 0001-01-01 and whose top two bits hold the kind, 01 for UTC.
    static std::string ToDateText(engine::SystemTime utc);
    // The 100 ns count since 0001-01-01 of a stored text; none when it is no whole 64-bit
    // number or lies outside the dates 0001-01-01 .. 9999-12-31.
    static std::optional<int64_t> DateTextTicks(std::string_view text);
};
