/*
 * Runs BoxManager in a session scene and checks how boxes reach the parking lot and how they open.
 * A box takes a free slot, or waits in a saved queue when a reward finds the lot full, and later
 * opens by a tap or by its own timer. Drops, queue and openings depend on time, so the tests step
 * the world's clock to just before and just after each moment. The managers are reached through
 * their static `ins` pointers, which need a scene to exist first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxController.h"
#include "playfield/BoxManager.h"
#include "playfield/CarDrag.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "session/GameManager.h"
#include "session/RewardBoxManager.h"
#include "store/MemberShipManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/TutorialManager.h"

namespace {

using Queue = std::vector<BoxManager::boxQueue>;
// The manager's calls take the mode as an int, while the queue's entries hold the enum.
constexpr auto kRandom = static_cast<int>(ENUM_boxMode::_randomBox);
constexpr auto kBonus = static_cast<int>(ENUM_boxMode::_bonusBox);
constexpr auto kShop = static_cast<int>(ENUM_boxMode::_shopBox);

class BoxManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Declared after the world it is built on, so it is destroyed first.
    std::unique_ptr<test::SessionScene> scene;

    // Has to run before boxes(), lot() or Cars() is used, because the objects behind them belong
    // to the scene.
    void Build(int slots, bool vipSlot = false) {
        scene =
            std::make_unique<test::SessionScene>(world, test::SessionSceneOptions{slots, vipSlot, false, {}});
        scene->WaitForBoard();
    }
    static BoxManager& boxes() { return *BoxManager::ins; }
    static ParkingLotManager& lot() { return *ParkingLotManager::ins; }

    static std::vector<engine::GameObject*> Cars() {
        std::vector<engine::GameObject*> cars;
        engine::GameObject* parent = ParentsRepository::ins->instantiatedCarsInParking.get();
        for (size_t i = 0; i < parent->childCount(); ++i) {
            // A destroyed car may still be listed under its parent, so it is left out here.
            if (!parent->GetChild(i)->destroyed()) cars.push_back(parent->GetChild(i));
        }
        return cars;
    }
    static BoxController* BoxOf(engine::GameObject* car) {
        return car->GetComponent<ParkedCarController>()->giftBox->GetComponentInChildren<BoxController>(true);
    }
    // Reads the saved text and not the manager's own queue, so a test can tell what was stored
    // from what is in memory. The default "-1" stands for no saved queue and leaves the result
    // empty.
    static Queue StoredQueue() {
        Queue stored;
        BoxManager::QueueFromJson(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::BonusBoxInQueue), "-1"),
                                  stored);
        return stored;
    }
};

TEST_F(BoxManagerTest, AFullParkingQueuesBoxesAndAFreedSlotTakesTheFirstOneSecondLater) {
    Build(3);
    // Three boxes for three slots, so the rewards that follow find no place.
    boxes().MakingBonusBox(3, kShop, 1);
    ASSERT_TRUE(lot().IsParkingFull());
    boxes().NewCarForDailyReward(1, kBonus, 5);
    boxes().NewCarForDailyReward(1, kShop, 6);
    // The entry is queued with index 7 although 3 is passed. The last argument is therefore not
    // the vehicle index itself, as it is in the two calls above.
    boxes().MakingBonusBoxDailyReward(1, static_cast<int>(ENUM_boxMode::_ultimateBox), 3);
    const Queue queued{
        {ENUM_boxMode::_bonusBox, 5}, {ENUM_boxMode::_shopBox, 6}, {ENUM_boxMode::_ultimateBox, 7}};
    EXPECT_EQ(boxes().bonusBoxQueue, queued);

    const int freed = lot().usedParkingLot.begin()->first;
    lot().DeleteInstantiatedCarByLotIndex(freed);
    // Freeing a slot takes two calls: the one above removes the car, this one the slot's entry
    // among the used ones.
    lot().RemoveUsedParkingLotIndex(freed);
    // The clock stops at 0.9 and then 1.1 seconds after the slot was freed, one step on each side
    // of the one-second delay.
    world.Advance(0.9);
    EXPECT_EQ(boxes().bonusBoxQueue.size(), 3u);
    world.Advance(0.2);
    EXPECT_EQ(boxes().bonusBoxQueue, Queue(queued.begin() + 1, queued.end()));
    ASSERT_NE(lot().usedParkingLot.TryGet(freed), nullptr);
    // The slot's entry holds the vehicle index, here 5 from the front of the queue.
    EXPECT_EQ(*lot().usedParkingLot.TryGet(freed), 5);
    world.Advance(5);
    EXPECT_EQ(boxes().bonusBoxQueue.size(), 2u) << "the second waits for the next freed slot";
}

TEST_F(BoxManagerTest, QueueSaveFormatAndBadSavedEntries) {
    Build(3);
    boxes().bonusBoxQueue = {{ENUM_boxMode::_bonusBox, 5}, {ENUM_boxMode::_shopBox, 7}};
    boxes().SaveBoxQueue();
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::BonusBoxInQueue), ""),
              R"([{"boxMode":1,"carIndex":5},{"boxMode":2,"carIndex":7}])");

    // The queue is emptied in memory before saving, so a save during the event race would show as
    // a lost stored queue.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    boxes().bonusBoxQueue.clear();
    boxes().SaveBoxQueue();
    EXPECT_EQ(StoredQueue().size(), 2u) << "an event race leaves the stored queue alone";
    // The race type is static and would otherwise carry over into the cases below and into later
    // tests.
    GameManager::enumRaceType = ENUM_raceType::central;

    struct Case {
        const char* stored;
        Queue expected;
        int warnings;
    };
    // Differs from what any case loads, so a load that leaves the queue alone can be told from one
    // that empties it.
    const Queue before{{ENUM_boxMode::_randomBox, 9}};
    // "-1" and unreadable text keep the present queue, while an empty list clears it. Of the six
    // entries in the last case {1, 5} and {9, 4} survive. The text mode, the unknown mode 12, the
    // car index 0 and the bare number are dropped, with a single warning for all four.
    const Case cases[] = {
        {R"([{"boxMode":3,"carIndex":4},{"boxMode":0,"carIndex":2}])",
         {{ENUM_boxMode::_ultimateBox, 4}, {ENUM_boxMode::_randomBox, 2}},
         0},
        {"-1", before, 0},
        {"[]", {}, 0},
        {"not a list", before, 1},
        {R"([{"boxMode":1,"carIndex":5},{"boxMode":"x","carIndex":2},{"boxMode":12,"carIndex":3},)"
         R"({"boxMode":2,"carIndex":0},7,{"boxMode":9,"carIndex":4}])",
         {{ENUM_boxMode::_bonusBox, 5}, {ENUM_boxMode::_vip, 4}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::BonusBoxInQueue), c.stored);
        boxes().bonusBoxQueue = before;
        // Starts right before the load, so the count holds no warnings from building the scene.
        engine::LogCapture log;
        boxes().LoadBoxQueue();
        EXPECT_EQ(boxes().bonusBoxQueue, c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), static_cast<size_t>(c.warnings));
    }
}

TEST_F(BoxManagerTest, OfflineBoxesOnePerTwentySecondsWhileAVehicleRaces) {
    struct Case {
        int racers;
        int slots;
        int absence;
        size_t boxes;
    };
    // 130 seconds hold six whole rounds of 20, which gives six boxes with ten slots but four with
    // four slots; the other two are dropped, not queued. With nobody racing there are none, and 19
    // seconds is less than one round.
    for (const Case& c : {Case{1, 10, 130, 6}, Case{0, 10, 130, 0}, Case{1, 4, 130, 4}, Case{2, 10, 19, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.racers << " racing, " << c.slots << " slots, " << c.absence << " s");
        // A new world and scene for each case, so the slots and the race start out empty.
        test::TestWorld fresh;
        test::SessionScene board(fresh, {c.slots, false, false, {}});
        board.WaitForBoard();
        // An empty entry is enough to count as a vehicle in the race.
        for (int i = 0; i < c.racers; ++i) RacePathManager::ins->carsInRace.Add(100 + i, {});
        BoxManager::ins->StartCoroutine(BoxManager::ins->MakingStartRandomBox(c.absence));
        // The coroutine holds the boxes back for two seconds: none at 1.9, all of them by 2.1.
        fresh.Advance(1.9);
        EXPECT_TRUE(ParkingLotManager::ins->usedParkingLot.empty());
        fresh.Advance(0.2);
        EXPECT_EQ(ParkingLotManager::ins->usedParkingLot.size(), c.boxes);
        EXPECT_TRUE(BoxManager::ins->bonusBoxQueue.empty()) << "nothing is queued";
    }
}

TEST_F(BoxManagerTest, RandomBoxEveryTwentySecondsOnceTheTutorialAllows) {
    Build(6);
    TutorialManager::ins->currentTutorialId = 9;
    // Three rounds would fit into 61 seconds, yet one box drops when the tutorial lets go. Held
    // rounds do not pile up.
    world.Advance(61);
    EXPECT_TRUE(lot().usedParkingLot.empty()) << "held by the tutorial";
    TutorialManager::ins->currentTutorialId = 10;
    world.Frames(1);
    EXPECT_EQ(lot().usedParkingLot.size(), 1u) << "the waiting round drops at once";
    // The next round is counted from the late drop: nothing new after 19.8 seconds, a second box
    // by 20.1.
    world.Advance(19.8);
    EXPECT_EQ(lot().usedParkingLot.size(), 1u);
    world.Advance(0.3);
    EXPECT_EQ(lot().usedParkingLot.size(), 2u);
}

TEST_F(BoxManagerTest, ABoxOpensOnATapOnceLandedOrBySelfAfterSevenSeconds) {
    Build(6);
    boxes().MakingBonusBox(1, kRandom, 2);
    world.Frames(2);
    engine::GameObject* tapped = Cars().at(0);
    BoxController* box = BoxOf(tapped);
    ASSERT_NE(box, nullptr);
    box->OnMouseUpAsButton();
    EXPECT_FALSE(box->isPlayAnimation) << "a falling box ignores taps";

    world.Advance(1);
    ASSERT_TRUE(box->isClickable) << "landed";
    box->OnMouseUpAsButton();
    EXPECT_TRUE(box->isPlayAnimation);
    // Left running, the timer would try to open the same box again.
    EXPECT_FALSE(box->IsInvoking(BoxController::kOpenInvoke)) << "the timed opening is cancelled";
    // The vehicle can be dragged only after the shake. By then the box is hidden and the slot is
    // no longer listed as holding one.
    world.Advance(BoxController::kShakeSeconds + 0.1);
    const auto* drag = tapped->GetComponent<CarDrag>();
    EXPECT_TRUE(drag->isDraggable);
    EXPECT_FALSE(drag->inBox);
    EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_TRUE(lot().carInBoxByLotIdex.empty());

    boxes().MakingBonusBox(1, kRandom, 3);
    world.Frames(1);
    // The first vehicle is still parked, so the new box is the one that does not belong to
    // `tapped`.
    BoxController* untouched = nullptr;
    for (engine::GameObject* car : Cars())
        if (car != tapped) untouched = BoxOf(car);
    ASSERT_NE(untouched, nullptr);
    // Together with the next step this crosses the opening time by about a tenth of a second, so
    // an opening that comes too early or too late is caught.
    world.Advance(BoxController::kOpenAfterSeconds - 0.2);
    EXPECT_FALSE(untouched->isPlayAnimation);
    world.Advance(0.3);
    EXPECT_TRUE(untouched->isPlayAnimation);
}

TEST_F(BoxManagerTest, ButtonBoxesOpenTheirPageAndNeverOpenIntoAVehicle) {
    Build(6, true);
    // With this flag set, the round at 20 seconds brings the reward box in place of an ordinary
    // one.
    RewardBoxManager::ins->timeToDropRewardBox = true;
    world.Advance(20.2);
    ASSERT_EQ(Cars().size(), 1u);
    engine::GameObject* reward = Cars()[0];
    EXPECT_TRUE(reward->GetComponent<ParkedCarController>()->isItReward);
    EXPECT_TRUE(boxes().RewardBoxIsInParking);
    world.Advance(BoxController::kOpenAfterSeconds);
    EXPECT_FALSE(BoxOf(reward)->isPlayAnimation) << "no timed opening";
    // The slot is read before the tap, because the car cannot be asked once it has been destroyed.
    const int rewardSlot = reward->GetComponent<CarDrag>()->OriginSlotIndex();
    // The Ref turns false when its object is destroyed, which a raw pointer could not show.
    const engine::Ref<engine::GameObject> rewardRef(reward);
    BoxOf(reward)->OnMouseUpAsButton();
    world.Frames(1);
    EXPECT_EQ(RewardBoxManager::ins->boxClicks, 1);
    EXPECT_FALSE(boxes().RewardBoxIsInParking);
    EXPECT_EQ(lot().usedParkingLot.TryGet(rewardSlot), nullptr);
    EXPECT_FALSE(rewardRef) << "the box leaves the board";

    // Rounds go on with ordinary boxes during the long wait, so the membership box has to be
    // looked up by its isItVip mark.
    RewardBoxManager::ins->timeToDropRewardBox = false;
    // About 27.2 seconds have passed since Build returned (20.2, 7 and one frame), so this ends
    // roughly 0.2 seconds beyond kVipSeconds.
    world.Advance(BoxManager::kVipSeconds - 27);
    EXPECT_TRUE(boxes().vipInLot);
    engine::GameObject* vip = nullptr;
    for (engine::GameObject* car : Cars())
        if (car->GetComponent<ParkedCarController>()->isItVip) vip = car;
    ASSERT_NE(vip, nullptr);
    // Gives the box time to land, since a falling one ignores the tap.
    world.Advance(1);
    const engine::Ref<engine::GameObject> vipRef(vip);
    BoxOf(vip)->OnMouseUpAsButton();
    world.Frames(1);
    EXPECT_TRUE(HudEvenetHandler::ins->goldMemberShipPopUpIsOpen);
    EXPECT_FALSE(boxes().vipInLot);
    EXPECT_FALSE(vipRef) << "the membership box is destroyed";
}

TEST_F(BoxManagerTest, AMemberGetsNoVipBoxButOneWhoJoinsDuringTheWaitStillDoes) {
    for (bool joinsLater : {false, true}) {
        SCOPED_TRACE(joinsLater ? "joins during the wait" : "member from the start");
        test::TestWorld fresh;
        test::SessionScene board(fresh, {6, true, false, {}});
        // This early tutorial step holds the random boxes back, so Cars() counts nothing but the
        // membership box.
        TutorialManager::ins->currentTutorialId = 1;
        // Set before the clock moves, because membership matters when the wait begins and not when
        // the box is due. Someone who joins ten seconds in still gets the box.
        MemberShipManager::ins->isMember = !joinsLater;
        fresh.Advance(10);
        MemberShipManager::ins->isMember = true;
        // Twice the wait, so a missing box means it was never coming and is not merely late.
        fresh.Advance(2 * BoxManager::kVipSeconds);
        EXPECT_EQ(BoxManager::ins->vipInLot, joinsLater);
        EXPECT_EQ(Cars().size(), joinsLater ? 1u : 0u);
    }
}

}  // namespace
