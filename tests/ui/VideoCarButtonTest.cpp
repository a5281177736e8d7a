/*
 * Tests the button that delivers a vehicle for a watched video or, in diamond mode, for diamonds.
 * The fixture installs a local ad service, builds a session around it and waits until the button
 * has chosen its vehicle. A test then presses the button, lets the break and the delivery play
 * out, and reads the parking slots, the box queue, the HUD message and the list of videos shown.
 * Race type, diamonds and the ad service are static state, so order matters when a test changes
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "foundations/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Reachability.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ParkingLotManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "support/SessionScene.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoCarButtonController.h"
#include "ui/VideoVariablesContainer.h"

namespace {

class VideoCarButtonTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last, after the session scene that is built on it.
    test::TestWorld world;
    std::shared_ptr<platform::LocalAds> ads = std::make_shared<platform::LocalAds>();
    std::unique_ptr<test::SessionScene> scene;
    VideoCarButtonController* button = nullptr;
    engine::Image* fill = nullptr;

    void SetUp() override {
        platform::Ads::Install(ads);
        // The 3 s here are the first term of kVideoSeconds; change both together.
        ads->breakSeconds = 3;
        // Options is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's choice takes effect.
        scene = std::make_unique<test::SessionScene>(world, Options());
        world.Object("Shared")->AddComponent<VideoVariablesContainer>();
        engine::GameObject* object = world.Object("VideoCarButton");
        fill = world.Object("CoolDown", object)->AddComponent<engine::Image>();
        button = object->AddComponent<VideoCarButtonController>();
        button->animationImage = fill;
        // Level 8 has to be in place before time passes, because the button picks its vehicle
        // during the waits below.
        CarRepository::ins->SetLastFreeCar(8);
        CarRepository::ins->SetItemState();
        scene->WaitForBoard();
        world.Advance(0.2);  // the button reads its vehicle
        ASSERT_GT(button->carIndex, 0);
    }

    // Takes the service out of static state. The session and the world still exist at this point
    // and go afterwards with the fixture's members.
    void TearDown() override { platform::Ads::Install(nullptr); }
    virtual test::SessionSceneOptions Options() const { return {}; }

    // A press, the sponsored break, the service's 1 s and the button's 0.5 s.
    static constexpr double kVideoSeconds = 3 + 1 + 0.5 + 0.05;
    // Lets 4.55 s pass, of which the last 0.05 s are margin for whole frames. A declined video is
    // given the same time, so a late delivery would be noticed.
    void WatchVideo() {
        button->BuyCar();
        world.Advance(kVideoSeconds);
    }

    int VehiclesOfLevel(int level) const {
        int count = 0;
        // The map goes from slot to vehicle level, so two vehicles of one level count as two.
        for (const auto& [slot, carLevel] : ParkingLotManager::ins->usedParkingLot)
            count += carLevel == level;
        return count;
    }

    std::string Message() const { return GameHudController::ins->messageText->text; }
    // Only switches the warning off. Message reads the text whether or not it shows.
    void ClearMessage() const { GameHudController::ins->warningMsg->SetActive(false); }
};

// Without boxes, which would bring vehicles of the same level.
class VideoCarButtonOnlyTest : public VideoCarButtonTest {
  protected:
    test::SessionSceneOptions Options() const override {
        return {.gameManager = false, .leaveOut = {"BoxManager"}};
    }
};

TEST_F(VideoCarButtonOnlyTest, TheFirstVideoIsThereAtOnceAndThenTheCoolDownCountsDownFromSixty) {
    const int level = button->carIndex;
    // carIndex counts levels from 1 while the repository's index counts from 0, hence the + 1.
    ASSERT_EQ(level, CarRepository::GetVideoButtonCar().index + 1);
    WatchVideo();
    EXPECT_EQ(ads->rewardedShown.size(), 1u) << "the first press after the start finds a video";
    EXPECT_EQ(VehiclesOfLevel(level), 1) << "the offered level lands on a free slot";
    EXPECT_FALSE(button->rewarded);

    // 20 s after the reward (and a few frames).
    world.Advance(20 + 0.05);
    // 20 of 60 s are gone, which leaves 40 / 60, about 0.667. The tolerance of 0.01 stands for 0.6
    // s and so covers the extra frames.
    EXPECT_NEAR(fill->fillAmount(), 40.0 / 60, 0.01) << "the radial fill shrinks with the time left";
    button->BuyCar();
    // Slightly less than 40 s are left, yet the text says 40, so cutting off the fraction would
    // fail here.
    EXPECT_EQ(Message(), "Next free plane available within 40s");
    EXPECT_EQ(ads->rewardedShown.size(), 1u) << "no video during the cool-down";
    ClearMessage();
    // 20.05 + 40.1 is 60.15 s, just past the end of the cool-down.
    world.Advance(40.1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    WatchVideo();
    EXPECT_EQ(ads->rewardedShown.size(), 2u);
    EXPECT_EQ(VehiclesOfLevel(level), 2);
}

TEST_F(VideoCarButtonTest, WithTheParkingFullTheRewardGoesToTheQueueAsAShopBox) {
    ParkingLotManager& lot = *ParkingLotManager::ins;
    // The limit of 20 keeps the loop finite if the lot never fills, and the assert after it
    // reports that case.
    for (int i = 0; i < 20 && !lot.IsParkingFull(); ++i) lot.GenerateRandomCar(1);
    ASSERT_TRUE(lot.IsParkingFull());
    const size_t before = lot.usedParkingLot.size();
    WatchVideo();
    EXPECT_EQ(lot.usedParkingLot.size(), before) << "nothing placed";
    ASSERT_EQ(BoxManager::ins->bonusBoxQueue.size(), 1u);
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue[0].boxMode, ENUM_boxMode::_shopBox);
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue[0].carIndex, button->carIndex);
}

TEST_F(VideoCarButtonTest, ADeclinedVideoDeliversNothingAndKeepsTheVideoAvailable) {
    ads->failNext = true;
    WatchVideo();
    EXPECT_EQ(VehiclesOfLevel(button->carIndex), 0);
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size(), 0u);
    // newVideoTime is the moment the next video becomes available, so a value not later than now
    // leaves the button ready.
    EXPECT_LE(VideoVariablesContainer::ins->newVideoTime, engine::Time::time) << "no cool-down";

    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    button->BuyCar();
    // The scripted answer is static, so it is withdrawn right after the press, before any check.
    platform::Reachability::Script(std::nullopt);
    EXPECT_EQ(Message(), "Video not ready, Check your internet connection!");
    // The one entry is the declined video, which counts as shown. The press without a network adds
    // none.
    EXPECT_EQ(ads->rewardedShown.size(), 1u);
}

TEST_F(VideoCarButtonTest, InAnEventRaceTheCoolDownSpeaksOfCars) {
    WatchVideo();
    ClearMessage();
    GameManager::enumRaceType = ENUM_raceType::thunder;
    GameConfig::Ins->isGetCarbuttonByGem = true;  // ignored outside the main race
    // Half of the 60 s cool-down, so the press gets the waiting message. Only its beginning and
    // the closing s are compared, not the number.
    world.Advance(30);
    button->BuyCar();
    GameManager::enumRaceType = ENUM_raceType::central;
    EXPECT_EQ(Message().rfind("Next free car available within ", 0), 0u) << Message();
    EXPECT_EQ(Message().back(), 's');
}

TEST_F(VideoCarButtonTest, DiamondModeSellsTheLatestDiamondLevelAndTooFewDiamondsOpenTheShop) {
    GameConfig::Ins->isGetCarbuttonByGem = true;
    engine::GameObject* diamondShop = world.Object("DiamondShop");
    diamondShop->SetActive(false);
    HudEvenetHandler::ins->DiamondShopWindow = diamondShop;
    CarRepository::ins->SetLastFreeCar(8);
    CarRepository::ins->SetItemState();
    // SetUp prepared the button before diamond mode was on, so it has to choose again. InitButton
    // is a coroutine, and LastCar is read only after the 0.2 s.
    button->StartCoroutine(button->InitButton());
    world.Advance(0.2);
    ASSERT_GE(button->LastCar.index, 0) << "level 8 offers diamond-priced levels";
    const int level = button->LastCar.index + 1;
    const int price = button->LastCar.diamondCost;
    ASSERT_GT(price, 0);

    // One diamond short: the shop opens, nothing is delivered and nothing is taken.
    DiamondManager::quantity = price - 1;
    button->BuyCar();
    EXPECT_TRUE(diamondShop->activeSelf());
    EXPECT_EQ(VehiclesOfLevel(level), 0);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, price - 1);

    // Exactly the price is enough and leaves 0. No time passes after the press, so the vehicle
    // must be there when BuyCar returns.
    DiamondManager::quantity = price;
    button->BuyCar();
    EXPECT_EQ(VehiclesOfLevel(level), 1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    EXPECT_TRUE(ads->rewardedShown.empty()) << "diamond mode shows no video";
}

}  // namespace
