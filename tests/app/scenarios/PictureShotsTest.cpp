#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

#if HANGAR_WINDOW
namespace {

// The screens a player meets, at a phone's and a tablet's size, played by the real executable.
// HANGAR_KEEP_SCREENSHOTS names a folder where the frames are kept to be looked at.
struct Screen {
    const char* size;
    int width, height;
};
constexpr Screen kScreens[] = {{"1080x1920", 1080, 1920}, {"1536x2048", 1536, 2048}};

bool Active(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node && node->value("activeInHierarchy", false);
}

// A page a script opens, shot as <name>-<size>.png; `shown` is the page's object.
struct Page {
    const char* name;
    std::string script;
    const char* shown;
};

class PictureShotsTest : public ::testing::TestWithParam<Screen> {
  protected:
    scenario::ScenarioRun run;
    // Set for a shot that needs the game's API and time server: their loopback addresses.
    std::optional<std::pair<std::string, std::string>> online;

    // Plays and keeps the last frame as <name>-<size>.png; the frame has the screen's size.
    nlohmann::json Shot(const std::string& name, double seconds, const std::string& script = "",
                        const std::string& now = scenario::ScenarioRun::kStart) {
        const std::filesystem::path shot = run.folder() / (name + "-" + GetParam().size + ".png");
        const std::vector<std::string> extra = {"--screen", GetParam().size, "--screenshot", shot.string()};
        auto played = online ? run.PlayOnline(seconds, script, online->first, online->second, now, extra)
                             : run.Play(seconds, script, now, extra);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(played.err.find("Drawing without pictures"), std::string::npos) << played.err;
        EXPECT_EQ(played.err.find("Picture table has no row"), std::string::npos) << played.err;
        SDL_Surface* frame = IMG_Load(shot.c_str());
        EXPECT_NE(frame, nullptr) << "no PNG at " << shot;
        if (frame) {
            EXPECT_EQ(frame->w, GetParam().width);
            EXPECT_EQ(frame->h, GetParam().height);
            SDL_FreeSurface(frame);
        }
        if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS");
            folder && std::filesystem::exists(shot))
            std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return run.Dump();
    }

    // Shoots the page in a run of its own, a minute after the last one's start so the clock is
    // never set back, and expects the page up in the shot.
    void ShotOfPage(const Page& page, double seconds) {
        SCOPED_TRACE(page.name);
        const std::string now = "2026-03-01T10:0" + std::to_string(++pageRuns_) + ":00Z";
        EXPECT_TRUE(Active(Shot(page.name, seconds, page.script, now), page.shown));
    }

  private:
    int pageRuns_ = 0;
};

TEST_P(PictureShotsTest, SplashAndTheFirstBoardWithTheTutorial) {
    // The consent page first, ending just before the later starts' clock.
    EXPECT_TRUE(Active(Shot("consent", 7, "", "2026-03-01T09:59:50Z"), "ConsentCanvas/ConsentPage"));
    EXPECT_TRUE(Active(Shot("splash", 0.5), "SplashCanvas/SplashScreenPage"));
    const nlohmann::json first = Shot("first-board", 20, "6 tap ConsentCanvas/ConsentPage/Box/Accept\n");
    EXPECT_EQ(first.value("scene", ""), "mainScene");
    EXPECT_TRUE(Active(first, "Canvas/Tutorial/DriverPack"));
}

TEST_P(PictureShotsTest, VehiclesOfLevelsOneToEightParkedAndRacing) {
    run.Seed({.levelIndex = 6,
              .lastFreeCar = 9,
              .cars = R"({"1":1,"2":2,"3":3,"4":4,"5":5,"6":6,"7":7,"8":8})",
              .racing = R"({"5":true,"6":true,"7":true,"8":true})"});
    const nlohmann::json dump = Shot("board-levels-1-8", 12);
    EXPECT_EQ(scenario::SlotModel(dump),
              (scenario::Board{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}));
    EXPECT_FALSE(scenario::RacerObjects(dump).empty());
}

TEST_P(PictureShotsTest, TheShopWithLockedAndUnlockedCells) {
    // Without coins for the quick-buy vehicle the button opens the shop.
    run.Seed({.lastFreeCar = 7, .coins = "1000", .cars = R"({"1":1})"});
    // The button's hint opens the shop with the mechanic's talk, which a tap puts away.
    const std::string script = "8 tap Canvas/CurrentCarButton\n10 tap Canvas/Tutorial/DriverPack\n";
    const nlohmann::json dump = Shot("shop", 11, script);
    EXPECT_TRUE(Active(dump, "Canvas/FullPages/ShopWindow"));
    EXPECT_FALSE(Active(dump, "Canvas/Tutorial/DriverPack"));
}

TEST_P(PictureShotsTest, TheLevelUpPageAfterAMerge) {
    run.Seed({.xp = "39", .cars = R"({"1":3,"2":3})"});
    const std::string script = "7 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n";
    EXPECT_TRUE(Active(Shot("level-up", 10, script), "Canvas/FullPages/LevelUpPage"));
}

// A rich player's balance in the top bar, and the shop's boosters tab scrolled to its last card.
TEST_P(PictureShotsTest, ALargeBalanceAndTheBoostersTab) {
    run.Seed({.levelIndex = 17, .lastFreeCar = 20, .coins = "151031000000", .cars = R"({"1":16,"2":15})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::boosterTutorialState), "0"}});
    const nlohmann::json board = Shot("large-balance", 8);
    EXPECT_EQ(scenario::Field(board, "Canvas/TopBar/TopStatistic/LevelBar/CoinText", "text"), "151,031M");
    const std::string cards = "Canvas/FullPages/ShopWindow/Box/BoostShop/Cards/";
    const nlohmann::json shop = Shot("boosters-tab", 10,
                                     "8 tap Canvas/ShopButton\n"
                                     "8.5 tap Canvas/FullPages/ShopWindow/Box/Tabs/Boosters\n"
                                     "9 swipe 540 600 540 1350\n",
                                     "2026-03-01T10:01:00Z");
    EXPECT_TRUE(Active(shop, cards + "OfflineEarning"));
}

// The tutorial's hand on the left column's daily and rank buttons stands whole on the screen.
TEST_P(PictureShotsTest, TheTutorialHandOnTheLeftColumn) {
    struct Pointer {
        const char* name;
        int levelIndex, step;
        double seconds;
        std::string script;
    };
    const Pointer pointers[] = {{"daily-pointer", 6, 23, 12, scenario::ScriptText("daily_tour.txt")},
                                {"rank-pointer", 7, 25, 11, ""}};
    for (const Pointer& pointer : pointers) {
        SCOPED_TRACE(pointer.name);
        run.Seed({.levelIndex = pointer.levelIndex,
                  .lastFreeCar = pointer.levelIndex + 2,
                  .cars = R"({"1":5,"2":5})",
                  .tutorialStep = pointer.step});
        const nlohmann::json dump =
            Shot(pointer.name, pointer.seconds, pointer.script,
                 pointer.step == 23 ? "2026-03-01T10:00:00Z" : "2026-03-01T10:05:00Z");
        const nlohmann::json& tour = dump["state"]["TourElementHandler"];
        ASSERT_TRUE(tour.value("pointing", false));
        const nlohmann::json& rect = tour["handRect"];
        EXPECT_GE(rect[0].get<float>(), 0) << rect;
        EXPECT_LE(rect[0].get<float>() + rect[2].get<float>(), GetParam().width) << rect;
    }
}

// Step 22: the hand stands on the UFO page's free claim, as drawn once the page has shrunk into
// its frame on the tablet.
TEST_P(PictureShotsTest, TheTutorialHandOnTheUfoPagesFreeClaim) {
    run.Seed({.levelIndex = 2, .xp = "84", .cars = R"({"1":2,"2":2,"3":1,"4":1})", .tutorialStep = 19});
    const nlohmann::json dump =
        Shot("ufo-claim-pointer", 18, scenario::ScriptText("lucky_spin_and_ufo_tour.txt"));
    ASSERT_EQ(dump["state"]["TutorialManager"].value("currentTutorialId", 0), 22);
    const nlohmann::json& tour = dump["state"]["TourElementHandler"];
    ASSERT_TRUE(tour.value("pointing", false)) << tour;
    EXPECT_TRUE(tour.value("onPointedControl", false)) << tour;
}

// The first and last rows of the frame's middle column drawn in the colour; -1s when none is.
std::pair<int, int> RowsInColour(const std::filesystem::path& shot, const uint8_t (&colour)[3]) {
    std::pair<int, int> rows{-1, -1};
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    if (!loaded) return rows;
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!frame) return rows;
    for (int y = 0; y < frame->h; ++y) {
        const auto* pixel = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch + frame->w / 2 * 4;
        bool same = true;
        for (int i = 0; i < 3; ++i) same = same && std::abs(pixel[i] - colour[i]) <= 3;
        if (!same) continue;
        if (rows.first < 0) rows.first = y;
        rows.second = y;
    }
    SDL_FreeSurface(frame);
    return rows;
}

constexpr const char* kOfflinePage = "Canvas/FullPages/OfflineEarningPage";

// Two hours away: the page opens at start. On both screens its panel keeps clear of the top bar
// and of the screen's bottom edge, as on the phone; once it reached the bottom edge of a tablet.
TEST_P(PictureShotsTest, TheOfflineEarningsPageAfterTwoHoursAway) {
    run.Seed({.levelIndex = 3, .cars = R"({"1":4,"2":3})", .racing = R"({"1":true})"});
    ASSERT_EQ(run.Play(10).exitCode, 0);
    const nlohmann::json dump = Shot("offline", 6, "", "2026-03-01T12:00:00Z");
    EXPECT_TRUE(Active(dump, "Canvas/OfflineEarningPage") || Active(dump, kOfflinePage));
    // The panel's own colour, (0.13, 0.17, 0.27), shows above its title and below its close
    // button; nothing else on the shaded screen has it.
    const uint8_t panel[3] = {33, 43, 69};
    const auto [top, bottom] =
        RowsInColour(run.folder() / ("offline-" + std::string(GetParam().size) + ".png"), panel);
    ASSERT_GE(top, 0) << "no panel in the frame";
    const int height = GetParam().height;
    EXPECT_GT(top, height / 8) << "the panel covers the top bar";
    EXPECT_LT(bottom, height - height / 10) << "the panel reaches the bottom edge";
}

// The close button of the fitted page is where the player sees it: a tap pays the prize.
TEST_P(PictureShotsTest, TheOfflineEarningsPageClosesFromItsButton) {
    run.Seed({.levelIndex = 3, .coins = "1000", .cars = R"({"1":4,"2":3})", .racing = R"({"1":true})"});
    ASSERT_EQ(run.Play(10).exitCode, 0);
    const double before = std::stod(run.Saved(ENUM_prefsKeys::coinQuantity));
    const nlohmann::json dump =
        Shot("offline-closed", 9, std::string("7 tap ") + kOfflinePage + "/Panel/CloseButton\n",
             "2026-03-01T12:00:00Z");
    EXPECT_FALSE(Active(dump, kOfflinePage));
    EXPECT_GT(dump["state"]["CoinManager"]["quantity"].get<double>(), before + 1000);
}

// Tall pages opened where a player opens them. On both screens the title strip, (0.22, 0.33, 0.6),
// starts below the top bar and the panel, (0.13, 0.17, 0.27), ends above the bottom buttons; on a
// tablet they once covered the one and reached the bottom edge.
TEST_P(PictureShotsTest, TallPagesKeepClearOfTheTopBarAndTheBottomButtons) {
    // The merge comes last: the other pages open on the board before it.
    const Page pages[] = {
        {"tall-profile", "7 tap Canvas/HudButtons/ProfileButton\n", "Canvas/FullPages/UserInfoWindow"},
        {"tall-warp", "7 tap Canvas/HudButtons/BoostButton\n", "Canvas/FullPages/BoostsWindow"},
        {"tall-level-up", "7 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n", "Canvas/FullPages/LevelUpPage"},
    };
    // The canvas is 1080 units wide on both screens.
    const float pixels = static_cast<float>(GetParam().width) / 1080;
    const int height = GetParam().height;
    const uint8_t strip[3] = {56, 84, 153};
    const uint8_t panel[3] = {33, 43, 69};
    run.Seed({.xp = "39", .cars = R"({"1":3,"2":3})"});
    for (const Page& page : pages) {
        ShotOfPage(page, 10);
        SCOPED_TRACE(page.name);
        const std::filesystem::path shot =
            run.folder() / (std::string(page.name) + "-" + GetParam().size + ".png");
        const int top = RowsInColour(shot, strip).first;
        const int bottom = RowsInColour(shot, panel).second;
        ASSERT_GE(top, 0) << "no title strip in the frame";
        ASSERT_GE(bottom, 0) << "no panel in the frame";
        // The top bar is 230 units high; the bottom buttons reach 244 units up.
        EXPECT_GT(top, 230 * pixels) << "the page covers the top bar";
        EXPECT_LT(bottom, height - 244 * pixels) << "the page reaches the bottom buttons";
    }
}

// Level 16 reached by a merge: the boosters' popup, then the shop button's pointer.
constexpr scenario::ReturningPlayer kBoostersTour{
    .levelIndex = 15, .xp = "3960", .lastFreeCar = 13, .cars = R"({"1":12,"2":12})", .tutorialStep = 40};
constexpr const char* kToLevelSixteen =
    "7 drag ParkingLot8/Slot2 ParkingLot8/Slot1\n"
    "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n";

TEST_P(PictureShotsTest, TheBoostersPopupAtLevelSixteen) {
    run.Seed(kBoostersTour);
    EXPECT_TRUE(Active(Shot("boosters-popup", 13, kToLevelSixteen), "Canvas/HalfPages/UnlockTourItemWindow"));
}

TEST_P(PictureShotsTest, TheShopPointerAfterTheBoostersPopup) {
    run.Seed(kBoostersTour);
    const nlohmann::json dump =
        Shot("shop-pointer", 16,
             std::string(kToLevelSixteen) + "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/OK\n");
    const nlohmann::json& tour = dump["state"]["TourElementHandler"];
    EXPECT_TRUE(tour.value("pointing", false));
    EXPECT_TRUE(tour.value("spotlight", false));
    EXPECT_EQ(tour.value("overControl", ""), "ShopButton");
}

// Windows opened from the HUD's buttons: the profile with its buttons, the sign-in prompt over
// it, and the mini-game pack.
TEST_P(PictureShotsTest, ThreeWindowsOpenedFromTheHud) {
    const Page windows[] = {
        {"profile-window", "7 tap Canvas/HudButtons/ProfileButton\n", "Canvas/FullPages/UserInfoWindow"},
        {"sign-in-prompt",
         "7 tap Canvas/HudButtons/ProfileButton\n7.5 tap \"Canvas/FullPages/UserInfoWindow/Box/Sign in\"\n",
         "Canvas/HalfPages/AskForRecoveryWindow"},
        {"mini-pack-window", "7 tap Canvas/HudOfferButtons/MiniPackButton\n",
         "Canvas/HalfPages/MiniPackWindow"},
    };
    // Level index 12: the mini-game pack comes with the rescue game.
    run.Seed({.levelIndex = 12, .lastFreeCar = 3, .cars = R"({"1":1,"2":2})"});
    for (const Page& window : windows) ShotOfPage(window, 8.5);
}

// The career page's statistics and glory tabs, and the recovery request with an address typed.
TEST_P(PictureShotsTest, TheCareerPageAndTheRecoveryRequest) {
    constexpr const char* kProfile = "Canvas/FullPages/UserInfoWindow";
    const Page pages[] = {
        {"career-stats", "7 tap Canvas/HudButtons/ProfileButton\n",
         "Canvas/FullPages/UserInfoWindow/Box/Stats"},
        {"career-glory",
         std::string("7 tap Canvas/HudButtons/ProfileButton\n7.5 tap ") + kProfile + "/Box/TabBar/GloryTab\n",
         "Canvas/FullPages/UserInfoWindow/Box/Glory"},
        {"recovery-request",
         std::string("7 tap Canvas/HudButtons/ProfileButton\n7.3 tap \"") + kProfile +
             "/Box/Sign in\"\n7.6 tap \"Canvas/HalfPages/AskForRecoveryWindow/Box/Recover\"\n"
             "8 type Canvas/HalfPages/RecoveryRequestWindow/Box/EmailAddress "
             "lost.pilot@hangar-fans.example\n",
         "Canvas/HalfPages/RecoveryRequestWindow"},
    };
    run.Seed({.levelIndex = 7, .lastFreeCar = 8, .coins = "250000", .cars = R"({"1":7,"2":7})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::CurrentGloryQuest), "100"},
                    {ToString(ENUM_prefsKeys::LeaderboardMyRank), "42"},
                    {ToString(ENUM_prefsKeys::userName), "Captain_ace"}});
    for (const Page& page : pages) ShotOfPage(page, 8.5);
}

// A returning player's next day: the daily page opens by itself on week 1 with day 1 claimed
// and day 2 to claim.
TEST_P(PictureShotsTest, TheDailyPageOnTheNextDay) {
    constexpr int64_t kStartUnix = 1772359200;
    constexpr uint32_t kNtpOffset = 2208988800u;
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    run.Seed({.levelIndex = 6});
    run.SeedValues({{"DailyRewardsFirst", "1"},
                    {"DailyRewardsItem", "1"},
                    {"DailyRewardsTime", std::to_string(kStartUnix)}});
    // The same day first: a start that does not open the page.
    auto playAt = [&](int64_t offset, const std::string& now, bool shot) {
        test::SntpResponder timeServer{static_cast<uint32_t>(kStartUnix + offset + kNtpOffset), 0};
        online = {"http://127.0.0.1:" + std::to_string(api.port()) + "/",
                  "127.0.0.1:" + std::to_string(timeServer.port())};
        if (shot) return Shot("daily-page", 30, "", now);
        EXPECT_EQ(run.PlayOnline(30, "", online->first, online->second, now).exitCode, 0);
        return nlohmann::json();
    };
    playAt(3600, "2026-03-01T11:00:00Z", false);
    const nlohmann::json dump = playAt(86400 + 60, "2026-03-02T10:01:00Z", true);
    EXPECT_TRUE(Active(dump, "Canvas/FullPages/DailyRewardsWindow"));
    EXPECT_EQ(dump["state"]["DailyRewardsManager"]["cells"][1], "claimable");
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureShotsTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
    return std::string("w") + std::to_string(info.param.width);
});

}  // namespace
#endif
