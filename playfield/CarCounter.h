#pragma once

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// How many vehicles of each level the player has obtained, per race type, for the achievement
// quests; and the merges since the daily merge quest last reset.
class CarCounter : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kEventLevels = 20;
    // Central counts start from this player level index.
    static constexpr int kCentralCountLevel = 8;

    static inline CarCounter* ins = nullptr;

    std::vector<int> counterCentralCar;
    std::vector<int> counterSpaceCar = std::vector<int>(kEventLevels, 0);
    std::vector<int> counterThunderCar = std::vector<int>(kEventLevels, 0);
    int brantel = 0;

    int GetCountCarByIndex(int index, int raceType) const;
    void SetCountCarByIndex(int index, int raceType);
    void SetNegativeCarbyIndex(int index, int raceType);

    int GetCountBrantel() const { return brantel; }
    // The merge counter: one more for each merge.
    void SetCountBrantel() { brantel = brantel < INT_MAX ? brantel + 1 : brantel; }
    void ResetBrantel() { brantel = 0; }

    void SaveCarCounter() const;
    void LoadCarCounter();

    // A saved count array: the JSON array of whole numbers, or none for any other text.
    static bool ReadCounts(const std::string& text, std::vector<int>& out,
                           size_t most = std::numeric_limits<size_t>::max());

    std::string StateName() const override { return "CarCounter"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<int>* Counts(int raceType);
    // The central array in the main race, the thunder array in any event race.
    std::vector<int>& SavedCounts();
    const std::vector<int>& SavedCounts() const;
    bool Counted(int index, int raceType) const;
};
