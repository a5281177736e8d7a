#include <string>

#include "app/scenes/BannerBuilder.h"
#include "app/scenes/BoosterBuilder.h"
#include "app/scenes/CarProgressBarBuilder.h"
#include "app/scenes/CareerBuilder.h"
#include "app/scenes/ConsentPageBuilder.h"
#include "app/scenes/DailyRewardsBuilder.h"
#include "app/scenes/DiamondShopBuilder.h"
#include "app/scenes/EconomyBuilder.h"
#include "app/scenes/EffectsBuilder.h"
#include "app/scenes/EventBuilder.h"
#include "app/scenes/GiftsAndHintsBuilder.h"
#include "app/scenes/HudButtonsBuilder.h"
#include "app/scenes/LeaderboardBuilder.h"
#include "app/scenes/OffersBuilder.h"
#include "app/scenes/OfflinePageBuilder.h"
#include "app/scenes/PlayfieldBuilder.h"
#include "app/scenes/ProfileBuilder.h"
#include "app/scenes/QuestBuilder.h"
#include "app/scenes/QuizBuilder.h"
#include "app/scenes/RescueBuilder.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/ScreenFitBuilder.h"
#include "app/scenes/SessionBuilder.h"
#include "app/scenes/SplashBuilder.h"
#include "app/scenes/StoreBuilder.h"
#include "app/scenes/TopBarBuilder.h"
#include "app/scenes/TutorialBuilder.h"
#include "app/scenes/UiKit.h"
#include "app/scenes/UnlockedPopupBuilder.h"
#include "app/scenes/WindowsBuilder.h"
#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/TimeManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/MergingMechanism.h"
#include "playfield/TrashController.h"
#include "progression/LeaderBoardHudManager.h"
#include "services/CrossSellingManager.h"
#include "services/EmailConnect.h"
#include "services/ShotManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/SpeedBoosterManager.h"
#include "session/TycoonBoosterManager.h"
#include "session/UIPagePriorityManager.h"
#include "session/UfoManager.h"
#include "store/CarDiscountRepository.h"
#include "store/DiamondShopManager.h"
#include "store/MemberShipManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "store/SpecialOfferManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/ParticleManager.h"
#include "ui/TutorialManager.h"

namespace {

void BuildCamera() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({0, 0, -10});
    // Ten world units tall: the board, the race path around it and room for the bars.
    camera->AddComponent<engine::Camera>()->orthographicSize = 5;
}

// The two gold ladders sit on the vehicle repository's object and read its race type. An event
// race's bundle carries the same tables under these paths in lower case.
void AddGoldLadders(engine::GameObject& carsObject) {
    auto* discounts = carsObject.AddComponent<CarDiscountRepository>();
    discounts->assetsUrl = "Jsons/REPO_carDiscount";
    auto* earnings = carsObject.AddComponent<RaceEarningIncreaseRepository>();
    earnings->assetUrl = "Jsons/REPO_raceEarningIncrease";
    for (int k = 0; k < 10; ++k) {
        discounts->discountSprite.push_back("ladder_discount_" + std::to_string(k));
        earnings->earningSprite.push_back("ladder_earning_" + std::to_string(k));
    }
}

engine::GameObject* BuildManagers(ENUM_raceType race) {
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    scenekit::Own<DevelopmentManager>(*managers, "DevelopmentManager");
    scenekit::Own<GameConfig>(*managers, "GameConfig");
    scenekit::Own<TimeManager>(*managers, "TimeManager");
    scenekit::Own<CommonFunctions>(*managers, "CommonFunctions");
    auto* cars = scenekit::Own<CarRepository>(*managers, "CarRepository");
    if (race == ENUM_raceType::central) {
        cars->carAssetsUrl = "Jsons/REPO_cars";
        cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    } else {
        // The content bundle serves these paths in lower case; without it the shipped tables do.
        cars->carAssetsUrl = "Jsons/REPO_eventCars";
        cars->carOrderAssetsUrl = "Jsons/REPO_eventCarOrder";
        cars->gameType = race;
    }
    AddGoldLadders(cars->gameObject());
    scenekit::Own<LevelRepository>(*managers, "LevelRepository");
    scenekit::Own<LevelManager>(*managers, "LevelManager");
    scenekit::Own<UIPagePriorityManager>(*managers, "UIPagePriorityManager");
    scenekit::Own<CoinManager>(*managers, "CoinManager");
    scenekit::Own<DiamondManager>(*managers, "DiamondManager");
    scenekit::Own<GoldManager>(*managers, "GoldManager");
    scenekit::Own<MemberShipManager>(*managers, "MemberShipManager");
    scenekit::Own<TycoonBoosterManager>(*managers, "TycoonBoosterManager");
    scenekit::Own<SpeedBoosterManager>(*managers, "SpeedBoosterManager");
    scenekit::Own<EarningBoosterManager>(*managers, "EarningBoosterManager");
    scenekit::Own<FreeDeliveryManager>(*managers, "FreeDeliveryManager");
    scenekit::Own<HudEvenetHandler>(*managers, "HudEvenetHandler");
    scenekit::Own<EventHandleManager>(*managers, "EventHandleManager");
    scenekit::Own<InGameNotification>(*managers, "InGameNotification");
    scenekit::Own<ParticleManager>(*managers, "ParticleManager");
    scenekit::Own<CrossSellingManager>(*managers, "CrossSellingManager");
    // The career page's settings rows and the consent page's policy link use them.
    scenekit::Own<EmailConnect>(*managers, "EmailConnect");
    scenekit::Own<ShotManager>(*managers, "ShotManager");
    scenekit::Own<MergingMechanism>(*managers, "MergingMechanism");
    scenekit::Own<ChangingMechanism>(*managers, "ChangingMechanism");
    scenekit::Own<MiniGameManager>(*managers, "MiniGameManager");
    // The tutorial lets the first UFO fly through it.
    scenekit::Own<UfoManager>(*managers, "UfoManager");
    // Reached by the window hub's start; the leaderboard builder fills in its page.
    scenekit::Own<LeaderBoardHudManager>(*managers, "LeaderBoardHudManager");
    scenekit::Own<DiamondShop::Special::SpecialOfferManager>(*managers, "SpecialOfferManager");
    scenekit::Own<GooglePlayServiceManager>(*managers, "GooglePlayServiceManager")->levelAchievementIds = {
        "achievement_level_5",  "achievement_level_10", "achievement_level_20", "achievement_level_30",
        "achievement_level_40", "achievement_level_50", "achievement_level_60"};
    scenekit::Own<GameCenterServiceManager>(*managers, "GameCenterServiceManager");
    // Asks the API for the diamond catalogue when it starts; its page comes later.
    scenekit::Own<DiamondShopManager>(*managers, "DiamondShopManager");
    return managers;
}

// The bin the drag shows lives on the board; its controller with the session's managers.
void ConnectTrash(engine::GameObject& playfield, engine::GameObject& session) {
    engine::GameObject* bin = playfield.FindChild("Trash/TrashBin");
    engine::GameObject* holder = session.FindChild("SessionManagers/TrashController");
    if (!bin || !holder) return;
    if (auto* trash = holder->GetComponent<TrashController>()) trash->trash = bin;
}

// The main scene and the event scene hold the same managers and pages; the race type, set first,
// makes every one of them take the event keys and tables in the event scene.
void BuildPlayingScene(ENUM_raceType race) {
    GameManager::enumRaceType = race;
    BuildCamera();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* managers = BuildManagers(race);
    engine::GameObject* playfield = engine::GameObject::Create("Playfield");
    BuildPlayfield(*playfield);
    engine::RectTransform* canvas = uikit::Canvas("Canvas", 0);
    BuildTopBar(canvas->gameObject());
    engine::GameObject* session = engine::GameObject::Create("Session");
    SessionBuilder::AddSessionManagers(*session, canvas->gameObject());
    if (auto* progress = engine::GameObject::FindObjectOfType<CarProgressManager>(true))
        BuildCarProgressBar(canvas->gameObject(), *progress);
    // Under the windows, which cover them while they are up.
    BuildHudButtons(canvas->gameObject());
    BuildEvent(canvas->gameObject(), *managers, race);
    BuildWindows(canvas->gameObject());
    BuildDiamondShopPage(canvas->gameObject());
    BuildPurchasePages(canvas->gameObject());
    BuildCareer(*managers);
    if (race == ENUM_raceType::central) BuildQuiz(*managers);
    BuildQuests(canvas->gameObject());
    BuildDailyRewards(canvas->gameObject());
    BuildLeaderboards(canvas->gameObject(), *managers);
    BuildProfile(*managers);
    if (engine::GameObject* pages = canvas->gameObject().FindChild("FullPages"))
        BuildOfflineEarningPage(*pages);
    BuildEconomy(canvas->gameObject());
    BuildTutorial(canvas->gameObject());
    BuildBoosters(canvas->gameObject());
    BuildGiftsAndHints(canvas->gameObject());
    BuildScreenFitting(*playfield, canvas->gameObject());
    BuildBanners(canvas->gameObject());
    BuildSceneEffects(*playfield, canvas->gameObject());
    BuildUnlockedPopup();
    BuildOffers(canvas->gameObject());
    BuildEventResult(canvas->gameObject(), *managers, race);
    if (race == ENUM_raceType::central) {
        BuildRescueGame(*playfield, canvas->gameObject());
        BuildQuizScreens(*managers, *playfield, canvas->gameObject());
    }
    HideUntilRevealed();
    FitPagesToShortScreens(canvas->gameObject());
    // Messages answer taps on windows and pages, so they are drawn over all of them.
    if (auto* hud = engine::GameObject::FindObjectOfType<GameHudController>(true); hud && hud->warningMsg)
        hud->warningMsg->SetAsLastSibling();
    // Under the splash: the page waits for the player once the loading is over.
    if (race == ENUM_raceType::central) BuildConsentPage(uikit::Canvas("ConsentCanvas", 90)->gameObject());
    // Above every other canvas: the page covers the game until the loading has finished.
    BuildSplash(uikit::Canvas("SplashCanvas", 100)->gameObject(), true);
    SessionBuilder::AddGameManager(*session);
    ConnectTrash(*playfield, *session);
}

}  // namespace

void SceneCatalog::BuildMainScene(engine::Scene&) {
    BuildPlayingScene(ENUM_raceType::central);
}

void SceneCatalog::BuildEventScene(engine::Scene&) {
    BuildPlayingScene(ENUM_raceType::thunder);
}
