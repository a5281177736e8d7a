/*
 * Drives the hub's pop-up pages through their open and close calls and checks what a player would
 * notice: which window is up, whether the board takes taps, which analytics events were logged and
 * which choices were stored. The fixture builds a small world with the hub, a level manager and a
 * rating manager, and each test adds the objects its own page needs. Much of the input is static
 * state, such as the last free vehicle, the race type, the event log and the version state, so
 * tests set or reset it before they rely on it. Pages that work over time run as coroutines and
 * move only when the test advances the world's clock or frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/GooglePlayServiceManager.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/InstallReferrer.h"
#include "platform/Reachability.h"
#include "playfield/CarRepository.h"
#include "services/FirebaseAnalytics.h"
#include "services/ForceUpdateController.h"
#include "services/RateUsManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "store/StoreManager.h"
#include "support/ConnectedStore.h"
#include "support/HubWorld.h"
#include "ui/CongratulatonManeger.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"

namespace {

using Steps = std::vector<std::string>;

// Keeps only the names, in the order of logging, so a test can compare the whole sequence at once
// and also notice an extra or misplaced event.
std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const FirebaseAnalytics::LoggedEvent& event : FirebaseAnalytics::loggedEvents)
        names.push_back(event.name);
    return names;
}

// Holds the parts that several tests share. The hub comes ready from the test world, while the
// level and rating managers are created in SetUp and are valid only after it has run.
class HubPagesTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    HudEvenetHandler* hub = w.hub;
    LevelManager* level = nullptr;
    RateUsManager* rate = nullptr;

    void SetUp() override {
        w.world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        level = w.world.Object("Level")->AddComponent<LevelManager>();
        rate = w.world.Object("Rate")->AddComponent<RateUsManager>();
        hub->unlockedCarPage = w.Window("unlocked", w.full);
        hub->rateUsWindow = w.Window("rateus", w.half);
        // Cleared last, so that events and trace entries recorded while the objects were being
        // built do not count towards a test. The event list is static and would otherwise carry
        // entries over from an earlier test too.
        FirebaseAnalytics::loggedEvents.clear();
        w.trace.Clear();
    }
};

// Every third new vehicle from level index 5 on asks for a rating, never the ninth, never once the
// player has finished with the prompt, never in an event race.
TEST_F(HubPagesTest, ClosingTheUnlockedPageOpensTheRateUsWindowOnlyByItsRule) {
    // The first four fields are the state the rule looks at; opens tells whether closing the
    // unlocked page must bring up the rating prompt.
    struct Case {
        int lastFreeCar, levelIndex, rateFlag;
        ENUM_raceType race;
        bool opens;
    };
    constexpr auto kMain = ENUM_raceType::central;
    // Vehicle 12 at index 5 passes every condition, and most other rows change one thing about it:
    // 9 is a multiple of three but excluded at any level, index 4 is one too low, 13 is no
    // multiple, flag 3 means finished and thunder is an event race. Vehicle 6 with flag 2 shows
    // that a flag below 3 does not block the prompt.
    const Case cases[] = {
        {12, 5, 0, kMain, true},  {9, 5, 0, kMain, false},
        {9, 20, 0, kMain, false}, {12, 4, 0, kMain, false},
        {6, 7, 2, kMain, true},   {13, 7, 0, kMain, false},
        {12, 5, 3, kMain, false}, {12, 5, 0, ENUM_raceType::thunder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.lastFreeCar) + " at level index " +
                     std::to_string(c.levelIndex) + ", flag " + std::to_string(c.rateFlag));
        CarRepository::lastFreeCar = c.lastFreeCar;
        level->currentLevel.index = c.levelIndex;
        rate->rateFlag = c.rateFlag;
        GameManager::enumRaceType = c.race;
        // The page number stays 4 in every row while the result changes, so the outcome comes from
        // the state set above and not from this argument.
        hub->OpenUnlockCarPage(4);
        hub->CloseUnlockCarPage();
        EXPECT_FALSE(hub->unlockedCarPage->activeSelf());
        EXPECT_EQ(hub->rateUsWindow->activeSelf(), c.opens);
        // While the prompt is up the window counts as open and the board takes no taps.
        EXPECT_EQ(hub->openWindow, c.opens);
        EXPECT_EQ(w.gate->activeMouse, !c.opens);
        // The prompt is closed through its own manager, which must also release the hub's
        // openWindow flag and the tap gate. The next row would otherwise start with a window still
        // open.
        if (c.opens) {
            rate->CloseWindow();
            EXPECT_FALSE(hub->rateUsWindow->activeSelf());
            EXPECT_TRUE(w.gate->activeMouse);
            EXPECT_FALSE(hub->openWindow);
        }
        // The race type is static; without this the thunder race of the last row would keep the
        // prompt shut in the checks after the loop and hide what they test.
        GameManager::enumRaceType = kMain;
    }
    // Declining closes the prompt and keeps it closed for good.
    CarRepository::lastFreeCar = 12;
    // The same values as the first row, which opened the prompt. If it stays shut after the
    // refusal, only the stored refusal can be the reason.
    level->currentLevel.index = 5;
    rate->rateFlag = 0;
    // Opened directly, without going through the rule, because only the answer to the prompt
    // matters here.
    hub->OpenRateUsWindow();
    rate->DontShowRateUs();
    EXPECT_FALSE(hub->rateUsWindow->activeSelf());
    // The default of -1 tells a missing key from a stored value. The 3 is the same flag that kept
    // the prompt shut in the table above.
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RateFlag), -1), 3);
    hub->OpenUnlockCarPage(4);
    hub->CloseUnlockCarPage();
    EXPECT_FALSE(hub->rateUsWindow->activeSelf());
}

TEST_F(HubPagesTest, AnInstallReferrerBecomesEventNamesOnlyWhenItHasFiveParts) {
    // An empty events list also stands for a return value of false: a referrer is either reported
    // with all its names or not at all.
    struct Case {
        const char* what;
        std::string referrer;
        std::vector<std::string> events;
    };
    // Long enough that the campaign has to be cut to kMaxNamePart characters.
    const std::string longCampaign(80, 'x');
    // The place of a part decides its meaning, not its key: the first becomes the source, the
    // second the medium and the fifth the campaign, while the third and fourth are not reported.
    // So "medium=m" in first place gives "source_mediumm": there is no utm_source key to strip,
    // and the equals sign is dropped. Escapes are decoded before odd characters are removed, which
    // turns "ev%69l%3Cb%3E" into "evil<b>" and then "evilb". An incomplete escape loses just its
    // percent sign, so "%4" leaves "4".
    const Case cases[] = {
        {"a campaign install",
         "utm_source=google&utm_medium=cpc&utm_term=t&utm_content=c&utm_campaign=spring_sale",
         {"source_google", "medium_cpc", "campaign_spring_sale"}},
        {"source and medium only", "utm_source=google-play&utm_medium=organic", {}},
        {"four parts", "utm_source=a&utm_medium=b&c&d", {}},
        // Encoded and odd characters never reach an event name; the names stay short.
        {"encoded text",
         "utm_source=ev%69l%3Cb%3E&utm_medium=a+b%20c&x&y&utm_campaign=" + longCampaign,
         {"source_evilb", "medium_abc",
          "campaign_" + std::string(platform::InstallReferrer::kMaxNamePart, 'x')}},
        {"keys in other places",
         "medium=m&utm_source=s&t&u&v=w",
         {"source_mediumm", "medium_utm_sources", "campaign_vw"}},
        {"a broken escape",
         "utm_source=%G1%&utm_medium=%4&c&d&utm_campaign=%41",
         {"source_G1", "medium_4", "campaign_A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirebaseAnalytics::loggedEvents.clear();
        EXPECT_EQ(HudEvenetHandler::ReportInstallReferrer(c.referrer), !c.events.empty());
        EXPECT_EQ(EventNames(), c.events);
    }
}

// The first vehicle's page reports the install once, when the device is online and the store
// answered with a full referrer; a short or failed answer leaves the next page to ask again.
TEST_F(HubPagesTest, TheFirstUnlockedPageAsksForTheReferrerUntilOneIsReported) {
    const std::string key = ToString(ENUM_prefsKeys::installReferrer);
    // One full showing of the first vehicle's page. It is closed again so that the next call
    // starts from a hub with no page open.
    const auto page = [&] {
        hub->OpenUnlockCarPage(1);
        hub->CloseUnlockCarPage();
    };
    // Offline, the store is not even asked, but the page still logs its own campaign_test event.
    // That event does not depend on the referrer.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    page();
    EXPECT_EQ(platform::InstallReferrer::askCount(), 0);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"campaign_test"}));
    platform::Reachability::Script(std::nullopt);

    // This answer has the five parts needed but is marked as failed, so its text must not be used.
    platform::InstallReferrer::Script(
        platform::InstallReferrer::Answer{false, "utm_source=a&b&c&d&utm_campaign=e"});
    page();
    page();  // the local store's organic answer has two parts
    // Two showings gave two asks and neither stored the key. The key is written only after a
    // successful report, which is what lets a later page try again.
    EXPECT_EQ(platform::InstallReferrer::askCount(), 2);
    EXPECT_FALSE(UplayerPrefs::HasKey(key));

    platform::InstallReferrer::Script(
        platform::InstallReferrer::Answer{true, "utm_source=a&utm_medium=b&c&d&utm_campaign=e"});
    FirebaseAnalytics::loggedEvents.clear();
    page();
    // The page's own event comes first, then the three names from the referrer in the order
    // source, medium, campaign.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"campaign_test", "source_a", "medium_b", "campaign_e"}));
    EXPECT_EQ(UplayerPrefs::GetInt(key, -1), 1);
    // With the key stored, neither a repeat of the first page nor the page of vehicle 2 asks
    // again, so the count stays at 3.
    page();
    hub->OpenUnlockCarPage(2);
    EXPECT_EQ(platform::InstallReferrer::askCount(), 3);
    platform::InstallReferrer::Script(std::nullopt);
}

TEST_F(HubPagesTest, TheExtraVehicleButtonShowsTheFirstBuyDiscountUntilOneWasBought) {
    w.world.Object("Store")->AddComponent<StoreManager>();
    test::ConnectedStore store(w.world);
    hub->BuyExtraPlaneButton = w.world.Object("Buy");
    hub->MainPrice = w.world.Object("MainPrice");
    hub->OffPrice = w.world.Object("OffPrice");
    hub->PriceLine = w.world.Object("PriceLine");
    hub->BeforePrice = w.world.Object("BeforePrice");
    hub->BuyExtraPlaneOffBadge = w.world.Object("OffBadge");
    struct Case {
        int bought;
        bool discount;
        const char* sku;
    };
    // A count of -1 leaves the preference unwritten, which must behave like a stored 0. From the
    // first purchase on the discount parts disappear, the plain price takes their place and the
    // button sells another product.
    for (const Case& c :
         {Case{-1, true, "extraplane"}, Case{0, true, "extraplane"}, Case{1, false, "extraplane3"}}) {
        SCOPED_TRACE(c.bought);
        if (c.bought >= 0) UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BuyExtraPlaneCount), c.bought);
        // The routine hides the button at once and brings it back after a delay of about two
        // seconds; 2.05 s is just past that.
        hub->StartCoroutine(hub->ShowExtraPlaneButton());
        EXPECT_FALSE(hub->BuyExtraPlaneButton->activeSelf());
        w.world.Advance(2.05);
        EXPECT_TRUE(hub->BuyExtraPlaneButton->activeSelf());
        for (engine::GameObject* part : {hub->OffPrice.get(), hub->PriceLine.get(), hub->BeforePrice.get(),
                                         hub->BuyExtraPlaneOffBadge.get()})
            EXPECT_EQ(part->activeSelf(), c.discount) << part->name();
        EXPECT_EQ(hub->MainPrice->activeSelf(), !c.discount);
        hub->BuyExtraPlane();
        EXPECT_EQ(store.SheetProduct(), c.sku);
        // Ends the open purchase sheet, and the two frames let the cancellation settle before the
        // next row starts a purchase of its own.
        store.store->Cancel();
        w.world.Frames(2);
    }
}

TEST_F(HubPagesTest, OnlyTheLevelEightPageRevealsItsTourElement) {
    hub->levelUpPage = w.Window("levelup", w.full);
    auto* elements = w.world.Object("Elements")->AddComponent<TutorialElementPosition>();
    auto* element = engine::RectTransform::Create("Element19", w.world.Object("Hud"));
    // Slot 19 is the entry that page 8 turns on, so the element has to sit at exactly this index.
    elements->elementPosition[19].pos = element;
    for (int page : {7, 9, 8}) {
        SCOPED_TRACE(page);
        // Hidden again before each page, so that an element revealed by one page cannot pass for
        // the work of the next.
        element->gameObject().SetActive(false);
        hub->OpenLevelUpPage(page);
        EXPECT_EQ(element->gameObject().activeSelf(), page == 8);
        hub->levelUpPage->SetActive(false);
    }
}

// The invitation waits for a quiet screen: the congratulation page, any part of the tour or the
// event reward keep it back, frame by frame.
TEST_F(HubPagesTest, TheLoginWarningWaitsWhileAnyTourPartIsUp) {
    hub->LoginWarning = w.Window("login", w.half);
    hub->eventRewardWindow = w.Window("eventreward", w.full);
    auto* congratulation = w.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    congratulation->congratulatonPage = w.world.Object("CongratulationPage");
    congratulation->congratulatonPage->SetActive(false);
    engine::GameObject* layer = w.world.Object("TourLayer");
    auto* tour = layer->AddComponent<TourElementHandler>();
    tour->handObject = engine::RectTransform::Create("Hand", layer);
    tour->darkPanel = engine::RectTransform::Create("Dark", layer);
    tour->justinText = w.world.Object("Guide", layer)->AddComponent<engine::Text>();
    tour->driverPack = w.world.Object("Pack", layer);
    tour->blocker = w.world.Object("TourBlocker", layer);
    // Everything that must hold the invitation back on its own. A new blocking part belongs in
    // this list as well.
    const std::vector<engine::GameObject*> parts = {congratulation->congratulatonPage.get(),
                                                    &tour->handObject->gameObject(),
                                                    &tour->darkPanel->gameObject(),
                                                    &tour->justinText->gameObject(),
                                                    tour->driverPack.get(),
                                                    tour->blocker.get(),
                                                    hub->eventRewardWindow.get()};
    // All parts start hidden and the loop shows one at a time, so each has to block the invitation
    // without help from another.
    for (engine::GameObject* part : parts) part->SetActive(false);
    for (engine::GameObject* part : parts) {
        SCOPED_TRACE(part->name());
        part->SetActive(true);
        hub->StartCoroutine(hub->OpenLoginWarning());
        // Five frames show that the routine keeps waiting and does not give up. The single frame
        // after the part is hidden shows that it looks again every frame.
        w.world.Frames(5);
        EXPECT_FALSE(hub->LoginWarning->activeSelf());
        part->SetActive(false);
        w.world.Frames(1);
        EXPECT_TRUE(hub->LoginWarning->activeSelf());
        hub->CloseLoginWarning();
    }
    // A second routine while the invitation shows ends at once.
    hub->StartCoroutine(hub->OpenLoginWarning());
    hub->StartCoroutine(hub->OpenLoginWarning());
    w.world.Frames(1);
    EXPECT_TRUE(hub->LoginWarning->activeSelf());
}

TEST_F(HubPagesTest, AccountWindowsWithoutTheirObjectSignOutOrLogAndLeaveTheGateOpen) {
    auto* play = w.world.Object("Play")->AddComponent<GooglePlayServiceManager>();
    hub->OpenRestoreAccount();
    // Without a window to show, the hub signs the player out instead: one sign-out, with its flag
    // false.
    EXPECT_EQ(play->signOutsForLoadFailed, (std::vector<bool>{false}));
    hub->restoreAccount = w.Window("restore", w.half);
    hub->OpenRestoreAccount();
    EXPECT_TRUE(hub->restoreAccount->activeSelf());
    EXPECT_FALSE(w.gate->activeMouse);
    hub->CloseRestoreAccount();
    EXPECT_TRUE(w.gate->activeMouse);

    engine::LogCapture log;
    // The gate is closed by hand first. Otherwise it would be open anyway and the check below
    // could not tell that OpenRecoveryAccount opens it when its window is absent.
    w.gate->InactiveMouse();
    hub->OpenRecoveryAccount();
    EXPECT_TRUE(log.Contains("HUD Exeption "));
    EXPECT_TRUE(w.gate->activeMouse);
    hub->AskForRecoveryWindow = w.Window("recovery", w.half);
    hub->OpenRecoveryAccount();
    EXPECT_TRUE(hub->AskForRecoveryWindow->activeSelf());
    EXPECT_TRUE(w.gate->activeMouse);  // the prompt leaves the gate open, as its close does
}

TEST_F(HubPagesTest, AnOptionalUpdateCanBeLeftAndAForcedOneCannot) {
    // The hub is given only the window, so the two texts have to be reached through this tree:
    // Message is the first child of Box, and Title is the second child of Strip, itself the second
    // child of Header. The "Left" objects hold the first places. Keep names and order when
    // changing it.
    engine::GameObject* window = w.Window("update", w.world.Object("Popups"));
    engine::GameObject* box = w.world.Object("Box", window);
    auto* message = w.world.Object("Message", box)->AddComponent<engine::Text>();
    engine::GameObject* header = w.world.Object("Header", window);
    w.world.Object("Left", header);
    engine::GameObject* strip = w.world.Object("Strip", header);
    w.world.Object("Left", strip);
    auto* title = w.world.Object("Title", strip)->AddComponent<engine::Text>();
    hub->forceUpdateWindow = window;
    auto* update = w.world.Object("Update")->AddComponent<ForceUpdateController>();
    update->exitButton = w.world.Object("Later", box);
    update->exitButton->SetActive(false);

    // The forced state runs first, while optionalUpdateOpenedOnce is still false. The optional
    // state runs last because it is the one the close below has to leave.
    for (ENUM_versionCode state : {ENUM_versionCode::force_update, ENUM_versionCode::optional_update}) {
        const bool optional = state == ENUM_versionCode::optional_update;
        SCOPED_TRACE(optional);
        ForceUpdateController::versionState = state;
        hub->OpenForceUpdateWindow();
        EXPECT_TRUE(window->activeSelf());
        EXPECT_FALSE(w.tutorial->activeSelf());
        EXPECT_EQ(message->text,
                  "There's a new version available. Update your game to enjoy from new features.");
        EXPECT_EQ(title->text, "UPDATE IS AVAILABLE");
        EXPECT_EQ(update->exitButton->activeSelf(), optional);
        EXPECT_EQ(hub->optionalUpdateOpenedOnce, optional);
    }
    // Closing undoes the whole opening: the exit button is hidden, the tutorial returns, the gate
    // opens and the static version state goes back to normal.
    hub->CloseForceUpdateWindow();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(update->exitButton->activeSelf());
    EXPECT_TRUE(w.tutorial->activeSelf());
    EXPECT_EQ(ForceUpdateController::versionState, ENUM_versionCode::normal_state);
    EXPECT_TRUE(w.gate->activeMouse);
}

TEST_F(HubPagesTest, ThePlayGamesAppIsMissingHereSoThePlayerIsToldSo) {
    w.topBar->warningMsg = w.world.Object("Message");
    w.topBar->warningMsg->SetActive(false);
    engine::LogCapture log;
    hub->OpenPlayGameCenture();
    EXPECT_EQ(w.topBar->messageText->text, "Please Intall PlayGameCenture!");
    EXPECT_TRUE(log.Contains("Google Play Games app not installed on this device."));
    // The player gets a message and the log a line, but no package is launched.
    EXPECT_TRUE(platform::AndroidBridge::launchedPackages().empty());
}

}  // namespace
