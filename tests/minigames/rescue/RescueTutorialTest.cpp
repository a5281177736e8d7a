/*
 * Walks through the guide that teaches the rescue game: the start tip, the four-step walk-through
 * of the first level, and one guide for each special kind of box. Showing a guide raises
 * isInTutorial and holds the level clock; a tap, an experience gain or a timeout moves it on.
 * Lasting progress is kept as flags in MiniSave, so a test picks its starting point by writing a
 * flag before the level begins. The Shown list records the guides in the order they appeared and
 * is what the order checks compare with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/Timer.h"
#include "minigames/rescue/Tutorial.h"
#include "session/DiamondManager.h"
#include "support/TestWorld.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;
using Shown = std::vector<std::string>;

// The rescue game as the scene builds it, a level of level 1 just started: its start tip shows.
class RescueTutorialTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Parking* parking = nullptr;
    Tutorial* tutorial = nullptr;
    Timer* timer = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        BuildRescueGame(*world.Object("Playfield"), *world.Object("Canvas"))->SetActive(true);
        parking = Parking::Instance;
        tutorial = Tutorial::instance;
        timer = engine::GameObject::FindObjectOfType<Timer>(true);
        world.Advance(0.1);
    }

    void Start(bool walkThroughDone) {
        // The flag has to be written before ContinuePlaying, since it decides what follows the
        // start tip: with 0 the four steps come, with 1 the tip is all.
        MiniSave::TutorialGameEnter(walkThroughDone ? 1 : 0);
        parking->ContinuePlaying();
    }
    // A tap on the guide's click button once its circle has shrunk.
    void Tap() {
        // Invoke calls the handler directly and takes no notice of the button's scale. The wait is
        // what keeps this tap to a moment at which a player could make it.
        world.Advance(Tutorial::kShrinkSeconds + 0.05);
        tutorial->clickButton->onClick.Invoke();
    }
    // Past the start tip into a running level.
    void Running() {
        Start(true);
        Tap();
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_FALSE(Tutorial::isInTutorial);
    }
    Box* ABox(BoxType kind) {
        engine::GameObject* object = world.Object("Box");
        auto* box = object->AddComponent<Box>();
        // Kind and parked state are set by hand on a bare object, so the box counts as parked
        // without the board having placed it.
        box->_boxType = kind;
        box->_isParked = true;
        return box;
    }
    // Whether the level clock counts down over a quarter second.
    bool ClockRuns() {
        // Asking costs time: the world moves on by a quarter second, which counts towards timeouts
        // that are running.
        const double before = timer->RemainingSeconds();
        world.Advance(0.25);
        return timer->RemainingSeconds() < before;
    }
    float ButtonScale() const { return tutorial->clickButton->gameObject().transform().localScale().x; }
};

TEST_F(RescueTutorialTest, EveryLevelStartWaitsForAFirstTapEvenAfterTheWalkThrough) {
    Start(true);
    EXPECT_TRUE(Tutorial::isInTutorial);
    EXPECT_TRUE(tutorial->showTop->activeSelf());
    EXPECT_FALSE(ClockRuns()) << "the clock waits";
    // Three further seconds without a tap must cost nothing, so the clock stays held for as long
    // as the tip waits.
    const double left = timer->RemainingSeconds();
    world.Advance(3);
    EXPECT_DOUBLE_EQ(timer->RemainingSeconds(), left);
    Tap();
    EXPECT_FALSE(Tutorial::isInTutorial);
    EXPECT_FALSE(tutorial->parent->activeSelf());
    EXPECT_TRUE(ClockRuns());
    EXPECT_EQ(tutorial->Shown(), (Shown{"start"}));
}

// The four steps, each on its tap or on the experience a merge adds.
TEST_F(RescueTutorialTest, TheFirstLevelsWalkThroughRunsItsFourStepsThenIsDoneForGood) {
    Start(false);
    // This tap answers the start tip and brings step A; the next one brings step B. From there on
    // it is experience, not taps, that leads to C and D.
    Tap();
    EXPECT_EQ(tutorial->CurrentText(), "We don't have much time!");
    Tap();
    EXPECT_EQ(tutorial->CurrentText(), "We can merge same planes to rescue the captain!");
    const auto& slots = parking->ParkingItems();
    ASSERT_GE(slots.size(), 3u);
    // Step B lays out the slots itself: two planes of level 0 in the outer ones, with a level 2
    // between them that matches neither.
    EXPECT_EQ(slots[0]->Item()->Level, 0);
    EXPECT_EQ(slots[2]->Item()->Level, 0);
    EXPECT_EQ(slots[1]->Item()->Level, 2);
    EXPECT_FALSE(tutorial->clickButton->gameObject().activeSelf()) << "the planes under the circle drag";
    auto* exp = engine::GameObject::FindObjectOfType<Exp>(true);
    // Experience is added directly in place of a real merge. The step changes on the next frame,
    // not within the call.
    exp->Add(2);
    world.Frames(1);  // after the merge that raised it
    EXPECT_EQ(tutorial->CurrentText(), "Merge higher level planes, save the captain faster!");
    EXPECT_TRUE(tutorial->showCircle2->gameObject().activeSelf());
    // No plane was merged in this test, so the level 1 plane in the first slot is put there by
    // step C.
    EXPECT_EQ(slots[0]->Item()->Level, 1);
    // D is due 0.2 s after the gain: at 0.1 s the list still ends in C, and at 0.25 s the text of
    // D is up.
    exp->Add(4);
    world.Advance(0.1);
    EXPECT_EQ(tutorial->Shown().back(), "C") << "step D comes 0.2 s after the merge";
    world.Advance(0.15);
    EXPECT_EQ(tutorial->CurrentText(), "We should get required score to fix the plane!");
    // Until the last tap the flag stays 0, so a walk-through broken off before that would come
    // again at the next level start.
    EXPECT_EQ(MiniSave::TutorialGameEnter(), 0) << "set only at the end";
    Tap();
    EXPECT_EQ(MiniSave::TutorialGameEnter(), 1);
    EXPECT_FALSE(Tutorial::isInTutorial);
    EXPECT_EQ(tutorial->Shown(), (Shown{"start", "A", "B", "C", "D"}));

    parking->ContinuePlaying();
    Tap();
    EXPECT_FALSE(Tutorial::isInTutorial) << "a second level start shows only the start tip";
}

TEST_F(RescueTutorialTest, TapsCountOnlyOnceTheCircleHasShrunk) {
    Running();
    // The scale stays at 0 for the whole shrink and then jumps to the size asked for, here 1.5; it
    // does not grow along with time.
    tutorial->ShowTutorial({500, 500, 0}, {1.5f, 1.5f}, "Look", false);
    EXPECT_EQ(ButtonScale(), 0);
    world.Advance(Tutorial::kShrinkSeconds - 0.1);
    EXPECT_EQ(ButtonScale(), 0);
    world.Advance(0.15);
    EXPECT_FLOAT_EQ(ButtonScale(), 1.5f);
    // With the last argument true, the size asked for is ignored and the button takes the
    // full-screen scale.
    tutorial->ShowTutorial({500, 500, 0}, {1.5f, 1.5f}, "Look", true);
    world.Advance(Tutorial::kShrinkSeconds + 0.05);
    EXPECT_FLOAT_EQ(ButtonScale(), Tutorial::kFullScreenScale);
}

// A timer, experience or bomb guide is answered by tapping its box, which opens it; a trap guide
// is taught by sight and goes by itself.
TEST_F(RescueTutorialTest, EachBoxKindIsTaughtOnceAtItsFirstBox) {
    // Here flag points to the MiniSave reader for the kind. For kinds with setOnShow the flag is
    // written as soon as the guide appears, for the others when it is tapped; opens tells whether
    // that tap also uses up the box.
    struct Case {
        int id;
        BoxType kind;
        const char* text;
        int (*flag)();
        bool setOnShow;
        bool opens;
    };
    const std::vector<Case> cases = {
        {Tutorial::kTimerBox, BoxType::Timer, "<color=green>Click</color> on green box to get extra time!",
         MiniSave::TutorialFirstTimer, false, true},
        {Tutorial::kXpBox, BoxType::Xp, "<color=green>Click</color> on blue box to get extra score!",
         MiniSave::TutorialFirstXp, false, true},
        {Tutorial::kBombBox, BoxType::Bomb, "Defuse the bomb fast", MiniSave::TutorialFirstBomb, false, true},
        {Tutorial::kTrapBox, BoxType::Trap, "<color=red>Don't Click</color> on red box they reduce your time",
         MiniSave::TutorialFirstTrap, true, false},
        {Tutorial::kXpTrapBox, BoxType::XpTrap,
         "<color=red>Don't Click</color> on dynamite box they reduce your score",
         MiniSave::TutorialFirstXpTrap, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        world.Advance(1);  // the last box's own effect lands
        Running();         // afresh: the experience box alone wins level 1
        Box* box = ABox(c.kind);
        // False means the request was not turned away. It does not mean that a guide came up, as
        // the second box of a kind gets false too.
        EXPECT_FALSE(tutorial->TutorialConditions({c.id}, {&box->gameObject()}));
        EXPECT_TRUE(Tutorial::isInTutorial);
        EXPECT_EQ(tutorial->CurrentText(), c.text);
        EXPECT_FALSE(ClockRuns()) << "the guide pauses the level";
        // Read before the tap, which is the only moment at which the two ways of setting the flag
        // differ; afterwards it is 1 for every kind.
        EXPECT_EQ(c.flag(), c.setOnShow ? 1 : 0);
        Tap();
        EXPECT_EQ(c.flag(), 1);
        EXPECT_FALSE(Tutorial::isInTutorial);
        EXPECT_TRUE(ClockRuns());
        EXPECT_EQ(box->Consumed(), c.opens) << "the guide's own tap opens the box";

        // Taught: the next box of the kind neither shows a guide nor freezes the level.
        Box* next = ABox(c.kind);
        EXPECT_FALSE(tutorial->TutorialConditions({c.id}, {&next->gameObject()}));
        EXPECT_FALSE(Tutorial::isInTutorial);
        EXPECT_TRUE(ClockRuns());
    }
}

TEST_F(RescueTutorialTest, AnIgnoredTrapGuideHidesAfterFiveSecondsAndATapCancelsThatHide) {
    Running();
    tutorial->TutorialConditions({Tutorial::kTrapBox}, {&ABox(BoxType::Trap)->gameObject()});
    // Nobody taps: the guide has to stand 0.1 s before the limit and be gone 0.1 s after it, with
    // the clock running again.
    world.Advance(Tutorial::kTrapHideSeconds - 0.1);
    EXPECT_TRUE(Tutorial::isInTutorial);
    world.Advance(0.2);
    EXPECT_FALSE(Tutorial::isInTutorial);
    EXPECT_TRUE(ClockRuns());

    tutorial->TutorialConditions({Tutorial::kXpTrapBox}, {&ABox(BoxType::XpTrap)->gameObject()});
    Tap();
    EXPECT_FALSE(Tutorial::isInTutorial);
    tutorial->TutorialConditions({Tutorial::kTimerBox}, {&ABox(BoxType::Timer)->gameObject()});
    // By now more than the hide time has passed since the trap guide appeared, so its hide would
    // have struck had the tap not cancelled it. The timer guide has no timeout and stays.
    world.Advance(Tutorial::kTrapHideSeconds);
    EXPECT_TRUE(Tutorial::isInTutorial) << "the cancelled hide does not take the next guide away";
}

TEST_F(RescueTutorialTest, ARequestWhileAGuideShowsOrOutsidePlayIsDroppedAndIdsGoInTheirOrder) {
    Start(true);
    ASSERT_TRUE(Tutorial::isInTutorial);
    // True means the request was dropped: nothing is queued behind the guide on show, and the list
    // still holds just the start tip.
    EXPECT_TRUE(tutorial->TutorialConditions({Tutorial::kTimerBox}, {&ABox(BoxType::Timer)->gameObject()}));
    EXPECT_EQ(tutorial->Shown(), (Shown{"start"}));
    Tap();
    parking->ChangeGameState(GameState::GameOver);
    EXPECT_TRUE(tutorial->TutorialConditions({Tutorial::kTimerBox}, {&ABox(BoxType::Timer)->gameObject()}));
    // Since the flag is still 0, the dropped request has not used up the kind's one guide.
    EXPECT_EQ(MiniSave::TutorialFirstTimer(), 0) << "its guide comes with the next box of the kind";

    Start(true);
    Tap();
    Box* box = ABox(BoxType::Timer);
    // One call shows several guides, in an order of the guide's own and not that of the request.
    // Two of the three "start" entries come from the two level starts, the third from the id 0,
    // which goes first although it is asked for last.
    tutorial->TutorialConditions({Tutorial::kXpTrapBox, Tutorial::kBombBox, Tutorial::kTrapBox,
                                  Tutorial::kXpBox, Tutorial::kTimerBox, 0},
                                 {&box->gameObject()});
    EXPECT_EQ(tutorial->Shown(), (Shown{"start", "start", "start", "200", "210", "202", "204", "212"}));
}

}  // namespace
