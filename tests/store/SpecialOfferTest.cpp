/*
 * Drives the special offer through a simulated clock: the bundle's stored deadline, the free
 * diamond's countdown with its HUD badge, and the bundle's payout. A test starts a world at one
 * fixed time, saves a deadline if it needs one, wires an OfferView and calls Build, which decides
 * the deadline. Advancing the world then runs the counters, and the tests read the resulting
 * texts, buttons and badge. The last test works the texts out separately from the same counters
 * and compares them frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/DiamondManager.h"
#include "store/SpecialOfferManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/InGameNotification.h"
#include "ui/InGameNotificationGuiController.h"
#include "ui/VideoVariablesContainer.h"

namespace {

using DiamondShop::Special::SpecialOfferManager;

// Worlds start at this instant, so a stored deadline can be compared exactly with NowSeconds plus
// an offset.
constexpr const char* kNow = "2026-01-15T12:00:00Z";

// Whole Unix seconds, the unit the saved deadline uses. The parse result is dereferenced
// unchecked, so kNow must stay valid ISO 8601.
int64_t NowSeconds() {
    return static_cast<int64_t>(engine::ToUnixSeconds(*engine::ParseIso8601(kNow)));
}

engine::Text* AddText(test::TestWorld& world, const char* name) {
    return world.Object(name)->AddComponent<engine::Text>();
}

// The offer's texts and buttons and the shared timers, built by the window hub's start call.
struct OfferView {
    // Wires the parts before any frame runs. A test that needs a SessionScene creates it first, so
    // that a notification singleton already present is found here.
    explicit OfferView(test::TestWorld& world) {
        world.Object("Timers")->AddComponent<VideoVariablesContainer>();
        offer = world.Object("Offer")->AddComponent<SpecialOfferManager>();
        offer->specialTimer = AddText(world, "Timer");
        offer->freeTimer = AddText(world, "FreeTimer");
        offer->freeCount = AddText(world, "FreeCount");
        offer->freeDiamondButton = world.Object("FreeButton")->AddComponent<engine::Button>();
        offer->specialOfferBox = world.Object("Box");
        engine::GameObject* hud = world.Object("Hud");
        auto* badges = hud->AddComponent<InGameNotificationGuiController>();
        badges->freeGemTag = world.Object("FreeGemTag", hud);
        // Starts hidden, so a visible badge later proves that the countdown switched it on.
        badges->freeGemTag->SetActive(false);
        InGameNotification* notifications = InGameNotification::ins;
        // An existing instance is reused and only its GUI is replaced; Badge reads through the
        // same singleton.
        if (!notifications) notifications = world.Object("Notifications")->AddComponent<InGameNotification>();
        notifications->notificationGui = badges;
    }
    // Must run before GiveSpecialPrize, which returns false until the offer is built.
    void Build() { offer->GetSpecialDataFromServer(); }
    std::string Timer() const { return offer->specialTimer->text; }
    std::string FreeTimer() const { return offer->freeTimer->text; }
    bool Badge() const { return InGameNotification::ins->notificationGui->freeGemTag->activeSelf(); }

    SpecialOfferManager* offer = nullptr;
};

// The deadline lives in "ServerTime": a first run or one under 2 hours away is renewed for 30
// days; one further away is kept and counted down in hours, minutes and seconds.
TEST(SpecialOffer, TheDeadlineIsRenewedWithinTwoHoursAndShownInDaysOrClockTime) {
    // Both offsets are seconds after kNow. An empty storedAhead leaves the key unwritten, which is
    // the first run.
    struct Case {
        const char* name;
        std::optional<int64_t> storedAhead;
        int64_t deadlineAhead;
        const char* shown;
    };
    // 2592000 is 30 times 86400. One frame later slightly less than 30 days remain, so the
    // rounded-down text is 29Days; likewise 10800 reads 02:59:59, and 129600, a day and a half,
    // reads 1Days.
    const std::vector<Case> cases = {
        {"first run", std::nullopt, 2592000, "29Days"},
        {"an hour left", 3600, 2592000, "29Days"},
        {"three hours left", 10800, 10800, "02:59:59"},
        {"a day and a half left", 129600, 129600, "1Days"},
    };
    for (const Case& c : cases) {
        test::TestWorld world(kNow);
        if (c.storedAhead)
            engine::Preferences::SetString(SpecialOfferManager::kDeadlineKey,
                                           std::to_string(NowSeconds() + *c.storedAhead));
        OfferView view(world);
        view.Build();
        // The texts are checked after a frame, once the counter has dropped just below its
        // starting value.
        world.Frames(1);
        // The key holds the absolute deadline as decimal text, not the time remaining.
        EXPECT_EQ(engine::Preferences::GetString(SpecialOfferManager::kDeadlineKey),
                  std::to_string(NowSeconds() + c.deadlineAhead))
            << c.name;
        EXPECT_EQ(view.Timer(), c.shown) << c.name;
        EXPECT_TRUE(view.offer->specialOfferBox->activeSelf()) << c.name;
        EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::specialOfferSku), ""), "offer_x1260");
    }
}

TEST(SpecialOffer, ThePassedDeadlineHidesTheBoxAndReadsUnavailable) {
    test::TestWorld world(kNow);
    // 7300 is just over the 7200 second renewal limit, so Build keeps this deadline. A shorter one
    // would be renewed for 30 days and would not pass within the 7301 seconds below.
    engine::Preferences::SetString(SpecialOfferManager::kDeadlineKey, std::to_string(NowSeconds() + 7300));
    OfferView view(world);
    view.Build();
    world.Advance(7301);
    EXPECT_EQ(view.Timer(), "Unavailable");
    EXPECT_FALSE(view.offer->specialOfferBox->activeSelf());
}

// 120 s: 00:01:59 after a second; at 0 "Claim" with the HUD badge; the claim pays 1 diamond and
// starts again.
TEST(SpecialOffer, TheFreeDiamondIsClaimableWhenItsCountdownRunsOut) {
    test::TestWorld world(kNow);
    test::SessionScene scene(world, {.gameManager = false});
    OfferView view(world);
    view.Build();
    world.Advance(1);
    EXPECT_EQ(view.FreeTimer(), "00:01:59");
    EXPECT_EQ(view.offer->freeCount->text, "1");
    EXPECT_FALSE(view.offer->freeDiamondButton->interactable());

    // With the first second this makes 119.5 of 120, so half a second is left and nothing may be
    // claimable yet. The next second crosses zero.
    world.Advance(118.5);
    EXPECT_NE(view.FreeTimer(), "Claim");
    EXPECT_FALSE(view.Badge());
    world.Advance(1);
    EXPECT_EQ(view.FreeTimer(), "Claim");
    EXPECT_TRUE(view.Badge());
    EXPECT_TRUE(view.offer->freeDiamondButton->interactable());

    // The quantity is static, so the payout is measured as a difference from the value just before
    // the claim.
    const double diamonds = DiamondManager::quantity;
    // The badge and the button must change within this call, as no frame runs before they are
    // checked; the timer text is read only after the next second.
    view.offer->ClaimFreeDiamonds();
    EXPECT_EQ(DiamondManager::quantity, diamonds + 1);
    EXPECT_FALSE(view.Badge());
    EXPECT_FALSE(view.offer->freeDiamondButton->interactable());
    world.Advance(1);
    EXPECT_EQ(view.FreeTimer(), "00:01:59");
}

TEST(SpecialOffer, TheBuiltInBundlePaysFourThousandDiamondsAndFourTopVehicles) {
    test::TestWorld world(kNow);
    // Vehicles may be parked or wait as boxes, so the count below covers both the lot and the
    // bonus queue.
    test::SessionScene scene(world, {.slots = 6, .gameManager = false});
    scene.WaitForBoard();
    OfferView view(world);
    EXPECT_FALSE(view.offer->GiveSpecialPrize()) << "nothing before the offer is built";
    view.Build();
    // The bundle pays vehicles of the current top level, so setting 7 gives the count below a
    // level to look for.
    CarRepository::lastFreeCar = 7;
    const double diamonds = DiamondManager::quantity;
    ASSERT_TRUE(view.offer->GiveSpecialPrize());
    EXPECT_EQ(DiamondManager::quantity, diamonds + 4000);
    int vehicles = 0;
    for (const auto& [slot, level] : ParkingLotManager::ins->usedParkingLot) vehicles += level == 7;
    // The mode is compared too, so a level 7 box of another kind does not count.
    for (const auto& box : BoxManager::ins->bonusBoxQueue)
        vehicles += box.carIndex == 7 && box.boxMode == ENUM_boxMode::_bonusBox;
    EXPECT_EQ(vehicles, 4);
}

}  // namespace

namespace {

std::string Clock(int hours, int minutes, int seconds) {
    return SpecialOfferManager::ConvertTimeToString(hours) + ":" +
           SpecialOfferManager::ConvertTimeToString(minutes) + ":" +
           SpecialOfferManager::ConvertTimeToString(seconds);
}

// The texts worked out afresh from the counters, as every frame shows them.
std::string FreeText(float left) {
    // Rounds to thousandths before cutting to whole seconds, so a float just under a turn shows
    // the turn: 59.9996 becomes 60 and reads 00:01:00, not 00:00:59.
    const double shown = std::round(static_cast<double>(left) * 1000) / 1000;
    return Clock(static_cast<int>(std::floor(shown / 3600)), static_cast<int>(std::floor(shown / 60)),
                 static_cast<int>(std::floor(std::fmod(shown, 60.0))));
}

// Whole days hide the clock: 86400.4 seconds read 1Days, while 86399.9 give zero days and read
// 23:59:59.
std::string DeadlineText(double left) {
    const int days = static_cast<int>(std::floor(left / 86400));
    if (days != 0) return std::to_string(days) + "Days";
    return Clock(static_cast<int>(std::floor(left / 3600)), static_cast<int>(std::floor(left / 60)) % 60,
                 static_cast<int>(std::floor(std::fmod(left, 60.0))));
}

}  // namespace

// The countdowns keep their shown second between frames: frame by frame across the turns of a
// second, a minute, an hour and a day, each text is what its counter reads then, and a text
// written over in between is put back at the next frame.
TEST(SpecialOffer, EachFrameShowsWhatTheCountersReadAcrossEveryTurn) {
    struct Case {
        const char* name;
        float freeLeft;
        double deadlineLeft;
    };
    // The turning counters start a fraction of a second above their turn, so the run crosses it.
    // The last case starts exactly on whole seconds instead.
    const std::vector<Case> cases = {
        {"a second turns", 10.05f, 7300.05},       {"a minute turns", 60.2f, 7260.2},
        {"an hour turns", 3600.3f, 10800.3},       {"the last day turns to clock time", 1.0f, 86400.4},
        {"whole seconds to start", 30.0f, 7200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world(kNow);
        test::SessionScene scene(world, {.gameManager = false});
        OfferView view(world);
        view.Build();
        // The first frame runs before the counters are overwritten, so the test's values replace
        // those that Build set up.
        world.Frames(1);
        VideoVariablesContainer::ins->freeTimeCounter = c.freeLeft;
        view.offer->specialTimeCounter = c.deadlineLeft;
        for (int frame = 0; frame < 150; ++frame) {
            // Overwriting both texts catches a display that rewrites only when the shown second
            // changes.
            if (frame == 75) view.offer->specialTimer->text = view.offer->freeTimer->text = "written over";
            world.Frames(1);
            // Read after the frame, because the text must match the counter as that frame left it.
            const float free = VideoVariablesContainer::ins->freeTimeCounter;
            // At zero the text becomes Claim, which FreeText does not produce.
            if (free > 0) {
                ASSERT_EQ(view.FreeTimer(), FreeText(free)) << "frame " << frame;
            }
            ASSERT_EQ(view.Timer(), DeadlineText(view.offer->specialTimeCounter)) << "frame " << frame;
        }
    }
}
