/*
 * Boots the game offline into its main scene and checks the live object tree: instance counts,
 * static fields, lookup paths, tutorial controls, page layouts and drawn output. Tables of
 * expected rows drive the larger tests, and two of those also scan the game's source text, so a
 * field or path newly used in code fails until a table lists it. The fixture's SetUp carries every
 * test to the same point, past loading and consent, at the phone's resolution. From there a test
 * changes state through the game's own managers, steps the simulated world with Advance or Frames,
 * and only then reads rectangles, hits or fields. Tests that point at controls first hide the
 * tutorial's own help, which would otherwise lie over them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/CheckoutPaths.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/CanvasDrawer.h"
#include "app/frontend/DrawList.h"
#include "app/frontend/PictureTable.h"
#include "app/frontend/SceneDrawer.h"
#include "app/scenes/SceneCatalog.h"
#include "backend/AssetBundleNewLoader.h"
#include "backend/DeepLinkHandler.h"
#include "backend/EventBundleManager.h"
#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "backend/NakamaController.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/RestoreWithAccountGuiController.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DebugLogWindow.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "foundations/RequestQueue.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/Utility/NTPDate.h"
#include "foundations/WebRequest.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/AudioManager.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/MiniGameManager.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/Tutorial.h"
#include "platform/LaunchSettings.h"
#include "platform/Links.h"
#include "platform/Notifications.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/EndpointController.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/MergingMechanism.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/TrashController.h"
#include "progression/AchievementsQuestManeger.h"
#include "progression/CareerHudManager.h"
#include "progression/CountryRepository.h"
#include "progression/DailyQuestManager.h"
#include "progression/DailyRewardsManager.h"
#include "progression/EmailHudManager.h"
#include "progression/EventGameManager.h"
#include "progression/GloryCollectedRepositories.h"
#include "progression/GloryQuestManager.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/ProfileFlagManager.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/QuestGuiController.h"
#include "progression/QuestRepository.h"
#include "progression/RankManager.h"
#include "progression/SingleRankController.h"
#include "progression/TimeTracker.h"
#include "progression/UserManager.h"
#include "progression/UsernameHudManager.h"
#include "services/AdsCounter.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/ConsentMenu.h"
#include "services/CrossSellingManager.h"
#include "services/CustomNotificationHelper.h"
#include "services/CustomNotificationManager.h"
#include "services/EmailConnect.h"
#include "services/FacebookInit.h"
#include "services/FirebaseCloudMessaging.h"
#include "services/ForceUpdateController.h"
#include "services/GameNotificationsManager.h"
#include "services/LocalNotificationHelper.h"
#include "services/LocalNotificationManager.h"
#include "services/MobileNotificationManager.h"
#include "services/RateUsManager.h"
#include "services/ServicesSettings.h"
#include "services/SessionController.h"
#include "services/ShotManager.h"
#include "services/SpeedController.h"
#include "services/TouchSystemManager.h"
#include "session/AllPlanesSpeedController.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/ExchangeRateController.h"
#include "session/FreeDeliveryGuiController.h"
#include "session/FreeDeliveryManager.h"
#include "session/FreeUpgradeHudManager.h"
#include "session/FreeUpgradeManager.h"
#include "session/GameManager.h"
#include "session/GoldHudManager.h"
#include "session/GoldManager.h"
#include "session/HelicopterSound.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/LuckySpinMechanism.h"
#include "session/OfflineEarningGuiController.h"
#include "session/OfflineEarningManager.h"
#include "session/RewardBoxManager.h"
#include "session/ShopItemController.h"
#include "session/ShopManager.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterGuiManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardManager.h"
#include "session/SpeedRewardRepository.h"
#include "session/SplashManager.h"
#include "session/TycoonBoosterManager.h"
#include "session/UIPagePriorityManager.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "store/BigSaleGuiController.h"
#include "store/BigSaleManager.h"
#include "store/CarDiscountRepository.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopHudManager.h"
#include "store/DiamondShopManager.h"
#include "store/DiamondShopNewHud.h"
#include "store/DiamondShopNewManager.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/LimitedTimeOfferManager.h"
#include "store/MemberShipManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/OneTimeNotificationManager.h"
#include "store/OthersShopManager.h"
#include "store/PowerUpShopManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "store/ShowRoomOffer.h"
#include "store/SpecialOfferManager.h"
#include "store/StoreManager.h"
#include "support/TestWorld.h"
#include "ui/AllPlanesSpeedHudController.h"
#include "ui/BlockerManager.h"
#include "ui/ButtonsRelocator.h"
#include "ui/ClickSoundFxController.h"
#include "ui/CoinCounterHandler.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DropToRaceFxController.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/InGameTutorial.h"
#include "ui/LevelUpHudController.h"
#include "ui/LevelUpSoundFxController.h"
#include "ui/MergeSoundFxController.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/ShopGuiController.h"
#include "ui/ShopingSoundFxController.h"
#include "ui/SoundManager.h"
#include "ui/TouchController.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialManagerV2.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedCarHudController.h"
#include "ui/UnlockedIemGuiController.h"
#include "ui/VideoCarButtonController.h"
#include "ui/VideoVariablesContainer.h"
#include "ui/animationEventScript.h"

// The main scene as a player gets it: the start scene built, the main scene loaded from it, the
// loading sequence over. Every single instance the game reaches through its static field is there
// once, every object path the code looks up resolves, and every control the tutorial points at is
// a live, clickable control where its step expects it.
namespace {

namespace fs = std::filesystem;

// The checks are stored as functions, not results, because the table is built once and then used
// by several tests, each with its own scene. Every call searches the scene that is loaded at that
// moment.
struct Single {
    std::string name;
    std::function<size_t()> count;
    // The instance the field names is the one in the scene.
    std::function<bool()> registered;
};

template <class T>
size_t Live() {
    // The true argument takes in components on inactive objects as well. Without it a manager
    // sitting on a window that is still closed would count as missing.
    return engine::GameObject::FindObjectsOfType<T>(true).size();
}

// A component on a window that has never been shown has not woken yet; its field is still empty.
template <class T, class F>
bool Registered(F* field) {
    // Inactive objects are searched here too, so that a closed window's component can be told
    // apart from one that is not in the scene at all.
    const auto all = engine::GameObject::FindObjectsOfType<T>(true);
    // Zero or several instances fail before front() is read, so the next line can rely on exactly
    // one element. A duplicate fails even when the field names one of the copies.
    if (all.size() != 1) return false;
    // An empty field passes only while the single instance is inactive in the hierarchy. An active
    // instance with an empty field fails, and so does a field that points at anything other than
    // the instance found.
    return field == all.front() || (!field && !all.front()->gameObject().activeInHierarchy());
}

// Turns the type into its own text with #T, so a qualified type keeps its namespace in the name
// and Name() has to cut it off before comparing. The field is a parameter because the classes
// spell it ins, Ins, instance or Instance. The lambdas capture nothing and read T::field each time
// they are called.
#define SINGLE(T, field)                                                     \
    Single {                                                                 \
#T, [] { return Live<T>(); }, [] { return Registered<T>(T::field); } \
    }

// A row here means the type is counted in the scene and its field compared with the instance.
// Types that also stand in ExpectedAbsent, such as HelicopterSound and UfoGuiManager, keep their
// row so that their count can be checked to be zero.
const std::vector<Single>& Singles() {
    // Built on the first call and kept for the rest of the process. That works across scene loads
    // because the rows hold functions and names, and no pointers into a scene.
    static const std::vector<Single> all = {
        SINGLE(AchievementsQuestManeger, ins),
        SINGLE(AdsCounter, ins),
        SINGLE(AllPlanesSpeedHudController, ins),
        SINGLE(AppLovinAds, ins),
        SINGLE(FacebookInit, instance),
        Single{"SessionController", [] { return Live<SessionController>(); },
               [] {
                   // SessionController hands out its instance through a function call, not a data
                   // field, so the macro cannot be used for it. This check is also stricter than
                   // Registered(): there is no allowance for an instance that has not woken, the
                   // returned pointer must match.
                   const auto all = engine::GameObject::FindObjectsOfType<SessionController>(true);
                   return all.size() == 1 && SessionController::Instance() == all.front();
               }},
        SINGLE(ForceUpdateController, ins),
        SINGLE(AssetBundleNewLoader, ins),
        SINGLE(IAP::BannerManager, ins),
        SINGLE(EventBundleManager, ins),
        SINGLE(BigSaleManager, ins),
        SINGLE(BoxManager, ins),
        SINGLE(ButtonsRelocator, ins),
        SINGLE(ButtonHandle, ins),
        SINGLE(CarCounter, ins),
        SINGLE(CareerHudManager, ins),
        SINGLE(CarDiscountRepository, ins),
        SINGLE(CarProgressManager, ins),
        SINGLE(DeepLinkHandler, instance),
        SINGLE(CarRepository, ins),
        SINGLE(ChangingMechanism, ins),
        SINGLE(ChargeLuckyChanceManeger, ins),
        SINGLE(ClickSoundFxController, ins),
        SINGLE(CoinCounterHandler, ins),
        SINGLE(CoinManager, ins),
        SINGLE(CountryRepository, ins),
        SINGLE(CommonFunctions, ins),
        SINGLE(CongratulatonGuiManager, ins),
        SINGLE(CongratulatonManeger, ins),
        SINGLE(CrossSellingManager, ins),
        SINGLE(DailyQuestManager, ins),
        SINGLE(DailyRewardsManager, instance),
        SINGLE(DebugLogWindow, instance),
        SINGLE(DevelopmentManager, ins),
        SINGLE(DiamondManager, ins),
        SINGLE(DiamondShopManager, ins),
        SINGLE(DiamondShopHudManager, ins),
        SINGLE(DiamondShopNewHud, ins),
        SINGLE(DiamondShopNewManager, ins),
        SINGLE(DropToRaceFxController, ins),
        SINGLE(EarningBoosterManager, ins),
        SINGLE(EmailHudManager, ins),
        SINGLE(EndpointController, ins),
        SINGLE(EventGameManager, ins),
        SINGLE(EventHandleManager, ins),
        SINGLE(FreeDeliveryManager, ins),
        SINGLE(FreeUpgradeManager, ins),
        SINGLE(AllPlanesSpeedController, ins),
        SINGLE(ExchangeRateController, ins),
        SINGLE(OfflineEarningGuiController, ins),
        SINGLE(UfoManager, ins),
        SINGLE(GameConfig, Ins),
        SINGLE(GameHudController, ins),
        SINGLE(GameHudManager, ins),
        SINGLE(GameManager, ins),
        SINGLE(GameNotificationsManager, ins),
        SINGLE(GoldHudManager, ins),
        SINGLE(OthersShopManager, ins),
        SINGLE(GloryCollectedRepositories, ins),
        SINGLE(GloryQuestManager, ins),
        SINGLE(GoldManager, ins),
        SINGLE(GameCenterServiceManager, ins),
        SINGLE(GooglePlayServiceManager, ins),
        SINGLE(HelicopterSound, ins),
        SINGLE(HudEvenetHandler, ins),
        SINGLE(ImportantPointsRepository, ins),
        SINGLE(InGameNotification, ins),
        SINGLE(InGameTutorial, ins),
        SINGLE(LevelManager, ins),
        SINGLE(LevelRepository, ins),
        SINGLE(LevelUpHudController, ins),
        SINGLE(LeaderBoardHudManager, ins),
        SINGLE(LevelUpSoundFxController, ins),
        SINGLE(LocalNotificationManager, ins),
        SINGLE(LocalNotificationHelper, ins),
        SINGLE(LimitedTimeOfferHandler, ins),
        SINGLE(LimitedTimeOffer::LimitedTimeOfferManager, ins),
        SINGLE(BigSaleGuiController, ins),
        SINGLE(LocalizationManager, Instance),
        SINGLE(LogManager, Instance),
        SINGLE(LuckySpinMechanism, ins),
        SINGLE(MemberShipManager, ins),
        SINGLE(MergeSoundFxController, ins),
        SINGLE(MergingMechanism, ins),
        SINGLE(MiniGameManager, ins),
        SINGLE(NakamaOnline::NakamaController, ins),
        SINGLE(Utility::NTPDate, Instance),
        SINGLE(NewOneTimeOfferManager, Instance),
        SINGLE(OfflineEarningManager, ins),
        SINGLE(OneTimeNotificationManager, ins),
        SINGLE(ParentsRepository, ins),
        SINGLE(ProfileFlagManager, ins),
        SINGLE(ProfileGalleryManager, ins),
        SINGLE(ParkingLotManager, ins),
        SINGLE(Parking, Instance),
        SINGLE(ParkingLotRepository, ins),
        SINGLE(ParticleManager, ins),
        SINGLE(QuestGuiController, ins),
        SINGLE(QuestManager, Instance),
        SINGLE(QuestRepository, ins),
        SINGLE(RaceEarningIncreaseRepository, ins),
        SINGLE(RankManager, ins),
        SINGLE(RacePathLimitationManager, ins),
        SINGLE(RacePathManager, ins),
        SINGLE(RateUsManager, ins),
        SINGLE(RestoreGameDataManager, ins),
        SINGLE(RestoreWithAccountGuiController, ins),
        SINGLE(RewardBoxManager, ins),
        SINGLE(ServerApi, ins),
        SINGLE(ShopGuiController, ins),
        SINGLE(ShopManager, ins),
        SINGLE(ShopingSoundFxController, ins),
        SINGLE(ShowRoomOffer, ins),
        SINGLE(SoundManager, ins),
        SINGLE(SoundPlayer, instance),
        SINGLE(DiamondShop::Special::SpecialOfferManager, ins),
        SINGLE(SpeedBoosterButtonGui, ins),
        SINGLE(SpeedBoosterGuiManager, ins),
        SINGLE(SpeedBoosterManager, ins),
        SINGLE(SpeedRewardManager, ins),
        SINGLE(SpeedRewardRepository, ins),
        SINGLE(StoreManager, ins),
        SINGLE(IAPManager, Instance),
        SINGLE(CarExhibition::CarExhibitionHandler, ins),
        SINGLE(PowerShop::PowerUpShopManager, instance),
        SINGLE(SplashManager, ins),
        SINGLE(TimeManager, ins),
        SINGLE(TimeTracker, ins),
        SINGLE(TouchController, ins),
        SINGLE(TourElementHandler, ins),
        SINGLE(TrashController, ins),
        SINGLE(TutorialElementPosition, ins),
        SINGLE(TutorialManager, ins),
        SINGLE(UfoManager, ins),
        SINGLE(TutorialRepository, Instance),
        SINGLE(Tutorial, instance),
        SINGLE(TycoonBoosterManager, ins),
        SINGLE(UIPagePriorityManager, ins),
        SINGLE(UfoGuiManager, ins),
        SINGLE(UnlockedCarHudController, ins),
        SINGLE(UnlockedIemGuiController, ins),
        SINGLE(UplayerPrefs, ins),
        SINGLE(UserManager, ins),
        SINGLE(UsernameHudManager, ins),
        SINGLE(VideoCarButtonController, ins),
        SINGLE(VideoVariablesContainer, ins),
        SINGLE(VuraDezMiniGameManager, Instance),
        SINGLE(RewardManager, instance),
        SINGLE(AdManager, instance),
        SINGLE(AnimationManager, instance),
        SINGLE(AudioManager, Instance),
        SINGLE(UIManager, Instance),
        SINGLE(WebRequest, ins),
    };
    return all;
}

// Reached through a field in code, and not (yet) placed in the main scene; a later issue moves a
// name from here to the scene when it builds the subsystem.
const std::map<std::string, std::string>& ExpectedAbsent() {
    // Keys are names without a namespace, as Name() returns them. An entry that also has a row in
    // Singles is checked to have no instance in the main scene. One without a row, such as
    // BigOfferGuiController, does nothing but satisfy the source scan. The text beside each key is
    // there for the reader and no test looks at it.
    static const std::map<std::string, std::string> absent = {
        {"TutorialManagerV2", "the second step runner: nothing in the game starts it"},
        {"HelicopterSound", "on the flying UFO: there only while a UFO flies"},
        {"UfoGuiManager", "on the UFO page, a copy made on each open"},
        {"BigOfferGuiController",
         "on the big-offer page, made once a run when the diamond shop opens online"},
        {"IAPIOSManager", "the App Store's purchase path: nothing on this build creates it"},
    };
    return absent;
}

// Names reached through a static field that are no scene components.
const std::map<std::string, std::string>& NotComponents() {
    // These names match the source scan's pattern but cannot be counted by a component search, so
    // they are added to the listed names directly and get no row in Singles.
    static const std::map<std::string, std::string> names = {
        {"RequestQueue", "a process-wide queue object, not a component"},
    };
    return names;
}

std::string Name(const std::string& qualified) {
    // The last separator is the one that counts, so DiamondShop::Special::SpecialOfferManager
    // becomes SpecialOfferManager. The source scan captures just the identifier in front of the
    // field, so both sides of the comparison have to be in this short form.
    const size_t colon = qualified.rfind("::");
    return colon == std::string::npos ? qualified : qualified.substr(colon + 2);
}

// Every match of `pattern`'s group `group` in the game's own sources.
std::set<std::string> MatchesInGameSources(const std::regex& pattern, int group) {
    // A set, because the same field or path is used in many places and one entry for each is
    // enough for the comparison.
    std::set<std::string> found;
    // Only these folders are scanned. A field or path used solely in another one, such as engine
    // or platform, is not collected, so a new folder of game code has to be added here to come
    // under the sweep.
    for (const char* folder : {"foundations", "playfield", "session", "ui", "backend", "progression", "store",
                               "services", "minigames", "app"}) {
        // The iterator is made without an error code, so a folder that does not exist throws and
        // fails the test. A renamed folder therefore cannot quietly shrink the scan.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(test::SourceDir()) / folder)) {
            const std::string ext = entry.path().extension();
            // Only .cpp and .h files are read. Anything else in these folders, data files
            // included, is passed over.
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The text must live in a named variable, since the regex iterator below keeps
            // iterators into it and a temporary string would be gone by the first step. The whole
            // file is matched as plain text, so an occurrence inside a comment or a string literal
            // is collected as well.
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), pattern), end; it != end; ++it)
                found.insert((*it)[group]);
        }
    }
    return found;
}

// Every "X::ins" (Ins, Instance, instance) in the game's own sources.
std::set<std::string> NamesReachedThroughFields() {
    // The closing word boundary keeps longer identifiers that merely begin with ins from matching.
    // For IAP::BannerManager::ins the capture is BannerManager, because the name has to stand
    // directly before the field. A call such as SessionController::Instance() matches too, as the
    // bracket ends the word.
    static const std::regex field(R"(\b([A-Z][A-Za-z0-9_]*)::(ins|Ins|Instance|instance)\b)");
    return MatchesInGameSources(field, 1);
}

// Lays texts out in a font wider than the built-in estimate, as the window's font is.
struct WideFont {
    // Replaces the text measuring while the object lives. A line is 0.7 times the font size for
    // each code point, so the nine characters of 999,999zz at size 40 measure 252 units, and a
    // line is 1.2 times the size high, here 48. The third argument of the width function is
    // ignored.
    WideFont() {
        engine::TextMetrics::Install(
            [](std::string_view line, int size, bool) {
                return 0.7f * size * float(engine::TextMetrics::CodePointCount(line));
            },
            [](int size) { return 1.2f * size; });
    }
    // Copying is ruled out because each destructor puts the estimate back: a copy going out of
    // scope would end the wide measuring while the first object still stood.
    WideFont(const WideFont&) = delete;
    WideFont& operator=(const WideFont&) = delete;
    // Runs on every way out of a test, a failed ASSERT included, so the next test starts from the
    // built-in estimate again.
    ~WideFont() { engine::TextMetrics::UseEstimate(); }
};

class MainSceneSweepTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    // Read while the fixture is being constructed, before SetUp puts its own settings in place.
    // TearDown writes it back, and GoogleTest calls TearDown even after a fatal failure in SetUp,
    // so the offline switch does not leak into other tests.
    platform::LaunchSettings before = platform::LaunchSettings::Current();

    // A failed ASSERT in here keeps the test body from running, so the bodies can take for granted
    // that the main scene is active and consent has been given.
    void SetUp() override {
        platform::LaunchSettings offline;
        offline.offline = true;
        // The offline settings go in before any scene is loaded, so that the start scene and
        // everything it sets off already run with them.
        platform::LaunchSettings::Set(offline);
        // Other numbers in this file depend on this size: the backdrop limit of half of 1080 by
        // 1920, and the canvas height of 1920 by which the tablet test recognises the phone.
        engine::Screen::SetResolution(1080, 1920);
        // The scenes are registered before the first load, which asks for the start scene by its
        // catalogue constant.
        SceneCatalog::RegisterAll(world.runtime().scenes());
        world.runtime().scenes().LoadSceneNow(SceneCatalog::kStartScene);
        // Waits up to 60 steps of half a second, 30 simulated seconds, and stops as soon as the
        // main scene is active. If the start scene never hands over, the loop just ends and the
        // assertion after it reports the scene that is active instead.
        for (int i = 0; i < 60 && world.runtime().scenes().GetActiveScene().name() != "mainScene"; ++i)
            world.Advance(0.5);
        ASSERT_EQ(world.runtime().scenes().GetActiveScene().name(), "mainScene");
        world.Advance(8);  // the in-scene loading and the start-up blocker are over
        // A fresh start asks for consent first; the player gives it.
        engine::GameObject* consent = At("/ConsentCanvas/ConsentPage");
        ASSERT_NE(consent, nullptr);
        ASSERT_TRUE(consent->activeInHierarchy());
        // Consent is given by a simulated click on the button and not by calling its handler, so a
        // button that cannot be clicked stops every test here.
        ASSERT_EQ(engine::EventSystem::SimulateClick(At("/ConsentCanvas/ConsentPage/Box/Accept")),
                  engine::ClickResult::Clicked);
        world.Advance(1);
    }

    void TearDown() override { platform::LaunchSettings::Set(before); }

    static engine::GameObject* At(const std::string& path) { return engine::GameObject::Find(path); }
};

// Works in two passes. The first counts each listed type in the scene and compares its field; the
// second scans the sources, so that a class newly reached through a static field fails until
// someone gives it a row or a reason.
TEST_F(MainSceneSweepTest, EverySingleInstanceTheCodeReachesIsInTheSceneOnce) {
    std::set<std::string> listed;
    for (const Single& single : Singles()) {
        const std::string name = Name(single.name);
        listed.insert(name);
        // A type on the absent list must have no instance at all. Once its subsystem is placed in
        // the scene this fails, which forces the entry off the list and brings the type under the
        // full checks below. Its field is not compared here.
        if (ExpectedAbsent().count(name)) {
            EXPECT_EQ(single.count(), 0u)
                << name << " is in the scene now: take it off the expected-absent list";
            continue;
        }
        EXPECT_EQ(single.count(), 1u) << name;
        EXPECT_TRUE(single.registered()) << name << ": its static field does not name the scene's instance";
    }
    // Adds the names that have no row in Singles, so that the scan below accepts them on the
    // strength of their stated reason.
    for (const auto& [name, reason] : ExpectedAbsent()) listed.insert(name);
    for (const auto& [name, reason] : NotComponents()) listed.insert(name);
    const std::set<std::string> reached = NamesReachedThroughFields();
    // With an empty scan the loop below would have nothing to check and would pass. The lower
    // limit turns a wrong source folder or a broken pattern into a failure.
    ASSERT_GT(reached.size(), 20u) << "the source scan found next to nothing";
    // The comparison runs one way only: a name used in the code must be listed, while a listed
    // name that the code has stopped using does not fail here.
    for (const std::string& name : reached)
        EXPECT_TRUE(listed.count(name)) << name << " is reached through its field but not swept";
}

// Object paths the game's code looks up, each from the object it searches under.
struct Lookup {
    // Spelled exactly as in the game's code, because the same string is compared with the literals
    // found by the source scan. A different but equivalent path would resolve and still leave the
    // literal unlisted.
    std::string path;
    // Called during the test, not when the table is built, so that it finds the objects of the
    // current scene and those made by opening the shop.
    std::function<engine::GameObject*()> from;
};

// The pointer to member picks one of the hub's window references, so a table row can name a window
// without touching a scene. The result is null when there is no hub or the reference is empty;
// rows that go on to call FindChild on it need the window to be set.
engine::GameObject* Hub(engine::Ref<engine::GameObject> HudEvenetHandler::*window) {
    return HudEvenetHandler::ins ? (HudEvenetHandler::ins->*window).get() : nullptr;
}

const std::vector<Lookup>& Lookups() {
    // Some controls appear twice because the code reaches them from different parents: QuestButton
    // is looked up under /Canvas/HudButtons and HudButtons/QuestButton under /Canvas. Each
    // spelling needs its own row. Case matters as well, so NewTag on the rescue button and newTag
    // on the quiz button are separate entries.
    static const std::vector<Lookup> all = {
        {"Trash/TrashBin", [] { return engine::GameObject::Find("/Playfield"); }},
        {"Trash", [] { return engine::GameObject::Find("/Playfield"); }},
        {"EndLine", [] { return engine::GameObject::Find("/Playfield"); }},
        {"CarProgressBar", [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/OfflineEarningPage", [] { return engine::GameObject::Find("/Canvas"); }},
        {"SessionManagers/TrashController", [] { return engine::GameObject::Find("/Session"); }},
        {"FullPages", [] { return engine::GameObject::Find("/Canvas"); }},
        {"HudButtons/RankButton", [] { return engine::GameObject::Find("/Canvas"); }},
        {"HalfPages", [] { return engine::GameObject::Find("/Canvas"); }},
        {"HalfPages/SpeedXTwoWindow", [] { return engine::GameObject::Find("/Canvas"); }},
        {"Tutorial", [] { return engine::GameObject::Find("/Canvas"); }},
        {"TopBar", [] { return engine::GameObject::Find("/Canvas"); }},
        // The hub's quest button, which the quest builder hides and the tutorial reveals.
        {"HudButtons/QuestButton", [] { return engine::GameObject::Find("/Canvas"); }},
        // Built with the session's managers, then moved under the full pages.
        {"ShopWindow", [] { return engine::GameObject::Find("/Canvas/FullPages"); }},
        {"Box", [] { return Hub(&HudEvenetHandler::MemberWindow); }},
        {"Box/Title", [] { return Hub(&HudEvenetHandler::MemberWindow); }},
        {"Box/SignButton", [] { return Hub(&HudEvenetHandler::playServiceWindow); }},
        {"Box/Close", [] { return Hub(&HudEvenetHandler::MemberWindow); }},
        {"Box/Details/Text", [] { return Hub(&HudEvenetHandler::FreeGoldMemberShipPopUp); }},
        {"Body", [] { return Hub(&HudEvenetHandler::speedXTwoWindow)->FindChild("Box"); }},
        {"3 diamonds", [] { return Hub(&HudEvenetHandler::speedXTwoWindow)->FindChild("Box"); }},
        {"Title", [] { return Hub(&HudEvenetHandler::unlockTourItemWindow)->FindChild("Box"); }},
        {"OK", [] { return Hub(&HudEvenetHandler::unlockTourItemWindow)->FindChild("Box"); }},
        {"Text", [] { return CongratulatonManeger::ins->congratulatonPage->FindChild("ConfirmButton"); }},
        {"Shadow",
         [] {
             // Any shop cell will do as the starting object. The test opens the shop before it
             // runs this row, and with no cell the row returns null, which the test reports under
             // the path's name.
             auto cells = engine::GameObject::FindObjectsOfType<ShopItemController>(true);
             return cells.empty() ? nullptr : &cells.front()->gameObject();
         }},
        {"Light", [] { return engine::GameObject::Find("Sign Parent/Sign"); }},
        {"Close", [] { return Hub(&HudEvenetHandler::luckySpinWindow)->FindChild("Box"); }},
        {"NotBuilt", [] { return Hub(&HudEvenetHandler::luckySpinWindow)->FindChild("Box"); }},
        {"FullPages/ShopWindow/Box/BoostShop", [] { return engine::GameObject::Find("/Canvas"); }},
        {"Box/Body", [] { return Hub(&HudEvenetHandler::rewardBoxPage); }},
        {"ShopButton", [] { return engine::GameObject::Find("/Canvas"); }},
        {"DailyButton", [] { return engine::GameObject::Find("/Canvas/HudButtons"); }},
        {"DiamondShopButton", [] { return engine::GameObject::Find("/Canvas/HudButtons"); }},
        {"LuckySpinButton", [] { return engine::GameObject::Find("/Canvas/HudButtons"); }},
        {"QuestButton", [] { return engine::GameObject::Find("/Canvas/HudButtons"); }},
        {"Collect", [] { return Hub(&HudEvenetHandler::eventRewardWindow)->FindChild("Box"); }},
        {"NakamaController", [] { return engine::GameObject::Find("/Managers"); }},
        // The event scene's exit window leads back to the main scene; the main scene's is the same.
        {"ExitWindow/Box/Quit", [] { return engine::GameObject::Find("/Canvas"); }},
        {"ExitWindow/Box/Title", [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/UnlockedCarPage/Box/Title", [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/UnlockedCarPage/Box/NextCarPack/Caption",
         [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/ShopWindow/Box/Title", [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/ShopWindow/Box/Tabs/Planes/Text", [] { return engine::GameObject::Find("/Canvas"); }},
        {"FullPages/ShopWindow/Box/Tabs/Boosters/Text", [] { return engine::GameObject::Find("/Canvas"); }},
        {"HalfPages/SpeedXTwoWindow/Box/Body", [] { return engine::GameObject::Find("/Canvas"); }},
        {"ExitWindow/Box/Body", [] { return engine::GameObject::Find("/Canvas"); }},
        // The rescue game's HUD entry and, inside its inactive tree, the game-over window.
        {"HudOfferButtons/RescueButton", [] { return engine::GameObject::Find("/Canvas"); }},
        {"BigSaleWindow", [] { return engine::GameObject::Find("/Canvas/FullPages"); }},
        {"CarExhibitionPage", [] { return engine::GameObject::Find("/Canvas/FullPages"); }},
        {"RescueButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"CrossButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"PowerUpButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"MiniPackButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"FreeUpgradeButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"NewTag",
         [] { return engine::GameObject::Find("/Canvas/HudOfferButtons")->FindChild("RescueButton"); }},
        {"HudOfferButtons/QuizButton", [] { return engine::GameObject::Find("/Canvas"); }},
        {"QuizButton", [] { return engine::GameObject::Find("/Canvas/HudOfferButtons"); }},
        {"newTag",
         [] { return engine::GameObject::Find("/Canvas/HudOfferButtons")->FindChild("QuizButton"); }},
        // The diamond shop's packs, moved down under the special offer.
        {"Items", [] { return Hub(&HudEvenetHandler::DiamondShopWindow)->FindChild("Box"); }},
        {"GameOverPopUp",
         [] {
             // The search includes inactive objects because the rescue game's tree is switched off
             // in the main scene. The window is found by its component, so the row does not depend
             // on where in that tree it sits.
             auto* windows = engine::GameObject::FindObjectOfType<PopUps>(true);
             return windows ? &windows->gameObject() : nullptr;
         }},
    };
    return all;
}

// Every string path handed to Find or FindChild in the game's own sources.
std::set<std::string> PathsLookedUpInCode() {
    // The raw string needs its own delimiter because the pattern itself contains a bracket
    // followed by a quote, which would end a plain raw string early. Group 2 is the path. Only
    // calls whose sole argument is one literal match, so a path put together at run time is not
    // collected.
    static const std::regex lookup(R"re(\bFind(Child)?\("([^"]+)"\))re");
    return MatchesInGameSources(lookup, 2);
}

TEST_F(MainSceneSweepTest, EveryPathAndTagTheCodeLooksUpIsThere) {
    // The shop's cells are made the first time it shows.
    HudEvenetHandler::ins->OpenShop();
    // Gives the opened shop two frames, so that its cells exist by the time the Shadow row asks
    // for one.
    world.Frames(2);
    std::set<std::string> listed;
    // Every row is both resolved in the scene and recorded for the scan below. An empty starting
    // object is fatal for the test, since nothing can be searched under it, while a path that does
    // not resolve is reported and the sweep goes on.
    for (const Lookup& lookup : Lookups()) {
        listed.insert(lookup.path);
        engine::GameObject* from = lookup.from();
        ASSERT_NE(from, nullptr) << lookup.path;
        EXPECT_NE(from->FindChild(lookup.path), nullptr) << lookup.path << " under " << from->name();
    }
    const std::set<std::string> lookedUp = PathsLookedUpInCode();
    // Guards the loop below, which would pass without checking anything if the scan came back
    // empty.
    ASSERT_FALSE(lookedUp.empty()) << "the source scan found nothing";
    for (const std::string& path : lookedUp)
        EXPECT_TRUE(listed.count(path)) << '"' << path << "\" is looked up in code but not swept";
    // The bin shows only during a drag; it is resolved as Trash/TrashBin above.
    for (const char* tag : {"MainCamera", "StartPoint", "StartPointDistanceHandler", "trashDistanceHandler",
                            "EndPoint", "parkingLot"})
        EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag(tag).empty()) << tag;
}

// The event scene is the main scene's build in the thunder race: every manager once, the event
// tables, no event icon, and its exit button leads back to the main scene in the main race.
// The texts the event scene words for its racers, under the canvas.
const std::vector<std::pair<std::string, std::string>>& EventTexts() {
    // Used in both directions: each text must be present in the event scene and must differ again
    // once the main scene is back. A row therefore needs a text that the main scene words
    // differently.
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"FullPages/UnlockedCarPage/Box/Title", "New Racer!"},
        {"FullPages/UnlockedCarPage/Box/NextCarPack/Caption", "Next racer"},
        {"FullPages/ShopWindow/Box/Title", "Racer Shop"},
        {"FullPages/ShopWindow/Box/Tabs/Planes/Text", "Racers"},
        {"HalfPages/SpeedXTwoWindow/Box/Body", "All racers race twice as fast."},
    };
    return texts;
}

// When the canvas, the object or its text component is missing, the result is a message with the
// path in it, not an empty string, so a failed comparison shows at once what could not be found.
std::string TextAt(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("/Canvas");
    engine::GameObject* object = canvas ? canvas->FindChild(path) : nullptr;
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "(no text at " + path + ")";
}

TEST_F(MainSceneSweepTest, TheEventSceneHoldsEveryManagerInTheThunderRaceAndLeadsBack) {
    engine::SceneManager& scenes = world.runtime().scenes();
    // A live event: without one the event scene's countdown leads straight back.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::EventExpiredTime),
                            std::to_string(TimeManager::GetCurrentUnixTimestamp() + 3600));
    // Past the event's tutorial talk, which covers the screen.
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 44);
    // Both prefs are written before this load so that the scene starts with them. The event's end
    // lies 3600 seconds ahead, far beyond the few seconds the test runs, so the event cannot end
    // part-way.
    scenes.LoadSceneNow(SceneCatalog::kEventScene);
    world.Advance(8);
    ASSERT_EQ(scenes.GetActiveScene().name(), SceneCatalog::kEventSceneName);
    EXPECT_EQ(GameManager::enumRaceType, ENUM_raceType::thunder);
    for (const Single& single : Singles()) {
        const std::string name = Name(single.name);
        // Skipped without a count here, unlike in the main scene's sweep: this loop makes no
        // statement about the types on the absent list.
        if (ExpectedAbsent().count(name)) continue;
        // The bundle loader is the main scene's: a new one unloads the bundles it took in, which
        // the event scene reads.
        // The story quiz's texts are the main scene's; its rules are kept across loads.
        if (name == "AssetBundleNewLoader" || name == "LocalizationManager") {
            // The two exceptions are asserted to be gone, not merely skipped, so a copy left in
            // the event scene's build would fail.
            EXPECT_EQ(single.count(), 0u) << name;
            continue;
        }
        // The rescue game and the story quiz are the main race's.
        if (name == "Parking" || name == "ButtonHandle" || name == "SoundPlayer" || name == "Tutorial" ||
            name == "VuraDezMiniGameManager" || name == "RewardManager" || name == "AdManager" ||
            name == "UIManager" || name == "AnimationManager" || name == "AudioManager") {
            // The minigame managers must be missing altogether in the thunder race. A new manager
            // belonging to those games has to be added to this condition, or the check below will
            // ask for one instance of it.
            EXPECT_EQ(single.count(), 0u) << name;
            continue;
        }
        EXPECT_EQ(single.count(), 1u) << name;
        EXPECT_TRUE(single.registered()) << name;
    }
    // The length is static and so outlives a scene. It has to change to 20 here and back to 135
    // after the exit, and the second check further down catches a return that leaves the event's
    // table in place.
    EXPECT_EQ(CarRepository::carsLength, 20) << "the event's vehicle table";
    ASSERT_NE(EventGameManager::ins, nullptr);
    EXPECT_FALSE(EventGameManager::ins->eventIcon);
    // Compares pointers, so the server object that the event manager holds must be the very
    // instance the static field names, not another component of the same type.
    EXPECT_EQ(EventGameManager::ins->nakamaServer.get(), NakamaOnline::NakamaController::ins);
    // The event's pages speak of its own vehicles, and its boosters tab says they are off.
    for (const auto& [path, text] : EventTexts()) EXPECT_EQ(TextAt(path), text) << path;
    EXPECT_EQ(TextAt("FullPages/ShopWindow/Box/Tabs/Boosters/Text"), EventBundleManager::kBoosterText);
    engine::GameObject* exit = At("/Canvas/EventExit");
    ASSERT_NE(exit, nullptr);
    // Leaves through the button a player would use, so the button, its listener and the scene
    // change are tested together.
    ASSERT_EQ(engine::EventSystem::SimulateClick(exit), engine::ClickResult::Clicked);
    world.Advance(1);
    EXPECT_EQ(scenes.GetActiveScene().name(), "mainScene");
    EXPECT_EQ(GameManager::enumRaceType, ENUM_raceType::central);
    EXPECT_EQ(CarRepository::carsLength, 135);
    ASSERT_NE(EventGameManager::ins, nullptr);
    EXPECT_TRUE(EventGameManager::ins->eventIcon);
    // This inequality would also hold if a text were missing, because TextAt() then returns its
    // message. The exact title compared on the next line shows that a real text is being read.
    for (const auto& [path, text] : EventTexts()) EXPECT_NE(TextAt(path), text) << path;
    EXPECT_EQ(TextAt("FullPages/UnlockedCarPage/Box/Title"), "New Plane!");
}

// Leaving the quiz reloads the main scene: the kept rules stay the one instance, the new scene's
// texts take the field and load the language again.
TEST_F(MainSceneSweepTest, AReloadedMainSceneKeepsOneQuizRulesAndLoadsItsTexts) {
    ASSERT_NE(QuestManager::Instance, nullptr);
    // The raw pointer is remembered over the reload and compared at the end. A count of one would
    // not be enough, since a fresh instance replacing the kept one would pass it too.
    QuestManager* kept = QuestManager::Instance;
    EXPECT_EQ(kept->stories.size(), 4u) << kept->contentError;
    EXPECT_TRUE(kept->contentError.empty()) << kept->contentError;
    ASSERT_NE(LocalizationManager::Instance, nullptr);
    EXPECT_EQ(LocalizationManager::Instance->file, "Localization/English");
    engine::SceneManager& scenes = world.runtime().scenes();
    scenes.LoadSceneNow(SceneCatalog::kMainScene);
    world.Advance(8);
    ASSERT_EQ(scenes.GetActiveScene().name(), "mainScene");
    for (const Single& single : Singles()) {
        const std::string name = Name(single.name);
        // Only these two are of interest after the reload, because they behave in opposite ways:
        // one instance is carried over and the other is made anew with its scene.
        if (name != "QuestManager" && name != "LocalizationManager") continue;
        EXPECT_EQ(single.count(), 1u) << name;
        EXPECT_TRUE(single.registered()) << name;
    }
    EXPECT_EQ(QuestManager::Instance, kept);
    ASSERT_NE(LocalizationManager::Instance, nullptr);
    // The field being set would not show that the language was read. A dictionary of more than 400
    // entries does.
    EXPECT_GT(LocalizationManager::Instance->dict.size(), 400u);
}

// The tutorial's layer is the one the page tests and the back key look at, with its hand.
TEST_F(MainSceneSweepTest, ThePageTestsWatchTheLayerTheTutorialDrawsOn) {
    ASSERT_NE(TourElementHandler::ins, nullptr);
    // The layer's address is the reference for the checks that follow. The hub and the touch
    // controller each hold their own reference to it, and if one pointed at a different object,
    // that one would be watching a layer the tutorial never draws on.
    engine::GameObject* layer = &TourElementHandler::ins->gameObject();
    EXPECT_EQ(HudEvenetHandler::ins->tutorialParent.get(), layer);
    ASSERT_NE(TouchController::ins, nullptr);
    EXPECT_EQ(TouchController::ins->tutorialCanvas.get(), layer);
    ASSERT_TRUE(TourElementHandler::ins->handObject);
    EXPECT_EQ(TouchController::ins->handObject.get(), &TourElementHandler::ins->handObject->gameObject());
    const auto blockers = engine::GameObject::FindObjectsOfType<BlockerManager>(true);
    // Exactly one blocker is required before front() is read, so the comparison below cannot go to
    // the wrong one of several.
    ASSERT_EQ(blockers.size(), 1u);
    EXPECT_EQ(blockers.front()->driverPack.get(), TourElementHandler::ins->driverPack.get());
}

// Each entry of the tutorial's control table that a step reads: the control it names, the step
// that points at it (0: only revealed), and what opens its window first.
struct Control {
    int index;
    int step;
    // Left empty for a control that needs no window opened first; the test checks for that before
    // calling it.
    std::function<void()> open;
};

// The shop's later tabs open at the levels their steps come at.
void OpenShopAtLevel(int levelIndex) {
    // The level index is set before the shop opens, so that the shop builds itself for that level.
    // Only the index changes, and the rest of the current level's record stays as it was.
    LevelManager::ins->currentLevel.index = levelIndex;
    HudEvenetHandler::ins->OpenShop();
}

const std::vector<Control>& Controls() {
    // Elements 4, 13 and 14 are missing here because tests further down handle them. Element 11
    // has its own test too, and stands in AbsentControls with 16 and 20 because it is still empty
    // when this table is used.
    static const std::vector<Control> all = {
        {0, 3, {}},
        {1, 15, {}},
        {2, 16, [] { HudEvenetHandler::ins->OpenSpeedXTwo(); }},
        {3, 17, [] { HudEvenetHandler::ins->OpenSpeedXTwo(); }},
        {5, 25, {}},
        {6, 31, {}},
        {7, 32, [] { HudEvenetHandler::ins->OpenCurrencyExchange(); }},
        {8, 33, [] { HudEvenetHandler::ins->OpenCurrencyExchange(); }},
        {9, 34, {}},
        {10, 35, [] { OpenShopAtLevel(10); }},
        {12, 37, [] { HudEvenetHandler::ins->OpenShop(); }},
        {15, 0, {}},
        {17, 42, [] { OpenShopAtLevel(16); }},
        {18, 24, {}},
        {19, 27, {}},
    };
    return all;
}

const std::map<int, std::string>& AbsentControls() {
    // The test demands that these elements are empty. When one of them is filled in the scene it
    // fails, as a reminder to give the element a row in Controls. As with the other lists, the
    // reasons are for the reader, and the test uses just the index.
    static const std::map<int, std::string> absent = {
        {11, "filled when its step comes, from the others shop's first earning item"},
        {16, "not read by any step"},
        {20, "not read by any step"},
    };
    return absent;
}

bool IsOrIsUnder(const engine::GameObject* object, const engine::GameObject* root) {
    // Climbs from the object to the top of its tree. A hit on a label or picture inside a button
    // therefore counts as a hit on the button, and a null object, meaning that nothing was hit,
    // gives false.
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one from x
    // 0 to 10 and another starting at x 10 give 10 < 10, which is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::GameObject* TopHit(engine::Vector2 at) {
    // The canvases are brought up to date first, so that the ray meets the layout as it stands
    // after the latest changes and not as it was on the previous frame.
    engine::Canvas::UpdateAll();
    const auto hits = engine::EventSystem::Raycast(at);
    // The first hit is taken as the topmost one, and the covering checks in these tests rest on
    // that order. Null means that there is nothing at the point.
    return hits.empty() ? nullptr : hits.front().gameObject;
}

TEST_F(MainSceneSweepTest, EveryTutorialControlIsALiveButtonThePointerStandsOn) {
    TutorialElementPosition* table = TutorialElementPosition::ins;
    TourElementHandler* tour = TourElementHandler::ins;
    ASSERT_NE(table, nullptr);
    ASSERT_NE(tour, nullptr);
    // Makes indexes 0 to 21 valid, which covers the highest index named in the tables here.
    ASSERT_GE(table->elementPosition.size(), 22u);
    // A fresh player's first guide text is up; the controls are checked with no step on screen.
    tour->driverPack->SetActive(false);
    tour->blocker->SetActive(false);
    // The bottom panel goes the same way as the driver pack and the blocker: left showing, it
    // could be what the ray hits in place of a control.
    TutorialManager::ins->SetBottomPanelActive(false);
    for (const auto& [index, reason] : AbsentControls())
        EXPECT_EQ(table->ElementRect(index), nullptr) << "element " << index << " is filled now: sweep it";
    // Each pass takes one control through two states. First it must be an enabled button that the
    // pointer reaches directly, then its tutorial step is set up around it and the click-catcher
    // has to lie on top. The end of the pass undoes everything, because the passes share one
    // scene.
    for (const Control& control : Controls()) {
        SCOPED_TRACE("element " + std::to_string(control.index) + ", step " + std::to_string(control.step));
        engine::RectTransform* rect = table->ElementRect(control.index);
        ASSERT_NE(rect, nullptr);
        engine::GameObject* target = &rect->gameObject();
        EXPECT_FALSE(target->destroyed());
        // Reveals the control before its window is opened, since both are needed for the control
        // to count as active in the hierarchy.
        table->ShowElement(control.index);
        if (control.open) control.open();
        world.Frames(1);
        ASSERT_TRUE(target->activeInHierarchy());
        auto* button = target->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->interactable());
        // Taken once and used again after the step is set up, so both hit checks look at the same
        // spot on the screen.
        const engine::Vector2 centre = rect->screenRect().center();
        engine::GameObject* hit = TopHit(centre);
        EXPECT_TRUE(IsOrIsUnder(hit, target)) << (hit ? hit->name() : "nothing") << " covers the control";
        // Such a control has no step to point at it. It is hidden again before moving on, so that
        // it cannot lie over a later control.
        if (control.step == 0) {
            target->SetActive(false);
            continue;
        }

        // As the step's window shows it: the skip control and the hint strip with the pointer.
        TutorialManager::ins->SetCurrentTutorial(control.step);
        TutorialManager::ins->skipButton->SetActive(true);
        tour->SetUiHandler(control.step);
        world.Frames(1);
        ASSERT_TRUE(tour->buttonHandler);
        // The same point must now give a different answer: the click-catcher itself, where the
        // control was on top a moment ago. An object of the help lying over the catcher would
        // swallow the player's tap.
        hit = TopHit(centre);
        EXPECT_EQ(hit, &tour->buttonHandler->gameObject())
            << (hit ? hit->name() : "nothing") << " lies over the click-catcher";
        ASSERT_TRUE(tour->IsPointing());
        // Only the horizontal position is compared: the hand's centre must lie between the
        // control's left and right edges. How far above or below the control it hangs is not
        // restricted.
        const engine::Rect hand = tour->handObject->screenRect();
        const engine::Rect aim = rect->screenRect();
        EXPECT_GE(hand.center().x, aim.x);
        EXPECT_LE(hand.center().x, aim.x + aim.width);
        for (engine::GameObject* help : {TutorialManager::ins->skipButton.get(), tour->stepHint.get()})
            EXPECT_FALSE(Overlap(engine::RectTransform::Require(*help).screenRect(), aim))
                << help->name() << " covers the control";
        // A half page leaves room around it: the help covers none of its words and controls,
        // the next step's among them.
        engine::GameObject* page = target;
        while (page && page->parent() && page->parent() != At("/Canvas/HalfPages")) page = page->parent();
        // The climb stops at the direct child of HalfPages. For a control outside the half pages
        // it runs on to the top object, which has no parent, and the block is skipped.
        if (page && page->parent()) {
            // Gathers what a player has to read or press on the page: each text that is not empty
            // and each button. The control being pointed at is among them.
            std::vector<engine::RectTransform*> shown;
            for (engine::Text* text : page->GetComponentsInChildren<engine::Text>())
                if (!text->plainText().empty()) shown.push_back(&text->rectTransform());
            for (engine::Button* button : page->GetComponentsInChildren<engine::Button>())
                shown.push_back(&engine::RectTransform::Require(button->gameObject()));
            for (engine::GameObject* help : {TutorialManager::ins->skipButton.get(), tour->stepHint.get()})
                for (engine::RectTransform* part : shown) {
                    const engine::Rect drawn = part->screenRect();
                    // Half of 1080 by 1920 is 1,036,800. A part of 1000 by 1100 covers 1,100,000
                    // and is left out as a backdrop, while one of 900 by 1000 covers 900,000 and
                    // is still checked.
                    if (drawn.width * drawn.height > 1080.f * 1920.f / 2) continue;  // a backdrop
                    EXPECT_FALSE(Overlap(engine::RectTransform::Require(*help).screenRect(), drawn))
                        << help->name() << " covers " << part->gameObject().name();
                }
        }

        // The listeners are taken off before the catcher is hidden, so that what this step
        // attached is not still there when a later step shows the same object again.
        tour->buttonHandler->onClick.RemoveAllListeners();
        tour->buttonHandler->gameObject().SetActive(false);
        tour->handObject->gameObject().SetActive(false);
        TutorialManager::ins->skipButton->SetActive(false);
        // Off step 17 first: closing the speed page there hands out the tour's reward.
        TutorialManager::ins->SetCurrentTutorial(1);
        // Closes what this pass opened, and the frame after it lets that take effect, so the next
        // control is tested against the bare screen.
        HudEvenetHandler::ins->CloseAllWindows();
        world.Frames(1);
    }
}

// The side buttons the tutorial reveals (the lucky spin, the time warps): live buttons on top
// of whatever lies under them, each opening its window with its content.
TEST_F(MainSceneSweepTest, TheRevealedEconomyButtonsOpenTheirWindows) {
    TutorialElementPosition* table = TutorialElementPosition::ins;
    ASSERT_NE(table, nullptr);
    TourElementHandler::ins->driverPack->SetActive(false);
    TourElementHandler::ins->blocker->SetActive(false);
    TutorialManager::ins->SetBottomPanelActive(false);
    // Each row pairs an element's index with the hub reference of the window its button should
    // open. Both buttons stay hidden until ShowElement() reveals them.
    const std::pair<int, engine::Ref<engine::GameObject> HudEvenetHandler::*> buttons[] = {
        {13, &HudEvenetHandler::luckySpinWindow}, {14, &HudEvenetHandler::BoostsWindow}};
    for (const auto& [index, window] : buttons) {
        SCOPED_TRACE("element " + std::to_string(index));
        engine::RectTransform* rect = table->ElementRect(index);
        ASSERT_NE(rect, nullptr);
        table->ShowElement(index);
        world.Frames(1);
        // Stricter than the check for the other controls: the topmost object must be the button
        // itself, and a child catching the ray would fail.
        EXPECT_EQ(TopHit(rect->screenRect().center()), &rect->gameObject());
        ASSERT_EQ(engine::EventSystem::SimulateClick(&rect->gameObject()), engine::ClickResult::Clicked);
        world.Frames(1);
        EXPECT_TRUE(Hub(window)->activeInHierarchy());
        // The first window is closed before the second button is tested, since an open page could
        // cover it.
        HudEvenetHandler::ins->CloseAllWindows();
        world.Frames(1);
    }
}

// The UFO page is made anew on each open, so element 4 is a stand-in of the free claim's size;
// step 22 points at the page's own free button, with the click-catcher over it.
TEST_F(MainSceneSweepTest, TheUfoClaimStepPointsAtThePagesFreeButton) {
    engine::RectTransform* stand = TutorialElementPosition::ins->ElementRect(4);
    ASSERT_NE(stand, nullptr);
    TourElementHandler* tour = TourElementHandler::ins;
    tour->driverPack->SetActive(false);
    tour->blocker->SetActive(false);
    TutorialManager::ins->SetBottomPanelActive(false);
    // Set before the bonus is started, so that the page is built in its tutorial form, where the
    // claim is free and the video button is hidden.
    tour->FromHelitutorial = true;
    // The page's static field is set only by making the page, which is why it is checked after
    // this call and a frame, and not at the start of the test.
    UfoManager::ins->RandomBonus(7);
    world.Frames(1);
    ASSERT_NE(UfoGuiManager::ins, nullptr);
    engine::RectTransform* free = UfoGuiManager::ins->freeButton.get();
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->gameObject().activeInHierarchy()) << "the tutorial's UFO is free";
    EXPECT_FALSE(UfoGuiManager::ins->AdVideoButton->activeSelf());
    EXPECT_EQ(stand->sizeDelta(), free->sizeDelta());
    TutorialManager::ins->SetCurrentTutorial(22);
    tour->SetUiHandler(22);
    world.Frames(1);
    ASSERT_TRUE(tour->IsPointing());
    EXPECT_EQ(TopHit(free->screenRect().center()), &tour->buttonHandler->gameObject());
    const engine::Rect hand = tour->handObject->screenRect();
    // As for the other controls, the hand's centre is held between the left and right edges of the
    // button and its height is left free.
    EXPECT_GE(hand.center().x, free->screenRect().x);
    EXPECT_LE(hand.center().x, free->screenRect().x + free->screenRect().width);
}

// The UFO page's badge names the bonus on one line, in the window's font: its second line, the
// "X5" of "EARNINGS X5", fell below the badge.
TEST_F(MainSceneSweepTest, TheUfoPagesBadgeNamesEitherBonusWhole) {
    UfoManager::ins->RandomBonus(7);
    world.Frames(1);
    UfoGuiManager* page = UfoGuiManager::ins;
    ASSERT_NE(page, nullptr);
    // Stands until the end of the test, so both layouts below are measured in the wide font.
    const WideFont wide;
    // Both bonus setters are called in turn on the same page through a pointer to member, so the
    // second also has to replace the texts that the first one left.
    for (void (UfoGuiManager::*bonus)() :
         {&UfoGuiManager::SetBonusGui_x4Car, &UfoGuiManager::SetBonus_x5Earning}) {
        (page->*bonus)();
        SCOPED_TRACE(page->broochText->text);
        const engine::TextLayout badge = page->broochText->Layout();
        // Neither check is enough alone: a text cut short can still be a single line, and a text
        // that is not cut can still have wrapped onto a second.
        EXPECT_EQ(badge.lines.size(), 1u);
        EXPECT_FALSE(badge.truncated);
        EXPECT_FALSE(page->bonusText->Layout().truncated) << page->bonusText->text;
    }
}

// A merge's glow flies to the level bar and the bar's sparkle plays there: both are drawn over
// the top bar, after every canvas, on the bar.
TEST_F(MainSceneSweepTest, TheMergeGlowAndTheLevelBarSparkleShowOverTheTopBar) {
    ASSERT_NE(ParticleManager::ins, nullptr);
    ASSERT_NE(ParkingLotManager::ins, nullptr);
    // Corners 0 and 2 are opposite each other, so their differences give the width and height.
    // Corners at (100, 1700) and (500, 1780) make a rectangle at (100, 1700) that is 400 wide and
    // 80 high.
    const auto corners =
        engine::RectTransform::Require(*ParticleManager::ins->levelInfoPos).GetWorldCorners();
    const engine::Rect bar{corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                           corners[2].y - corners[0].y};
    const auto onBar = [&bar](const engine::Rect& r) {
        return r.x < bar.x + bar.width && bar.x < r.x + r.width && r.y < bar.y + bar.height &&
               bar.y < r.y + r.height;
    };
    // The sources drawn on the bar after the last canvas command.
    const auto overTheBar = [&onBar] {
        // The canvas is drawn a second time into a list of its own, just to learn the source name
        // of its last command. That name is then searched for in the full scene's list.
        frontend::DrawList scene, canvas;
        frontend::SceneDrawer::Draw(scene);
        frontend::CanvasDrawer::Draw(canvas);
        const auto& commands = scene.commands();
        // Ends up as the index of the last scene command with that source. Whatever comes later in
        // the list is drawn over the interface. With an empty canvas list it stays 0.
        size_t lastCanvas = 0;
        for (size_t i = 0; i < commands.size(); ++i)
            if (!canvas.empty() && commands[i].source == canvas.commands().back().source) lastCanvas = i;
        std::set<std::string> over;
        // Only commands after the canvas count, and of those only rectangles that touch the bar. A
        // source drawn beneath the canvas is not reported, even if it stands in the right place.
        for (size_t i = lastCanvas + 1; i < commands.size(); ++i)
            if (const frontend::RectShape* shape = commands[i].shape(); shape && onBar(shape->rect))
                over.insert(commands[i].source);
        return over;
    };
    ParticleManager::ins->PlayFxAfterMerge(ParkingLotManager::ins->GetSingleParkLotPosition(1));
    // The names are collected over all frames because the glow arrives first and the sparkle
    // follows, so no single frame has to show both.
    std::set<std::string> seen;
    for (int frame = 0; frame < 180; ++frame) {
        world.Frames(1);
        for (const std::string& source : overTheBar()) seen.insert(source);
    }
    EXPECT_TRUE(seen.count("AfterMergeFX")) << "the glow arriving at the bar";
    EXPECT_TRUE(seen.count("LevelBarFx")) << "the bar's sparkle";
}

// The gift features' scene parts: the delivery box template with its parent and window, the
// free-upgrade window's offer parts, the video vehicle button's delivery animation.
TEST_F(MainSceneSweepTest, TheGiftFeaturesReachTheirSceneParts) {
    ASSERT_NE(FreeDeliveryManager::ins, nullptr);
    const FreeDeliveryManager& delivery = *FreeDeliveryManager::ins;
    EXPECT_TRUE(delivery.boxTemplate);
    ASSERT_TRUE(delivery.boxParent);
    // The box's parent must be a sibling of the object that holds the parked cars, so that both
    // are placed in the same space.
    EXPECT_EQ(delivery.boxParent->parent(), ParentsRepository::ins->instantiatedCarsInParking->parent());
    ASSERT_TRUE(delivery.deliveryWindow);
    EXPECT_EQ(delivery.deliveryWindow->gameObject().parent(), HudEvenetHandler::ins->halfParent.get());

    ASSERT_TRUE(HudEvenetHandler::ins->freeUpgradeWindow);
    // Found through the window the hub opens, so the test also shows that the component sits on
    // that window and not somewhere else in the scene.
    const auto* offer = HudEvenetHandler::ins->freeUpgradeWindow->GetComponent<FreeUpgradeHudManager>();
    ASSERT_NE(offer, nullptr);
    // Each reference is reduced to whether it is set. A failure tells that something is not
    // connected but does not name the part.
    for (const bool wired : {bool(offer->offerParts), bool(offer->purchaseButtons), bool(offer->message),
                             bool(offer->notPurchaseLabel), bool(offer->currentCar), bool(offer->newCar),
                             bool(offer->speedSlider), bool(offer->EarningsSlider), bool(offer->animator)})
        EXPECT_TRUE(wired);

    // The video vehicle button comes with the tutorial: hidden for a new player, it wakes once shown.
    ASSERT_TRUE(TutorialElementPosition::ins->VideoButton);
    EXPECT_FALSE(TutorialElementPosition::ins->VideoButton->activeSelf());
    // The button's controller fills its static field on waking, and an object that has never been
    // active does not wake. Showing the button and running a frame has to come before any use of
    // the field.
    TutorialElementPosition::ins->VideoButton->SetActive(true);
    world.Frames(1);
    ASSERT_NE(VideoCarButtonController::ins, nullptr);
    engine::GameObject& button = VideoCarButtonController::ins->gameObject();
    const auto* animator = button.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Asks the animator for the state by the controller's own constant, so renaming it on one side
    // alone is caught.
    EXPECT_TRUE(animator->HasState(VideoCarButtonController::kDeliveredState));
    const auto* events = button.GetComponent<animationEventScript>();
    ASSERT_NE(events, nullptr);
    // The animation event works on a list of objects. It must hold exactly the vehicle's picture,
    // and the size is checked first because the next line reads element 0.
    ASSERT_EQ(events->obj.size(), 1u);
    EXPECT_EQ(events->obj[0].get(), &VideoCarButtonController::ins->carImg->gameObject());
}

template <class T>
size_t Count() {
    // Inactive objects are counted as well, so a result of zero means that the component is
    // nowhere in the scene and not just switched off.
    return engine::GameObject::FindObjectsOfType<T>(true).size();
}

// The notification mailboxes, the promotion's controls, the rate button and the settings rows
// that hand the player to other apps are where the player and the plugins reach them; the two
// stand-alone components are not in the scene.
TEST_F(MainSceneSweepTest, TheOutsideAppPartsReachTheirSceneObjects) {
    EXPECT_EQ(Count<FirebaseCloudMessaging>(), 1u);
    EXPECT_NE(At("/Services/FirebaseCloudMessaging"), nullptr) << "kept with the services";
    EXPECT_EQ(Count<CustomNotificationManager>(), 1u);
    EXPECT_EQ(Count<CustomNotificationHelper>(), 1u);
    EXPECT_EQ(Count<MobileNotificationManager>(), 1u);
    EXPECT_EQ(Count<EmailConnect>(), 1u);
    EXPECT_EQ(Count<ShotManager>(), 1u);
    EXPECT_EQ(Count<SpeedController>(), 0u);
    EXPECT_EQ(Count<TouchSystemManager>(), 0u);
    EXPECT_EQ(platform::Notifications::Current().Channels().size(), 5u);

    ASSERT_NE(CrossSellingManager::ins, nullptr);
    ASSERT_TRUE(CrossSellingManager::ins->carIcon);
    EXPECT_EQ(CrossSellingManager::ins->carIcon.get(),
              At("/Canvas/HudOfferButtons")->FindChild("CrossButton"));
    for (const char* page : {"InstallFirstCross", "InstallSecondCross"}) {
        engine::GameObject* box = HudEvenetHandler::ins->halfParent->FindChild(std::string(page) + "/Box");
        ASSERT_NE(box, nullptr) << page;
        EXPECT_NE(box->FindChild("Install"), nullptr) << page;
        // Finding the Install button is not enough: a box that also holds a child named NotBuilt
        // is refused.
        EXPECT_EQ(box->FindChild("NotBuilt"), nullptr) << page;
    }
    EXPECT_NE(HudEvenetHandler::ins->rateUsWindow->FindChild("Box/Rate"), nullptr);
    for (const char* row : {"Feedback", "Share", "Instagram"})
        EXPECT_NE(CareerHudManager::ins->setting->FindChild(row), nullptr) << row;
    // The menu's action is held in a static callable, so it is checked to be set before it is
    // called.
    ASSERT_TRUE(ConsentMenu::openPrivacyPolicy);
    ConsentMenu::openPrivacyPolicy();
    // The cast succeeds only while the local implementation is installed, the one that keeps a
    // list of what was opened. Its last entry is then the page just asked for. With any other
    // implementation the result is null and the test stops.
    const auto* links = dynamic_cast<const platform::LocalLinks*>(&platform::Links::Current());
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->Opened().back(), ServicesSettings::Current().webHost + "/privacyPolicy");
}

// The reminder texts share the notification service's object and name it as their manager.
// The level-up page's milestone bar is a scene value: at every level of the table the bar shows,
// from the stretch's first level, with the diamond levels ahead of the player marked.
TEST_F(MainSceneSweepTest, TheLevelUpMilestoneBarShowsAtEveryLevelOfTheTable) {
    auto* page = engine::GameObject::FindObjectOfType<LevelUpHudController>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(LevelRepository::ins, nullptr);
    // Taken from the table so that the highest level is always tried, even after the table has
    // grown. The assertion below keeps 135 as the least it may hold.
    const int last = static_cast<int>(LevelRepository::ins->levels.size());
    ASSERT_GE(last, 135);
    ASSERT_GE(page->startSliderPoint.back(), last) << "the bar must reach the table's last level";
    // Picks levels on both sides of a change of ten, such as 9, 10 and 11 or 59 and 61, because
    // that is where the bar moves to its next stretch, and adds the table's last level.
    for (int level : {2, 9, 10, 11, 59, 61, 88, 118, 135, last}) {
        SCOPED_TRACE("level " + std::to_string(level));
        page->SetNavigationSlider(level);
        ASSERT_TRUE(page->diamondPanel->gameObject().activeSelf());
        // Integer division finds the stretch. Levels up to 10 start at 1; level 11 gives 10 / 10 *
        // 10 = 10, level 59 gives 50 and level 61 gives 60. A full ten still belongs to the
        // stretch before it, which is why 1 is subtracted first.
        const int from = level <= 10 ? 1 : (level - 1) / 10 * 10;
        EXPECT_EQ(page->startPointText->text, "lv." + std::to_string(from));
        std::vector<std::string> marked;
        for (const auto& marker : page->diamond) {
            // Markers without a label are passed over, and labels on inactive objects are read
            // too.
            if (auto* label = marker->GetComponentInChildren<engine::Text>(true))
                marked.push_back(label->text);
        }
        // Looks at the ten levels after the stretch's first one: for level 61 the stretch starts
        // at 60 and levels 61 to 70 are looked at. Levels that give no diamonds are skipped, and
        // the others need a marker with their label.
        for (int diamondLevel = from + 1; diamondLevel <= from + 10; ++diamondLevel) {
            if (LevelRepository::ins->GetDiamondLevelByIndex(diamondLevel) <= 0) continue;
            EXPECT_NE(std::find(marked.begin(), marked.end(), "lv." + std::to_string(diamondLevel)),
                      marked.end());
        }
    }
}

TEST_F(MainSceneSweepTest, TheReminderTextsSitWithTheNotificationService) {
    ASSERT_NE(LocalNotificationManager::ins, nullptr);
    ASSERT_NE(GameNotificationsManager::ins, nullptr);
    const LocalNotificationManager& reminders = *LocalNotificationManager::ins;
    // Addresses are compared, so the two components must sit on the same object, not on two
    // objects that are alike.
    EXPECT_EQ(&reminders.gameObject(), &GameNotificationsManager::ins->gameObject());
    EXPECT_EQ(reminders.manager.get(), GameNotificationsManager::ins);
    EXPECT_GE(reminders.notifMessage.size(), 2u) << "a rotation needs more than one message";
    for (const LocalNotificationManager::notificationTitle& message : reminders.notifMessage) {
        EXPECT_FALSE(message.subject.empty());
        EXPECT_FALSE(message.message.empty());
    }
}

// A sprite without a colour picture is drawn in its atlas colour; one no atlas holds would show
// the made-up colour of a missing sprite under the image's tint.
TEST_F(MainSceneSweepTest, EveryPlainSpriteTheSceneShowsHasItsOwnLook) {
    const frontend::PictureTable pictures = frontend::PictureTable::LoadShipped();
    ASSERT_GT(pictures.size(), 0u);
    // Every sprite without a look is gathered before anything is reported, so one run names them
    // all. The object's name is part of the entry, so one sprite used on two differently named
    // objects is listed twice.
    std::set<std::string> missing;
    for (const engine::Image* image : engine::GameObject::FindObjectsOfType<engine::Image>(true)) {
        // An image without a sprite, or with one that has no name, has nothing to look up and is
        // left out.
        if (!image->sprite || image->sprite->name.empty()) continue;
        const std::string& name = image->sprite->name;
        const frontend::Picture* picture = pictures.Find(name);
        // A sprite passes in one of two ways: its picture is more than a plain one, or the atlas
        // knows its name. A plain picture alone is not enough, since its colour then has to come
        // from the atlas.
        if ((picture && !picture->plain()) || engine::SpriteAtlas::Known(name)) continue;
        missing.insert(name + " (" + image->gameObject().name() + ")");
    }
    std::string list;
    for (const std::string& entry : missing) list += " " + entry;
    EXPECT_TRUE(missing.empty()) << "sprites drawn as placeholders:" << list;
}

// A name the shop cell cannot hold on one line loses its last word, the numeral that tells
// the levels of one family apart.
TEST_F(MainSceneSweepTest, EveryVehicleNameFitsItsShopCellOnOneLine) {
    HudEvenetHandler::ins->OpenShop();
    world.Frames(1);
    engine::GameObject* content = At("/Canvas/FullPages/ShopWindow/Box/CarShop/Content");
    ASSERT_NE(content, nullptr);
    engine::GameObject* cell = content->FindChild("ShopItem");
    ASSERT_NE(cell, nullptr);
    auto* name = cell->FindChild("Name")->GetComponent<engine::Text>();
    ASSERT_NE(name, nullptr);
    engine::Canvas::UpdateAll();
    // Compares the boxes and not the drawn words. The name is kept off the button by its box, and
    // the loop below shows that each name stays within that box.
    EXPECT_FALSE(Overlap(name->rectTransform().screenRect(),
                         engine::RectTransform::Require(*cell->FindChild("BuyButton")).screenRect()));
    const auto& cars = CarRepository::GetAllCars();
    ASSERT_GE(cars.size(), 135u);
    for (size_t i = 0; i < cars.size(); ++i) {
        // Puts each name into a real cell's text, numbered from 1, so the cell's own font and box
        // decide. The number takes room too: index 134 is written with the prefix 135. and leaves
        // less space for the name.
        name->text = std::to_string(i + 1) + "." + cars[i].name;
        const engine::TextLayout layout = name->Layout();
        EXPECT_EQ(layout.lines.size(), 1u) << name->text;
        EXPECT_FALSE(layout.truncated) << name->text;
    }
}

// The race places' count stands beside their signs, on a new player's two and on the full
// column of a later level.
TEST_F(MainSceneSweepTest, TheRacePlaceCountStaysClearOfItsSigns) {
    RacePathLimitationManager* places = RacePathLimitationManager::ins;
    ASSERT_NE(places, nullptr);
    for (int levelIndex : {1, 7, 20}) {
        SCOPED_TRACE(levelIndex);
        // The whole level record is taken from the table and put in place before the signs are
        // made. Setting just the index, as the shop helper does, would leave the other values of
        // the earlier level behind.
        LevelManager::ins->currentLevel = LevelRepository::ins->GetLevelByIndex(levelIndex);
        places->GenerateACompleteStatistic(false);
        world.Frames(1);
        ASSERT_TRUE(places->InstantiatedStatistic);
        const auto* count = places->InstantiatedStatistic->GetComponent<engine::WorldText>();
        ASSERT_NE(count, nullptr);
        // The sign list must hold just this level's signs. Signs left from the level tried before
        // would make it longer than the count.
        EXPECT_EQ(places->signs.size(), static_cast<size_t>(places->levelSignCount));
        for (const engine::Ref<engine::GameObject>& sign : places->signs) {
            const auto* light = sign->FindChild("Light")->GetComponent<engine::SpriteRenderer>();
            // Compares each sign's light with the text's bounds as laid out for this count, so a
            // longer number that grows towards the signs is caught.
            EXPECT_FALSE(Overlap(count->bounds(), light->bounds())) << count->text;
        }
    }
}

// A lap's coins show beside the end line, where the race place count and its signs stand: a long
// amount stays clear of both.
TEST_F(MainSceneSweepTest, TheLapCoinsStayClearOfTheRacePlaceCount) {
    RacePathLimitationManager* places = RacePathLimitationManager::ins;
    ASSERT_TRUE(places && EndpointController::ins);
    for (int levelIndex : {1, 20}) {
        SCOPED_TRACE(levelIndex);
        LevelManager::ins->currentLevel = LevelRepository::ins->GetLevelByIndex(levelIndex);
        places->GenerateACompleteStatistic(false);
        // Fifteen digits stand for a long amount, given at the end line's own position, where a
        // lap's coins would appear.
        EndpointController::ins->ShowCoinIndicator(888'888'888'888'888,
                                                   EndpointController::ins->transform().position());
        world.Frames(1);
        ASSERT_TRUE(places->InstantiatedStatistic);
        const auto* count = places->InstantiatedStatistic->GetComponent<engine::WorldText>();
        const engine::WorldText* coins = nullptr;
        for (engine::WorldText* text : engine::GameObject::FindObjectsOfType<engine::WorldText>()) {
            const engine::GameObject* label = text->gameObject().parent();
            // The coin text is known by its parent's name. If several such labels exist, the last
            // one found is the one compared.
            if (label && label->name() == "RewardAmountAfterRound") coins = text;
        }
        ASSERT_NE(coins, nullptr);
        EXPECT_FALSE(Overlap(coins->bounds(), count->bounds())) << coins->text << " over " << count->text;
        for (const engine::Ref<engine::GameObject>& sign : places->signs) {
            const auto* light = sign->FindChild("Light")->GetComponent<engine::SpriteRenderer>();
            EXPECT_FALSE(Overlap(coins->bounds(), light->bounds())) << coins->text;
        }
    }
}

// Each race-earning rung has its own lit sign in the rung's colour; owning a rung lights the
// taken places with it and tints the end-line flag the same.
TEST_F(MainSceneSweepTest, TheRaceSignsLightInTheColourOfTheOwnedEarningRung) {
    RacePathLimitationManager* places = RacePathLimitationManager::ins;
    RaceEarningIncreaseRepository* rungs = RaceEarningIncreaseRepository::ins;
    ASSERT_TRUE(places && rungs);
    // The loop reads both lists with one index, so their lengths have to agree before it starts.
    ASSERT_EQ(places->allSprites.size(), rungs->items.size());
    const frontend::PictureTable pictures = frontend::PictureTable::LoadShipped();
    for (size_t i = 0; i < rungs->items.size(); ++i) {
        SCOPED_TRACE(i);
        const auto rgb = CommonFunctions::GetRgbFromHex(rungs->items[i].hexColor);
        const engine::Color color = places->allSprites[i].color;
        // The hex colour gives channels from 0 to 255 and the sprite holds them from 0 to 1, so
        // the sprite's value is scaled up. The tolerance of 0.5 allows for rounding but not for a
        // step of one: 128 stored as 0.502 comes back as 128.01 and passes.
        EXPECT_NEAR(color.r * 255, rgb[0], 0.5);
        EXPECT_NEAR(color.g * 255, rgb[1], 0.5);
        EXPECT_NEAR(color.b * 255, rgb[2], 0.5);
        if (i > 0) {
            // Each sprite is compared with the one before it, so two neighbouring rungs cannot
            // share a sign. The first has no predecessor.
            EXPECT_NE(places->allSprites[i].name, places->allSprites[i - 1].name);
        }
        EXPECT_NE(pictures.Find(places->allSprites[i].name), nullptr) << "drawn as its coloured shape";
    }
    // Buys rungs 0, 1 and 2 in order, which makes 2 the highest owned. The sign and the flag below
    // must therefore take their look from sprite 2.
    for (int rung = 0; rung < 3; ++rung) rungs->OwnItem(rung);
    world.Frames(1);
    places->TurnOnLastSign();
    ASSERT_FALSE(places->signs.empty());
    const auto* light = places->signs[0]->FindChild("Light")->GetComponent<engine::SpriteRenderer>();
    // The sprite is optional, and this must stop the test before the next lines read through it.
    ASSERT_TRUE(light->sprite.has_value());
    EXPECT_EQ(light->sprite->name, places->allSprites[2].name);
    EXPECT_EQ(light->sprite->color, places->allSprites[2].color);
    ASSERT_TRUE(places->endPointFlag);
    EXPECT_EQ(places->endPointFlag->color, places->allSprites[2].color);
}

// Texts that share their plate with a picture take the room beside it: they lie inside the
// plate, so best fit shrinks a long amount or name to the plate instead of past it.
TEST_F(MainSceneSweepTest, TheTextsBesidePicturesStayOnTheirPlates) {
    engine::GameObject* canvas = At("/Canvas");
    ASSERT_NE(canvas, nullptr);
    const char* plates[] = {"HalfPages/SpeedXTwoWindow/Box/RewardItem0",
                            "HalfPages/SpeedXTwoWindow/Box/RewardItem2",
                            "FullPages/ShopWindow/Box/Tabs/Planes", "FullPages/ShopWindow/Box/Tabs/Boosters"};
    // Brings the layout up to date before any rectangle is read, since both the plates' and the
    // texts' places come from it.
    engine::Canvas::UpdateAll();
    for (const char* path : plates) {
        engine::GameObject* plate = canvas->FindChild(path);
        ASSERT_NE(plate, nullptr) << path;
        const engine::Rect outer = engine::RectTransform::Require(*plate).screenRect();
        const engine::Rect text = engine::RectTransform::Require(*plate->FindChild("Text")).screenRect();
        // The left and lower edges must hold exactly, while the far edges get half a pixel of
        // slack, because they are sums of two rounded values.
        EXPECT_GE(text.x, outer.x) << path;
        EXPECT_GE(text.y, outer.y) << path;
        EXPECT_LE(text.x + text.width, outer.x + outer.width + 0.5f) << path;
        EXPECT_LE(text.y + text.height, outer.y + outer.height + 0.5f) << path;
    }
}

}  // namespace

namespace {

// The widest amounts these texts show, in a font wider than the built-in estimate: unit letters
// that ran past the box were hidden, and a player read a thousandfold smaller amount.
TEST_F(MainSceneSweepTest, LargeAmountsStayWholeOnOneLine) {
    // Must be in place before the texts are laid out. In this font the 13 characters of
    // 999,999zz/sec take 273 units at size 30.
    const WideFont wide;
    const std::pair<const char*, const char*> amounts[] = {
        {"TopBar/TopStatistic/LevelBar/CoinText", "999,999zz"},
        {"TopBar/TopStatistic/Coins/CoinText", "999,999zz"},
        {"TopBar/TopStatistic/LevelBar/Income", "999,999zz/sec"},
        {"FullPages/OfflineEarningPage/Panel/Prize", "+999,999zz"},
        {"FullPages/OfflineEarningPage/Panel/AdsButton/AdsButtenText", "+999,999zz"},
    };
    engine::GameObject* canvas = At("/Canvas");
    ASSERT_NE(canvas, nullptr);
    for (const auto& [path, amount] : amounts) {
        engine::GameObject* object = canvas->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        auto* text = object->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << path;
        // The amount is written straight into the scene's own text, so its real box and font
        // settings decide whether it fits. The object need not be showing for this.
        text->text = amount;
        const engine::TextLayout layout = text->Layout();
        EXPECT_FALSE(layout.truncated) << path;
        EXPECT_EQ(layout.lines.size(), 1u) << path;
        // Compares the drawn width with the box itself, because a line can stay whole and single
        // and still run past its box.
        EXPECT_LE(layout.size.x, text->rectTransform().size().x + 0.5f) << path;
    }
}

// How far a page's drawn parts keep from the canvas's top and bottom edges, in canvas units. A
// shade over the whole canvas is not a part, nor what scrolls inside a mask.
struct Clearance {
    // Each value is the smallest gap found so far. It starts at the full canvas height, so a page
    // without any drawn part keeps that value and is never the tighter one.
    float top, bottom;
};

void Reach(engine::GameObject& object, engine::Rect canvas, bool root, Clearance& out) {
    // An object that is switched off ends the walk for everything below it, since none of it is
    // drawn.
    if (!object.activeSelf()) return;
    const auto* graphic = object.GetComponent<engine::Graphic>();
    if (!root && graphic && graphic->enabled()) {
        const engine::Rect r = engine::RectTransform::Require(object).canvasRect();
        // Both sides have to reach the canvas's size. A strip as wide as the canvas but lower
        // still counts as a part and takes part in the gaps.
        const bool shade = r.height >= canvas.height && r.width >= canvas.width;
        if (r.width > 0 && r.height > 0 && !shade) {
            // The vertical axis grows upwards from the bottom edge. On a canvas 1920 high, a part
            // at y 300 with height 1400 leaves 1920 - 1700 = 220 above it and 300 below.
            out.top = std::min(out.top, canvas.height - (r.y + r.height));
            out.bottom = std::min(out.bottom, r.y);
        }
    }
    // Comes after the object's own graphic has been measured, so the frame of a scrolling list
    // counts and its contents do not. The page itself is exempt, otherwise a mask on it would hide
    // the whole page from the walk.
    if (!root && object.GetComponent<engine::RectMask2D>()) return;
    for (size_t i = 0; i < object.childCount(); ++i) Reach(*object.GetChild(i), canvas, false, out);
}

// On a tablet the canvas is matched on width and so shorter: every page keeps the room it has on
// the phone above and below it, as far as the top bar and the bottom buttons reach, and no page
// is shrunk on the phone.
TEST_F(MainSceneSweepTest, OnATabletEveryPageKeepsClearOfTheTopBarAndTheBottomButtons) {
    engine::GameObject* canvasObject = At("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    // The page pointers are gathered once and used for both resolutions, which holds because no
    // scene is loaded in between. The first entry can be null and is checked before anything uses
    // it.
    std::vector<engine::GameObject*> pages{canvasObject->FindChild("CongratulationPage")};
    for (const char* name : {"FullPages", "HalfPages"}) {
        engine::GameObject* layer = canvasObject->FindChild(name);
        ASSERT_NE(layer, nullptr) << name;
        for (size_t i = 0; i < layer->childCount(); ++i) pages.push_back(layer->GetChild(i));
    }
    ASSERT_GE(pages.size(), 40u);
    ASSERT_NE(pages.front(), nullptr);
    // Measures all pages at the current resolution and returns the gaps in the order of the page
    // list, so that the two results can be compared index by index.
    auto clearances = [&] {
        world.Frames(2);
        const engine::Rect canvas = engine::RectTransform::Require(*canvasObject).canvasRect();
        std::vector<Clearance> all;
        for (engine::GameObject* page : pages) {
            // The page's state is remembered and put back after measuring, so that one page at a
            // time is added to the screen and the second round starts from the same scene as the
            // first.
            const bool was = page->activeSelf();
            page->SetActive(true);
            world.Frames(1);
            Clearance c{canvas.height, canvas.height};
            Reach(*page, canvas, true, c);
            all.push_back(c);
            // The canvas height tells the two devices apart. On the phone every fitted part must
            // keep a scale of 1, while on the tablet shrinking is allowed.
            if (canvas.height >= 1920) {
                for (const auto* fit : page->GetComponentsInChildren<engine::FitInParent>(true))
                    EXPECT_EQ(fit->transform().localScale().y, 1) << page->name() << " shrinks on the phone";
            }
            page->SetActive(was);
        }
        world.Frames(1);
        return all;
    };
    const std::vector<Clearance> phone = clearances();
    // A canvas matched on width gets lower here: at 1080 units wide it would be 1080 * 2048 / 1536
    // = 1440 units high. The measuring function runs two frames first, so that the new size has
    // settled.
    engine::Screen::SetResolution(1536, 2048);
    const std::vector<Clearance> tablet = clearances();
    const float topBar =
        engine::RectTransform::Require(*canvasObject->FindChild("TopBar")).canvasRect().height;
    float buttons = 0;
    for (const char* button : {"ShopButton", "CurrentCarButton"}) {
        const engine::Rect r = engine::RectTransform::Require(*canvasObject->FindChild(button)).canvasRect();
        // Takes the upper edge of the higher of the two buttons, as that is the line a page must
        // stay above.
        buttons = std::max(buttons, r.y + r.height);
    }
    ASSERT_GT(topBar, 100);
    ASSERT_GT(buttons, 100);
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]->name());
        // The page has to keep the smaller of its phone gap and the bar's height, less one unit
        // for rounding. With a bar of 200, a page that kept 300 on the phone needs 199 here, while
        // one that kept only 50 needs 49.
        EXPECT_GE(tablet[i].top, std::min(phone[i].top, topBar) - 1) << "on the phone: " << phone[i].top;
        EXPECT_GE(tablet[i].bottom, std::min(phone[i].bottom, buttons) - 1)
            << "on the phone: " << phone[i].bottom;
    }
}

// An event race's row shows name, diamond prize, flag and coins side by side: the prize stood
// over the flag.
TEST_F(MainSceneSweepTest, AnEventRowShowsItsPrizeBesideTheFlag) {
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::EventExpiredTime),
                            std::to_string(TimeManager::GetCurrentUnixTimestamp() + 3600));
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 44);
    // The live event and the finished tutorial talk are written before this load, as the scene
    // must start with them to stay open and uncovered.
    world.runtime().scenes().LoadSceneNow(SceneCatalog::kEventScene);
    world.Advance(8);
    ASSERT_EQ(GameManager::enumRaceType, ENUM_raceType::thunder);
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(ServerApi::ins, nullptr);
    // The prizes are put in place before the row is filled, so that the row for rank 1 has a
    // diamond prize to show. Without one there would be nothing to compare with the flag.
    ServerApi::ins->PrizeList = {500, 300, 100};
    HudEvenetHandler::ins->tournamentWindow->SetActive(true);
    // A row is copied from the board's own template into the list, so the test needs no data from
    // a server and still has the real layout.
    engine::GameObject* row = engine::GameObject::Instantiate(board->rowTemplate, board->content.get());
    auto* controller = row->GetComponent<SingleRankController>();
    ASSERT_NE(controller, nullptr);
    controller->SetInfo(1, "LongestNameHere", "90000000", "1", false, false, "United Nations");
    world.Frames(1);
    engine::Canvas::UpdateAll();
    // Reports a missing part and returns an empty rectangle. A fatal assertion cannot be used
    // here, because GoogleTest allows those only in functions that return void.
    const auto rect = [row](const char* part) {
        engine::GameObject* object = row->FindChild(part);
        EXPECT_NE(object, nullptr) << part;
        EXPECT_TRUE(object && object->activeSelf()) << part << " shows";
        return object ? engine::RectTransform::Require(*object).screenRect() : engine::Rect{};
    };
    const std::pair<const char*, engine::Rect> parts[] = {{"Name", rect("Name")},
                                                          {"PrizeIcon", rect("PrizeIcon")},
                                                          {"Prize", rect("Prize")},
                                                          {"Flag", rect("Flag")},
                                                          {"CoinIcon", rect("CoinIcon")}};
    // The inner index starts one past the outer, so each pair is compared once: five parts give
    // ten pairs.
    for (size_t i = 0; i < std::size(parts); ++i)
        for (size_t j = i + 1; j < std::size(parts); ++j)
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " / " << parts[j].first;
    EXPECT_FALSE(controller->txtUserName->Layout().truncated) << "the name is whole";
}

}  // namespace

// Element 11 is the buy button of the others shop's first race-earning item, found when step 36
// comes: a live button on the upgrades page, with the pointer and the click-catcher on it once the
// player holds the rung's one gold.
TEST_F(MainSceneSweepTest, TheEarningItemStepPointsAtTheFirstEarningRungsBuyButton) {
    TutorialElementPosition* table = TutorialElementPosition::ins;
    TourElementHandler* tour = TourElementHandler::ins;
    tour->driverPack->SetActive(false);
    tour->blocker->SetActive(false);
    TutorialManager::ins->SetBottomPanelActive(false);
    // The gold is added before the shop opens, so the first rung can be paid for when its button
    // is checked to be enabled.
    GoldManager::Add(1);
    OpenShopAtLevel(10);
    auto* shop = HudEvenetHandler::ins->shopWindow->GetComponent<ShopGuiController>();
    ASSERT_NE(shop, nullptr);
    shop->OpenUpgradeShop();
    world.Frames(2);
    // The step is set before the table is asked for element 11, which is filled only when that
    // step comes. Asked earlier it would be null, as the sweep of the absent controls expects.
    TutorialManager::ins->SetCurrentTutorial(36);
    ASSERT_TRUE(TourElementHandler::StepFeatureBuilt(36)) << "the step runs";
    engine::RectTransform* rect = table->ElementRect(11);
    ASSERT_NE(rect, nullptr);
    // The same rectangle must come from the tutorial's table and from the shop's first earning
    // item, so the pointer cannot be standing on another item's button.
    ASSERT_EQ(rect, OthersShopManager::ins->earningIncreaseItemsControllers.front()->ButtonPosition());
    auto* button = rect->gameObject().GetComponent<engine::Button>();
    ASSERT_TRUE(button && button->interactable());
    const engine::Vector2 centre = rect->screenRect().center();
    // Checked before the step's help is set up. Afterwards the click-catcher lies over the button,
    // and the same point has to give the catcher.
    EXPECT_TRUE(IsOrIsUnder(TopHit(centre), &rect->gameObject()));
    tour->SetUiHandler(36);
    world.Frames(1);
    ASSERT_TRUE(tour->IsPointing());
    EXPECT_EQ(TopHit(centre), &tour->buttonHandler->gameObject());
    // The click goes to the catcher and not to the buy button, so the purchase checked below also
    // shows that the catcher passes the tap on.
    ASSERT_EQ(engine::EventSystem::SimulateClick(&tour->buttonHandler->gameObject()),
              engine::ClickResult::Clicked);
    // The one gold added above has been spent, and the highest owned rung is now index 0, the
    // first. Together they show one completed purchase of the right item.
    EXPECT_EQ(GoldManager::quantity, 0);
    EXPECT_EQ(static_cast<int>(RaceEarningIncreaseRepository::ins->GetLastIsOwnedIndex()), 0);
}
