/*
 * Drives the level-up page and the unlocked-vehicle page in a small test world and checks what
 * they show, when they open and what they pay. The fixture fills a level table, builds both pages
 * by hand and gives them to the hub, which opens and closes them in the test of page order.
 * Experience added to the level manager turns into level-up pages, and closing one pays its coins
 * into a static counter. Tests that call the level-up controller directly switch its page on
 * first. Waits are stepped with world.Advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/UIPagePriorityManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/LevelUpHudController.h"
#include "ui/ParticleManager.h"
#include "ui/UnlockedCarHudController.h"

namespace {

using engine::GameObject;

// Row i (1-based): 10 i experience, 100 i coins, diamonds every fifth level; slots and signs
// grow by one a level, with a step of two more from level 6 on.
std::vector<STRUCT_level> Table() {
    // Row 5 comes to 7 slots, 5 signs, 10 diamonds and 500 coins; row 6 to 10 slots, 7 signs, no
    // diamonds and 600 coins. Several expected values below are worked out from these formulas and
    // must change with them.
    std::vector<STRUCT_level> levels;
    for (int i = 1; i <= 30; ++i)
        levels.push_back({.parking_slots = 2 + i + (i >= 6 ? 2 : 0),
                          .signs = i + (i >= 6 ? 1 : 0),
                          .reward_diamond = i % 5 == 0 ? 10 : 0,
                          .reward_coin = 100.0 * i,
                          .xpNeededToNewLevel = 10.0 * i});
    return levels;
}

GameObject* Icon(GameObject* page, const std::string& name) {
    GameObject* icon = GameObject::Create(name, page);
    test::TextUnder(icon, name + "Amount");
    return icon;
}

// The label is created before Done, because the milestone test reaches Done by position, as child
// 1. The Image sits on the marker itself, where the test reads its tint.
GameObject* Marker(engine::RectTransform* panel, int n) {
    engine::RectTransform* marker =
        engine::RectTransform::Create("Marker" + std::to_string(n), &panel->gameObject());
    marker->gameObject().AddComponent<engine::Image>();
    test::TextUnder(&marker->gameObject(), "Label");
    GameObject::Create("Done", &marker->gameObject());
    return &marker->gameObject();
}

std::string TextOf(const GameObject* icon) {
    return icon->GetComponentInChildren<engine::Text>(true)->text;
}

class ProgressPagesTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    LevelManager* level = nullptr;
    HudEvenetHandler* hub = nullptr;
    EventHandleManager* gate = nullptr;
    LevelUpHudController* levelUp = nullptr;
    UnlockedCarHudController* unlocked = nullptr;
    GameObject* levelUpPage = nullptr;
    GameObject* unlockedPage = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        // The managers and pages are created and wired between BeginBuild and EndBuild. The
        // current level is set after that, through LevelRepository::ins.
        world.runtime().BeginBuild();
        world.Object("Levels")->AddComponent<LevelRepository>()->levels = Table();
        level = world.Object("Level")->AddComponent<LevelManager>();
        world.Object("Pages")->AddComponent<UIPagePriorityManager>();
        gate = world.Object("Gate")->AddComponent<EventHandleManager>();
        world.Object("Coins")->AddComponent<CoinManager>();
        world.Object("Diamonds")->AddComponent<DiamondManager>();
        test::TopBarWithTexts(world.Object("TopBar"));
        auto* cars = world.Object("Cars")->AddComponent<CarRepository>();
        cars->carAssetsUrl = "Jsons/REPO_cars";
        cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        hub->BuyExtraPlaneButton = world.Object("BuyExtraPlane");
        BuildLevelUpPage();
        BuildUnlockedPage();
        world.runtime().EndBuild();
        level->currentLevel = LevelRepository::ins->GetLevelByIndex(1);
        // Both counters are static and outlive the world of one test, so they are zeroed here to
        // keep an earlier test's payments out of the sums.
        CoinManager::quantity = 0;
        DiamondManager::quantity = 0;
    }

    void BuildLevelUpPage() {
        levelUpPage = world.Object("LevelUpPage");
        levelUp = levelUpPage->AddComponent<LevelUpHudController>();
        levelUp->levelText = test::TextUnder(levelUpPage, "LevelText");
        levelUp->diamondIcon = Icon(levelUpPage, "Diamond");
        levelUp->coinIcon = Icon(levelUpPage, "Coin");
        levelUp->parkingIcon = Icon(levelUpPage, "Parking");
        levelUp->raceLineIcon = Icon(levelUpPage, "RaceLine");
        levelUp->levelSlider = GameObject::Create("Slider", levelUpPage)->AddComponent<engine::Slider>();
        levelUp->startPointText = test::TextUnder(levelUpPage, "StartPoint");
        engine::RectTransform* panel = engine::RectTransform::Create("DiamondPanel", levelUpPage);
        // The width of 400 is the scale for the marker positions that the milestone test expects.
        panel->SetSizeDelta({400, 40});
        levelUp->diamondPanel = panel;
        // Three start points bound two stretches, 0 to 10 and 10 to 20. Levels 12, 15 and 16 fall
        // in the second one, and 25 lies beyond both.
        levelUp->startSliderPoint = {0, 10, 20};
        for (int i = 0; i < 3; ++i) levelUp->diamond.emplace_back(Marker(panel, i));
        // The page starts closed, so a test that goes through the hub sees it open only when the
        // hub opens it.
        levelUpPage->SetActive(false);
        hub->levelUpPage = levelUpPage;
    }

    void BuildUnlockedPage() {
        unlockedPage = world.Object("UnlockedPage");
        unlocked = unlockedPage->AddComponent<UnlockedCarHudController>();
        unlocked->carName = test::TextUnder(unlockedPage, "CarName");
        unlocked->carEarningText = test::TextUnder(unlockedPage, "Earning");
        auto image = [&](const char* name) {
            return GameObject::Create(name, unlockedPage)->AddComponent<engine::Image>();
        };
        unlocked->newCarImg = image("NewCar");
        unlocked->lOldCar = image("LeftOld");
        unlocked->rOldCar = image("RightOld");
        unlocked->nextCarImgButton = image("NextButton");
        // The next vehicle's image is a child of this pack, so switching the pack off hides the
        // image with it. The NextButton image hangs on the page itself and is not covered by that.
        unlocked->nextCarPack = GameObject::Create("NextPack", unlockedPage);
        unlocked->nextCarImg =
            GameObject::Create("NextCar", unlocked->nextCarPack.get())->AddComponent<engine::Image>();
        unlocked->speedSlider = GameObject::Create("Speed", unlockedPage)->AddComponent<engine::Slider>();
        unlocked->EarningsSlider =
            GameObject::Create("Earnings", unlockedPage)->AddComponent<engine::Slider>();
        unlockedPage->SetActive(false);
        hub->unlockedCarPage = unlockedPage;
    }
};

TEST_F(ProgressPagesTest, TheLevelUpPageShowsTheRewardsAndWhatGrows) {
    // Levels 5 and 6 sit on either side of the table's step. Row 12 has 2 + 12 + 2 = 16 slots and
    // 13 signs, so like row 6 it lies above the plain level + 2 and level that row 5 matches, and
    // both icons are expected again.
    const struct {
        int level;
        bool diamond, coin, parking, raceLine;
    } cases[] = {
        {5, true, true, false, false},  // 7 slots (5 + 2), 5 signs
        {6, false, true, true, true},   // 10 slots, 7 signs
        {12, false, true, true, true},
    };
    levelUpPage->SetActive(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        levelUp->SetLevelUpPage(c.level);
        EXPECT_EQ(levelUp->levelText->text, std::to_string(c.level));
        EXPECT_EQ(levelUp->diamondIcon->activeSelf(), c.diamond);
        EXPECT_EQ(levelUp->coinIcon->activeSelf(), c.coin);
        EXPECT_EQ(levelUp->parkingIcon->activeSelf(), c.parking);
        EXPECT_EQ(levelUp->raceLineIcon->activeSelf(), c.raceLine);
        if (c.diamond) {
            EXPECT_EQ(TextOf(levelUp->diamondIcon.get()), "+10");
        }
        EXPECT_EQ(TextOf(levelUp->coinIcon.get()), CommonFunctions::GetShowableCoinWithUnit(100.0 * c.level));
    }
}

TEST_F(ProgressPagesTest, TheMilestoneBarMarksTheDiamondLevelsOfItsStretch) {
    ParticleManager* fx = world.Object("Fx")->AddComponent<ParticleManager>();
    fx->circleStarParticle = [](GameObject& o) { o.SetName("CircleStar"); };
    levelUpPage->SetActive(true);
    const struct {
        int level;
        bool passed15, passed20, starOn15;
    } cases[] = {{12, false, false, false}, {15, false, false, true}, {16, true, false, false}};
    // The three levels run on the same page without a rebuild, so each call must also undo the
    // last one: the star put on the marker at 15 has to be gone from it at 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        level->currentLevel = LevelRepository::ins->GetLevelByIndex(c.level);
        levelUp->SetNavigationSlider(c.level);
        EXPECT_EQ(levelUp->levelSlider->minValue(), 10);
        EXPECT_EQ(levelUp->levelSlider->maxValue(), 20);
        EXPECT_EQ(levelUp->levelSlider->value(), c.level);
        EXPECT_EQ(levelUp->startPointText->text, "lv.10");
        GameObject* m15 = levelUp->diamond[0].get();
        GameObject* m20 = levelUp->diamond[1].get();
        EXPECT_EQ(TextOf(m15), "lv.15");
        EXPECT_EQ(TextOf(m20), "lv.20");
        // A marker stands at its share of the stretch times the panel width: (15 - 10) / (20 - 10)
        // * 400 = 200, and level 20 lands on the right end at 400.
        EXPECT_FLOAT_EQ(m15->GetComponent<engine::RectTransform>()->anchoredPosition().x, 200);
        EXPECT_FLOAT_EQ(m20->GetComponent<engine::RectTransform>()->anchoredPosition().x, 400);
        // A milestone counts as passed only from the level after it. At 15 its marker carries the
        // star but stays white with Done off; at 16 Done is on and the tint changes.
        EXPECT_EQ(m15->GetChild(1)->activeSelf(), c.passed15);
        EXPECT_EQ(m15->GetComponent<engine::Image>()->color,
                  c.passed15 ? LevelUpHudController::kPassedMarker : engine::Color::White());
        EXPECT_EQ(m20->GetChild(1)->activeSelf(), c.passed20);
        EXPECT_EQ(levelUp->circleParticle && levelUp->circleParticle->parent() == m15, c.starOn15);
    }
    levelUp->SetNavigationSlider(25);
    EXPECT_FALSE(levelUp->diamondPanel->gameObject().activeSelf()) << "past the last milestone";
}

TEST_F(ProgressPagesTest, EachLevelPassedShowsAndPaysItsOwnPageInOrder) {
    // 10 + 20 + 30 passes levels 1, 2 and 3 at once; the unlocked page of the same merge goes first.
    hub->OpenUnlockCarPage(4);
    // The experience arrives while the unlocked page is open, so the level-up pages have to wait;
    // the 0.3 seconds give them time to open wrongly.
    level->AddXp(60);
    world.Advance(0.3);
    EXPECT_FALSE(hub->levelUpPageIsOpen);
    hub->CloseUnlockCarPage();
    double paid = 0;
    // The pages show the levels reached, not those left behind, and each pays 100 times its level:
    // 200, then 500, then 900 in total. Rows 2 to 4 hold no diamonds, so the coins arrive within
    // 0.05 seconds of closing, without the long wait seen for level 5.
    for (int shown : {2, 3, 4}) {
        SCOPED_TRACE(shown);
        world.Advance(0.05);
        ASSERT_TRUE(hub->levelUpPageIsOpen);
        EXPECT_EQ(levelUp->levelText->text, std::to_string(shown));
        hub->CloseLevelUpPage();
        world.Advance(0.05);
        paid += 100.0 * shown;
        EXPECT_DOUBLE_EQ(CoinManager::quantity, paid);
    }
    // The 60 experience is used up by the three levels, so no fourth page may follow.
    world.Advance(0.5);
    EXPECT_FALSE(hub->levelUpPageIsOpen);
}

TEST_F(ProgressPagesTest, RewardsArePaidOnCloseDiamondsFirst) {
    levelUpPage->SetActive(true);
    levelUp->SetLevelUpPage(5);  // 10 diamonds, 500 coins
    gate->InactiveMouse();
    // The diamonds are in the counter as soon as the coroutine is started, before any time passes,
    // while the coins still wait.
    hub->StartCoroutine(levelUp->GetReward());
    EXPECT_EQ(DiamondManager::quantity, 10);
    EXPECT_EQ(CoinManager::quantity, 0);
    // The next page is filled while this one still pays.
    levelUp->SetLevelUpPage(6);
    // The two steps bracket the coin payment: nothing at 2.4 seconds, paid by 2.6. A change to the
    // delay in GetReward has to stay between them.
    world.Advance(2.4);
    EXPECT_EQ(CoinManager::quantity, 0);
    world.Advance(0.2);
    EXPECT_EQ(CoinManager::quantity, 500) << "the page pays its own amount";

    levelUp->diamaontCount = 0;
    levelUp->coinCount = 0;
    // With both amounts at zero there is no wait to step over, so the mouse flag is checked
    // without advancing the clock.
    hub->StartCoroutine(levelUp->GetReward());
    EXPECT_TRUE(gate->activeMouse) << "nothing to pay: taps come back at once";
}

TEST_F(ProgressPagesTest, TheUnlockedPageShowsTheNewVehicle) {
    const int length = CarRepository::carsLength;
    hub->OpenUnlockCarPage(4);
    // The argument is one below the level shown: 4 is the merged pair on both sides, 5 the new
    // vehicle and 6 the next one.
    const STRUCT_car car = CarRepository::GetCarByIndex(5);
    EXPECT_EQ(unlocked->carName->text, "Lvl.5 " + car.name);
    EXPECT_EQ(unlocked->newCarImg->sprite->name, "car5");
    EXPECT_EQ(unlocked->lOldCar->sprite->name, "car4");
    EXPECT_EQ(unlocked->rOldCar->sprite->name, "car4");
    EXPECT_EQ(unlocked->nextCarImg->sprite->name, "car6");
    EXPECT_FLOAT_EQ(unlocked->speedSlider->value(), 5.f / static_cast<float>(length));
    EXPECT_FLOAT_EQ(unlocked->EarningsSlider->value(), 5.f / static_cast<float>(length));
    // The rate is coinEarning divided by 60 / movementSpeed, rounded down. A speed of 30 gives 60
    // / 30 = 2, so an earning of 100 would read as 50 per second.
    EXPECT_EQ(unlocked->carEarningText->text, CommonFunctions::GetShowableCoinWithUnit(
                                                  std::floor(car.coinEarning / (60 / car.movementSpeed))) +
                                                  "/sec");
    EXPECT_TRUE(unlocked->nextCarPack->activeSelf());

    // One below the length shows the top vehicle, so there is no next one to present.
    unlocked->SetUnlocedCarPage(length - 1);
    EXPECT_FALSE(unlocked->nextCarPack->activeSelf()) << "no level after the top one";

    // Argument 14 shows level 15, the same as lastFreeCar. The extra plane button is off right
    // after the page is filled and on 2.1 seconds later.
    CarRepository::lastFreeCar = 15;
    unlocked->SetUnlocedCarPage(14);
    EXPECT_FALSE(hub->BuyExtraPlaneButton->activeSelf());
    world.Advance(2.1);
    EXPECT_TRUE(hub->BuyExtraPlaneButton->activeSelf());
}

}  // namespace
