/*
 * Drives GloryQuestManager down its thresholds, with QuestRepository holding the current one and
 * the congratulation page receiving the medal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "progression/GloryQuestManager.h"
#include "progression/QuestRepository.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonManeger.h"

namespace {

// Each glory claim offers the medal of the threshold's position and steps down to the next
// smaller threshold; past the last medal nothing is claimed.
TEST(GloryQuestTest, EachClaimOffersItsMedalAndStepsDownTheLadder) {
    test::TestWorld world;
    engine::GameObject* managers = world.Object("Managers");
    auto* quests = managers->AddComponent<QuestRepository>();
    auto* glory = managers->AddComponent<GloryQuestManager>();
    auto* page = managers->AddComponent<CongratulatonManeger>();
    struct Row {
        int threshold, prize, next;
    };
    // Medals are numbered from the smallest threshold: 1 gives medal 1 and 5000 gives medal 10.
    // The next value of a row is the threshold of the row below, and 0 marks the end.
    const std::vector<Row> ladder = {{5000, 10, 1000}, {1000, 9, 500}, {500, 8, 100}, {100, 7, 50},
                                     {50, 6, 10},      {10, 5, 5},     {5, 4, 3},     {3, 3, 2},
                                     {2, 2, 1},        {1, 1, 0}};
    for (const Row& row : ladder) {
        quests->SetCurrentGloryQuest(row.threshold);
        // No medal has the number -1, so a claim that offers nothing shows.
        page->questPrize = -1;
        glory->ClaimGloryItem();
        EXPECT_EQ(page->questPrize, row.prize) << "threshold " << row.threshold;
        EXPECT_EQ(quests->GetGloryQuest(), row.next) << "threshold " << row.threshold;
    }
    // The last row has left the quest at 0.
    page->questPrize = -1;
    glory->ClaimGloryItem();
    EXPECT_EQ(page->questPrize, -1) << "the finished ladder offers no medal";
    EXPECT_EQ(quests->GetGloryQuest(), 0);
}

}  // namespace
