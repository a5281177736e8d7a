/*
 * Plays the quest window and checks how finished quests are shown, claimed, paid and saved. The
 * tests share scripts and choose the moment to look at by the length of the play: a short one
 * stops with a window or reward page open, a longer one runs on through the claims. After each
 * play the dump gives the live state and the saved preferences give what the next start will read.
 * Where a test needs several moments of one script it seeds a fresh run for each; where it needs a
 * restart it plays the same run again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

constexpr const char* kWindow = "Canvas/FullPages/QuestWindows";
constexpr const char* kAchievements = "Canvas/FullPages/QuestWindows/Box/AchievementsList/Content";
// The badge belongs to the HUD and not to the window, so it can be checked while the window is
// closed.
constexpr const char* kBadge = "Canvas/HudButtons/QuestButton/QuestNewTag";
constexpr const char* kDaily = "Canvas/FullPages/QuestWindows/Box/DailyList/Content";
// The day number (from 2010-01-01) of the scenarios' start date, 2026-03-01.
constexpr const char* kStartDay = "5903";

// The two placeholders keep the failures apart: a wrong path reads as absent, a node without text
// as no text. Neither matches an expected title, so a missing node fails the comparison without a
// crash.
std::string TextAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node ? node->value("text", std::string("<no text>")) : std::string("<absent>");
}

// Names come in the order of the dump, which lets a test check how the list is sorted. An absent
// node and a node without children both give an empty list. value returns a copy of the children,
// and the range loop keeps that copy alive while it runs.
std::vector<std::string> ChildNames(const nlohmann::json& dump, const std::string& path) {
    std::vector<std::string> names;
    if (const nlohmann::json* node = scenario::FindNode(dump, path))
        for (const nlohmann::json& child : node->value("children", nlohmann::json::array()))
            names.push_back(child.value("name", ""));
    return names;
}

// A missing quantity reads as -1, an amount no test expects, so the comparison fails instead of
// throwing.
double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"].value("quantity", -1.0);
}

// Level 10 with 9 merges made today and five level-10 planes counted, signed in to the platform
// with 99 merges since install; two level-9 planes stand ready to merge.
void SeedReturningPlayer(const scenario::ScenarioRun& run) {
    run.Seed({.levelIndex = 10,
              .lastFreeCar = 12,
              .coins = "1000000",
              .diamonds = "10",
              .cars = R"({"1":9,"2":9})"});
    // The list is indexed by level minus one: nine zeros for levels 1 to 9, then 5 at index 9 for
    // level 10. The loop adds 125 zeros for levels 11 to 135, which makes 135 entries.
    std::string counts = "[0,0,0,0,0,0,0,0,0,5";
    for (int level = 11; level <= 135; ++level) counts += ",0";
    counts += "]";
    // The numbers stand one merge short of their goals: 9 becomes 10 for the daily quest, 99
    // becomes 100 for the platform, and the level-10 plane that the merge yields raises 5 to 6.
    // The last visit is the start date itself (5844 days to 2026-01-01 and 59 more), so the nine
    // merges belong to the day being played.
    run.SeedValues({{ToString(ENUM_prefsKeys::Brantel), "9"},
                    {ToString(ENUM_prefsKeys::LastDailyVisit), kStartDay},
                    {ToString(ENUM_prefsKeys::carCount), counts},
                    {ToString(ENUM_prefsKeys::TotalMergesAllTime), "99"},
                    {ToString(ENUM_prefsKeys::PlayServiceSignIn), "2"}});
}

// One merge finishes a daily quest and an achievement quest; both are claimed from the quest
// window, their diamonds arrive, the chain's next quest is offered and the platform has the
// hundredth merge.
TEST(QuestScenarioTest, AMergeFinishesTwoQuestsThatAreClaimedFromTheQuestWindow) {
    const std::string script = scenario::ScriptText("quests_daily_and_achievement.txt");
    {
        // The first run ends at 9.5, after the merge and before any claim, so both quests can be
        // seen as completed with their claim buttons showing.
        SCOPED_TRACE("the window open after the merge");
        scenario::ScenarioRun run;
        SeedReturningPlayer(run);
        auto played = run.Play(9.5, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        // The fill's own diagnostics go through the development log, which is off.
        for (const std::string* output : {&played.out, &played.err})
            EXPECT_EQ(output->find("Daily coming here"), std::string::npos) << *output;
        const nlohmann::json dump = run.Dump();
        ASSERT_TRUE(Shown(dump, kWindow));
        EXPECT_TRUE(Shown(dump, kBadge)) << "the merge made the merge quest ready";
        // Completed quests stand first; the glory quest is last.
        const std::vector<std::string> items = ChildNames(dump, kAchievements);
        EXPECT_EQ(items,
                  (std::vector<std::string>{"AchievementQuest_3", "AchievementQuest_0", "GloryQuest"}));
        const std::string quest = std::string(kAchievements) + "/AchievementQuest_3";
        EXPECT_EQ(TextAt(dump, quest + "/Title"), "Get 6 Lv.10 planes in the central Airport");
        // The merged plane is the sixth of level 10: five were seeded.
        EXPECT_EQ(TextAt(dump, quest + "/Progress"), "(6/6)");
        EXPECT_EQ(TextAt(dump, quest + "/Prize"), "x2");
        EXPECT_TRUE(Shown(dump, quest + "/ClaimButton"));
        EXPECT_FALSE(Shown(dump, std::string(kAchievements) + "/AchievementQuest_0/ClaimButton"));
        EXPECT_EQ(TextAt(dump, std::string(kAchievements) + "/GloryQuest/Title"),
                  "Reach top 5000 in Leader Board");
        const std::string daily = std::string(kDaily) + "/DailyQuest_1";
        EXPECT_EQ(TextAt(dump, daily + "/Title"), "Merge planes 10 times");
        EXPECT_EQ(TextAt(dump, daily + "/Progress"), "(10/10)");
        EXPECT_EQ(TextAt(dump, daily + "/Prize"), "1") << "a daily quest pays half an achievement";
        EXPECT_TRUE(Shown(dump, daily + "/ClaimButton"));
        EXPECT_EQ(ChildNames(dump, kDaily).size(), 2u);
        // The index in the repository is the number in the item's name: entry 3 is
        // AchievementQuest_3, and likewise for the daily quests below.
        EXPECT_EQ(dump["state"]["QuestRepository"]["Quests"][3], "completed");
        EXPECT_EQ(dump["state"]["QuestRepository"]["DailyQuest"][1], "completed");
    }
    // A new run instead of a restart: the script starts again from the same seed and this time
    // plays on to 16, through both claims.
    scenario::ScenarioRun run;
    SeedReturningPlayer(run);
    auto played = run.Play(16, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& state = dump["state"];
    // 10 seeded, 2 from the achievement quest and 1 from the daily quest: 13 in all.
    EXPECT_DOUBLE_EQ(Diamonds(dump), 10 + 2 + 1);
    EXPECT_EQ(state["QuestRepository"]["Quests"][3], "done");
    EXPECT_EQ(state["QuestRepository"]["Quests"][4], "available") << "the chain's next quest";
    EXPECT_EQ(state["QuestRepository"]["DailyQuest"][1], "done");
    EXPECT_FALSE(Shown(dump, kWindow));
    EXPECT_FALSE(Shown(dump, kBadge)) << "no quest is left completed";
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_TRUE(state["CongratulatonManeger"]["uncollected"].empty());
    const nlohmann::json& platform = state["GPGAchievementsManager"];
    EXPECT_TRUE(platform.value("signedIn", false));
    // A missing list reads as empty, so the search below fails the expectation without an
    // exception.
    const std::vector<std::string> unlocked = platform.value("unlocked", std::vector<std::string>{});
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "achievement_merges_100"), unlocked.end());
    EXPECT_EQ(state["AchievementManager"]["TotalMergesAllTime"], 100);
    // What the quit saved.
    const nlohmann::json statuses = nlohmann::json::parse(run.Saved(ENUM_prefsKeys::QuestsStatus));
    // The saved form holds numbers where the dump holds words: quest 3 is done and stored as 3,
    // quest 4 is available and stored as 1.
    EXPECT_EQ(statuses[3], 3);
    EXPECT_EQ(statuses[4], 1);
    EXPECT_EQ(nlohmann::json::parse(run.Saved(ENUM_prefsKeys::DailyQuestStatus))[1], 3);
}

// A quit between a claim and its confirm: the claimed quest stays claimed, and its reward page
// comes back at the next start until it is collected, once.
TEST(QuestScenarioTest, AQuitBetweenClaimAndConfirmNeitherLosesNorRepeatsThePrize) {
    const std::string script = scenario::ScriptText("quests_daily_and_achievement.txt");
    scenario::ScenarioRun run;
    SeedReturningPlayer(run);
    // Ends at 10.5, between the claim and the closing of its reward page.
    auto played = run.Play(10.5, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_TRUE(Shown(dump, "Canvas/CongratulationPage/AdsButton"))
        << "the prize is offered doubled for a video";
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage/ConfirmButton"));
    // The prize is paid when the page is closed, not when the quest is claimed. The status saved
    // below is already 3, so the quest cannot be claimed again and the reopened page is the only
    // way to these diamonds.
    EXPECT_DOUBLE_EQ(Diamonds(dump), 10);
    EXPECT_EQ(nlohmann::json::parse(run.Saved(ENUM_prefsKeys::QuestsStatus))[3], 3)
        << "claimed before the quit";

    const std::string later = "2026-03-01T11:00:00Z";
    // Same data folder, no claim in the script: the only tap closes the page that came back. The
    // plain prize is paid, 10 + 2 = 12; the doubled one would give 14.
    played = run.Play(9, "8 tap Canvas/CongratulationPage/TapToClose\n", later);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_DOUBLE_EQ(Diamonds(dump), 12) << "the reopened page paid the quest's 2 diamonds";
    EXPECT_EQ(dump["state"]["QuestRepository"]["Quests"][3], "done");

    // A third start checks that the collected reward is forgotten: a page that came back again
    // could be collected a second time.
    played = run.Play(9, "", "2026-03-01T12:00:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_DOUBLE_EQ(Diamonds(dump), 12);
}

// Ranked 7th: the medals of 5000, 1000, 500, 100, 50 and 10 are claimed one after the other,
// each a step down the ladder; at 5 the quest stays open.
TEST(QuestScenarioTest, TheSeventhPlayerClaimsTheGloryLadderDownToTen) {
    const std::string script = scenario::ScriptText("quests_glory_ladder.txt");
    const std::string glory = std::string(kAchievements) + "/GloryQuest";
    struct Checkpoint {
        double seconds;
        const char* page;  // the page's text; empty: no page up
        int threshold;
    };
    // The threshold is the next rung, not the one on the page: while the page for 5000 is up the
    // quest already asks for 1000. The last two entries share the 5, since rank 7 is within 10 but
    // not within 5.
    const std::vector<Checkpoint> walk = {{10.5, "You reached to top 5000", 1000},
                                          {12.5, "You reached to top 1000", 500},
                                          {20.5, "You reached to top 10", 5},
                                          {23, "", 5}};
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.seconds);
        // Each checkpoint plays the script from its beginning on fresh data, so a failure at one
        // of them does not affect the others.
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 10, .lastFreeCar = 12, .diamonds = "10"});
        run.SeedValues({{ToString(ENUM_prefsKeys::LeaderboardMyRank), "7"}});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["state"]["QuestRepository"]["CurrentGloryQuest"], at.threshold);
        // The first character decides: an empty text has only the terminator, which means that no
        // page is expected.
        EXPECT_EQ(Shown(dump, "Canvas/CongratulationPage"), *at.page != 0);
        if (*at.page) {
            EXPECT_EQ(TextAt(dump, "Canvas/CongratulationPage/Picture/BonusText"), at.page);
            // The checks below describe the end of the ladder, so only the last checkpoint, the
            // one without a page, goes on to them.
            continue;
        }
        EXPECT_EQ(TextAt(dump, glory + "/Title"), "Reach top 5 in Leader Board");
        EXPECT_EQ(TextAt(dump, glory + "/Progress"), "(0/1)");
        EXPECT_FALSE(Shown(dump, glory + "/ClaimButton"));
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentGloryQuest), "5");
        EXPECT_DOUBLE_EQ(Diamonds(dump), 10) << "medals pay no diamonds";
    }
}

}  // namespace
