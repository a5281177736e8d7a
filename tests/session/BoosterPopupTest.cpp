/*
 * Checks the small popup that lists which boosters are at work behind the speed and earning icons.
 * The fixture puts the managers the popup reads on one object and builds the popup with a list,
 * row prefabs and an animator. A tap on an icon reads the managers' current state, fills the list
 * with a row per active source, sizes it to fit and starts the hiding. Tests change manager fields
 * directly, tap, and compare row names, texts and the list's height over time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/BoosterPopupController.h"
#include "session/EarningBoosterManager.h"
#include "session/PopupItemController.h"
#include "session/SpeedBoosterManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "support/LadderSeed.h"
#include "support/TestWorld.h"

namespace {

// A prefab here is a function that furnishes a new object. It adds the two texts that the popup
// fills in, so a row made without them could not show its level. The name is captured as a pointer
// and must outlive the prefab, which string literals do.
engine::Prefab Row(const char* name) {
    return [name](engine::GameObject& row) {
        row.SetName(name);
        auto* item = row.AddComponent<PopupItemController>();
        item->info = engine::GameObject::Create("Info", &row)->AddComponent<engine::Text>();
        item->level = engine::GameObject::Create("Level", &row)->AddComponent<engine::Text>();
    };
}

class BoosterPopupTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    BoosterPopupController* popup = nullptr;
    SpeedBoosterManager* speed = nullptr;
    EarningBoosterManager* earning = nullptr;
    TycoonBoosterManager* tycoon = nullptr;
    RaceEarningIncreaseRepository* raceLine = nullptr;
    engine::RectTransform* list = nullptr;

    void SetUp() override {
        engine::GameObject* managers = world.Object("Managers");
        speed = managers->AddComponent<SpeedBoosterManager>();
        earning = managers->AddComponent<EarningBoosterManager>();
        tycoon = managers->AddComponent<TycoonBoosterManager>();
        raceLine = managers->AddComponent<RaceEarningIncreaseRepository>();
        engine::GameObject* root = world.Object("BoosterPopup");
        root->AddComponent<engine::RectTransform>();
        popup = root->AddComponent<BoosterPopupController>();
        popup->popup = root;
        list = engine::RectTransform::Create("OneLinePopup", root);
        // The height of 40 is that of one row; the tests expect 40 for each row shown.
        list->SetSizeDelta({440, 40});
        list->gameObject().SetActive(false);
        popup->oneLinePopup = &list->gameObject();
        popup->speedBoosterIcon = world.Object("SpeedIcon");
        popup->earningIncreaseIcon = world.Object("EarningIcon");
        popup->watchVideoItem = Row("WatchVideoItem");
        popup->tycoonBoosterItem = Row("TycoonBoosterItem");
        popup->spineItem = Row("SpineItem");
        popup->helicopterItem = Row("HelicopterItem");
        popup->raceLineItem = Row("RaceLineItem");
        auto* anim = root->AddComponent<engine::Animator>();
        // The length of ClosePopup counts towards the time until the list is gone, so changing 0.5
        // here shifts the limits used in the tests.
        anim->AddState("OpenPopup", 0.25f, false);
        anim->AddState("ClosePopup", 0.5f, false);
        popup->anim = anim;
    }

    bool Shown() const { return list->gameObject().activeSelf(); }
    // The live rows, by name, and the text of the last one.
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        // Rows from an earlier tap may still be among the children although already destroyed, so
        // they are skipped.
        for (size_t i = 0; i < list->gameObject().childCount(); ++i)
            if (!list->gameObject().GetChild(i)->destroyed())
                names.push_back(list->gameObject().GetChild(i)->name());
        return names;
    }
    PopupItemController* LastRow() const {
        // Counts down with an unsigned index by testing before the decrement: two children are
        // visited as 1, 0, and an empty list ends at once without wrapping round.
        for (size_t i = list->gameObject().childCount(); i-- > 0;)
            if (!list->gameObject().GetChild(i)->destroyed())
                return list->gameObject().GetChild(i)->GetComponent<PopupItemController>();
        return nullptr;
    }
};

TEST_F(BoosterPopupTest, TheSpeedIconListsWhatBoostsSpeedForThreeSeconds) {
    // Both sources of speed are switched off first, so the tap has nothing to list and the popup
    // must stay closed.
    speed->isTimerRunning = false;
    tycoon->allPlanesSpeedCurrentLevel = 0;
    popup->SpeedBoosterButton();
    EXPECT_FALSE(Shown()) << "nothing boosts: nothing shows";

    speed->isTimerRunning = true;
    popup->SpeedBoosterButton();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Rows(), std::vector<std::string>{"WatchVideoItem"});
    EXPECT_FLOAT_EQ(list->sizeDelta().y, 40);
    world.Advance(2.9);
    EXPECT_TRUE(Shown());
    world.Advance(0.2);
    EXPECT_FALSE(Shown()) << "2.5 s, the close, 0.5 s";

    tycoon->allPlanesSpeedCurrentLevel = 4;
    popup->SpeedBoosterButton();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"WatchVideoItem", "TycoonBoosterItem"}));
    // Two rows of 40 make 80; the tycoon level adds its row below the video one.
    EXPECT_FLOAT_EQ(list->sizeDelta().y, 80);
    EXPECT_EQ(LastRow()->level->text, "x0.12");
    EXPECT_EQ(LastRow()->info->text, "Tycoon Booster(lv.4)");
}

TEST_F(BoosterPopupTest, ATapWhileItShowsRebuildsItAndRestartsTheHide) {
    speed->isTimerRunning = true;
    popup->SpeedBoosterButton();
    world.Advance(2);
    popup->SpeedBoosterButton();
    world.Frames(1);
    EXPECT_EQ(Rows().size(), 1u) << "the earlier row is gone";
    // The first tap alone would have hidden the list 3 seconds after it. The second tap, at 2
    // seconds, moves that to about 5, so it still shows at 4 and is gone at 5.1.
    world.Advance(2);
    EXPECT_TRUE(Shown()) << "the hide started again";
    world.Advance(1.1);
    EXPECT_FALSE(Shown());
}

TEST_F(BoosterPopupTest, TheEarningIconListsTheBoosterBySourceAndTheOwnedRaceLine) {
    earning->isTimerRunning = true;
    // The way the booster was earned picks the row's prefab, here the helicopter one.
    earning->getBy = ENUM_RewardItems::byHelicopter;
    popup->EarningIncreaseButton();
    EXPECT_EQ(Rows(), std::vector<std::string>{"HelicopterItem"});
    EXPECT_FLOAT_EQ(list->sizeDelta().y, 40);

    // Only the timer is turned off and getBy keeps its value, so the helicopter row must vanish
    // because of the timer.
    earning->isTimerRunning = false;
    // The index counts from 0 and the label from 1, so index 2 reads lv.3. The percentage is shown
    // as a fraction: 25 / 100 gives x0.25.
    test::OwnRung(*raceLine, {.index = 2, .percentage = 25});
    popup->EarningIncreaseButton();
    world.Frames(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"RaceLineItem"});
    EXPECT_FLOAT_EQ(list->sizeDelta().y, 40) << "one row without the booster";
    EXPECT_EQ(LastRow()->level->text, "x0.25");
    EXPECT_EQ(LastRow()->info->text, "Race Line Path(lv.3)");
}

}  // namespace
