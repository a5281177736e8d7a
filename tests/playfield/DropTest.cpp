/*
 * One table-driven test drags a level 4 vehicle by pointer to a chosen place and checks what the
 * drop turns into. For each row it builds a new world and board, parks the dragged and the target
 * vehicle, fills the race path if asked and sets the tutorial step. The row's distance then
 * becomes a drop point, the drag runs, and the outcome is checked against the lot's records, the
 * race and the vehicle's position. The target must be parked before the drop point is computed,
 * since that can be measured from it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MergeBoard.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "ui/GameHudController.h"
#include "ui/TutorialManager.h"

namespace {

using engine::Vector3;

constexpr int kLevel = 4;
constexpr int kOtherLevel = 7;

enum class Target { sameLevel, otherLevel, freeSlot, startPoint, trash, nothing };
enum class Outcome { merge, swap, move, race, pathFull, trashed, flyBack, ignored };

struct DropCase {
    const char* what;
    Target target;
    float distance;
    bool pathFull;
    // 100 in the ordinary rows, the value MergeBoard also starts with; the lower steps narrow
    // which drops count.
    int step;
    int guideType;
    int origin;  // slot of the dragged vehicle
    Outcome outcome;
};

constexpr int kTargetSlot = 2;
// Stays empty until a drop lands there, except that FillThePath may race a vehicle from it.
constexpr int kFreeSlot = 5;

void ExpectAt(const engine::GameObject* car, Vector3 at) {
    const Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, at.x, 1e-5);
    EXPECT_NEAR(p.y, at.y, 1e-5);
    EXPECT_NEAR(p.z, at.z, 1e-5);
}

class DropTest : public ::testing::Test {
  protected:
    std::optional<test::TestWorld> world;
    std::optional<test::MergeBoard> board;

    // The board goes before the world it refers to, and the new world must exist before the new
    // board.
    void Fresh() {
        board.reset();
        world.reset();
        world.emplace();
        board.emplace(*world);
    }

    int LevelOn(int slot) const { return board->lot->GetCarIndexBySlotIndex(slot); }

    // Where the drop lands: the case's distance from what the search measures to.
    Vector3 DropPoint(const DropCase& c) const {
        const Vector3 beside{c.distance, 0, 0};
        switch (c.target) {
            case Target::sameLevel:
            case Target::otherLevel:
                return board->CarOn(kTargetSlot)->transform().position() + beside;
            case Target::freeSlot:
                return board->SlotPosition(kFreeSlot) + Vector3{0, 0.2f, 0} + beside;
            case Target::startPoint:
                return test::MergeBoard::kStartPoint + beside;
            case Target::trash:
                return test::MergeBoard::kTrash + beside;
            case Target::nothing:
                break;
        }
        return {-2.5f, -1.5f, 0};
    }

    // Slot 2 is left out because it holds the target, and the origin because its vehicle is about
    // to be dragged. With four places and origin 3, slots 1, 4 and 6 take three of them and slot 5
    // the last.
    void FillThePath(int origin) {
        for (int slot : {1, 3, 4, 6}) {
            if (slot == origin) continue;
            if (board->places->GetRacePathCapacity() == 0) break;
            board->Place(slot, 1);
            board->Race(slot);
        }
        if (board->places->GetRacePathCapacity() > 0) {
            board->Place(kFreeSlot, 1);
            board->Race(kFreeSlot);
        }
        ASSERT_EQ(board->places->GetRacePathCapacity(), 0);
    }

    void Expect(const DropCase& c, engine::Ref<engine::GameObject> dragged, Vector3 before) {
        const int origin = c.origin;
        switch (c.outcome) {
            case Outcome::merge:
                // Half a second outlasts the merge, so the target slot should read 5 and the
                // origin -1, which stands for empty.
                world->Advance(0.5);
                EXPECT_EQ(LevelOn(kTargetSlot), kLevel + 1);
                EXPECT_EQ(LevelOn(origin), -1);
                break;
            case Outcome::swap:
                EXPECT_EQ(LevelOn(kTargetSlot), kLevel);
                EXPECT_EQ(LevelOn(origin), kOtherLevel);
                world->Advance(0.3);
                EXPECT_TRUE(board->DragOn(origin)->isDraggable);
                break;
            case Outcome::move:
                EXPECT_EQ(LevelOn(kFreeSlot), kLevel);
                EXPECT_EQ(LevelOn(origin), -1);
                EXPECT_EQ(dragged->transform().position(), board->ParkedPosition(kFreeSlot));
                break;
            case Outcome::race:
                EXPECT_TRUE(board->race->carsInRace.ContainsKey(origin));
                EXPECT_FALSE(board->DragOn(origin)->isDraggable);
                EXPECT_EQ(dragged->transform().position(), board->ParkedPosition(origin));
                break;
            case Outcome::pathFull:
                // The warning comes on top of the ordinary flight home, so this case continues
                // into the next one.
                EXPECT_EQ(board->topBar->messageText->text, "No More Empty Raceline!");
                [[fallthrough]];
            case Outcome::flyBack: {
                // Has to be read before time moves on, since the vehicle is home again after the
                // 0.3 seconds below.
                EXPECT_TRUE(board->DragOn(origin)->isMerging) << "on its way back";
                world->Advance(0.3);
                Vector3 home = board->ParkedPosition(origin);
                // A returned vehicle has the parked x and y but rests at depth -0.3, where a
                // freshly placed one stands at 0.
                home.z = -0.3f;
                ExpectAt(dragged.get(), home);
                EXPECT_TRUE(board->DragOn(origin)->isDraggable);
                EXPECT_FALSE(board->race->carsInRace.ContainsKey(origin));
                EXPECT_EQ(LevelOn(origin), kLevel);
                break;
            }
            case Outcome::trashed:
                // The coins are zeroed before the drag, so the total is the refund alone: a
                // hundredth of the level 4 price.
                EXPECT_DOUBLE_EQ(CoinManager::quantity,
                                 CarRepository::GetCarByIndex(kLevel).initialCost / 100);
                EXPECT_EQ(LevelOn(origin), -1);
                EXPECT_FALSE(dragged) << "thrown away";
                break;
            case Outcome::ignored:
                EXPECT_EQ(dragged->transform().position(), before);
                EXPECT_EQ(LevelOn(origin), kLevel);
                break;
        }
    }
};

TEST_F(DropTest, TheDropTargetDecidesTheOutcome) {
    // The distances sit on both sides of three limits: a vehicle accepts 0.3 but not 0.75, the bin
    // 0.1 but not 0.6, the race start 0.9 but not 1.2. Moving one across its limit changes the
    // row's outcome.
    const DropCase cases[] = {
        {"an equal vehicle within reach", Target::sameLevel, 0.3f, false, 100, 0, 3, Outcome::merge},
        {"another level within reach", Target::otherLevel, 0.3f, false, 100, 0, 3, Outcome::swap},
        {"an equal vehicle out of reach", Target::sameLevel, 0.75f, false, 100, 0, 3, Outcome::flyBack},
        {"a free slot", Target::freeSlot, 0.1f, false, 100, 0, 3, Outcome::move},
        {"the race start with a free place", Target::startPoint, 0.3f, false, 100, 0, 3, Outcome::race},
        {"the race start with every place taken", Target::startPoint, 0.3f, true, 100, 0, 3,
         Outcome::pathFull},
        {"the trash bin", Target::trash, 0.1f, false, 100, 0, 3, Outcome::trashed},
        {"the trash bin out of reach", Target::trash, 0.6f, false, 100, 0, 3, Outcome::flyBack},
        {"nothing", Target::nothing, 0, false, 100, 0, 3, Outcome::flyBack},
        {"tutorial step 10 holds every vehicle", Target::freeSlot, 0.1f, false, 10, 0, 3, Outcome::ignored},
        {"probe: step 6 merges slot 4 onto an equal vehicle", Target::sameLevel, 0.1f, false, 6, 2, 4,
         Outcome::merge},
        {"probe: step 8 sends slot 1 to race", Target::startPoint, 0.1f, false, 8, 2, 1, Outcome::race},
        {"probe: step 8 with every place taken", Target::startPoint, 0.1f, true, 8, 2, 1, Outcome::pathFull},
        // Where the hand ends, with the vehicle held away from its centre: off the start's square,
        // within its reach.
        {"probe: step 8 beside the race start", Target::startPoint, 0.6f, false, 8, 2, 1, Outcome::race},
        {"probe: step 13 at the edge of the start's reach", Target::startPoint, 0.9f, false, 13, 2, 1,
         Outcome::race},
        {"probe: step 8 out of the start's reach", Target::startPoint, 1.2f, false, 8, 2, 1,
         Outcome::flyBack},
        {"probe: step 8 takes only slot 1", Target::startPoint, 0.1f, false, 8, 2, 3, Outcome::flyBack},
        {"probe: other steps drop nowhere", Target::freeSlot, 0.1f, false, 14, 2, 3, Outcome::flyBack},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const engine::Ref<engine::GameObject> dragged = board->Place(c.origin, kLevel);
        // Slot 2 gets a vehicle whatever the row aims at; only the swap row makes it level 7.
        board->Place(kTargetSlot, c.target == Target::otherLevel ? kOtherLevel : kLevel);
        if (c.pathFull) FillThePath(c.origin);
        board->tutorial->currentTutorialId = c.step;
        board->tutorial->currentGuideType = c.guideType;
        CoinManager::quantity = 0;
        // Taken before the press, so an ignored drag can be shown to leave the vehicle exactly
        // where it was.
        const Vector3 before = dragged->transform().position();
        board->Drag(dragged.get(), DropPoint(c));
        Expect(c, dragged, before);
        world->Frames(1);
        // Records and vehicle objects must agree as well, so an outcome that updates only one side
        // is caught.
        EXPECT_EQ(board->ModelMismatch(), "");
    }
}

}  // namespace
