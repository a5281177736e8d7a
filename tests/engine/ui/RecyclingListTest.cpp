/*
 * Checks a scrolling list that shows many rows with a small, fixed set of cells. The fixture
 * builds a view 350 high with rows of 100, and its fill callback records which indexes were filled
 * and names the cell after its row. Tests set the item count, move the content and then compare
 * the rows shown with the rows that had to be filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

class RecyclingListTest : public ::testing::Test {
  protected:
    uitest::UiWorld ui;
    engine::ScrollRect* scroll = nullptr;
    engine::RecyclingList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> filled;

    void SetUp() override {
        auto* view = uitest::UiWorld::Box("List", &ui.root->gameObject(), {0, 0, 400, 350});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = RectTransform::Create("Content", &view->gameObject());
        scroll->SetContent(content);
        list = view->gameObject().AddComponent<engine::RecyclingList>();
        list->cellSize = {400, 100};
        list->cellPrefab = [](GameObject& cell) { cell.SetName("Cell"); };
        list->fillCell = [this](GameObject& cell, int index) {
            filled.push_back(index);
            cell.SetName("Cell " + std::to_string(index));
        };
    }

    std::vector<int> Shown() const {
        std::vector<int> out;
        // A negative index marks a pooled cell that shows no row. Cells are reused in place, so
        // the pool's order says nothing about row order and the result is sorted.
        for (GameObject* cell : list->cells())
            if (int i = list->IndexOfCell(cell); i >= 0) out.push_back(i);
        std::sort(out.begin(), out.end());
        return out;
    }
    void ScrollTo(float y) {
        // A larger y moves the content up and brings later rows into view. Movement is stopped so
        // that leftover speed cannot shift the position, and the refresh makes a frame
        // unnecessary.
        content->SetAnchoredPosition({0, y});
        scroll->StopMovement();
        list->Refresh();
    }
};

TEST_F(RecyclingListTest, FillsTheIndexesInViewWithAFixedPool) {
    list->SetItemCount(100);
    // A view of 3.5 rows can touch five rows when scrolled part of the way into one, so five cells
    // are enough at any offset.
    EXPECT_EQ(list->cells().size(), 5u);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NEAR(content->size().y, 10000, 1e-3);

    filled.clear();
    ScrollTo(1050);
    EXPECT_EQ(Shown(), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(std::set<int>(filled.begin(), filled.end()), (std::set<int>{10, 11, 12, 13, 14}));

    // One row further: only the cell leaving the view is refilled, with the row coming in.
    filled.clear();
    ScrollTo(1150);
    EXPECT_EQ(Shown(), (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(filled, std::vector<int>{15});
    EXPECT_EQ(list->cells().size(), 5u);

    GameObject* cell15 = content->gameObject().FindChild("Cell 15");
    ASSERT_NE(cell15, nullptr);
    engine::Rect r = cell15->GetComponent<RectTransform>()->screenRect();
    engine::Rect view = scroll->viewport()->screenRect();
    // Row 15 starts 1500 down the content, which is scrolled by 1150, so its top lies 350 below
    // the top of the view.
    EXPECT_NEAR(r.yMax(), view.yMax() - (1500 - 1150), 1e-3);
}

TEST_F(RecyclingListTest, EndOfListAndShortLists) {
    list->SetItemCount(100);
    // Position 0 is the bottom: the content is scrolled by 10000 - 350 = 9650, inside row 96. The
    // five rows shown are held back to 95 to 99 so as not to run past the last item.
    scroll->SetVerticalNormalizedPosition(0);
    ui.world.Frames(1);
    EXPECT_EQ(Shown(), (std::vector<int>{95, 96, 97, 98, 99}));

    // Shrinking the list while it is scrolled to the end must bring it back to rows that exist.
    // The two spare cells stay in the pool, switched off.
    list->SetItemCount(3);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    int unused = 0;
    for (GameObject* cell : list->cells())
        if (list->IndexOfCell(cell) < 0) {
            ++unused;
            EXPECT_FALSE(cell->activeSelf());
        }
    EXPECT_EQ(unused, 2);
}

}  // namespace
