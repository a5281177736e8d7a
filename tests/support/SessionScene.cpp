/*
 * Assembles the managers of a main scene inside one BeginBuild/EndBuild pair of the world's
 * runtime. Preferences and development settings come first, then the tables and scene points, then
 * the session managers, and the game manager last on an object of its own. Add decides whether a
 * component on the shared managers object is made at all, so those that need set-up are configured
 * behind a null test. WaitForBoard then moves the world's time past the parking lot's start-up
 * delay.
 */
#include "support/SessionScene.h"

#include "backend/RestoreGameDataManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/RacePathManager.h"
#include "playfield/TrashController.h"
#include "progression/DailyRewardsManager.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "services/AppLovinAds.h"
#include "services/CrossSellingManager.h"
#include "services/GameNotificationsManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/RewardBoxManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardManager.h"
#include "session/TycoonBoosterManager.h"
#include "session/UIPagePriorityManager.h"
#include "store/BigSaleManager.h"
#include "store/CarDiscountRepository.h"
#include "store/MemberShipManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/InGameTutorial.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/SoundManager.h"
#include "ui/TutorialManager.h"

namespace test {

namespace {
// Slot i is placed at 1.2 * i, so the default six run from 1.2 to 7.2.
constexpr float kSlotSpacing = 1.2f;
constexpr float kBoxStartHeight = 4;
}  // namespace

// Gives null when `name` is in leaveOut. The name is matched as text and not derived from T, so
// each call has to pass the exact class name, and a misspelt entry in leaveOut matches nothing and
// leaves the component in the scene.
template <class T>
T* SessionScene::Add(const char* name) {
    if (options_.leaveOut.contains(name)) return nullptr;
    return managers->AddComponent<T>();
}

// The options are moved into the member first, so the body must read options_ and not the emptied
// parameter. Prefs and Development are made without Add, so leaveOut cannot drop them.
SessionScene::SessionScene(TestWorld& world, SessionSceneOptions options)
    : world_(world), options_(std::move(options)) {
    world.runtime().BeginBuild();
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    world.Object("Development")->AddComponent<DevelopmentManager>();
    // Has to be set before the first Add, which puts its component on this object.
    managers = world.Object("Managers");

    auto* catalogue = Add<CarRepository>("CarRepository");
    if (catalogue) {
        catalogue->carAssetsUrl = "Jsons/REPO_cars";
        catalogue->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    }
    Add<LevelRepository>("LevelRepository");
    if (auto* lots = Add<ParkingLotRepository>("ParkingLotRepository")) {
        STRUCT_parkingLot row;
        row.level = 1;
        // Slot numbers start at 1. With `slots` at 0 the loop does not run and the row has no
        // ordinary slots.
        for (int i = 1; i <= options_.slots; ++i)
            row.slots.push_back({i, kSlotSpacing * static_cast<float>(i), 0});
        // VIP slots have a list of their own, so number 1 here does not clash with slot 1 of the
        // row. The -1.5 keeps it off the row's line, where that value is 0.
        if (options_.vipSlot) row.vipSlots.push_back({1, 0, -1.5f});
        // Replaces the whole table with this single row, so level 1 is the only level with a lot.
        lots->parkingLot = {row};
    }
    if (auto* parents = Add<ParentsRepository>("ParentsRepository")) {
        parents->instantiatedCarsInParking = world.Object("ParkedCars");
        parents->instantiatedCardInRace = world.Object("RacingCars");
    }
    if (auto* points = Add<ImportantPointsRepository>("ImportantPointsRepository")) {
        points->CenterOfGame = world.Object("Center");
        points->startPointBox = world.Object("BoxStart");
        points->startPointBox->transform().SetPosition({0, kBoxStartHeight, 0});
        points->raceStartPoint = world.Object("RaceStart");
    }

    Add<GameConfig>("GameConfig");
    Add<TimeManager>("TimeManager");
    // Only the message strip is wired: one object carries both the rectangle and the text, and it
    // starts hidden. Tests that read other HUD fields have to set them themselves.
    if (auto* hud = Add<GameHudController>("GameHudController")) {
        hud->warningMsg = world.Object("WarningMsg");
        hud->warningMsg->AddComponent<engine::RectTransform>();
        hud->messageText = hud->warningMsg->AddComponent<engine::Text>();
        hud->warningMsg->SetActive(false);
    }
    Add<GameHudManager>("GameHudManager");
    Add<HudEvenetHandler>("HudEvenetHandler");
    Add<EventHandleManager>("EventHandleManager");
    Add<InGameNotification>("InGameNotification");
    Add<InGameTutorial>("InGameTutorial");
    Add<ParticleManager>("ParticleManager");
    Add<SoundManager>("SoundManager");
    // This is what puts the tutorial past its box gate. A scene without the TutorialManager skips
    // it.
    if (auto* tutorial = Add<TutorialManager>("TutorialManager")) tutorial->currentTutorialId = 99;
    Add<UIPagePriorityManager>("UIPagePriorityManager");
    Add<MemberShipManager>("MemberShipManager");
    Add<RaceEarningIncreaseRepository>("RaceEarningIncreaseRepository");
    Add<CarDiscountRepository>("CarDiscountRepository");
    Add<BigSaleManager>("BigSaleManager");
    Add<RestoreGameDataManager>("RestoreGameDataManager");
    Add<TycoonBoosterManager>("TycoonBoosterManager");
    Add<SpeedBoosterManager>("SpeedBoosterManager");
    Add<EarningBoosterManager>("EarningBoosterManager");
    Add<SpeedRewardManager>("SpeedRewardManager");
    Add<ChargeLuckyChanceManeger>("ChargeLuckyChanceManeger");
    Add<RewardBoxManager>("RewardBoxManager");
    Add<CoinManager>("CoinManager");
    Add<DiamondManager>("DiamondManager");
    Add<GoldManager>("GoldManager");
    Add<LevelManager>("LevelManager");
    Add<CarCounter>("CarCounter");
    Add<CarProgressManager>("CarProgressManager");
    Add<AdsCounter>("AdsCounter");
    Add<AppLovinAds>("AppLovinAds");
    Add<QuestRepository>("QuestRepository");
    Add<DailyRewardsManager>("DailyRewardsManager");
    Add<CrossSellingManager>("CrossSellingManager");
    Add<GameNotificationsManager>("GameNotificationsManager");
    Add<MiniGameManager>("MiniGameManager");
    Add<TrashController>("TrashController");
    Add<RacePathManager>("RacePathManager");
    Add<ParkingLotManager>("ParkingLotManager");
    Add<BoxManager>("BoxManager");
    // Governed by the gameManager option and not by leaveOut. When it is off, `game` stays null
    // and a test must not use it.
    if (options_.gameManager) game = world.Object("Game")->AddComponent<GameManager>();
    // Closes the build opened at the top, so an early return added between the two would leave it
    // open.
    world.runtime().EndBuild();
}

void SessionScene::WaitForBoard() {
    // The extra 0.1 s carries the clock beyond the delay instead of stopping right on it, where
    // fixed frame steps could fall just short.
    world_.Advance(ParkingLotManager::kStartUpDelaySeconds + 0.1);
}

}  // namespace test
