#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backend/RestoreGameDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/BigSaleManager.h"
#include "store/CarDiscountRepository.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/GameHudManager.h"
#include "ui/TutorialManager.h"

namespace {

constexpr int kSlots = 14;
constexpr int kRacing = 8;
constexpr int kQueuedBoxes = 10;

// One whole-state save of a session whose board is full: every slot holds a vehicle, most of them
// racing, and boxes wait in the queue.
void BM_SaveToPrefabFullBoard(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hangar-bench-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Statics::ResetAll();
    engine::Application::SetPersistentDataPath(folder);
    {
        auto clock = std::make_shared<engine::ManualClock>(*engine::ParseIso8601("2026-01-15T12:00:00Z"));
        engine::Runtime runtime(clock);
        runtime.BeginBuild();
        engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject::Create("Development")->AddComponent<DevelopmentManager>();
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        auto* catalogue = managers->AddComponent<CarRepository>();
        catalogue->carAssetsUrl = "Jsons/REPO_cars";
        catalogue->carOrderAssetsUrl = "Jsons/REPO_carOrder";
        managers->AddComponent<LevelRepository>();
        managers->AddComponent<TimeManager>();
        managers->AddComponent<CoinManager>();
        managers->AddComponent<DiamondManager>();
        managers->AddComponent<GoldManager>();
        managers->AddComponent<LevelManager>();
        managers->AddComponent<RacePathManager>();
        managers->AddComponent<GameHudManager>();
        managers->AddComponent<RaceEarningIncreaseRepository>();
        managers->AddComponent<TycoonBoosterManager>();
        managers->AddComponent<RestoreGameDataManager>();
        managers->AddComponent<CarDiscountRepository>();
        managers->AddComponent<SpeedBoosterManager>();
        managers->AddComponent<EarningBoosterManager>();
        managers->AddComponent<CarCounter>();
        managers->AddComponent<AdsCounter>();
        managers->AddComponent<QuestRepository>();
        managers->AddComponent<ChargeLuckyChanceManeger>();
        managers->AddComponent<BigSaleManager>();
        managers->AddComponent<TutorialManager>();
        managers->AddComponent<SpeedRewardManager>();
        auto* lot = managers->AddComponent<ParkingLotManager>();
        auto* boxes = managers->AddComponent<BoxManager>();
        auto* game = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        runtime.EndBuild();
        runtime.Advance(2);
        if (game->loadedManagers().size() < 20) state.SkipWithError("the session did not load");

        for (int slot = 1; slot <= kSlots; ++slot) lot->usedParkingLot.Set(slot, 10 + slot);
        for (int slot = 1; slot <= kRacing; ++slot) lot->undraggableCarsByLotIndex.Set(slot, false);
        for (int i = 0; i < kQueuedBoxes; ++i) boxes->bonusBoxQueue.push_back({ENUM_boxMode::_bonusBox, 12});
        CoinManager::quantity = 1.5e21;
        for (auto _ : state) {
            lot->_areParkingCarsSaved = false;
            CoinManager::quantity += 1;
            game->SaveToPrefab();
        }
    }
    engine::Statics::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveToPrefabFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
