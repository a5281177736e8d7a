#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "platform/Links.h"
#include "progression/CareerHudManager.h"
#include "progression/EmailHudManager.h"
#include "progression/GloryCollectedRepositories.h"
#include "progression/GloryHudManager.h"
#include "progression/QuestRepository.h"
#include "progression/UserManager.h"
#include "session/GameManager.h"
#include "store/CarDiscountRepository.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "support/LadderSeed.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

// Medals by threshold and by congratulation index: top 1 is the last picture, top 5000 (and
// any value without a medal of its own) the first; the counter counts the thresholds left behind.
TEST(CareerPageTest, GloryMedalsAndTheCollectedCount) {
    struct Row {
        int value;
        std::string medal;
        int collected;
    };
    const Row rows[] = {{5000, "GloryMedal_10", 0}, {1000, "GloryMedal_9", 1}, {500, "GloryMedal_8", 2},
                        {100, "GloryMedal_7", 3},   {10, "GloryMedal_5", 5},   {1, "GloryMedal_1", 9},
                        {0, "GloryMedal_10", 10},   {7, "GloryMedal_10", 0},   {-3, "GloryMedal_10", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(GloryCollectedRepositories::GetGloryImage(row.value), row.medal);
        EXPECT_EQ(GloryHudManager::CollectedFor(row.value), row.collected);
    }
    EXPECT_EQ(GloryHudManager::CollectedText(1), "Collected: 1/10");
    const std::vector<std::pair<int, std::string>> byIndex = {{1, "GloryMedal_1"},   {4, "GloryMedal_4"},
                                                              {9, "GloryMedal_9"},   {0, "GloryMedal_10"},
                                                              {10, "GloryMedal_10"}, {12, "GloryMedal_10"}};
    for (const auto& [index, medal] : byIndex)
        EXPECT_EQ(GloryCollectedRepositories::GetGloryImageByIndex(index), medal);
}

// The scene's own medal pictures win over the shipped ones.
TEST(CareerPageTest, TheSceneRepositoryChoosesThePictures) {
    test::TestWorld world;
    auto* repository = world.Object("Managers")->AddComponent<GloryCollectedRepositories>();
    repository->gloryImage[0] = "bronze";
    repository->gloryImage[9] = "gold";
    EXPECT_EQ(GloryCollectedRepositories::GetGloryImage(1), "gold");
    EXPECT_EQ(GloryCollectedRepositories::GetGloryImage(42), "bronze");
    EXPECT_EQ(GloryCollectedRepositories::GetGloryImageByIndex(11), "bronze");
}

struct GloryTab {
    test::TestWorld world;
    QuestRepository* quests = world.Object("Managers")->AddComponent<QuestRepository>();
    engine::GameObject* panel = world.Object("Glory");
    GloryHudManager* glory = nullptr;

    GloryTab() {
        panel->SetActive(false);
        glory = panel->AddComponent<GloryHudManager>();
        glory->collectedText = world.Object("Collected", panel)->AddComponent<engine::Text>();
        for (size_t k = 0; k < glory->medals.size(); ++k)
            glory->medals[k] =
                world.Object("Medal" + std::to_string(k), panel)->AddComponent<engine::Image>();
    }
    std::vector<bool> InColour() const {
        std::vector<bool> colour;
        for (const auto& medal : glory->medals) colour.push_back(medal->color == engine::Color::White());
        return colour;
    }
};

// Each showing of the tab reads the glory goal afresh: top 1000 next colours the first medal
// only; a finished ladder all ten.
TEST(CareerPageTest, TheGloryTabColoursTheMedalsWonEachTimeItShows) {
    GloryTab tab;
    tab.quests->SetCurrentGloryQuest(1000);
    tab.panel->SetActive(true);
    EXPECT_EQ(tab.glory->collectedText->text, "Collected: 1/10");
    std::vector<bool> expected(10, false);
    expected[0] = true;
    EXPECT_EQ(tab.InColour(), expected);
    EXPECT_EQ(tab.glory->medals[0]->sprite->name, "GloryMedal_10");
    EXPECT_EQ(tab.glory->medals[9]->sprite->name, "GloryMedal_1");
    tab.panel->SetActive(false);
    tab.quests->SetCurrentGloryQuest(0);
    tab.panel->SetActive(true);
    EXPECT_EQ(tab.glory->collectedText->text, "Collected: 10/10");
    EXPECT_EQ(tab.InColour(), std::vector<bool>(10, true));
}

struct CareerPage {
    test::TestWorld world;
    engine::GameObject* managers = world.Object("Managers");
    CareerHudManager* page = managers->AddComponent<CareerHudManager>();
    CarDiscountRepository* discounts = managers->AddComponent<CarDiscountRepository>();
    RaceEarningIncreaseRepository* earnings = managers->AddComponent<RaceEarningIncreaseRepository>();
    engine::GameObject* nameBlock = world.Object("NameBlock");

    CareerPage() {
        page->userName = world.Object("UserName", nameBlock)->AddComponent<engine::Text>();
        page->userId = Label("UserId");
        page->rank = Label("Rank");
        page->discountBack = world.Object("DiscountBack")->AddComponent<engine::Image>();
        page->discountInfoText = Label("DiscountInfo");
        page->lastDiscountText = Label("LastDiscount");
        page->earningsBack = world.Object("EarningsBack")->AddComponent<engine::Image>();
        page->earningInfoText = Label("EarningInfo");
        page->googleButtonText = Label("GoogleText");
        page->GooglePlaySignIn = world.Object("GooglePlaySignIn");
        page->GameCenterSignIn = world.Object("GameCenterSignIn");
        for (auto* image : {&page->StatsNavBackground, &page->GloryNavBackground, &page->SettingNavBackgorund,
                            &page->statsBackTitle, &page->gloryBackTitle, &page->settingBackTitle})
            *image = world.Object("Tab")->AddComponent<engine::Image>();
        page->stats = world.Object("Stats");
        page->glory = world.Object("Glory");
        page->setting = world.Object("Setting");
        page->discountSprite = {"cart0", "cart1"};
        page->earningSprite = {"earn0", "earn1", "earn2"};
    }
    engine::Text* Label(const char* name) { return world.Object(name)->AddComponent<engine::Text>(); }
};

// A player without a name, a rank or any upgrade: empty names, "--", and no upgrade blocks; a
// stored place of 0 is no rank either.
TEST(CareerPageTest, StatisticsOfAPlayerWithoutNameRankOrUpgrades) {
    CareerPage career;
    UserManager::userName = "-1";
    for (const char* stored : {"", "0", "-1", "abc"}) {
        SCOPED_TRACE(stored);
        if (*stored) UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LeaderboardMyRank), stored);
        career.page->UpdateStatsInfo();
        EXPECT_EQ(career.page->rank->text, "--");
    }
    EXPECT_EQ(career.page->userName->text, "");
    EXPECT_EQ(career.page->userId->text, "UserID: ");
    EXPECT_FALSE(career.page->discountBack->gameObject().activeSelf());
    EXPECT_FALSE(career.page->earningInfoText->gameObject().activeSelf());
    EXPECT_TRUE(career.page->GooglePlaySignIn->activeSelf());
    EXPECT_FALSE(career.page->GameCenterSignIn->activeSelf());
    EXPECT_EQ(career.page->googleButtonText->text, "Save Progress");
}

// Owned upgrades show their rung's picture and texts; a signed-in player sees the platform name.
TEST(CareerPageTest, StatisticsShowTheOwnedUpgradesAndTheSignedInName) {
    CareerPage career;
    UserManager::userName = "Captain_ace";
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LeaderboardMyRank), "42");
    test::OwnRung(*career.discounts, {.index = 1, .percentage = 10, .hexColor = "#FFAA00"});
    test::OwnRung(*career.earnings, {.index = 2, .percentage = 25, .hexColor = "#00AAFF"});
    auto* play = career.managers->AddComponent<GooglePlayServiceManager>();
    play->OnConnectClick(false);
    career.page->UpdateStatsInfo();
    EXPECT_EQ(career.page->userName->text, "Captain_ace");
    EXPECT_EQ(career.page->userId->text, "UserID: Captain_ace");
    EXPECT_EQ(career.page->rank->text, "42");
    EXPECT_TRUE(career.page->discountInfoText->gameObject().activeSelf());
    EXPECT_EQ(career.page->lastDiscountText->text, "10%  off");
    EXPECT_EQ(career.page->discountInfoText->text, "All Cars\r\n10%  off");
    EXPECT_EQ(career.page->discountBack->sprite->name, "cart1");
    EXPECT_EQ(career.page->earningInfoText->text, "Flight path earning\r\nincrease 25%");
    EXPECT_EQ(career.page->earningsBack->sprite->name, "earn2");
    EXPECT_EQ(career.page->googleButtonText->text, platform::LocalAchievements::kPlayerName);
}

// A rename made while the page is open (the name window lies over it) shows in both lines that
// carry the name, not only in the name line.
TEST(CareerPageTest, ARenameOverTheOpenPageShowsInTheNameAndTheIdLine) {
    CareerPage career;
    UserManager::userName = "Captain_ace";
    career.page->UpdateStatsInfo();
    career.page->ChangeUsername("Skyrunner7");
    EXPECT_EQ(career.page->userName->text, "Skyrunner7");
    EXPECT_EQ(career.page->userId->text, "UserID: Skyrunner7");
}

// In the event race the name block hides, the rank is the event board's, and the sign-in
// button is left as it was.
TEST(CareerPageTest, TheEventRaceHidesTheNameAndReadsTheEventRank) {
    CareerPage career;
    UserManager::userName = "Captain_ace";
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LeaderboardMyRank), "42");
    UplayerPrefs::SetString(ToString(ENUM_eventPrefsKeys::EventLeaderboardRank), "7");
    career.page->GooglePlaySignIn->SetActive(false);
    GameManager::enumRaceType = ENUM_raceType::thunder;
    career.page->UpdateStatsInfo();
    GameManager::enumRaceType = ENUM_raceType::central;
    EXPECT_FALSE(career.nameBlock->activeSelf());
    EXPECT_EQ(career.page->rank->text, "7");
    EXPECT_FALSE(career.page->GooglePlaySignIn->activeSelf());
}

// Every state of the two sign-in captions: the page's own showing, and what each platform's
// sign-in and sign-out write while the page exists. "as before" marks a caption left alone.
TEST(CareerPageTest, TheSignInCaptionsFollowEveryStateOfThePlatformSignIns) {
    constexpr const char* kBefore = "as before";
    struct Row {
        const char* name;
        std::function<void(CareerPage&, GooglePlayServiceManager&, GameCenterServiceManager&)> act;
        std::string google;
        std::string gameCenter;
    };
    auto signedInPlatform = [] { platform::Achievements::Current().SignIn(); };
    const Row rows[] = {
        {"shown while signed out", [](CareerPage& c, auto&, auto&) { c.page->UpdateStatsInfo(); },
         "Save Progress", kBefore},
        {"shown while signed in",
         [&](CareerPage& c, auto&, auto&) {
             signedInPlatform();
             c.page->UpdateStatsInfo();
         },
         platform::LocalAchievements::kPlayerName, kBefore},
        {"shown in the event race",
         [](CareerPage& c, auto&, auto&) {
             GameManager::enumRaceType = ENUM_raceType::thunder;
             c.page->UpdateStatsInfo();
             GameManager::enumRaceType = ENUM_raceType::central;
         },
         kBefore, kBefore},
        {"a sign-in succeeds", [](CareerPage&, auto& play, auto&) { play.OnConnectClick(false); },
         platform::LocalAchievements::kPlayerName, kBefore},
        {"a sign-in succeeds while a handled login runs",
         [](CareerPage&, auto& play, auto&) {
             play.isHandleLoginRuning = true;
             play.OnConnectClick(false);
         },
         kBefore, kBefore},
        {"a sign-in from the login warning",
         [](CareerPage& c, auto& play, auto&) {
             c.managers->AddComponent<HudEvenetHandler>()->isFromLoginWarning = true;
             play.OnConnectClick(false);
         },
         kBefore, kBefore},
        {"a failed attempt, signed in on a device not linked",
         [&](CareerPage&, auto& play, auto&) {
             signedInPlatform();
             play.SignOutForLoadFailed(true);
         },
         "Save Progress", kBefore},
        {"a failed attempt, signed in on a linked device",
         [&](CareerPage&, auto& play, auto&) {
             signedInPlatform();
             play.isFirst = GooglePlayServiceManager::kLinked;
             play.SignOutForLoadFailed(true);
         },
         kBefore, kBefore},
        {"a failed attempt while signed out",
         [](CareerPage&, auto& play, auto&) { play.SignOutForLoadFailed(true); }, kBefore, kBefore},
        {"the other platform's sign-in succeeds",
         [](CareerPage&, auto&, auto& center) { center.OnConnectClick(); }, kBefore, "Pilot "},
        {"the other platform's failed attempt while signed in",
         [](CareerPage&, auto&, auto& center) {
             platform::CloudDocuments::Current().gameCenterSignedIn = true;
             center.SignOutForLoadFailed(true);
         },
         kBefore, "Login/Restore Purchase"},
        {"the other platform's failed attempt while signed out",
         [](CareerPage&, auto&, auto& center) { center.SignOutForLoadFailed(true); }, kBefore, kBefore},
        {"the other platform's account cleared",
         [](CareerPage&, auto&, auto& center) { center.ClearAccuntData(); }, kBefore,
         "Login/Restore Purchase"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CareerPage career;
        career.page->gameCenterButtonText = career.Label("GameCenterText");
        career.page->googleButtonText->text = kBefore;
        career.page->gameCenterButtonText->text = kBefore;
        auto* play = career.managers->AddComponent<GooglePlayServiceManager>();
        auto* center = career.managers->AddComponent<GameCenterServiceManager>();
        row.act(career, *play, *center);
        career.world.Frames(3);
        EXPECT_EQ(career.page->googleButtonText->text, row.google);
        // The other platform's name carries its player id after the prefix.
        EXPECT_EQ(career.page->gameCenterButtonText->text.substr(0, row.gameCenter.size()), row.gameCenter);
        EXPECT_EQ(career.page->gameCenterButtonText->text == kBefore, row.gameCenter == kBefore);
    }
    // Without the labels the sign-ins write nothing and nothing fails.
    CareerPage bare;
    bare.page->googleButtonText = nullptr;
    bare.managers->AddComponent<GooglePlayServiceManager>()->OnConnectClick(false);
    bare.managers->AddComponent<GameCenterServiceManager>()->ClearAccuntData();
    bare.world.Frames(3);
    bare.page->UpdateStatsInfo();
    EXPECT_TRUE(bare.page->GooglePlaySignIn->activeSelf());
}

// A tab opener shows only its panel and paints the bar: its own background and title white,
// the others in the unselected colours.
TEST(CareerPageTest, TabsShowOnePanelAndPaintTheBar) {
    CareerPage career;
    career.page->OpenGlory();
    EXPECT_FALSE(career.page->stats->activeSelf());
    EXPECT_TRUE(career.page->glory->activeSelf());
    EXPECT_FALSE(career.page->setting->activeSelf());
    EXPECT_EQ(career.page->GloryNavBackground->color, engine::Color::White());
    EXPECT_EQ(career.page->gloryBackTitle->color, engine::Color::White());
    EXPECT_EQ(career.page->StatsNavBackground->color, CareerHudManager::kTabBack);
    EXPECT_EQ(career.page->settingBackTitle->color, CareerHudManager::kTitleBack);
    career.page->OpenSetting();
    EXPECT_TRUE(career.page->setting->activeSelf());
    EXPECT_FALSE(career.page->glory->activeSelf());
    EXPECT_EQ(career.page->GloryNavBackground->color, CareerHudManager::kTabBack);
    career.page->CloseAll();
    EXPECT_FALSE(career.page->setting->activeSelf());
}

TEST(CareerPageTest, AddressesAreCheckedAsMailTakesThem) {
    const std::string local64(64, 'a');
    const std::string longest = std::string(64, 'a') + "@" + std::string(63, 'b') + "." +
                                std::string(63, 'c') + "." + std::string(61, 'd');
    ASSERT_EQ(longest.size(), 254u);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"pilot@hangar.example", true},
        {"first.last+tag@sub.hangar-fans.example", true},
        {local64 + "@b.co", true},
        {longest, true},
        {longest + "d", false},
        {std::string(65, 'a') + "@b.co", false},
        {"", false},
        {"pilot@", false},
        {"@hangar.example", false},
        {"pilot@hangar", false},
        {"pi@lot@hangar.example", false},
        {"pi lot@hangar.example", false},
        {"pi..lot@hangar.example", false},
        {".pilot@hangar.example", false},
        {"pilot@-hangar.example", false},
        {"pilot@hangar..example", false},
        {"pi\"lot@hangar.example", false},
        {"pilot@hangar.example\n", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(EmailHudManager::IsValidEmailAddress(address), valid) << address;
}

// Form-style encoding with every space as "%20": a "+" typed stays a plus, never a space.
TEST(CareerPageTest, TheMailEscapeWritesSpacesAsPercentTwenty) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Do Not Edit", "Do%20Not%20Edit"},
        {"a+b", "a%2Bb"},
        {"x@y.example", "x%40y.example"},
        {"{\n    \"k\": \"v\"\n}", "%7B%0A%20%20%20%20%22k%22%3A%20%22v%22%0A%7D"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"-_.*~", "-_.*%7E"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EmailHudManager::MyEscapeURL(text), escaped) << text;
}

// Six lines, four members in order; values are JSON strings, so a name with a quote or a
// backslash still reads back as it was.
TEST(CareerPageTest, TheMailBodyIsJsonThatReadsBackItsValues) {
    EXPECT_EQ(EmailHudManager::MailBody("g1", "Ace", "owner-9", "a@b.co"),
              "{\n    \"userID\": \"g1\",\n    \"name\": \"Ace\",\n    \"nakamaId\": \"owner-9\",\n"
              "    \"email\": \"a@b.co\"\n}");
    const std::string name = "Ace \"The\" \\Pilot\\";
    const nlohmann::json read = nlohmann::json::parse(EmailHudManager::MailBody("g1", name, "", "a@b.co"));
    EXPECT_EQ(read.at("name"), name);
    EXPECT_EQ(read.at("nakamaId"), "");
}

struct RecoveryWindow {
    test::TestWorld world;
    engine::GameObject* managers = world.Object("Managers");
    GooglePlayServiceManager* play = managers->AddComponent<GooglePlayServiceManager>();
    EmailHudManager* mail = managers->AddComponent<EmailHudManager>();
    std::shared_ptr<platform::LocalLinks> links = std::make_shared<platform::LocalLinks>();

    RecoveryWindow() {
        platform::Links::Install(links);
        mail->emailAddress = world.Object("Field")->AddComponent<engine::InputField>();
        mail->continueBtn = world.Object("Continue")->AddComponent<engine::Button>();
        mail->loading = world.Object("Loading");
        mail->recoveryAddress = "help@hangar.example";
        mail->OnWindowShown();
    }
};

// An empty or broken address starts no sign-in and mails nothing, and the button comes back;
// a whole one starts the sign-in for the restore.
TEST(CareerPageTest, TheRecoveryRequestSignsInOnlyForAValidAddress) {
    RecoveryWindow window;
    EXPECT_FALSE(window.mail->loading->activeSelf());
    EXPECT_EQ(window.mail->emailAddress->characterLimit, EmailHudManager::kAddressLimit);
    for (const char* typed : {"", "lost.pilot@"}) {
        SCOPED_TRACE(typed);
        window.mail->emailAddress->SetText(typed);
        window.mail->SendRecoveryEmail();
        EXPECT_FALSE(window.mail->isRecoveryClicked);
        EXPECT_FALSE(window.play->GetConnectionState());
        EXPECT_TRUE(window.mail->continueBtn->interactable());
        EXPECT_TRUE(window.mail->isvalid);
        window.mail->SetEmailDetailsAndSend();
        EXPECT_TRUE(window.links->Opened().empty());
        EXPECT_FALSE(window.mail->continueBtn->interactable());
    }
    window.mail->emailAddress->SetText("lost.pilot@hangar-fans.example");
    window.mail->SendRecoveryEmail();
    EXPECT_TRUE(window.mail->isRecoveryClicked);
    EXPECT_TRUE(window.play->GetConnectionState());
}

// The mail carries the platform player, the public game-server owner id and the address, and
// never the device id the game signs in to the game server with.
TEST(CareerPageTest, TheRecoveryMailCarriesNoGameServerCredential) {
    RecoveryWindow window;
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::uuidnakama), "device-secret-123");
    UplayerPrefs::SetString("ownerid", "owner-77");
    window.play->OnConnectClick(false);
    window.mail->emailAddress->SetText("lost pilot@x.example");
    EXPECT_EQ(window.mail->emailAddress->text(), "lostpilot@x.example") << "the field refuses the space";
    window.mail->SetEmailDetailsAndSend();
    ASSERT_EQ(window.links->Opened().size(), 1u);
    const std::string& link = window.links->Opened()[0];
    EXPECT_EQ(link, window.mail->MailLink(platform::LocalAchievements::kPlayerId,
                                          platform::LocalAchievements::kPlayerName, "owner-77",
                                          "lostpilot@x.example"));
    EXPECT_NE(link.find("owner-77"), std::string::npos);
    EXPECT_EQ(link.find("device-secret-123"), std::string::npos);
    EXPECT_EQ(link.rfind("mailto:help@hangar.example?subject=", 0), 0u);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::hasSentDataRecoveryRequest), 0), 1);
}

}  // namespace
