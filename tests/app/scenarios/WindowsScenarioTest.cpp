#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::ScriptWarnings;
using scenario::Shown;

// Every window of the HUD is opened from its button and closed through its own close, one after
// another, on a new player's board. A close tap is refused unless its window is up, so a run
// without complaints saw each window open; at the end none is left up and the board takes taps.
// On a phone's and a tablet's screen alike.
TEST(WindowsScenarioTest, EveryHudWindowOpensFromItsButtonAndClosesThroughTheHub) {
    for (const char* screen : {"1080x1920", "1536x2048"}) {
        SCOPED_TRACE(screen);
        scenario::ScenarioRun run;
        // Level index 12, plane level 6: the daily reward's, the mini-game pack's, the sibling
        // game's and the free upgrade's buttons are on the HUD.
        run.Seed({.levelIndex = 12, .lastFreeCar = 6, .coins = "20000"});
        auto played = run.Play(32, scenario::ScriptText("every_window.txt"), scenario::ScenarioRun::kStart,
                               {"--screen", screen});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
        const nlohmann::json dump = run.Dump();
        for (const char* parent : {"Canvas/FullPages", "Canvas/HalfPages"}) {
            const nlohmann::json* pages = scenario::FindNode(dump, parent);
            ASSERT_NE(pages, nullptr) << parent;
            for (const auto& page : (*pages)["children"])
                EXPECT_FALSE(page.value("activeSelf", true)) << page.value("name", "") << " is left up";
        }
        EXPECT_FALSE(Shown(dump, "Canvas/ExitWindow"));
        const nlohmann::json& hub = dump["state"]["HudEvenetHandler"];
        EXPECT_FALSE(hub["openWindow"].get<bool>());
        EXPECT_TRUE(hub["isUiDeactive"].get<bool>());
        EXPECT_TRUE(dump["state"]["EventHandleManager"]["activeMouse"].get<bool>());
    }
}

}  // namespace

namespace {

// A returning player at level index 5 whose daily reward is due sees its badge on the daily
// button at start; closing the daily-rewards window offline, where the claim time cannot be
// checked, takes the badge down again.
TEST(WindowsScenarioTest, TheDailyBadgeShowsAtStartAndGoesWhenTheWindowClosesOffline) {
    struct Checkpoint {
        double seconds;
        bool badge, window;
    };
    for (const Checkpoint at :
         {Checkpoint{6.5, true, false}, Checkpoint{7.2, true, true}, Checkpoint{8, false, false}}) {
        SCOPED_TRACE(at.seconds);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 5, .lastFreeCar = 8});
        run.SeedValues({{"UpdateGameInfoSet", "1"}});
        auto played = run.Play(at.seconds,
                               "7 tap Canvas/HudButtons/DailyButton\n"
                               "7.5 tap Canvas/FullPages/DailyRewardsWindow/Box/Close\n");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(Shown(dump, "Canvas/HudButtons/DailyButton/DailyRewardTag"), at.badge);
        EXPECT_EQ(dump["state"]["InGameNotification"]["dailyRewardTag"].get<bool>(), at.badge);
        EXPECT_EQ(Shown(dump, "Canvas/FullPages/DailyRewardsWindow"), at.window);
    }
}

}  // namespace
