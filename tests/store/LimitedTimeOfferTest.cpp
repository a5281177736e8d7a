/*
 * Checks when the limited-time offer opens its page, how its cool-down holds back the next
 * opening, what the built-in offer contains, and how a price before discount is worked out.
 * OfferWorld sets the race type, top level and progress by hand and calls the check directly, so a
 * result does not depend on play. A check can be used up without opening a page, so the armed
 * flag, the page and the cool-down are tested separately. The race type and top level are statics
 * that outlive a world; the race type is put back when the world ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/LimitedTimeOfferManager.h"
#include "support/TestWorld.h"

namespace {

// The handler with both pages and the decline control, on the built-in offer, in a world where the
// progress and the top level are set by hand.
class OfferWorld {
  public:
    // The old race type is saved before it is overwritten. Pages and controls are attached before
    // the single frame, in which the handler's start loads the built-in offer; without that frame
    // there would be nothing to offer.
    explicit OfferWorld(ENUM_raceType race = ENUM_raceType::central) : savedRace(GameManager::enumRaceType) {
        GameManager::enumRaceType = race;
        progress = world.Object("Progress")->AddComponent<CarProgressManager>();
        CarRepository::lastFreeCar = 1;
        handler = world.Object("Handler")->AddComponent<LimitedTimeOfferHandler>();
        handler->limitedTimeOffer = Hidden("FirstPage");
        handler->limitedTimeOffer2 = Hidden("SecondPage");
        handler->noThanksLimitedTimeOffer = Hidden("NoThanks");
        handler->newbadge = Hidden("Badge");
        // Left visible, unlike the other objects, so that a test can see the opening page hide it.
        handler->newDiscount = world.Object("Discount");
        world.Frames(1);
    }
    ~OfferWorld() { GameManager::enumRaceType = savedRace; }

    // Progress is a fraction, so 0.95 means 95 percent. No frame runs here, so the cool-down does
    // not move during a check.
    void Check(int top, float percent) {
        CarRepository::lastFreeCar = top;
        progress->progressPercent = percent;
        handler->CheckForOffer();
    }
    bool PageShown() const { return handler->limitedTimeOffer2->activeSelf(); }

    // Declared first and therefore destroyed last: the raw pointers below refer to objects that
    // live in this world.
    test::TestWorld world;
    ENUM_raceType savedRace;
    CarProgressManager* progress = nullptr;
    LimitedTimeOfferHandler* handler = nullptr;

  private:
    // Starts the object inactive, so finding it active later means that the handler showed it.
    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* object = world.Object(name);
        object->SetActive(false);
        return object;
    }
};

TEST(LimitedTimeOffer, TheCheckOpensThePageOnlyAtEvenTopLevelsFromSixteenWithProgressInRange) {
    struct Case {
        int top;
        float progress;
        ENUM_raceType race;
        bool consumed;  // the armed check is used up
        bool page;
    };
    // At level 16 the page opens from 0.7 up to 0.99, while 0.69 and 1.0 leave the check armed.
    // Levels 10, 12 and 14 use the check up without a page; 8, 15 and 17 do nothing, and neither
    // does level 16 in the thunder or space race.
    const std::vector<Case> cases = {
        {10, 0.8f, ENUM_raceType::central, true, false},  {12, 0.8f, ENUM_raceType::central, true, false},
        {14, 0.8f, ENUM_raceType::central, true, false},  {16, 0.95f, ENUM_raceType::central, true, true},
        {16, 0.7f, ENUM_raceType::central, true, true},   {16, 0.99f, ENUM_raceType::central, true, true},
        {16, 1.0f, ENUM_raceType::central, false, false}, {16, 0.69f, ENUM_raceType::central, false, false},
        {15, 0.8f, ENUM_raceType::central, false, false}, {17, 0.8f, ENUM_raceType::central, false, false},
        {8, 0.8f, ENUM_raceType::central, false, false},  {16, 0.8f, ENUM_raceType::thunder, false, false},
        {16, 0.8f, ENUM_raceType::space, false, false},
    };
    for (const Case& c : cases) {
        // A new world for each row, because a used-up check or a running cool-down would decide
        // the rows after it.
        OfferWorld offer(c.race);
        offer.Check(c.top, c.progress);
        const std::string label = std::to_string(c.top) + " at " + std::to_string(c.progress);
        EXPECT_EQ(!offer.handler->checkPercentage, c.consumed) << label;
        EXPECT_EQ(offer.PageShown(), c.page) << label;
        // Only a page that opened starts the cool-down that blocks the next trigger.
        EXPECT_EQ(offer.handler->countDownState, !c.page) << label;
        // The count reads 10000 even where no page opened, as at level 10 with 0.8, so it does not
        // tell whether the cool-down runs; countDownState does.
        if (c.consumed) {
            EXPECT_FLOAT_EQ(offer.handler->countDown, 10000) << label;
        }
    }
}

TEST(LimitedTimeOffer, AnOpenedPageWaitsForANewTopLevelAndTheCoolDown) {
    OfferWorld offer;
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::limitedOfferSku), ""), "festival");
    offer.Check(16, 0.95f);
    ASSERT_TRUE(offer.PageShown());
    EXPECT_EQ(offer.handler->lastFreeCarDiamondShop, 16);
    EXPECT_TRUE(offer.handler->newbadge->activeSelf());
    EXPECT_FALSE(offer.handler->newDiscount->activeSelf());
    EXPECT_FALSE(offer.handler->noThanksLimitedTimeOffer->activeSelf());
    // Just past the two seconds, to leave room for frame steps.
    offer.world.Advance(2.1);
    EXPECT_TRUE(offer.handler->noThanksLimitedTimeOffer->activeSelf()) << "the decline shows after 2 s";

    // Hidden by hand, since otherwise PageShown would still report the first opening.
    offer.handler->limitedTimeOffer2->SetActive(false);
    offer.handler->ResetValuesForCheck();
    offer.Check(18, 0.9f);
    EXPECT_FALSE(offer.PageShown()) << "the cool-down runs";
    // A check stopped by the cool-down is not used up, which is why the later check needs no
    // second reset.
    EXPECT_TRUE(offer.handler->checkPercentage);
    offer.world.Advance(10100);  // frame steps taken off a single-precision count lag a little
    offer.Check(18, 0.9f);
    EXPECT_TRUE(offer.PageShown()) << "after the cool-down the re-armed check opens it again";

    // A shown first page blocks the check.
    OfferWorld blocked;
    // PageShown looks at the second page only, so showing the first by hand cannot make the
    // expectation below true or false by itself.
    blocked.handler->limitedTimeOffer->SetActive(true);
    blocked.Check(16, 0.9f);
    EXPECT_FALSE(blocked.PageShown());
    EXPECT_TRUE(blocked.handler->checkPercentage);
}

TEST(LimitedTimeOffer, BuiltInBundleIsCountedFromZeroAndAGrantWithoutOfferPaysNothing) {
    OfferWorld offer;
    const LimitedOfferResult& result = offer.handler->limitedOfferResult;
    // Stops the test here if the size is wrong, since the lines below index the bundle directly.
    ASSERT_EQ(result.bundle.size(), 3u);
    EXPECT_EQ(result.bundle[0].type, 1);
    EXPECT_EQ(result.bundle[1].type, 3);
    EXPECT_EQ(result.bundle[2].type, 5);
    EXPECT_EQ(result.diamond_count, 10000);
    EXPECT_EQ(result.duration, 1000);

    test::TestWorld world;
    // No frame runs in this world, so the handler's start has not loaded an offer and the grant
    // must report false.
    auto* empty = world.Object("Handler")->AddComponent<LimitedTimeOfferHandler>();
    EXPECT_FALSE(empty->GiveLimitedTimeOfferPrize()) << "nothing loaded before its start";
}

TEST(LimitedTimeOffer, OldPriceReadsWithAPointAndNeedsADiscountUnderOneHundred) {
    struct Case {
        const char* price;
        const char* discount;
        std::optional<double> old;
    };
    // The old price is price / (1 - discount / 100), to two decimals, with the sign of the
    // discount ignored: 19.99 / 0.30 gives 66.63 and 10 / 0.50 gives 20. At 100 percent the
    // divisor would be zero and above that negative, so there is no result. The dollar sign may
    // stand on either side, but a decimal comma, other letters, a missing number or an empty
    // discount give none.
    const std::vector<Case> cases = {
        {"$19.99", "+70%", 66.63}, {"$10", "-50%", 20},  {"$9.99", "0%", 9.99},     {"$19.99", "100%", {}},
        {"$19.99", "120%", {}},    {"$1,99", "50%", {}}, {"19.99$", "+70%", 66.63}, {"US$ 5", "50%", {}},
        {"$", "50%", {}},          {"$5", "", {}},       {"$0.125", "0%", 0.12},
    };
    for (const Case& c : cases) {
        const std::optional<double> old = LimitedTimeOffer::OldPrice(c.price, c.discount);
        // Both sides must agree before the values are compared; past this line a present result
        // means that the expected one can be dereferenced too.
        ASSERT_EQ(old.has_value(), c.old.has_value()) << c.price << " " << c.discount;
        if (old) {
            EXPECT_NEAR(*old, *c.old, 1e-9) << c.price << " " << c.discount;
        }
    }
}

}  // namespace
