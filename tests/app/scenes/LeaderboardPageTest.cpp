#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/SceneCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundations/UplayerPrefs.h"
#include "platform/LaunchSettings.h"
#include "progression/LeaderBoardHudManager.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

class LeaderboardPageTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    platform::LaunchSettings before = platform::LaunchSettings::Current();

    void SetUp() override {
        platform::LaunchSettings offline;
        offline.offline = true;
        platform::LaunchSettings::Set(offline);
        engine::Screen::SetResolution(1080, 1920);
        SceneCatalog::RegisterAll(world.runtime().scenes());
        world.runtime().scenes().LoadSceneNow(SceneCatalog::kStartScene);
        for (int i = 0; i < 60 && world.runtime().scenes().GetActiveScene().name() != "mainScene"; ++i)
            world.Advance(0.5);
        ASSERT_EQ(world.runtime().scenes().GetActiveScene().name(), "mainScene");
        world.Advance(8);
    }
    void TearDown() override { platform::LaunchSettings::Set(before); }
};

std::vector<UserInfo> Rows(int n) {
    std::vector<UserInfo> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(
            {std::to_string(1000000 - i), "Rival" + std::to_string(i), "id" + std::to_string(i), "1", ""});
    return rows;
}

// The tutorial closes every window before it points at something: the leaderboard page too.
TEST_F(LeaderboardPageTest, CloseAllWindowsClosesTheLeaderboardPage) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    ASSERT_TRUE(hub->LeaderboardCombine);
    hub->LeaderboardCombine->SetActive(true);
    hub->CloseAllWindows();
    EXPECT_FALSE(hub->LeaderboardCombine->activeSelf());
}

// The rows stand one under the other from the top of the list area, inside it.
TEST_F(LeaderboardPageTest, RowsStandInTheListAreaFromItsTop) {
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    ASSERT_NE(board, nullptr);
    HudEvenetHandler::ins->LeaderboardCombine->SetActive(true);
    board->StartCoroutine(board->FillLeaderboard(Rows(13)));
    world.Frames(2);
    board->leaderboardScrollView->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(1);
    world.Frames(2);
    const auto view = board->leaderboardScrollView->GetComponent<engine::RectTransform>()->GetWorldCorners();
    ASSERT_EQ(board->content->childCount(), 13u);
    float lastTop = view[1].y + 1;
    for (size_t i = 0; i < 5; ++i) {
        const auto corners =
            board->content->GetChild(i)->GetComponent<engine::RectTransform>()->GetWorldCorners();
        SCOPED_TRACE(i);
        EXPECT_LT(corners[1].y, lastTop);
        EXPECT_GE(corners[0].y, view[0].y);
        EXPECT_LE(corners[1].y, view[1].y);
        EXPECT_NEAR(corners[1].y - corners[0].y, 120, 1);
        lastTop = corners[0].y;
    }
}

// A tab shows its picture and its caption and nothing else: a plain square under the caption
// showed as a dot between its words.
TEST_F(LeaderboardPageTest, ATabDrawsOnlyItsPictureAndCaption) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    for (engine::Button* tab :
         {hub->nakamaButton.get(), hub->MyRankButtonChild.get(), hub->TotalRankButton.get(),
          hub->WeeklyRankButton.get(), hub->MonthRankButton.get()}) {
        ASSERT_NE(tab, nullptr);
        SCOPED_TRACE(tab->gameObject().name());
        for (size_t i = 0; i < tab->gameObject().childCount(); ++i) {
            const auto* image = tab->gameObject().GetChild(i)->GetComponent<engine::Image>();
            if (!image || image->sprite || !image->gameObject().activeSelf()) continue;
            EXPECT_EQ(image->color.a, 0) << image->gameObject().name() << " draws a plain square";
        }
    }
}

// The pinned copy of the player's row stands in only while the row itself is out of the list's
// view: a player among the first three saw a second "You" over the leader's row.
TEST_F(LeaderboardPageTest, TheOwnRowsCopyShowsOnlyOnceTheRowLeavesTheList) {
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    ASSERT_NE(board, nullptr);
    HudEvenetHandler::ins->LeaderboardCombine->SetActive(true);
    auto* scroll = board->leaderboardScrollView->GetComponent<engine::ScrollRect>();
    const auto view = board->contentViewport->GetComponent<engine::RectTransform>()->screenRect();
    const auto rowRect = [board](size_t i) {
        return board->content->GetChild(i)->GetComponent<engine::RectTransform>()->screenRect();
    };
    for (size_t place = 1; place <= 3; ++place) {
        SCOPED_TRACE(place);
        UplayerPrefs::SetString("ownerid", "id" + std::to_string(place - 1));
        board->StartCoroutine(board->FillLeaderboard(Rows(30)));
        world.Frames(2);
        scroll->SetVerticalNormalizedPosition(1);
        world.Advance(1);
        const auto row = rowRect(place - 1);
        ASSERT_GE(row.y, view.y);
        ASSERT_LE(row.y + row.height, view.y + view.height + 0.5f)
            << "the row is in view at the top of the list";
        EXPECT_FALSE(board->yourItem->activeSelf()) << "no copy over the leader";
    }
    // Scrolled down the list, third place has gone over the top: its copy sticks there.
    scroll->SetVerticalNormalizedPosition(0.5f);
    world.Advance(1);
    ASSERT_GT(rowRect(2).y, view.y + view.height);
    EXPECT_TRUE(board->yourItem->activeSelf());
    const auto copy = board->yourItem->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(copy.y + copy.height / 2, view.y + view.height / 2) << "at the top";
}

}  // namespace
