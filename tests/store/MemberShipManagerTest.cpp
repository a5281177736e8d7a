/*
 * Checks how membership follows from a stored expiry time, what activation and the daily visit
 * pay, and how the membership page shows an offer or an existing member. The world starts at a
 * fixed time, so the remaining time can be worked out as expiry minus that moment. Most tests
 * write preferences, call LoadMemberShipData as a start would, and then compare the manager's
 * fields with what is left in the preferences. The page tests build on the same fixture and add a
 * window that is wired while hidden and then opened.
 */
#include "store/MemberShipManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/DiamondManager.h"
#include "store/MemberShipGuiController.h"
#include "support/ConnectedStore.h"
#include "support/TestWorld.h"

namespace {

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// 2026-03-01 10:00:00 UTC in Unix seconds.
constexpr double kNow = 1772359200;

class MemberShipManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    MemberShipManager* membership = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        membership = world.Object("MemberShip")->AddComponent<MemberShipManager>();
        world.Frames(1);
    }
};

// The status at a start comes from the stored expiry alone; a trial that ended without any
// purchase brings the banner back.
TEST_F(MemberShipManagerTest, TheStoredExpiryDecidesTheMembership) {
    struct Case {
        // Floats near 1.77 billion lie 128 s apart, so an expiry can be off by up to 64 s. The
        // 7200 s used on either side of the present keep a row from changing sides through
        // rounding.
        std::optional<float> expiry;
        bool freeTrial;
        bool purchased;
        bool member;
        // Here -1 means that the key was never written, since the check reads it with -1 as the
        // default.
        int bannerUser;
    };
    // Only the fourth row expects the banner: its trial is over and no purchase was made. The same
    // trial with a purchase, or one still running, leaves the key unset.
    const Case cases[] = {
        {std::nullopt, false, false, false, -1}, {kNow + 7200, false, false, true, -1},
        {kNow - 7200, false, false, false, -1},  {kNow - 7200, true, false, false, 1},
        {kNow - 7200, true, true, false, -1},    {kNow + 7200, true, false, true, -1},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        UplayerPrefs::DeleteAll();
        // An absent expiry is left out rather than stored as zero, so the first row covers a
        // player with no entry at all.
        if (c.expiry) UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), *c.expiry);
        if (c.freeTrial) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), 1);
        if (c.purchased) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), 1);
        // Starts from the opposite of the expected value, so loading has to write the flag in both
        // directions and cannot pass by leaving it alone.
        membership->isMember = !c.member;
        membership->LoadMemberShipData(false);
        EXPECT_EQ(membership->isMember, c.member);
        if (c.expiry) {
            // The float store keeps the expiry to about two minutes.
            EXPECT_NEAR(membership->remainingTime, *c.expiry - kNow, 200);
        }
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BannerUser), -1), c.bannerUser);
    }
}

TEST_F(MemberShipManagerTest, RemovingEndsTheMembershipAndForgetsItsStoredTimes) {
    UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), kNow + 86400);
    UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::RemainingTime), 86400);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignMemberShip), 1);
    membership->LoadMemberShipData(false);
    // Without a membership to begin with, the checks after the removal would pass even if it did
    // nothing.
    ASSERT_TRUE(membership->isMember);
    membership->RemoveMemberShipData();
    EXPECT_FALSE(membership->isMember);
    EXPECT_EQ(membership->remainingTime, 0);
    EXPECT_EQ(membership->expiredTime, 0);
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::ExpiredTime, ENUM_prefsKeys::RemainingTime, ENUM_prefsKeys::SignMemberShip})
        EXPECT_FALSE(UplayerPrefs::HasKey(Key(key))) << Key(key);
    // Loading again shows that the end of the membership was stored and not merely set in the
    // running object.
    membership->LoadMemberShipData(false);
    EXPECT_FALSE(membership->isMember) << "a later start finds no membership";
}

// Activation pays its 20 diamonds once: a renewal while a member changes nothing here.
TEST_F(MemberShipManagerTest, ActivationPaysTheWelcomeDiamondsOnce) {
    // A start value other than zero shows that the 20 are added to the count: 5 + 20 = 25. The
    // second activation must leave it at 25.
    DiamondManager::quantity = 5;
    membership->ActiveMemberShip(false);
    EXPECT_TRUE(membership->isMember);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignMemberShip), -1), 1);
    EXPECT_EQ(DiamondManager::quantity, 25);
    membership->ActiveMemberShip(false);
    EXPECT_EQ(DiamondManager::quantity, 25);
}

TEST_F(MemberShipManagerTest, AnExpiredMembershipPaysNoDailyDiamonds) {
    // The shared fixture has neither of these managers; they are added here for the daily payment
    // and get one frame to start.
    world.Object("Clock")->AddComponent<TimeManager>();
    world.Object("Diamonds")->AddComponent<DiamondManager>();
    world.Frames(1);
    // Set after the frame, so that whatever the managers' start does to the count cannot affect
    // the sums below.
    DiamondManager::quantity = 0;
    UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), kNow - 600);
    membership->LoadMemberShipData(false);
    membership->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 0);
    // The remaining time of an expired membership goes below zero and is not cut off there.
    EXPECT_LT(membership->remainingTime, 0);
    // Still the same day in the same world: the refused call must not have used up the day's
    // payment, so the now valid membership gets its 20.
    UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), kNow + 86400);
    membership->LoadMemberShipData(false);
    membership->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 20);
    membership->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 20) << "once a day";
}

class MemberShipPageTest : public MemberShipManagerTest {
  protected:
    MemberShipGuiController* page = nullptr;
    engine::Text* caption = nullptr;

    // The window is made inactive before the page component is added, so all its fields are set by
    // the time Open first shows it.
    void Build() {
        engine::GameObject* window = world.Object("Window");
        window->SetActive(false);
        page = window->AddComponent<MemberShipGuiController>();
        engine::GameObject* button = world.Object("Join", window);
        page->memberShipButton = button->AddComponent<engine::Button>();
        caption = world.Object("Text", button)->AddComponent<engine::Text>();
        page->infoButton = world.Object("Info", window);
        page->descriptionPage = world.Object("Description", window);
        page->subscribtionText = world.Object("Price", window)->AddComponent<engine::Text>();
    }
    // Opening is activation plus one frame, in which the page fills itself in. A test may close
    // the window and call this again to see it refreshed.
    void Open() {
        page->gameObject().SetActive(true);
        world.Frames(1);
    }
};

TEST_F(MemberShipPageTest, TheOfferShowsTheStorePriceOrItsOwn) {
    Build();
    Open();
    EXPECT_EQ(page->subscribtionText->text, "$4.99") << "no purchase manager";
    page->gameObject().SetActive(false);
    test::ConnectedStore shop(world);
    // The store's usual membership price is also $4.99, the same text the page uses on its own, so
    // it is changed here to tell the two sources apart.
    for (platform::StoreProduct& product : shop.iap->_products)
        if (product.id == "membership") product.priceText = "$5.49";
    Open();
    EXPECT_EQ(page->subscribtionText->text, "$5.49");
    EXPECT_TRUE(page->memberShipButton->interactable());
    EXPECT_TRUE(page->infoButton->activeSelf());
}

TEST_F(MemberShipPageTest, AMemberSeesTheMembershipLineAndARemovalBringsTheOfferBack) {
    Build();
    // A marker text: if the page wrote any price for a member, it would be lost.
    page->subscribtionText->text = "before";
    // Set directly, without a stored expiry, as the page is tested here and not the loading.
    membership->isMember = true;
    Open();
    EXPECT_EQ(caption->text, " You have gold membership ");
    EXPECT_EQ(caption->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(caption->color.a, 0.9f);
    EXPECT_FALSE(page->memberShipButton->interactable());
    EXPECT_FALSE(page->infoButton->activeSelf());
    EXPECT_EQ(page->subscribtionText->text, "before") << "a member's price line is left alone";
    // Called while the window stays open: the reset alone has to bring back the price caption,
    // full opacity and both buttons, without closing and reopening the page.
    page->ResetSignInButton();
    EXPECT_EQ(caption->text, "$4.99");
    EXPECT_FLOAT_EQ(caption->color.a, 1);
    EXPECT_TRUE(page->memberShipButton->interactable());
    EXPECT_TRUE(page->infoButton->activeSelf());
}

}  // namespace
