/*
 * Tests the window that announces an unlocked feature, by calling its controller directly.
 * PopupScene hides every control first, so a control that is active afterwards was revealed by the
 * call under test. The results are read from the popup's title and picture, from the controls and
 * from the item states the tutorial manager keeps. The closing tests open the window through the
 * hub, fill it, close it, and then look at which step the tutorial stands at.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scenes/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/TutorialScene.h"
#include "ui/UnlockedIemGuiController.h"

namespace {

using test::TutorialScene;

// The popup over the tutorial's element table, every element a hidden HUD control; element 15
// (quests) carries a picture, as the quest button does.
struct PopupScene {
    explicit PopupScene(int level) : scene({level, ENUM_raceType::central, {}}) {
        // Control gives each element a new button, even where the scene had already made one. The
        // picture for element 15 must therefore be added after this loop, or it would hang on a
        // button the table no longer points to.
        for (int i = 0; i < TutorialElementPosition::kElementCount; ++i)
            scene.Control(i)->gameObject().SetActive(false);
        uikit::Box(&scene.elements->ElementRect(15)->gameObject(), "Icon", uikit::kCenter, {0, 0}, {80, 80},
                   uikit::kButton, "quest_icon");
        // The popup the scene builds on the hub's unlock window, with pictures of known names.
        window = scene.hud->unlockTourItemWindow.get();
        popup = window->GetComponent<UnlockedIemGuiController>();
        popup->luckySpine = {"lucky_spin"};
        popup->boosterSpr = {"booster"};
        popup->eventIcon = {"event"};
        popup->miniGameSprite = {"rescue"};
    }

    // Reads each control's own active flag, so a hidden parent makes no difference.
    std::set<int> Shown() const {
        std::set<int> shown;
        for (int i = 0; i < TutorialElementPosition::kElementCount; ++i)
            if (scene.elements->ElementRect(i)->gameObject().activeSelf()) shown.insert(i);
        return shown;
    }
    // Collects the item numbers whose state is set, which are a separate numbering from the
    // controls: control 15 goes with item 1.
    std::set<int> Items() const {
        std::set<int> items;
        for (int i = 0; i < TutorialManager::kItemCount; ++i)
            if (scene.tutorial->GetItemState(i)) items.insert(i);
        return items;
    }

    TutorialScene scene;
    engine::GameObject* window = nullptr;
    UnlockedIemGuiController* popup = nullptr;
};

// Level 9 reveals nothing. Level 10 adds control 15 and item 1, 11 adds control 6 without an item,
// 13 adds control 14 and item 2, and 17 adds item 3 without a control.
TEST(UnlockedPopup, TheRestoreRevealsWhatTheLevelHasReachedWithoutTheWindow) {
    struct Case {
        int level;
        std::set<int> shown, items;
    };
    for (const Case& c : {Case{9, {}, {}}, Case{10, {15}, {1}}, Case{11, {15, 6}, {1}},
                          Case{13, {15, 6, 14}, {1, 2}}, Case{17, {15, 6, 14}, {1, 2, 3}}}) {
        SCOPED_TRACE(c.level);
        PopupScene s(c.level);
        // Set beforehand, so that the false at the end shows the restore cleared it.
        s.popup->isEvent = true;
        s.popup->SetGuiItem(UnlockedIemGuiController::kRestoreAll);
        EXPECT_EQ(s.Shown(), c.shown);
        EXPECT_EQ(s.Items(), c.items);
        EXPECT_EQ(s.popup->title->text, "New Feature") << "title unchanged";
        EXPECT_FALSE(s.popup->icon->sprite.has_value()) << "picture unchanged";
        EXPECT_FALSE(s.window->activeSelf());
        EXPECT_FALSE(s.popup->isEvent);
    }
}

TEST(UnlockedPopup, TutorialPopupsNameTheFeatureAndMarkItsExplanation) {
    struct Case {
        int id;
        const char* title;
        const char* picture;
        std::set<int> shown, items;
    };
    for (const Case& c : {Case{19, "LUCKYSPIN UNLOCKED!", "lucky_spin", {13}, {0}},
                          Case{29, "QUEST UNLOCKED!", "quest_icon", {15}, {1}},
                          Case{40, "BOOSTER UNLOCKED!", "booster", {}, {3}}}) {
        SCOPED_TRACE(c.id);
        // Level 3 is below the 10 at which the restore reveals control 15, so the quest control
        // shown for step 29 comes from the id passed in and not from the level.
        PopupScene s(3);
        s.popup->SetGuiItem(c.id);
        EXPECT_EQ(s.popup->title->text, c.title);
        // Stops here when no picture was set, because the next line reads through the optional.
        ASSERT_TRUE(s.popup->icon->sprite.has_value());
        EXPECT_EQ(s.popup->icon->sprite->name, c.picture);
        EXPECT_EQ(s.Shown(), c.shown);
        EXPECT_EQ(s.Items(), c.items);
    }
}

TEST(UnlockedPopup, ClosingATutorialPopupMovesTheTutorialOnAndFreesTheBoard) {
    PopupScene s(4);
    // Step sets nextId to id + 1, so in this table of two, 19 leads to 20.
    s.scene.UseSteps({test::Step(19, 4, 0, 4), test::Step(20, 0, 0, 99)});
    s.scene.tutorial->SetCurrentTutorial(19);
    // Locked by hand, so that the unlocked board below can only be the work of the calls that
    // follow.
    s.scene.tutorial->lockObject = true;
    s.scene.hud->OpenUnlockTourItemPage();
    s.popup->SetGuiItem(19);
    s.popup->CloseWindow(false);
    EXPECT_EQ(s.scene.tutorial->GetCurrentTutorialId(), 20);
    EXPECT_FALSE(s.scene.tutorial->lockObject);
    EXPECT_EQ(s.scene.tutorial->tutorialMode, -1);
    // The tutorial has already moved on when CloseWindow returns, but the window is looked at only
    // after another frame.
    s.scene.world.Frames(1);
    EXPECT_FALSE(s.window->activeSelf());
}

TEST(UnlockedPopup, AnnouncementsCloseWithoutMovingTheTutorial) {
    {
        PopupScene s(8);
        s.scene.tutorial->SetCurrentTutorial(1);
        s.scene.hud->OpenUnlockTourItemPage();
        s.popup->SetMiniGameGui();
        EXPECT_EQ(s.popup->title->text, "New Adventure Unlocked");
        EXPECT_TRUE(s.popup->miniGameButton->gameObject().activeSelf());
        // Swaps the tabs by hand, so that closing has something to put back: tab 0 on and tab 1
        // off.
        s.popup->unlockTabs[1]->SetActive(true);
        s.popup->unlockTabs[0]->SetActive(false);
        s.popup->CloseWindow(false);
        EXPECT_FALSE(s.popup->isMini);
        EXPECT_FALSE(s.popup->miniGameButton->gameObject().activeSelf());
        EXPECT_TRUE(s.popup->unlockTabs[0]->activeSelf());
        EXPECT_FALSE(s.popup->unlockTabs[1]->activeSelf());
        EXPECT_EQ(s.scene.tutorial->GetCurrentTutorialId(), 1);
    }
    {
        // A new scene, so neither the mini-game flag nor the tabs of the first part can affect the
        // event announcement.
        PopupScene s(8);
        s.scene.tutorial->SetCurrentTutorial(1);
        s.scene.hud->OpenUnlockTourItemPage();
        s.popup->SetEventGui();
        EXPECT_EQ(s.popup->title->text, "NEW EVENT");
        s.popup->CloseWindow(false);
        EXPECT_TRUE(s.popup->isEvent) << "closing does not clear it";
        EXPECT_EQ(s.scene.tutorial->GetCurrentTutorialId(), 1);
        s.scene.world.Frames(1);
        EXPECT_FALSE(s.window->activeSelf());
    }
}

}  // namespace
