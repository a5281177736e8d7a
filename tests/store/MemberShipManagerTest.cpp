#include "store/MemberShipManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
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
        std::optional<float> expiry;
        bool freeTrial;
        bool purchased;
        bool member;
        int bannerUser;
    };
    const Case cases[] = {
        {std::nullopt, false, false, false, -1}, {kNow + 7200, false, false, true, -1},
        {kNow - 7200, false, false, false, -1},  {kNow - 7200, true, false, false, 1},
        {kNow - 7200, true, true, false, -1},    {kNow + 7200, true, false, true, -1},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        UplayerPrefs::DeleteAll();
        if (c.expiry) UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::ExpiredTime), *c.expiry);
        if (c.freeTrial) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UserHaveFreeTrial), 1);
        if (c.purchased) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), 1);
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
    ASSERT_TRUE(membership->isMember);
    membership->RemoveMemberShipData();
    EXPECT_FALSE(membership->isMember);
    EXPECT_EQ(membership->remainingTime, 0);
    EXPECT_EQ(membership->expiredTime, 0);
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::ExpiredTime, ENUM_prefsKeys::RemainingTime, ENUM_prefsKeys::SignMemberShip})
        EXPECT_FALSE(UplayerPrefs::HasKey(Key(key))) << Key(key);
    membership->LoadMemberShipData(false);
    EXPECT_FALSE(membership->isMember) << "a later start finds no membership";
}

}  // namespace
