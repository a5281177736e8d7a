/*
 * Checks when the idle hand appears, which move it suggests and what makes it go away. The fixture
 * builds a session scene without the parts that would change the board by themselves, then adds
 * the hands, the quick-buy button and the race path. A test lays out vehicles with Board, lets the
 * clock run and reads lastHint, hintsShown and the visible hands. Timing is counted from the last
 * touch in ticks of 0.5 s, which is why SetUp ends with a touch and why most waits are just under
 * or just over 3 s.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/VipParkLotController.h"
#include "session/CoinManager.h"
#include "session/SplashManager.h"
#include "session/currentCarButtonController.h"
#include "store/MemberShipManager.h"
#include "support/SessionScene.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameTutorial.h"
#include "ui/TourElementHandler.h"

namespace {

// The scene is built in SetUp rather than in the constructor, because Options is virtual and a
// derived fixture's version can only be reached once the object is complete.
class IdleHintsTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::unique_ptr<test::SessionScene> scene;
    InGameTutorial* hints = nullptr;
    TourElementHandler* tour = nullptr;
    currentCarButtonController* quickBuy = nullptr;
    RacePathLimitationManager* race = nullptr;

    // Room for `places` more racers.
    void RaceRoom(int places) {
        // Room is the number of signs beyond lastTurnedOnIndex: two signs with index 0 leave two
        // places, and no signs make the path full.
        race->signs.clear();
        for (int i = 0; i < places; ++i) race->signs.push_back(world.Object("Sign"));
        race->lastTurnedOnIndex = 0;
    }

    // Lets a derived fixture change the board. SetUp still removes the game manager and the box
    // manager afterwards, whatever is returned here.
    virtual test::SessionSceneOptions Options() const { return {}; }

    void SetUp() override {
        // No session controller: its timers would drop boxes onto the board under test.
        test::SessionSceneOptions options = Options();
        options.gameManager = false;
        options.leaveOut.insert("BoxManager");
        scene = std::make_unique<test::SessionScene>(world, options);
        auto* splash = world.Object("Splash")->AddComponent<SplashManager>();
        // The splash component is switched off and marked as finished by hand, so that it counts
        // as over from the start.
        splash->SetEnabled(false);
        splash->splashLoadingFinished = true;
        // This layer is also the hub's tutorialParent. The pointer is its child, while the idle
        // hand hangs under a separate object; the page check in the window test depends on that.
        engine::GameObject* layer = world.Object("Tutorial");
        layer->AddComponent<engine::RectTransform>();
        tour = layer->AddComponent<TourElementHandler>();
        tour->handObject = engine::RectTransform::Create("Pointer", layer);
        tour->handObjectTween = engine::RectTransform::Create("IdleHand", world.Object("Hud"));
        tour->handObjectSelfTween =
            engine::RectTransform::Create("Scaling", &tour->handObjectTween->gameObject());
        tour->handObject->gameObject().SetActive(false);
        tour->handObjectTween->gameObject().SetActive(false);
        HudEvenetHandler::ins->tutorialParent = layer;
        quickBuy = world.Object("QuickBuy")->AddComponent<currentCarButtonController>();
        hints = InGameTutorial::ins;
        race = world.Object("Race")->AddComponent<RacePathLimitationManager>();
        // The board has to be ready before the touch, so that the idle count of each test starts
        // from a known moment.
        scene->WaitForBoard();
        Touch();
    }

    // Maps slot to level. A slot is first marked as used and only then as racing; a racing vehicle
    // keeps its slot but cannot be dragged.
    void Board(const std::map<int, int>& cars, const std::set<int>& racing = {}) {
        ParkingLotManager& lot = *ParkingLotManager::ins;
        for (const auto& [slot, level] : cars) {
            lot.AddUsedParkingLotIndex(slot, level);
            if (racing.count(slot)) lot.AddUndraggableCar(slot, false);
        }
    }

    void ClearBoard() {
        ParkingLotManager& lot = *ParkingLotManager::ins;
        // The slots are copied first because the second loop removes entries from the very
        // container this one walks through.
        std::vector<int> slots;
        for (const auto& [slot, level] : lot.usedParkingLot) slots.push_back(slot);
        for (int slot : slots) {
            lot.RemoveUndraggableCar(slot);
            lot.RemoveUsedParkingLotIndex(slot);
            lot.AddToFreeParkingList(slot);
        }
    }

    // Down and up happen at the same point, so this is a tap and not a drag, and the two frames
    // give the game time to handle it.
    void Touch() {
        engine::Input::QueuePointer({engine::PointerPhase::Down, {5, 5}});
        engine::Input::QueuePointer({engine::PointerPhase::Up, {5, 5}});
        world.Frames(2);
    }

    // Hints use one of two hands depending on the move, so either one counts as a visible hint.
    bool HandShows() const {
        return tour->handObject->gameObject().activeSelf() ||
               tour->handObjectTween->gameObject().activeSelf();
    }
};

TEST_F(IdleHintsTest, ThreeSecondsAfterTheLastTouchTheHandShowsTheFirstMoveInTheChoiceOrder) {
    // The map gives slot to level and the set names the slots that are racing. An empty hint means
    // that no hand may appear.
    struct Case {
        const char* what;
        std::map<int, int> cars;
        std::set<int> racing;
        double coins;
        std::string hint;
    };
    // The rows follow the order of choice: merge, call back, race, quick buy, nothing. In the
    // first row slots 2 and 4 share level 3, so the hint is "merge 2>4" and the level 1 vehicle on
    // slot 3 is passed over. In the second row two pairs exist, but the one on slots 1 and 2 is
    // racing, so the parked pair 3 and 4 wins.
    const Case cases[] = {
        {"two equal parked vehicles: the lower source onto the other",
         {{2, 3}, {3, 1}, {4, 3}},
         {},
         0,
         "merge 2>4"},
        {"a merge comes before a call back", {{1, 4}, {2, 4}, {3, 2}, {4, 2}}, {1, 2}, 0, "merge 3>4"},
        {"a racing pair and nothing to merge: rest on the first",
         {{1, 3}, {2, 5}, {4, 3}},
         {1, 4},
         0,
         "recall 1"},
        {"one parked vehicle and room on the race path", {{3, 2}}, {}, 0, "race 3"},
        {"an empty board and coins for the quick buy", {}, {}, 1e9, "quickBuy"},
        {"an empty board and too few coins: nothing", {}, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoard();
        Touch();
        // Cleared by hand, so that a text left by the row before cannot pass for a hint of this
        // one.
        hints->lastHint.clear();
        RaceRoom(2);
        Board(c.cars, c.racing);
        CoinManager::quantity = c.coins;
        quickBuy->latestCostDouble = 1000;
        // Six ticks of 0.5 s: the touch falls somewhere within the first.
        world.Advance(2.45);
        EXPECT_FALSE(HandShows()) << "not before six ticks";
        // The sixth tick falls between 2.5 and 3 s after the touch: 2.45 s is too early for it in
        // any case, and 3.05 s in total is late enough.
        world.Advance(0.6);
        EXPECT_EQ(hints->lastHint, c.hint);
        EXPECT_EQ(HandShows(), !c.hint.empty());
        EXPECT_EQ(hints->isActive, !c.hint.empty());
    }
}

// Four slots and a VIP slot, so that four vehicles are enough to fill the board.
class IdleHintsFullBoardTest : public IdleHintsTest {
  protected:
    test::SessionSceneOptions Options() const override { return {.slots = 4, .vipSlot = true}; }
};

TEST_F(IdleHintsFullBoardTest, AFullBoardWithNothingToShowPointsANonMemberAtTheVipSlot) {
    // The lot's VIP slot is numbered 0, as in the shipped lots.
    for (auto* vip : engine::GameObject::FindObjectsOfType<VipParkLotController>(true)) vip->indext = 0;
    // Distinct levels and the race path full.
    RaceRoom(0);
    // Four different levels leave nothing to merge, no racer can be called back and the full path
    // takes nobody, so only the VIP hint remains.
    Board({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    ASSERT_TRUE(ParkingLotManager::ins->IsParkingFull());
    world.Advance(3.1);
    EXPECT_EQ(hints->lastHint, "vip");
    EXPECT_TRUE(tour->handObject->gameObject().activeSelf());

    MemberShipManager::ins->isMember = true;
    Touch();
    world.Advance(3.1);
    // The counter is checked because lastHint would still read "vip" from the first hint.
    EXPECT_EQ(hints->hintsShown, 1) << "a member gets no VIP hint";
}

TEST_F(IdleHintsTest, ATouchHidesTheHintAtOnceAndTheNextComesSixTicksLater) {
    Board({{1, 3}, {2, 3}});
    world.Advance(3.1);
    ASSERT_TRUE(HandShows());
    Touch();
    EXPECT_FALSE(HandShows());
    EXPECT_FALSE(hints->isActive);
    world.Advance(2.45);
    EXPECT_FALSE(HandShows());
    world.Advance(0.6);
    EXPECT_TRUE(HandShows());
    EXPECT_EQ(hints->hintsShown, 2);
    // While nothing is touched a fresh choice replaces it every 3 s.
    world.Advance(3);
    EXPECT_EQ(hints->hintsShown, 3);
}

TEST_F(IdleHintsTest, TheBlackPageHidesTheHintAndRestartsTheOneCount) {
    Board({{1, 3}, {2, 3}});
    engine::GameObject* black = world.Object("BlackPage");
    black->SetActive(false);
    HudEvenetHandler::ins->blackPage = black;
    world.Advance(3.1);
    ASSERT_TRUE(HandShows());
    black->SetActive(true);
    // One tick is enough for the page to be noticed; it hides the hand and sets the count to zero.
    world.Advance(0.5);
    EXPECT_FALSE(HandShows());
    EXPECT_EQ(hints->time, 0);
    world.Advance(5);
    EXPECT_EQ(hints->time, 0) << "no hint while the black page is up";
    EXPECT_EQ(hints->hintsShown, 1);
    black->SetActive(false);
    // Two ticks fit into this second. If the black page had started a second chain beside the
    // first, the count would run twice as fast and read 4.
    world.Advance(1.0);
    EXPECT_EQ(hints->time, 2) << "one tick chain: a tick each 0.5 s";
    world.Advance(2.1);
    EXPECT_EQ(hints->hintsShown, 2);
}

TEST_F(IdleHintsTest, AWindowKeepsHintsAwayAndTheHandAloneOnTheTutorialLayerDoesNot) {
    Board({{1, 3}, {2, 3}});
    engine::GameObject* full = world.Object("Full");
    HudEvenetHandler::ins->comlateParent = full;
    engine::GameObject* window = world.Object("Window", full);
    // An active child of the hub's full-screen parent counts as an open page, and the hint that
    // was due after 3 s does not come.
    world.Advance(3.1);
    EXPECT_FALSE(HandShows());
    EXPECT_TRUE(hints->UiChecker());
    window->SetActive(false);
    EXPECT_FALSE(hints->UiChecker());
    tour->handObject->gameObject().SetActive(true);
    EXPECT_FALSE(hints->UiChecker()) << "the hint's own hand is no page";
    world.Object("Panel", &tour->gameObject());
    EXPECT_TRUE(hints->UiChecker()) << "a tutorial panel is";
}

TEST_F(IdleHintsTest, AVehicleCalledBackAfterTheTapHintShowsItsMergeAtOnce) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::LastFreeCar), 5);
    // Slots 1 and 4 are both racing at level 3, so no merge is possible yet and the first racer is
    // to be called back.
    Board({{1, 3}, {2, 5}, {4, 3}}, {1, 4});
    world.Advance(3.1);
    ASSERT_EQ(hints->lastHint, "recall 1");
    EXPECT_TRUE(hints->ShowTapHint);
    EXPECT_EQ(hints->carIndexForTapHint, 1);
    // The player taps the racer on slot 1 and it comes back to its slot.
    Touch();
    // Only slot 1 comes back; slot 4 is still racing. The merge hint therefore points from a
    // parked vehicle to a racing one.
    ParkingLotManager::ins->RemoveUndraggableCar(1);
    hints->MergeInRaceLine = true;
    // No time passes between this call and the checks, so the merge hint comes from the call
    // itself and not from a tick. It also uses up the remembered tap hint: its slot goes back to
    // -1 and both flags are cleared.
    hints->CheckTutorialAfterDrag();
    EXPECT_EQ(hints->lastHint, "merge 1>4");
    EXPECT_TRUE(HandShows());
    EXPECT_FALSE(hints->ShowTapHint);
    EXPECT_EQ(hints->carIndexForTapHint, -1);
    EXPECT_FALSE(hints->MergeInRaceLine);
}

}  // namespace
