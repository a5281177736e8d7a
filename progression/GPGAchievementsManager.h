#pragma once

#include <functional>
#include <string>

// The game's one way to the platform's achievements; while the player is not signed in it only
// warns and answers false.
class GPGAchievementsManager {
  public:
    using Completion = std::function<void(bool)>;

    static bool IsAuthenticated();
    static void UnlockAchievement(const std::string& achievementId, const Completion& completion = nullptr);
    static void IncrementAchievement(const std::string& achievementId, int steps,
                                     const Completion& completion = nullptr);
    static void ReportProgress(const std::string& achievementId, double progress,
                               const Completion& completion = nullptr);
    static void ShowAchievementsUI(const Completion& completion = nullptr);
    // Whether the signed-in player has it unlocked already; false while signed out.
    static bool IsUnlocked(const std::string& achievementId);
};
