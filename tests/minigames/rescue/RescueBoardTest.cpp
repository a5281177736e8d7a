/*
 * Checks the rescue board: what falls into its slots, what a tap or a wait does to a box, and what
 * dropping an item on another slot leads to. The fixture builds the game anew for each test, which
 * then starts levels with its own box settings, fills chosen slots by hand and moves simulated
 * time forward. Results are read from the slots, the clock, the experience bar and the sounds
 * played. A level must be started before slots are filled, because starting it refills the board
 * and resets the count of dropped boxes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/core/Random.h"
#include "engine/world/Camera.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/Drag.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/Timer.h"
#include "session/DiamondManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"

namespace {

// The five arguments are divisors of the drop count: 1 on its own makes every box that kind, and 0
// leaves the kind out. The goal of 1000 lies well above the experience paid in these tests, so no
// level is won by accident, and 100 s outlast the waits within a run.
MiniConfig Level(int timer, int bomb, int trap, int xp, int xpTrap) {
    MiniConfig config = MiniConfig::Gentle();
    config.duration = 100;
    config.maxProgressRequired = 1000;
    config.timerPerDropBox = timer;
    config.bombPerDropBox = bomb;
    config.trapPerDropBox = trap;
    config.xpPerDropBox = xp;
    config.xpTrapPerDropBox = xpTrap;
    config.boxClockDuration = 3;
    config.bombClockDuration = 4;
    config.trapClockDuration = 5;
    config.xpClockDuration = 5;
    config.xpTrapClockDuration = 6;
    return config;
}

// The rescue game as the scene builds it, entered, with a level of our own settings running.
class RescueBoardTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Parking* parking = nullptr;
    Timer* timer = nullptr;
    Exp* exp = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        engine::GameObject* eye = world.Object("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetLocalPosition({0, 0, -10});
        eye->AddComponent<engine::Camera>();
        test::RescueGameWithoutMap(*world.Object("Playfield"), *world.Object("Canvas"))->SetActive(true);
        parking = Parking::Instance;
        timer = engine::GameObject::FindObjectOfType<Timer>();
        exp = engine::GameObject::FindObjectOfType<Exp>();
        world.Advance(0.1);
    }

    // The config must be set before ContinuePlaying, which starts the run from it. Sounds are
    // marked last, so those of the start or of an earlier run in the same test are not counted.
    void Play(const MiniConfig& config) {
        parking->SetGameInfo(config);
        parking->ContinuePlaying();
        world.Advance(0.1);
        MarkSounds();
    }
    ParkingItem* Slot(size_t i) const { return parking->ParkingItems().at(i).get(); }
    // Empties the slot and drops the level's next box into it.
    Box* Drop(size_t i) {
        // A started level has an item in each slot, so the slot is emptied first to keep it at one
        // child. GenerateBox raises the board-wide count that decides the kind of the box.
        ParkingItem* slot = Slot(i);
        slot->DestroyItemInParking();
        slot->GenerateBox(slot);
        return slot->HeldBox();
    }
    Box* Landed(size_t i) {
        Box* box = Drop(i);
        world.Advance(Box::kFallSeconds + 0.05);
        return box;
    }
    // One-shots of the clip played since the level began.
    int Plays(const std::string& clip) const {
        // The count is a difference: a clip found 3 times in the list and 2 times at the mark
        // gives 1. A clip missing from the map had not played before the mark.
        const auto& played = SoundPlayer::instance->Played();
        const auto before = playedBefore.find(clip);
        return static_cast<int>(std::count(played.begin(), played.end(), clip)) -
               (before == playedBefore.end() ? 0 : before->second);
    }
    // Clearing comes first because one test may start several levels; old counts left in the map
    // would make Plays come out too small.
    void MarkSounds() {
        playedBefore.clear();
        for (const std::string& clip : SoundPlayer::instance->Played()) ++playedBefore[clip];
    }
    std::map<std::string, int> playedBefore;
    MergeItem* Put(size_t i, int level) {
        ParkingItem* slot = Slot(i);
        slot->DestroyItemInParking();
        slot->GenerateSpecificItem(parking->mergeItem, level, false);
        world.Advance(0.02);
        return slot->Item();
    }
};

// The divisors are tried in the order timer, bomb, trap. Count 24 divides by 8 and by 12 and
// becomes a timer box, 30 a bomb, and 36 is left to the trap. Both experience kinds share the 12,
// so the trap takes their counts first and they do not come up.
TEST_F(RescueBoardTest, TheFirstDivisorThatDividesTheBoardWideCountPicksTheKind) {
    const MiniConfig config = Level(8, 10, 12, 12, 12);
    const std::map<int, BoxType> special = {{8, BoxType::Timer},  {10, BoxType::Bomb},  {12, BoxType::Trap},
                                            {16, BoxType::Timer}, {20, BoxType::Bomb},  {24, BoxType::Timer},
                                            {30, BoxType::Bomb},  {32, BoxType::Timer}, {36, BoxType::Trap}};
    for (int n = 1; n <= 36; ++n) {
        const auto at = special.find(n);
        EXPECT_EQ(Box::KindForDrop(config, n), at == special.end() ? BoxType::Item : at->second) << n;
    }
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(Box::KindForDrop(Level(0, 0, 0, 0, 0), n), BoxType::Item) << n;

    Play(Level(8, 0, 0, 0, 0));
    std::vector<BoxType> kinds;
    // The nine boxes go round slots 0, 1 and 2. The eighth falls into slot 1 as that slot's third
    // box, so it is a timer only if the count runs over the whole board.
    for (size_t n = 0; n < 9; ++n) kinds.push_back(Drop(n % 3)->_boxType);
    EXPECT_EQ(kinds[7], BoxType::Timer) << "the eighth box dropped anywhere";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), BoxType::Timer), 1);
    EXPECT_EQ(Parking::boxGenerated, 9);
}

// A divisor of 1 makes the box a timer, so it has a clock to show. The tap comes at 0.7 s, shortly
// before the landing; the parked box is still whole afterwards, so an early tap is dropped and not
// saved up.
TEST_F(RescueBoardTest, ABoxFallsTenUnitsIntoItsSlotInThreeQuartersOfASecond) {
    Play(Level(1, 0, 0, 0, 0));
    Box* box = Drop(4);
    const engine::Vector3 home = Slot(4)->holder->transform().position();
    EXPECT_NEAR(box->transform().position().y, home.y + 10, 1e-4);
    EXPECT_TRUE(box->clock->activeSelf());
    world.Advance(0.7);
    EXPECT_FALSE(box->_isParked);
    box->OnMouseDown();
    world.Advance(0.1);
    EXPECT_TRUE(box->_isParked);
    EXPECT_FALSE(box->Consumed()) << "a tap before landing does nothing";
    EXPECT_NEAR(box->transform().position().y, home.y, 1e-4);
    EXPECT_EQ(Slot(4)->ParkedItemsCount(), 1);
}

// Each kind's outcome left alone and tapped, on the clock (100 s level) and the bar.
TEST_F(RescueBoardTest, EachKindCostsOrPaysWhenTappedOrWhenLeftToRunOut) {
    struct Case {
        const char* what;
        MiniConfig config;
        bool tap;
        double clockChange;
        float xpChange;
        // The tap's sound: the box's at once, or the explosion 0.2 s later; none when left alone.
        const char* sound;
    };
    const std::vector<Case> cases = {
        {"bomb left alone", Level(0, 1, 0, 0, 0), false, -5, 0, ""},
        {"bomb tapped", Level(0, 1, 0, 0, 0), true, 0, 0, "rescue_box"},
        {"timer tapped", Level(1, 0, 0, 0, 0), true, 5, 0, "rescue_box"},
        {"timer left alone", Level(1, 0, 0, 0, 0), false, 0, 0, ""},
        {"trap left alone", Level(0, 0, 1, 0, 0), false, 0, 0, ""},
        {"trap tapped", Level(0, 0, 1, 0, 0), true, -5, 0, "rescue_explode"},
        {"experience box tapped", Level(0, 0, 0, 1, 0), true, 0, 50, "rescue_box"},
        {"experience trap left alone", Level(0, 0, 0, 0, 1), false, 0, 0, ""},
        {"experience trap tapped", Level(0, 0, 0, 0, 1), true, 0, -50, "rescue_explode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.config);
        // The head start of 100 leaves room for the experience trap to take its full 50. From 0
        // the bar would stop at 0 and the loss would not show.
        exp->Add(100);
        Box* box = Landed(0);
        const double before = timer->RemainingSeconds();
        const float xpBefore = exp->Total();
        // A box left alone is watched for its whole expiry time. The 0.7 s added to both kinds of
        // case covers the vanish and the fall of the next box.
        const double wait = c.tap ? 0 : Box::ExpirySeconds(c.config, box->_boxType);
        if (c.tap) {
            box->OnMouseDown();
            const bool explodes = std::string(c.sound) == "rescue_explode";
            EXPECT_EQ(Plays("rescue_box"), explodes ? 0 : 1) << "at once";
            world.Advance(0.15);
            EXPECT_EQ(Plays("rescue_explode"), 0) << "not before 0.2 s";
            world.Advance(0.1);
            EXPECT_EQ(Plays("rescue_explode"), explodes ? 1 : 0);
        }
        world.Advance(wait + 0.7 - (c.tap ? 0.25 : 0));
        EXPECT_EQ(Plays("rescue_box") + Plays("rescue_explode"), c.tap ? 1 : 0) << "one sound per tap";
        const double counted = wait + 0.7;
        // A bomb left alone costs 5 s on top of the 4 + 0.7 s that pass, so the clock ends about
        // 9.7 s below the first reading.
        EXPECT_NEAR(timer->RemainingSeconds(), before - counted + c.clockChange, 0.15);
        EXPECT_FLOAT_EQ(exp->Total(), xpBefore + c.xpChange);
        ASSERT_NE(Slot(0)->HeldBox(), nullptr) << "the next box has fallen in";
        EXPECT_EQ(Slot(0)->ParkedItemsCount(), 1);
        EXPECT_EQ(Parking::boxGenerated, 2);
    }
}

// With each divisor at 0 the box is an item box, which has no clock to run out. Its tap leaves an
// item in the slot and no new box, unlike the kinds above.
TEST_F(RescueBoardTest, ItemBoxesNeverRunOutAndOpenIntoAnItemWithTheLevelsChances) {
    Play(Level(0, 0, 0, 0, 0));
    Box* box = Landed(2);
    EXPECT_FALSE(box->clock->activeSelf());
    world.Advance(30);
    ASSERT_EQ(Slot(2)->HeldBox(), box) << "an item box waits for its tap";
    box->OnMouseDown();
    world.Advance(0.7);
    ASSERT_NE(Slot(2)->Item(), nullptr);
    EXPECT_EQ(Slot(2)->ParkedItemsCount(), 1);
    EXPECT_EQ(Slot(2)->HeldBox(), nullptr);

    std::map<int, int> levels;
    // The chances add up to 100, but the loop draws only 1 to 99, so the last level gets 4 draws
    // and not 5.
    for (int r = 1; r <= 99; ++r) ++levels[MergeItem::LevelForDraw({50, 30, 15, 5}, r)];
    EXPECT_EQ(levels, (std::map<int, int>{{0, 50}, {1, 30}, {2, 15}, {3, 4}}));
}

// The bomb has used 3 of its 4 s when the pause begins. If the rest were kept, it would go off
// about 1 s after the resume; it is still there after 3 s and gone after 4.8 s, so the wait begins
// anew.
TEST_F(RescueBoardTest, OutsideRunningATapDoesNothingAndAPauseRestartsTheExpiryInFull) {
    Play(Level(0, 1, 0, 0, 0));
    Box* bomb = Landed(0);
    world.Advance(3);
    parking->PauseGameOnTutorial();
    world.Advance(10);
    EXPECT_EQ(Slot(0)->HeldBox(), bomb) << "a paused bomb does not go off";
    parking->ResumeGameOnHideTutorial();
    world.Advance(3);
    EXPECT_EQ(Slot(0)->HeldBox(), bomb) << "its 4 s start again from the resume";
    EXPECT_EQ(bomb->ClockAngle() > 0, true);
    world.Advance(1.8);
    EXPECT_NE(Slot(0)->HeldBox(), bomb);

    Play(Level(0, 1, 0, 0, 0));
    Box* box = Landed(1);
    parking->ChangeGameState(GameState::GameOver);
    box->OnMouseDown();
    world.Advance(0.7);
    EXPECT_FALSE(box->Consumed());
    EXPECT_EQ(Slot(1)->HeldBox(), box);
}

// A box tapped, then switched on again by a touch switch during its vanish, is not tapped twice.
TEST_F(RescueBoardTest, AConsumedBoxIgnoresTheTouchSwitchAndIsReplacedOnce) {
    Play(Level(1, 0, 0, 0, 0));
    Box* box = Landed(0);
    box->OnMouseDown();
    // At 0.2 s the vanish is still under way, so the second tap reaches the same box. If it
    // counted, another replacement would fall and boxGenerated would read 3.
    world.Advance(0.2);
    parking->EnableTouchItems(true, false);
    box->OnMouseDown();
    world.Advance(0.7);
    EXPECT_EQ(Slot(0)->ParkedItemsCount(), 1);
    EXPECT_EQ(Parking::boxGenerated, 2);
}

// A replay empties the board while a vanish and a merge are under way: neither ends later.
TEST_F(RescueBoardTest, AReplayEndsTheVanishesAndMergesThatWereUnderWay) {
    Play(Level(0, 0, 0, 1, 0));
    Box* box = Landed(0);
    box->OnMouseDown();
    MergeItem* a = Put(1, 2);
    MergeItem* b = Put(2, 2);
    // Each Put moves time on by 0.02 s, so the vanish is only about 0.14 s old and the merge 0.1 s
    // when the replay empties the board.
    Slot(1)->CheckMerging(*b, {});
    world.Advance(0.1);
    parking->ContinuePlaying();
    const int generated = Parking::boxGenerated;
    world.Advance(2);
    EXPECT_EQ(exp->Total(), 0) << "no experience paid into the new run";
    EXPECT_EQ(Parking::boxGenerated, generated);
    for (const auto& slot : parking->ParkingItems()) EXPECT_EQ(slot->ParkedItemsCount(), 1);
    (void)a;
}

// CheckMerging is called directly on the target slot, so the rule is tested without pointer
// events. Equal levels merge up to level 6; two items of level 7 cannot rise further and change
// places as unequal ones do.
TEST_F(RescueBoardTest, TheDropRuleMergesSwapsMovesOrSendsBack) {
    struct Case {
        const char* what;
        int draggedLevel;
        int targetLevel;  // -1 a box, -2 empty, -3 two children
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"equal levels merge", 0, 0, "merge"},      {"two level 6 merge", 6, 6, "merge"},
        {"two top-level items swap", 7, 7, "swap"}, {"other levels swap", 1, 3, "swap"},
        {"a box sends back", 1, -1, "back"},        {"an empty slot takes it", 2, -2, "move"},
        {"two children send back", 1, -3, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(Level(0, 0, 0, 0, 0));
        MergeItem* dragged = Put(0, c.draggedLevel);
        MergeItem* target = nullptr;
        if (c.targetLevel >= 0) target = Put(1, c.targetLevel);
        if (c.targetLevel == -1) Landed(1);
        if (c.targetLevel == -2) Slot(1)->DestroyItemInParking();
        if (c.targetLevel == -3) {
            target = Put(1, 1);
            // The slot is not emptied this time. Both levels are 1, so only the second child keeps
            // the items from merging.
            Slot(1)->GenerateSpecificItem(parking->mergeItem, 1, false);
        }
        const float xpBefore = exp->Total();
        Slot(1)->CheckMerging(*dragged, {});
        const std::string outcome = c.outcome;
        if (outcome == "merge") {
            // A merge frees the source slot straight away and a box starts to fall there, while
            // the experience is paid only later in the merge.
            ASSERT_NE(Slot(0)->HeldBox(), nullptr) << "the source slot gets its box at once";
            EXPECT_FLOAT_EQ(exp->Total(), xpBefore) << "before the experience";
        }
        world.Advance(1);
        if (outcome == "merge") {
            ASSERT_NE(Slot(1)->Item(), nullptr);
            EXPECT_EQ(Slot(1)->Item()->Level, c.targetLevel + 1);
            EXPECT_EQ(Slot(1)->ParkedItemsCount(), 1);
            EXPECT_FLOAT_EQ(exp->Total() - xpBefore,
                            static_cast<float>(ParkingItem::MergeXp(c.targetLevel + 1)));
            EXPECT_TRUE(Slot(1)->Item()->CanDrag());
        } else if (outcome == "swap") {
            EXPECT_EQ(Slot(1)->Item(), dragged);
            EXPECT_EQ(Slot(0)->Item(), target);
            EXPECT_NEAR(dragged->transform().position().x, Slot(1)->holder->transform().position().x, 1e-4);
            EXPECT_NEAR(target->transform().position().x, Slot(0)->holder->transform().position().x, 1e-4);
        } else if (outcome == "move") {
            EXPECT_EQ(Slot(1)->Item(), dragged);
            EXPECT_EQ(Slot(0)->ParkedItemsCount(), 0) << "the old slot stays empty";
            EXPECT_EQ(Slot(0)->HeldBox(), nullptr);
        } else {
            EXPECT_EQ(Slot(0)->Item(), dragged);
            EXPECT_NEAR(dragged->transform().position().x, Slot(0)->holder->transform().position().x, 1e-4);
            EXPECT_TRUE(dragged->CanDrag());
        }
        EXPECT_FLOAT_EQ(exp->Total(),
                        xpBefore + (outcome == "merge" ? ParkingItem::MergeXp(c.targetLevel + 1) : 0));
        EXPECT_EQ(Plays("rescue_merge"), outcome == "merge" ? 1 : 0);
    }
    EXPECT_EQ(ParkingItem::MergeXp(1), 2);
    EXPECT_EQ(ParkingItem::MergeXp(7), 128);
}

// Dragged by the pointer's events: over two slots the nearer wins, and a drag switched off
// midway lets go once, there and then.
TEST_F(RescueBoardTest, ReleasingUsesTheNearestOverlappedSlotAndAForcedReleaseHappensOnce) {
    Play(Level(0, 0, 0, 0, 0));
    MergeItem* dragged = Put(0, 2);
    MergeItem* near = Put(1, 2);
    Put(4, 2);
    Drag* drag = dragged->GetDrag();
    drag->OnMouseDown();
    const engine::Vector3 a = Slot(1)->transform().position();
    const engine::Vector3 b = Slot(4)->transform().position();
    // Slot 1 weighs 70 % and slot 4 only 30 %, so the item overlaps both but lies nearer to slot
    // 1. The two frames after the move let the overlaps be noticed.
    dragged->transform().SetPosition({a.x * 0.7f + b.x * 0.3f, a.y * 0.7f + b.y * 0.3f, -1});
    world.Frames(2);
    ASSERT_EQ(drag->Overlapped().size(), 2u) << "over two slots";
    EXPECT_EQ(drag->Nearest(), Slot(1));
    drag->OnMouseUp();
    world.Advance(1);
    EXPECT_EQ(Slot(1)->Item(), near);
    EXPECT_EQ(near->Level, 3);
    EXPECT_EQ(Slot(4)->Item()->Level, 2);

    // Equal levels make a wrong release visible: an ordinary one over slot 6 would merge the two
    // items into level 2.
    MergeItem* other = Put(5, 1);
    Put(6, 1);
    Drag* second = other->GetDrag();
    second->OnMouseDown();
    other->transform().SetPosition(Slot(6)->transform().position() + engine::Vector3{0, 0, -1});
    world.Frames(2);
    // Dragging is switched off while the item hangs over slot 6. The later drag and up events must
    // find nothing left to release, or the items would still merge.
    other->EnableDrag(false);
    second->OnMouseDrag();
    world.Advance(0.3);
    EXPECT_NEAR(other->transform().position().x, Slot(5)->holder->transform().position().x, 1e-4)
        << "let go at the switch, with the finger still down: a busy item flies back";
    second->OnMouseDrag();
    second->OnMouseUp();
    world.Advance(1);
    EXPECT_EQ(Slot(6)->Item()->Level, 1);
    EXPECT_EQ(Slot(5)->Item(), other);
}

}  // namespace
