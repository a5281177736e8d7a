/*
 * Tests what the window hub does when it starts and how it keeps the one-day window of a banner
 * removal. StartHub adds the hub and runs one frame, in which its start works with what the world
 * holds by then, so objects it should find must be made earlier. Two stores take part: the time
 * stamp lies in engine::Preferences and the flags in UplayerPrefs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "progression/LeaderBoardHudManager.h"
#include "store/SpecialOfferManager.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

using std::chrono::hours;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

class WindowHubStartTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    HudEvenetHandler* hub = nullptr;

    // The preferences come first, because the hub's start already writes a flag through them.
    void SetUp() override { world.Object("Prefs")->AddComponent<UplayerPrefs>(); }

    // The pop-up is assigned between adding the hub and running the frame, since the start runs in
    // that frame and may open it.
    void StartHub() {
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        hub->FreeGoldMemberShipPopUp = world.Object("GoldPopUp");
        hub->FreeGoldMemberShipPopUp->SetActive(false);
        world.Frames(1);
    }

    // Gives the device time minus some hours as text: at noon, 23 hours ago is 13:00 of the day
    // before. The tests compare whole strings, so this must keep the precision the hub writes.
    std::string Stamp(hours ago) const {
        const auto now =
            std::chrono::time_point_cast<std::chrono::microseconds>(engine::DeviceClock::UtcNow());
        return WebRequest::ToIso8601(now - ago);
    }
};

TEST_F(WindowHubStartTest, StartAsksForTheOfferRecordsTheListTopAndStartsTheBannerWindow) {
    auto* offers = world.Object("Offers")->AddComponent<DiamondShop::Special::SpecialOfferManager>();
    auto* board = world.Object("Board")->AddComponent<LeaderBoardHudManager>();
    engine::RectTransform* list = engine::RectTransform::Create("List");
    // Two different numbers, set before the hub starts, so that a mix-up of x and y would show.
    list->SetOffsetMax({12, -34});
    board->leaderboardScrollView = &list->gameObject();
    StartHub();
    EXPECT_TRUE(offers->resultLoaded) << "the hub's start builds the special offer";
    EXPECT_EQ(hub->leaderboardScrollViewTop.x, 12);
    EXPECT_EQ(hub->leaderboardScrollViewTop.y, -34);
    EXPECT_EQ(engine::Preferences::GetString(HudEvenetHandler::kLastRefreshTimeKey), Stamp(hours(0)));
    // The default of -1 tells a missing flag from a stored 0.
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::RemoveBannerAdButtonFlag), -1), 0);
}

// The one-day window of the banner removal: it starts at the first call; inside it a running
// removal (flag 1) stays; a call a day later or more ends it and starts a new window.
TEST_F(WindowHubStartTest, ABannerRemovalLastsUntilItsWindowIsADayOld) {
    struct Case {
        const char* name;
        std::optional<int> stampedHoursAgo;
        int removalFlag;
        bool cleared;
        bool restamped;
    };
    const Case cases[] = {
        {"first call", std::nullopt, 1, true, true},
        {"removal running, 23 h into the window", 23, 1, false, false},
        {"no removal, 23 h into the window", 23, 0, true, false},
        {"removal running, 25 h into the window", 25, 1, true, true},
    };
    // One hub serves all cases. Its start has already written a stamp and a flag, so each case
    // sets the stamp and both flags anew before its call.
    StartHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stamp = c.stampedHoursAgo ? Stamp(hours(*c.stampedHoursAgo)) : "";
        engine::Preferences::SetString(HudEvenetHandler::kLastRefreshTimeKey, stamp);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::RemoveBannerAdButtonFlag), c.removalFlag);
        // Starts at 1 in each case, so a 0 afterwards shows that the call cleared it.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUserTemporary), 1);
        hub->EnableTheRemoveBannerButton(false);
        // At 23 h with flag 1 nothing changes. At 23 h with flag 0 the temporary mark goes to 0
        // but the stamp stays. At 25 h both values are 0 and the stamp is new.
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BannerUserTemporary), -1), c.cleared ? 0 : 1);
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::RemoveBannerAdButtonFlag), -1),
                  c.cleared ? 0 : c.removalFlag);
        EXPECT_EQ(engine::Preferences::GetString(HudEvenetHandler::kLastRefreshTimeKey),
                  c.restamped ? Stamp(hours(0)) : stamp);
    }
}

TEST_F(WindowHubStartTest, TheGoldMembershipPopUpWaitsOutAMiniGameEnteredFromTheOffer) {
    struct Case {
        const char* name;
        bool rescue;
        bool quiz;
        bool opens;
    };
    const Case cases[] = {
        {"no mini-game", false, false, true},
        {"rescue game from the offer", true, false, false},
        {"quiz from the offer", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pop-up is decided in the hub's first frame, so each case needs a new hub, and gets
        // it in a world of its own.
        test::TestWorld caseWorld;
        caseWorld.Object("Prefs")->AddComponent<UplayerPrefs>();
        // Session 2 and level 3 are the same in all cases. The first case shows that the pop-up
        // opens with them, so in the others only the mini-game flag can hold it back.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayerSession), 2);
        CarRepository::lastFreeCar = 3;
        // Both flags are static and are written in every case, also with false, so the rescue case
        // does not carry over into the quiz case.
        MiniGameManager::InMiniMergeGameForLimitedTimeOffer = c.rescue;
        VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer = c.quiz;
        auto* caseHub = caseWorld.Object("Hub")->AddComponent<HudEvenetHandler>();
        caseHub->FreeGoldMemberShipPopUp = caseWorld.Object("GoldPopUp");
        caseHub->FreeGoldMemberShipPopUp->SetActive(false);
        caseWorld.Frames(1);
        EXPECT_EQ(caseHub->FreeGoldMemberShipPopUp->activeSelf(), c.opens);
    }
}

}  // namespace
