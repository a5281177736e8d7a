/*
 * Checks how one leaderboard row turns a place, name and coin text into what it shows, and how a
 * whole list of old-format rows reaches such rows through a recycling list. The rows are built in
 * code with the text and image parts the controller needs, and the same builder serves as the
 * list's cell prefab. What a row shows depends on the static race type and on the prize list held
 * by the server component. The player's own row also passes its place on to the achievements,
 * which a local account records for the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "foundations/CommonFunctions.h"
#include "platform/Achievements.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/RankManager.h"
#include "progression/SingleRankController.h"
#include "progression/UserManager.h"
#include "session/GameManager.h"

namespace {

// Makes a row's parts as children and wires them to the controller, which has to happen before
// SetInfo writes to them. The prize icon starts hidden, so an icon seen later was switched on by
// SetInfo.
void RowParts(engine::GameObject& row) {
    auto* controller = row.AddComponent<SingleRankController>();
    auto text = [&row](const char* name) {
        return engine::GameObject::Create(name, &row)->AddComponent<engine::Text>();
    };
    controller->id = text("Id");
    controller->txtUserName = text("Name");
    controller->coinQuantity = text("Coins");
    controller->prizeText = text("Prize");
    controller->Diamond_prize = engine::GameObject::Create("PrizeIcon", &row)->AddComponent<engine::Image>();
    controller->Diamond_prize->gameObject().SetActive(false);
}

// The members are built in the order written: the world must come first because the server
// component is created in it.
struct Rows {
    test::TestWorld world;
    ServerApi* api = world.Object("Api")->AddComponent<ServerApi>();
    std::shared_ptr<platform::LocalAchievements> achievements =
        std::make_shared<platform::LocalAchievements>();

    Rows() {
        platform::Achievements::Install(achievements);
        achievements->SignIn();
        world.Object("User")->AddComponent<UserManager>();
    }
    // The race type is static and outlives the test. Resetting it here also covers a test that
    // ends early on a failed ASSERT.
    ~Rows() { GameManager::enumRaceType = ENUM_raceType::central; }

    SingleRankController* Row(const std::string& name) {
        engine::GameObject* row = world.Object(name);
        RowParts(*row);
        return row->GetComponent<SingleRankController>();
    }
};

// Per race: the central race cuts a long name, the event races show it whole; only the thunder
// race shows the event's prize of a place, and only for places the prize list reaches.
TEST(SingleRankControllerTest, RacesShowNamesAndPrizesByTheirOwnRules) {
    Rows rows;
    // Place 1 takes the first entry, so place 3 pays 100 and place 4 lies past the end and pays
    // nothing.
    rows.api->PrizeList = {500, 300, 100};
    // The central race keeps the first 13 characters, here up to and including the space, and adds
    // two dots: "Hangarmaster ..".
    const std::string longName = "Hangarmaster Ex";  // 15 characters
    struct Case {
        ENUM_raceType race;
        int place;
        std::string name, prize;
        bool diamond;
    };
    const Case cases[] = {
        {ENUM_raceType::central, 1, "Hangarmaster ..", "", false},
        {ENUM_raceType::space, 1, longName, "", false},
        {ENUM_raceType::thunder, 1, longName, "500", true},
        {ENUM_raceType::thunder, 3, longName, "100", true},
        {ENUM_raceType::thunder, 4, longName, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.race)) + " place " + std::to_string(c.place));
        GameManager::enumRaceType = c.race;
        SingleRankController* row = rows.Row("Row");
        row->SetInfo(c.place, longName, "1200", "2", false, c.race != ENUM_raceType::central, "");
        EXPECT_EQ(row->txtUserName->text, c.name);
        EXPECT_EQ(row->prizeText->text, c.prize);
        EXPECT_EQ(row->Diamond_prize->gameObject().activeSelf(), c.diamond);
    }
    GameManager::enumRaceType = ENUM_raceType::thunder;
    // With the list empty even place 1 is out of reach, so the row must check the length before it
    // takes a prize.
    rows.api->PrizeList.clear();
    SingleRankController* row = rows.Row("Row");
    row->SetInfo(1, "Ace", "10", "", false, true, "");
    EXPECT_EQ(row->prizeText->text, "") << "an event without prizes pays no place";
}

// The player's own row reports its place to the achievements: place 7 is inside every rank
// ladder step from top 10 on, not top 1. Other rows report nothing.
TEST(SingleRankControllerTest, TheOwnRowReportsItsPlaceToTheRankAchievements) {
    Rows rows;
    // Place 1 would satisfy every step of the ladder, so an empty result shows that the fifth
    // argument, which marks the player's own row, decides whether anything is reported.
    rows.Row("Rival")->SetInfo(1, "Rival", "5000", "1", false, false, "");
    EXPECT_TRUE(rows.achievements->Unlocked().empty());
    rows.Row("You")->SetInfo(7, "Pilot", "1000", "1", true, false, "");
    // The comparison covers the order as well: steps are unlocked from the widest to the
    // narrowest, and the list ends at top 10 because 7 is not 1.
    const std::vector<std::string> expected = {"achievement_rank_top_100000", "achievement_rank_top_50000",
                                               "achievement_rank_top_10000",  "achievement_rank_top_5000",
                                               "achievement_rank_top_1000",   "achievement_rank_top_500",
                                               "achievement_rank_top_100",    "achievement_rank_top_10"};
    EXPECT_EQ(rows.achievements->Unlocked(), expected);
}

// The legacy list goes through the recycling list: its cells show places from 1 with the rows'
// names and coins, none as the player's; the rank keeper keeps the rows.
TEST(SingleRankControllerTest, TheLegacyListFillsRecycledCellsFromItsRows) {
    uitest::UiWorld ui;
    // The rank keeper has to exist before the fill, which hands it the rows through its static
    // instance.
    ui.world.Object("Ranks")->AddComponent<RankManager>();
    engine::GameObject* window = ui.world.Object("Board");
    auto* board = window->AddComponent<LeaderBoardHudManager>();
    // The view is 450 high and a cell 150, so three cells fill it. That is why at least 3 but
    // fewer than 20 are expected below.
    auto* view = uitest::UiWorld::Box("LeaderboardScrollView", &ui.root->gameObject(), {0, 0, 900, 450});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    auto* content = engine::RectTransform::Create("Content", &view->gameObject());
    scroll->SetContent(content);
    auto* recycling = view->gameObject().AddComponent<engine::RecyclingList>();
    recycling->cellSize = {900, 150};
    recycling->cellPrefab = RowParts;
    // The list and its content both start switched off, so that finding them on afterwards proves
    // the fill did it.
    recycling->SetEnabled(false);
    board->leaderboardScrollView = &view->gameObject();
    board->content = &content->gameObject();
    content->gameObject().SetActive(false);
    // Coins fall from 20000 in the first row to 1000 in the last, except for the second row, whose
    // "lots" is no number. The leading "3" is the same in all rows, so the places 1 to 20 must
    // come from the positions.
    std::vector<UserInfoLegacy> legacy;
    for (int i = 0; i < 20; ++i)
        legacy.push_back(
            {"3", "Legacy" + std::to_string(i), i == 1 ? "lots" : std::to_string(1000 * (20 - i)), ""});
    board->StartCoroutine(board->FillLeaderboard(legacy));
    // Lets the coroutine and the list run before the cells are looked at.
    ui.world.Frames(2);
    EXPECT_TRUE(recycling->enabled());
    EXPECT_TRUE(content->gameObject().activeSelf());
    EXPECT_EQ(board->GetNumberOfCells(), 20);
    EXPECT_EQ(recycling->itemCount(), 20);
    ASSERT_LT(recycling->cells().size(), 20u) << "only the cells in view exist";
    ASSERT_GE(recycling->cells().size(), 3u);
    for (engine::GameObject* cell : recycling->cells()) {
        const int index = recycling->IndexOfCell(cell);
        // A negative index means the cell shows no item at the moment, so there is nothing to
        // compare it with.
        if (index < 0) continue;
        const auto* row = cell->GetComponent<SingleRankController>();
        EXPECT_EQ(row->id->text, std::to_string(index + 1));
        EXPECT_EQ(row->txtUserName->text, "Legacy" + std::to_string(index));
        EXPECT_EQ(row->coinQuantity->text,
                  index == 1 ? "???" : CommonFunctions::GetShowableCoinWithUnit(1000.0 * (20 - index)));
        EXPECT_FALSE(row->isYou);
    }
    // Checked with ASSERT because the next line reads the fourth row.
    ASSERT_EQ(RankManager::ins->leaderBoardLegacy.size(), 20u);
    EXPECT_EQ(RankManager::ins->leaderBoardLegacy[3].user_name, "Legacy3");
    // Emptied so that the size of 1 below can come only from the second fill and not from the 20
    // rows kept before.
    RankManager::ins->leaderBoardLegacy.clear();
    content->gameObject().SetActive(false);
    // No frame runs after this start, so showing the content and keeping the rows must both happen
    // before the coroutine first waits.
    board->StartCoroutine(board->FillLeaderboardLegacy({legacy[0]}, "legacy"));
    EXPECT_TRUE(content->gameObject().activeSelf());
    EXPECT_EQ(RankManager::ins->leaderBoardLegacy.size(), 1u);
}

}  // namespace
