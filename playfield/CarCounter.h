#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// How many vehicles of each level the player has obtained, per race type. So far the counting
// that the parking lot does when it places a new vehicle; saving the counts is still to come.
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
    // The session's load and save of the counts; not built yet.
    void LoadCarCounter() {}
    void SaveCarCounter() {}
    // The merge counter: one more for each merge.
    void SetCountBrantel() { ++brantel; }

    std::string StateName() const override { return "CarCounter"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<int>* Counts(int raceType);
};
