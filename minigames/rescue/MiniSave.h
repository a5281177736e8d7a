#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace MiniMergeGame::Scripts {

// The rescue game's whole saved state, read from and written to the preferences at every access.
// The enciphered entries are saved at once; the plain ones (the developer values and the hand
// hint) go with the next save.
class MiniSave {
  public:
    static constexpr int kLevels = 48;

    static int HighestLevel();
    static void HighestLevel(int value);
    static int CurrentLevelPlayTimes();
    static void CurrentLevelPlayTimes(int value);
    static int TutorialGameEnter();
    static void TutorialGameEnter(int value);
    static int TutorialFirstTrap();
    static void TutorialFirstTrap(int value);
    static int TutorialFirstBomb();
    static void TutorialFirstBomb(int value);
    static int TutorialFirstTimer();
    static void TutorialFirstTimer(int value);
    static int TutorialFirstXp();
    static void TutorialFirstXp(int value);
    static int TutorialFirstXpTrap();
    static void TutorialFirstXpTrap(int value);
    // 1 once the pack is bought; any other value is not bought.
    static int MiniGamePackPurchased();
    static void MiniGamePackPurchased(int value);
    static bool PackOwned() { return MiniGamePackPurchased() == 1; }
    static std::string MiniRewards();
    static void MiniRewards(const std::string& value);
    static std::string FreeLevelEntry();
    static void FreeLevelEntry(const std::string& value);

    static int HandPopupShown();
    static void HandPopupShown(int value);
    static int GameDuration();
    static void GameDuration(int value);
    static int RequiredXp();
    static void RequiredXp(int value);
    static int TimerPerBoxDrop();
    static void TimerPerBoxDrop(int value);
    static int BombPerBoxDrop();
    static void BombPerBoxDrop(int value);
    static int TrapPerBoxDrop();
    static void TrapPerBoxDrop(int value);
    static int XpPerBoxDrop();
    static void XpPerBoxDrop(int value);
    static int XpTrapPerBoxDrop();
    static void XpTrapPerBoxDrop(int value);
    static int TimerBoxDuration();
    static void TimerBoxDuration(int value);
    static int BombBoxDuration();
    static void BombBoxDuration(int value);
    static int TrapBoxDuration();
    static void TrapBoxDuration(int value);
    static int XpBoxDuration();
    static void XpBoxDuration(int value);
    static int XpTrapBoxDuration();
    static void XpTrapBoxDuration(int value);
    static int Level1Chance();
    static void Level1Chance(int value);
    static int Level2Chance();
    static void Level2Chance(int value);
    static int Level3Chance();
    static void Level3Chance(int value);
    static int Level4Chance();
    static void Level4Chance(int value);
    static int ParkingDimensionIndex();
    static void ParkingDimensionIndex(int value);
    static int GameType();
    static void GameType(int value);
    static int GameWeatherType();
    static void GameWeatherType(int value);

    // Whether the level's win diamonds are still due.
    static bool CanClaimReward(int levelIndex);
    static void ClaimLevelReward(int levelIndex);
    // Always true; makes sure the free-entry list exists.
    static bool HasFreeLevelEntry(int levelIndex);
    static void UseLevelEntry(int levelIndex);

    static std::string DefaultRewards();
    static std::string DefaultFreeEntries();

    static nlohmann::json DumpState();
};

}  // namespace MiniMergeGame::Scripts
