#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "backend/ServerApi.h"
#include "platform/CloudDocuments.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Field;
using scenario::Shown;

// 2026-03-01 10:00:00 UTC in NTP seconds.
constexpr uint32_t kStartNtp = 3981348000u;
constexpr const char* kPlayer = "g40417730012345678901";

// A player online against a loopback API, with the cloud database in a file of its own beside
// the data folder, as another machine would hold it.
class CloudScenarioTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;
    std::mutex savedGameMutex;
    // What "/game/get_info" answers; empty: 404.
    std::string savedGame;
    // The connectivity probes to refuse before the API answers: a start that finds no network.
    std::atomic<int> probesRefused{0};
    test::LoopbackHttpServer api{[this](httplib::Server& server) {
        server.Get("/", [this](const httplib::Request&, httplib::Response& reply) {
            if (probesRefused-- > 0) {
                reply.status = 503;
                return;
            }
            reply.set_content("ok", "text/plain");
        });
        server.Get("/api/game/get_info", [this](const httplib::Request&, httplib::Response& reply) {
            std::lock_guard lock(savedGameMutex);
            if (savedGame.empty()) {
                reply.status = 404;
                return;
            }
            reply.set_content(savedGame, "application/json");
        });
        server.Post("/api/sign_out", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(R"({"status":200,"result":{}})", "application/json");
        });
        server.Get("/api/sign_out", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(R"({"status":200,"result":{}})", "application/json");
        });
    }};
    test::SntpResponder timeServer{kStartNtp, 0};

    std::filesystem::path CloudFile() const { return run.folder() / "cloud.sqlite3"; }
    platform::CloudDocuments Cloud() const { return platform::CloudDocuments(CloudFile()); }

    void SetUp() override {
        platform::CloudDocuments cloud(CloudFile());
        cloud.SetLocalPlayerId(kPlayer);
    }

    nlohmann::json Play(double seconds, const std::string& script,
                        const std::string& now = scenario::ScenarioRun::kStart) {
        const test::ProcessResult played = run.PlayOnline(
            seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
            "127.0.0.1:" + std::to_string(timeServer.port()), now, {"--cloud", CloudFile().string()});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        return run.Dump();
    }
    // What the platform holds as unlocked for the player of the data folder.
    std::vector<std::string> UnlockedAchievements() const {
        std::ifstream in(run.dataDir() / "achievements.json");
        const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
        if (!data.is_object() || !data.contains("unlocked")) return {};
        return data["unlocked"].get<std::vector<std::string>>();
    }
    std::optional<nlohmann::json> Document(const std::string& id = kPlayer) const {
        return Cloud().Peek("users", id);
    }

    // A new device and an empty cloud.
    void Fresh() {
        std::filesystem::remove_all(run.dataDir());
        std::filesystem::remove(CloudFile());
        SetUp();
    }

    // A copy of another device's hangar at level index 12 in the cloud; the start's own sign-in
    // fails, so only the player's sign-in from the page finds it.
    void CloudCopyAndAFailedStart(const std::string& laterSignIns = "Success") {
        platform::CloudDocuments cloud(CloudFile());
        cloud.ScriptSignIn("Canceled," + laterSignIns);
        bool written = false;
        cloud.Merge("users", kPlayer,
                    {{"currentLevelIndex", 12},
                     {"LastFreeCar", 12},
                     {"DiamondQuantity", "50"},
                     {"totalCoinQuantitynew", "900000"},
                     {"coinQuantity", "500000"},
                     {"xp", "0"}},
                    [&written](bool ok) { written = ok; });
        ASSERT_TRUE(written);
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .coins = "100000", .diamonds = "7"});
    }
};

// The profile's sign-in button, the sign-in page's button and the prompt's continue, as a
// player taps them once the main scene takes input.
constexpr const char* kSignInFromThePage =
    "6 tap Canvas/HudButtons/ProfileButton\n"
    "6.5 tap Canvas/FullPages/UserInfoWindow/Box/Games\n"
    "7 tap Canvas/HalfPages/PlayServiceWindow/Box/SignButton\n"
    "7.5 tap Canvas/HalfPages/AskForRecoveryWindow/Box/Continue\n";
constexpr const char* kChoicePage = "Canvas/HalfPages/RestoreAccount";

// Level 4 with 410 of its 422 points: the merge reaches level 5, whose page pays 20 diamonds and
// 6,000 coins on its close, and the level goes up to the cloud 3 s later. The next start sends
// everything the quit saved. The data folder is then wiped and the game started again signed
// in: the start's restore brings the same progress back.
TEST_F(CloudScenarioTest, PlayUploadWipeAndStartSignedInBringsTheSameProgressBack) {
    run.Seed({.levelIndex = 29,
              .xp = "3568",
              .lastFreeCar = 3,
              .coins = "100000",
              .diamonds = "0",
              .cars = R"({"1":3,"2":3})"});
    const nlohmann::json played = Play(20, scenario::ScriptText("level_up_pages.txt"));
    ASSERT_EQ(played["state"]["LevelManager"]["currentLevel"], 30);
    const nlohmann::json& first = played["state"]["ServerApi"];
    EXPECT_EQ(first["cloud"]["startRestore"], "noCloudCopy");
    EXPECT_FALSE(first["isRestoring"].get<bool>());
    EXPECT_GE(first["cloud"]["writers"].value("UpdateGameInfoMiddle", 0), 1) << first["cloud"].dump();
    EXPECT_EQ(first["cloud"]["lastWriter"], "UpdateGameInfoImportant2") << "the boosters' save at the quit";
    EXPECT_FALSE(first["cloud"]["lastSyncedAt"].is_null());
    const auto afterLevelUp = Document();
    ASSERT_TRUE(afterLevelUp);
    EXPECT_EQ((*afterLevelUp)["currentLevelIndex"], 30) << "the level-up page's upload";
    EXPECT_EQ((*afterLevelUp)["device_type"], "Desktop") << "the device information goes up at the start";
    EXPECT_FALSE((*afterLevelUp)["app_version"].get<std::string>().empty());
    const std::vector<std::string> unlocked = UnlockedAchievements();
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "achievement_level_30"), unlocked.end())
        << "the level-up page reports the level's achievement to the signed-in platform";

    const nlohmann::json again = Play(8, "", played.value("now", ""));
    EXPECT_EQ(again["state"]["ServerApi"]["cloud"]["startRestore"], "keptDevice") << "the device is ahead";
    const auto uploaded = Document();
    ASSERT_TRUE(uploaded);
    EXPECT_EQ((*uploaded)["LastFreeCar"], 4);
    EXPECT_EQ((*uploaded)["DiamondQuantity"], "10");
    EXPECT_FALSE(uploaded->contains("Token")) << "the token never leaves the device";
    EXPECT_FALSE(uploaded->contains("NakamaAuthToken"));
    const double coins = std::stod((*uploaded)["coinQuantity"].get<std::string>());
    const scenario::Board board = scenario::SlotModel(again);
    ASSERT_FALSE(board.empty());

    std::filesystem::remove_all(run.dataDir());
    const nlohmann::json restored = Play(8, "", again.value("now", ""));
    const nlohmann::json& state = restored["state"];
    EXPECT_EQ(state["ServerApi"]["cloud"]["startRestore"], "restored");
    EXPECT_EQ(state["LevelManager"]["currentLevel"], 30);
    EXPECT_EQ(state["DiamondManager"]["quantity"], 10);
    EXPECT_GE(state["CoinManager"]["quantity"].get<double>(), coins);
    EXPECT_EQ(scenario::SlotModel(restored), board);
    EXPECT_EQ(state["GooglePlayServiceManager"]["PlayServiceSignIn"], 2) << "the device is linked now";
    EXPECT_EQ(run.Saved("Token"), "<absent>") << "no token came with the copy";
}

// The sign-in page reached from the profile finds the account's copy and shows it beside the
// device's; each button keeps its copy and restarts the game on it.
TEST_F(CloudScenarioTest, TheChoicePageShowsBothCopiesAndEachButtonKeepsItsOwn) {
    CloudCopyAndAFailedStart();
    const nlohmann::json choosing = Play(9, kSignInFromThePage);
    EXPECT_EQ(choosing["state"]["ServerApi"]["cloud"]["startRestore"], "failed");
    ASSERT_TRUE(Shown(choosing, kChoicePage));
    EXPECT_FALSE(Shown(choosing, "Canvas/HalfPages/PlayServiceWindow")) << "the sign-in page closes";
    EXPECT_FALSE(Shown(choosing, "Canvas/LoadingWindow"));
    const std::string page = std::string(kChoicePage) + "/Box/";
    EXPECT_EQ(Field(choosing, page + "AccountColumn/Level", "text"), "Game lvl=12");
    EXPECT_EQ(Field(choosing, page + "AccountColumn/Diamonds", "text"), "Diamond=50");
    EXPECT_EQ(Field(choosing, page + "DeviceColumn/Level", "text"), "Game lvl=4");
    EXPECT_EQ(Field(choosing, page + "DeviceColumn/Diamonds", "text"), "Diamond=7");
    EXPECT_EQ(choosing["state"]["GooglePlayServiceManager"]["SignInChecker"], 2)
        << "no upload while choosing";
    EXPECT_EQ(choosing["state"]["ServerApi"]["cloud"]["sent"], 0);

    struct Choice {
        const char* button;
        int level;
        int cloudLevel;
    };
    for (const Choice choice : {Choice{"Account", 12, 12}, Choice{"This device", 4, 4}}) {
        SCOPED_TRACE(choice.button);
        Fresh();
        CloudCopyAndAFailedStart();
        const nlohmann::json chosen =
            Play(16, std::string(kSignInFromThePage) + "9.5 tap \"" + page + choice.button + "\"\n");
        const nlohmann::json& state = chosen["state"];
        EXPECT_FALSE(Shown(chosen, kChoicePage));
        EXPECT_FALSE(Shown(chosen, "Canvas/LoadingWindow"));
        EXPECT_EQ(state["LevelManager"]["currentLevel"], choice.level)
            << "the game restarted on the kept copy";
        EXPECT_EQ(state["GooglePlayServiceManager"]["PlayServiceSignIn"], 2);
        EXPECT_NE(state["GooglePlayServiceManager"]["SignInChecker"], 2);
        EXPECT_FALSE(state["ServerApi"]["isRestoring"].get<bool>()) << "the cloud saves go on";
        EXPECT_EQ(state["RestoreGameDataManager"]["RestoredData"], 1);
        EXPECT_EQ((*Document())["currentLevelIndex"], choice.cloudLevel);
    }
}

// Every way the page's sign-in can fail ends with the loading page closed, the warning or
// message shown, and the cloud saves free to go on.
TEST_F(CloudScenarioTest, EveryFailedSignInFromThePageEndsWithTheSavesWorking) {
    struct Case {
        const char* outcome;
        bool warning;
        const char* message;
    };
    for (const Case c : {Case{"Canceled", true, ""}, Case{"NoAuthCode", true, ""}, Case{"NoUser", true, ""},
                         Case{"TimeOut", false, "Conection Timeout!"}}) {
        SCOPED_TRACE(c.outcome);
        Fresh();
        CloudCopyAndAFailedStart(c.outcome);
        const nlohmann::json failed = Play(16, kSignInFromThePage);
        const nlohmann::json& state = failed["state"];
        EXPECT_FALSE(Shown(failed, "Canvas/LoadingWindow"));
        EXPECT_FALSE(Shown(failed, kChoicePage));
        EXPECT_EQ(Shown(failed, "Canvas/HalfPages/PlayServicePopup"), c.warning);
        if (*c.message) {
            EXPECT_EQ(state["GameHudController"]["messageText"], c.message);
        }
        EXPECT_NE(state["GooglePlayServiceManager"]["SignInChecker"], 2);
        EXPECT_FALSE(state["ServerApi"]["isRestoring"].get<bool>());
        EXPECT_EQ(state["LevelManager"]["currentLevel"], 4) << "the device's data stays";
        EXPECT_EQ((*Document())["currentLevelIndex"], 12) << "the account's copy stays";
    }
}

// The profile's restore button asks the game server whether it holds a saved hangar: with one,
// the restore-data page offers it and each of its buttons does its part; without one the player
// is told so and no page opens.
TEST_F(CloudScenarioTest, TheRestoreDataPageOffersTheServersSavedHangar) {
    const std::string openPage =
        "6 tap Canvas/HudButtons/ProfileButton\n6.5 tap Canvas/FullPages/UserInfoWindow/Box/Restore\n";
    const std::string page = "Canvas/FullPages/RestoreDataPage";
    {
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
        const nlohmann::json none = Play(8, openPage);
        EXPECT_FALSE(Shown(none, page));
        EXPECT_FALSE(Shown(none, "Canvas/LoadingWindow"));
        EXPECT_EQ(none["state"]["GameHudController"]["messageText"], "You Do not have saved data.");
    }
    {
        std::lock_guard lock(savedGameMutex);
        savedGame = R"({"status":200,"result":{"json":"{\"currentLevelIndex\":9,\"DiamondQuantity\":\"33\",)"
                    R"(\"lastXpBar\":\"0\",\"coinQuantity\":\"54321\"}"}})";
    }
    Fresh();
    run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
    const nlohmann::json offered = Play(8, openPage);
    ASSERT_TRUE(Shown(offered, page));
    EXPECT_FALSE(Shown(offered, "Canvas/LoadingWindow"));
    // The online start has set the restored-data flag already; the restore marks the game as
    // restored.
    struct Button {
        const char* name;
        int level;
        bool restoredGame;
    };
    for (const Button button :
         {Button{"Restore", 9, true}, Button{"Continue", 4, false}, Button{"Override", 4, false}}) {
        SCOPED_TRACE(button.name);
        // Each button from a new device, started as the first run was.
        Fresh();
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
        const nlohmann::json pressed = Play(14, openPage + "8.5 tap " + page + "/Box/" + button.name + "\n");
        EXPECT_FALSE(Shown(pressed, page));
        EXPECT_FALSE(Shown(pressed, "Canvas/LoadingWindow"));
        EXPECT_EQ(pressed["state"]["LevelManager"]["currentLevel"], button.level);
        EXPECT_EQ(pressed["state"]["RestoreGameDataManager"]["RestoredData"], 1);
        EXPECT_EQ(pressed["state"]["RestoreGameDataManager"]["isRestoredGame"], button.restoredGame);
        EXPECT_EQ(pressed["state"]["DiamondManager"]["quantity"], button.restoredGame ? 33 : 7);
    }
}

// The Game Center page signs in with its own platform and hands over to the account restore,
// which offers the choice; keeping the device's copy links the device and restarts the game.
TEST_F(CloudScenarioTest, TheGameCenterPageSignsInAndHandsOverToTheAccountChoice) {
    run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
    const std::string signIn =
        "6 tap Canvas/HudButtons/ProfileButton\n6.5 tap Canvas/FullPages/UserInfoWindow/Box/Games\n"
        "7 tap \"Canvas/HalfPages/PlayServiceWindow/Box/Game Center\"\n"
        "7.5 tap Canvas/HalfPages/GameCenter/Box/SignButton\n";
    const nlohmann::json choosing = Play(10, signIn);
    ASSERT_TRUE(Shown(choosing, kChoicePage));
    EXPECT_FALSE(Shown(choosing, "Canvas/HalfPages/GameCenter")) << "the page closes once signed in";
    EXPECT_EQ(choosing["state"]["GameCenterServiceManager"]["step"], "handedOver");
    EXPECT_TRUE(choosing["state"]["GameCenterServiceManager"]["signedIn"].get<bool>());
    EXPECT_EQ(run.Saved("GameCenterTokenId"), kPlayer);
    EXPECT_EQ(run.Saved("signIn"), "true");

    const nlohmann::json kept =
        Play(16, signIn + "10.5 tap \"" + std::string(kChoicePage) + "/Box/This device\"\n");
    EXPECT_FALSE(Shown(kept, kChoicePage));
    EXPECT_EQ(kept["state"]["GooglePlayServiceManager"]["PlayServiceSignIn"], 2);
    EXPECT_EQ((*Document())["currentLevelIndex"], 4) << "the device's copy went up";
}

// The start's restore fails with the platform signed in, and a later sign-in from the page gets
// no further than the platform: the copies are never set side by side, so the account's copy
// stays as it was, though the writers were called and nothing holds them back.
TEST_F(CloudScenarioTest, AnUncomparedCloudCopyIsNeverOverwritten) {
    struct Case {
        const char* signIns;
        bool linked;
        const char* script;
    };
    for (const Case c : {Case{"TimeOut,NoUser", false, kSignInFromThePage}}) {
        SCOPED_TRACE(c.signIns);
        Fresh();
        CloudCopyAndAFailedStart();
        platform::CloudDocuments(CloudFile()).ScriptSignIn(c.signIns);
        if (c.linked) run.SeedValues({{"PlayServiceSignIn", "2"}});
        const nlohmann::json played = Play(14, c.script);
        const nlohmann::json& api = played["state"]["ServerApi"];
        EXPECT_EQ(api["cloud"]["startRestore"], "failed");
        EXPECT_FALSE(api["isRestoring"].get<bool>());
        EXPECT_TRUE(played["state"]["GooglePlayServiceManager"]["signedIn"].get<bool>());
        EXPECT_FALSE(api["cloud"]["copiesCompared"].get<bool>());
        EXPECT_GT(api["cloud"]["gateStops"].value("UpdateGameInfoMiddle.notCompared", 0), 0)
            << api["cloud"]["gateStops"].dump();
        EXPECT_EQ(api["cloud"]["sent"], 0);
        const auto copy = Document();
        ASSERT_TRUE(copy);
        EXPECT_EQ((*copy)["currentLevelIndex"], 12);
        EXPECT_EQ((*copy)["DiamondQuantity"], "50");
        EXPECT_EQ(played["state"]["LevelManager"]["currentLevel"], 4) << "the device's data stays too";
    }
}

// The account has no cloud copy yet: the page's sign-in shows no choice, uploads the device's
// copy and links the device.
TEST_F(CloudScenarioTest, ARequestedSignInWithoutACloudCopyUploadsTheDevicesCopy) {
    run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
    platform::CloudDocuments(CloudFile()).ScriptSignIn("Canceled,Success");
    const nlohmann::json after = Play(14, kSignInFromThePage);
    const nlohmann::json& state = after["state"];
    EXPECT_EQ(state["ServerApi"]["accountStep"], "keptDevice");
    EXPECT_FALSE(Shown(after, kChoicePage));
    EXPECT_FALSE(Shown(after, "Canvas/LoadingWindow"));
    EXPECT_EQ(state["GooglePlayServiceManager"]["PlayServiceSignIn"], 2);
    EXPECT_NE(state["GooglePlayServiceManager"]["SignInChecker"], 2);
    EXPECT_FALSE(state["ServerApi"]["isRestoring"].get<bool>());
    EXPECT_TRUE(state["ServerApi"]["cloud"]["copiesCompared"].get<bool>());
    EXPECT_EQ(state["LevelManager"]["currentLevel"], 4);
    const auto copy = Document();
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)["currentLevelIndex"], 4);
    EXPECT_EQ((*copy)["DiamondQuantity"], "7");
}

// The database's sign-in answers after the 7 s time-out: the player is told of the time-out,
// and an answer within 15 s still goes on to the choice, while a later one is dropped.
TEST_F(CloudScenarioTest, ASignInAnswerAfterTheTimeOutCountsOnlyWithinFifteenSeconds) {
    struct Case {
        double answerSeconds;
        bool choice;
    };
    for (const Case c : {Case{10, true}, Case{16, false}}) {
        SCOPED_TRACE(c.answerSeconds);
        Fresh();
        CloudCopyAndAFailedStart();
        platform::CloudDocuments(CloudFile()).ScriptSignInLatency(c.answerSeconds);
        // The continue button is tapped at 7.5 s.
        const nlohmann::json after = Play(7.5 + c.answerSeconds + 2, kSignInFromThePage);
        const nlohmann::json& state = after["state"];
        EXPECT_EQ(state["GameHudController"]["messageText"], "Conection Timeout!");
        EXPECT_EQ(Shown(after, kChoicePage), c.choice);
        EXPECT_EQ(state["GooglePlayServiceManager"]["loginDone"], c.choice);
        EXPECT_EQ(state["GooglePlayServiceManager"]["SignInChecker"] == 2, c.choice)
            << "only the choice holds the saves back";
        EXPECT_FALSE(Shown(after, "Canvas/LoadingWindow"));
        EXPECT_EQ((*Document())["currentLevelIndex"], 12);
    }
}

constexpr const char* kGameCenterFromThePage =
    "6 tap Canvas/HudButtons/ProfileButton\n6.5 tap Canvas/FullPages/UserInfoWindow/Box/Games\n"
    "7 tap \"Canvas/HalfPages/PlayServiceWindow/Box/Game Center\"\n"
    "7.5 tap Canvas/HalfPages/GameCenter/Box/SignButton\n";

// A Game Center attempt from the page that gets no database answer, or whose platform sign-in
// is refused, ends by the 60 s watch: nothing is said before it, and then the saves go on.
TEST_F(CloudScenarioTest, TheGameCenterWatchEndsAnAttemptWithoutAnswerAfterSixtySeconds) {
    struct Case {
        const char* outcome;
        const char* waiting;
    };
    for (const Case c : {Case{"TimeOut", "firebaseSignIn"}, Case{"Canceled", "platformRefused"}}) {
        SCOPED_TRACE(c.outcome);
        // The same attempt seen at 60 s and, from the same start, at 70 s.
        auto attempt = [this, &c](double seconds) {
            Fresh();
            run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
            platform::CloudDocuments(CloudFile()).ScriptSignIn("Success", c.outcome);
            return Play(seconds, kGameCenterFromThePage);
        };
        const nlohmann::json waiting = attempt(60);
        EXPECT_EQ(waiting["state"]["GameCenterServiceManager"]["step"], c.waiting);
        EXPECT_EQ(waiting["state"]["GameHudController"]["messageText"], "");
        EXPECT_FALSE(Shown(waiting, "Canvas/LoadingWindow"));
        EXPECT_EQ(waiting["state"]["GameCenterServiceManager"]["platformSignedIn"].get<bool>(),
                  std::string(c.outcome) == "TimeOut");

        const nlohmann::json ended = attempt(70);
        const nlohmann::json& state = ended["state"];
        EXPECT_EQ(state["GameCenterServiceManager"]["step"], "timedOut");
        EXPECT_EQ(state["GameHudController"]["messageText"], "Please check your connection!");
        EXPECT_FALSE(state["GameCenterServiceManager"]["signedIn"].get<bool>());
        EXPECT_FALSE(state["ServerApi"]["isRestoring"].get<bool>());
        EXPECT_FALSE(Shown(ended, "Canvas/LoadingWindow"));
        EXPECT_FALSE(state["GameCenterServiceManager"]["platformSignedIn"].get<bool>())
            << "the watch signs the platform out";
    }
}

// Signed in with Game Center from the login warning (no restore), the player signs out on the
// Game Center page: the important data goes up first, then the device's data and the membership
// are gone and the game starts again as new.
TEST_F(CloudScenarioTest, TheGameCenterSignOutUploadsThenErasesTheDeviceAndEndsTheMembership) {
    // A member until the next day; the merge unlocks vehicle level 20, which asks to sign in.
    run.Seed({.levelIndex = 4, .lastFreeCar = 19, .diamonds = "7", .cars = R"({"1":19,"2":19})"});
    run.SeedValues({{"ExpiredTime", "1772445600"}});
    const std::string signInAndOut =
        "7 drag ParkingLot4/Slot1 ParkingLot4/Slot2\n"
        "10 tap \"Canvas/HalfPages/LoginWarning/Box/Game Center\"\n"
        "10.5 tap Canvas/HalfPages/LoginWarning/Box/Later\n"
        "11 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "13 tap Canvas/HudButtons/ProfileButton\n13.5 tap Canvas/FullPages/UserInfoWindow/Box/Games\n"
        "14 tap \"Canvas/HalfPages/PlayServiceWindow/Box/Game Center\"\n"
        "14.5 tap Canvas/HalfPages/GameCenter/Box/SignButton\n";
    const nlohmann::json signedIn = Play(12.5, signInAndOut);
    EXPECT_EQ(signedIn["state"]["GameCenterServiceManager"]["step"], "signedIn");
    EXPECT_TRUE(signedIn["state"]["GameCenterServiceManager"]["signedIn"].get<bool>());
    EXPECT_EQ(signedIn["state"]["GameCenterServiceManager"]["GameCenterServiceSignIn"], 1);
    EXPECT_TRUE(signedIn["state"]["MemberShipManager"]["isMember"].get<bool>());

    Fresh();
    run.Seed({.levelIndex = 4, .lastFreeCar = 19, .diamonds = "7", .cars = R"({"1":19,"2":19})"});
    run.SeedValues({{"ExpiredTime", "1772445600"}});
    const nlohmann::json out = Play(22, signInAndOut);
    const nlohmann::json& state = out["state"];
    const auto copy = Document();
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)["LastFreeCar"], 20) << "the upload came before the erase";
    EXPECT_EQ(run.Saved("LastFreeCar"), "1") << "the game started again as new";
    EXPECT_EQ(run.Saved("ExpiredTime"), "<absent>");
    EXPECT_FALSE(state["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_FALSE(state["GameCenterServiceManager"]["signedIn"].get<bool>());
    EXPECT_EQ(state["GameCenterServiceManager"]["GameCenterServiceSignIn"], -1);
    EXPECT_FALSE(Shown(out, "Canvas/LoadingWindow"));
    EXPECT_FALSE(Shown(out, "Canvas/HalfPages/GameCenter"));
}

// A copy kept under the e-mail address of the signed-in account moves to the account's own
// document and the old one goes; an address that is not the account's reads nothing.
TEST_F(CloudScenarioTest, TheRecoveryMovesTheOldEmailCopyOnlyForTheAccountsOwnAddress) {
    const std::string mine = "lost.pilot@hangar-fans.example";
    const std::string theirs = "someone.else@hangar-fans.example";
    struct Case {
        std::string typed;
        bool moved;
    };
    for (const Case& c : {Case{mine, true}, Case{theirs, false}}) {
        SCOPED_TRACE(c.typed);
        Fresh();
        {
            platform::CloudDocuments cloud(CloudFile());
            cloud.SetLocalPlayerEmail(mine);
            cloud.ScriptSignIn("Canceled,Success");
            for (const std::string& owner : {mine, theirs})
                cloud.Merge("users", owner, {{"currentLevelIndex", 12}, {"DiamondQuantity", "50"}}, nullptr);
        }
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .diamonds = "7"});
        const std::string field = "Canvas/HalfPages/RecoveryRequestWindow/Box/EmailAddress";
        const nlohmann::json after = Play(
            10,
            "6 tap Canvas/HudButtons/ProfileButton\n6.5 tap \"Canvas/FullPages/UserInfoWindow/Box/Sign in\"\n"
            "7 tap Canvas/HalfPages/AskForRecoveryWindow/Box/Recover\n7.5 type " +
                field + " " + c.typed +
                "\n8 tap Canvas/HalfPages/RecoveryRequestWindow/Box/ContinueButton\n");
        EXPECT_EQ(Shown(after, kChoicePage), c.moved);
        EXPECT_FALSE(Shown(after, "Canvas/LoadingWindow"));
        EXPECT_FALSE(Shown(after, "Canvas/HalfPages/RecoveryRequestWindow"));
        EXPECT_EQ(Document(mine).has_value(), !c.moved);
        EXPECT_TRUE(Document(theirs).has_value()) << "another player's copy is never touched";
        const auto own = Document();
        EXPECT_EQ(own && own->value("currentLevelIndex", 0) == 12, c.moved);
        if (!c.moved) {
            EXPECT_EQ(after["state"]["GameHudController"]["messageText"], "Email is invalid!");
            EXPECT_EQ(run.Saved("uuid"), "-1");
            EXPECT_NE(after["state"]["GooglePlayServiceManager"]["SignInChecker"], 2);
        }
    }
}

// A returning player takes the offline earnings, then keeps the account's copy: the restarted
// game does not pay the same absence again, at the copy's rate.
TEST_F(CloudScenarioTest, KeepingTheAccountsCopyDoesNotPayTheAbsenceAgain) {
    CloudCopyAndAFailedStart();
    // A racer earns while the player is away.
    run.Seed({.levelIndex = 4,
              .lastFreeCar = 3,
              .coins = "100000",
              .diamonds = "7",
              .cars = R"({"1":1,"3":3})",
              .racing = R"({"3":true})"});
    ASSERT_EQ(run.Play(10).exitCode, 0);
    const std::string page = "Canvas/FullPages/OfflineEarningPage";
    const std::string script = "6 tap " + page + "/Panel/CloseButton\n" +
                               "7 tap Canvas/HudButtons/ProfileButton\n"
                               "7.5 tap Canvas/FullPages/UserInfoWindow/Box/Games\n"
                               "8 tap Canvas/HalfPages/PlayServiceWindow/Box/SignButton\n"
                               "8.5 tap Canvas/HalfPages/AskForRecoveryWindow/Box/Continue\n"
                               "10.5 tap " +
                               std::string(kChoicePage) + "/Box/Account\n";
    const nlohmann::json after = Play(18, script, "2026-03-01T12:00:00Z");
    EXPECT_EQ(after["state"]["LevelManager"]["currentLevel"], 12) << "the account's copy was kept";
    EXPECT_FALSE(Shown(after, page)) << "the absence was paid before the restart";
}

// A linked device whose start could not compare the copies (the database's sign-in failed, or the
// start was offline) compares them once its own sign-in of the run succeeds and the cloud
// answers: the copy that leads stays, and the saves then go on.
TEST_F(CloudScenarioTest, ALinkedDeviceComparesTheCopiesWhenItsSignInOfTheRunSucceeds) {
    struct Case {
        const char* name;
        const char* signIns;
        int failedProbes;
        int cloudLevel;
        int level;
        const char* step;
    };
    for (const Case c :
         {Case{"start sign-in failed, cloud ahead", "NoUser,Success", 0, 12, 12, "restoredInRun"},
          Case{"start offline, device ahead", "Success", 1, 2, 4, "keptDeviceInRun"}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        {
            platform::CloudDocuments cloud(CloudFile());
            cloud.ScriptSignIn(c.signIns);
            cloud.Merge("users", kPlayer,
                        {{"currentLevelIndex", c.cloudLevel},
                         {"LastFreeCar", c.cloudLevel},
                         {"DiamondQuantity", "50"}},
                        nullptr);
        }
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .coins = "100000", .diamonds = "7"});
        run.SeedValues({{"PlayServiceSignIn", "2"}});
        probesRefused = c.failedProbes;
        const nlohmann::json played = Play(14, "");
        const nlohmann::json& api = played["state"]["ServerApi"];
        EXPECT_EQ(api["cloud"]["startRestore"], c.failedProbes ? "" : "failed")
            << "the start did not compare";
        EXPECT_EQ(api["accountStep"], c.step);
        EXPECT_TRUE(api["cloud"]["copiesCompared"].get<bool>());
        EXPECT_EQ(api["cloud"]["comparesInRun"], 1);
        EXPECT_EQ(played["state"]["LevelManager"]["currentLevel"], c.level);
        const auto copy = Document();
        ASSERT_TRUE(copy);
        EXPECT_EQ((*copy)["currentLevelIndex"], c.level) << "the copy that leads is in the cloud";
        if (c.level == 12) {
            EXPECT_EQ(api["cloud"]["notices"], nlohmann::json::array({ServerApi::kRestoredNotice}));
        } else {
            EXPECT_GT(api["cloud"]["succeeded"].get<int>(), 0) << "the device's copy went up";
        }
    }
}

// A copy that cannot be read is kept byte for byte through whole online sessions, the player is
// told, and the device keeps its progress; a deeply nested one ends no start in a crash.
TEST_F(CloudScenarioTest, ACopyThatCannotBeReadIsKeptAsItIsAndThePlayerIsTold) {
    const std::string deep = R"({"LastFreeCar":30,"CarsInTheParkingLot":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    struct Case {
        const char* name;
        std::string body;
        int starts;
    };
    const Case cases[] = {
        {"nested 100,000 deep", deep, 2},
        {"a byte that is not UTF-8", "{\"LastFreeCar\":30,\"userName\":\"Pilot\xc3\x28\"}", 1},
        {"not JSON", R"({"LastFreeCar":30,)", 1},
        {"not an object", R"([{"LastFreeCar":30}])", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        platform::CloudDocuments(CloudFile()).PutBody("users", kPlayer, c.body);
        run.Seed({.levelIndex = 4, .lastFreeCar = 3, .coins = "100000", .diamonds = "7"});
        std::string now = scenario::ScenarioRun::kStart;
        for (int start = 1; start <= c.starts; ++start) {
            SCOPED_TRACE(start);
            const nlohmann::json played = Play(20, "", now);
            now = played.value("now", now);
            const nlohmann::json& api = played["state"]["ServerApi"];
            EXPECT_EQ(api["cloud"]["startRestore"], "notRead");
            EXPECT_EQ(api["cloud"]["sent"], 0);
            EXPECT_EQ(api["cloud"]["notices"], nlohmann::json::array({ServerApi::kNotReadNotice}));
            EXPECT_EQ(played["state"]["LevelManager"]["currentLevel"], 4) << "the device keeps its progress";
            EXPECT_EQ(Cloud().Body("users", kPlayer), c.body);
        }
    }
}

// The copy that could not be read is asked for again less and less often over a long run.
TEST_F(CloudScenarioTest, AnUnreadableCopyIsAskedForLessOftenAsTheRunGoesOn) {
    platform::CloudDocuments(CloudFile()).PutBody("users", kPlayer, R"({"LastFreeCar":30,)");
    run.Seed({.levelIndex = 4, .lastFreeCar = 3, .coins = "100000", .diamonds = "7"});
    const nlohmann::json played = Play(400, "");
    const nlohmann::json& cloud = played["state"]["ServerApi"]["cloud"];
    EXPECT_EQ(cloud["startRestore"], "notRead");
    // At 30 s apart a run of 400 s asked 13 times; waits doubling from 60 s ask three.
    EXPECT_EQ(cloud["comparesInRun"], 3);
    EXPECT_EQ(Cloud().Body("users", kPlayer), R"({"LastFreeCar":30,)");
}

// A copy that carries another device's ids and tokens, names no upload writes and a hostile name,
// restored into a wiped data folder: the progress comes, nothing else does.
TEST_F(CloudScenarioTest, ARestoreIntoAWipedFolderTakesTheProgressAndNothingElse) {
    nlohmann::json copy = {{"currentLevelIndex", 12},         {"LastFreeCar", 12},
                           {"DiamondQuantity", "50"},         {"coinQuantity", "500000"},
                           {"Token", "someone-elses"},        {"uuid", "other-device"},
                           {"uuidnakama", "other-server-id"}, {"NakamaAuthToken", "session"},
                           {"NakamaRefreshToken", "refresh"}, {"userName", "Ace\r\n\x1b[31mForged"}};
    for (int i = 0; i < 500; ++i) copy["unknown_" + std::to_string(i)] = std::string(10, 'x');
    platform::CloudDocuments(CloudFile()).Merge("users", kPlayer, copy, nullptr);
    const nlohmann::json restored = Play(8, "");
    EXPECT_EQ(restored["state"]["ServerApi"]["cloud"]["startRestore"], "restored");
    EXPECT_EQ(restored["state"]["LevelManager"]["currentLevel"], 12);
    EXPECT_EQ(restored["state"]["DiamondManager"]["quantity"], 50);
    EXPECT_EQ(restored["state"]["ServerApi"]["cloud"]["notices"],
              nlohmann::json::array({ServerApi::kRestoredNotice}));
    for (const char* key : {"Token", "unknown_0", "unknown_499"})
        EXPECT_EQ(run.Saved(key), "<absent>") << key;
    // The device's own ids and game-server session, never the copy's.
    for (const char* key : {"uuid", "uuidnakama", "NakamaAuthToken", "NakamaRefreshToken"})
        EXPECT_NE(run.Saved(key), copy[key].get<std::string>()) << key;
    EXPECT_EQ(run.Saved("userName").find('\x1b'), std::string::npos) << run.Saved("userName");
}

// A booster that runs at quit, and a lifetime purchase, go up with the save and come back after
// a wipe and a restore.
TEST_F(CloudScenarioTest, ABoosterRunningAtQuitIsBackAfterAWipeAndARestore) {
    run.Seed({.levelIndex = 4,
              .lastFreeCar = 3,
              .coins = "100000",
              .diamonds = "7",
              .earningBoosterSeconds = 3600});
    run.SeedValues({{"HasPurchasedUnlimitedSpeedBoost", "1"}});
    const nlohmann::json first = Play(10, "");
    ASSERT_EQ(first["state"]["ServerApi"]["cloud"]["startRestore"], "noCloudCopy");
    const int atQuit = first["state"]["EarningBoosterManager"]["remainingTime"].get<int>();
    ASSERT_GT(atQuit, 3500);
    const auto copy = Document();
    ASSERT_TRUE(copy);
    EXPECT_GE((*copy)["EarningBoosterRemainingTime_e"].get<int>(), atQuit - 1) << copy->dump().substr(0, 400);
    EXPECT_EQ((*copy)["HasPurchasedUnlimitedSpeedBoost"], 1);

    std::filesystem::remove_all(run.dataDir());
    const nlohmann::json restored = Play(8, "", first.value("now", ""));
    EXPECT_EQ(restored["state"]["ServerApi"]["cloud"]["startRestore"], "restored");
    EXPECT_TRUE(restored["state"]["EarningBoosterManager"]["isTimerRunning"].get<bool>());
    EXPECT_GT(restored["state"]["EarningBoosterManager"]["remainingTime"].get<int>(), 3400);
    EXPECT_EQ(run.Saved("HasPurchasedUnlimitedSpeedBoost"), "1");
}

}  // namespace
