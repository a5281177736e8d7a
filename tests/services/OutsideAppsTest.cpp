/*
 * Covers the places where the game hands over to another app and must cope with the answer. The
 * rate prompt opens the store and pays its reward either on closing or on the return, with a
 * stored flag that prevents a second payment. The mail tests compare complete links, as blanks and
 * separators in a value have to be escaped. The share tests hold the sheet open to show that one
 * share runs at a time and that the button is freed by refusal and failure alike. Finally,
 * settings values are checked before they become parts of links.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Links.h"
#include "platform/ShareSheet.h"
#include "services/EmailConnect.h"
#include "services/RateUsManager.h"
#include "services/ServicesSettings.h"
#include "services/ShotManager.h"
#include "session/DiamondManager.h"
#include "session/UIPagePriorityManager.h"
#include "support/HubWorld.h"

// The rate prompt's reward, the feedback mail link and the screenshot share.
namespace {

// Returns a reference to the service's own list, so each call sees links opened since the last
// one; keep a copy of a link or size that is compared later. The reference cast throws
// std::bad_cast if another link service is installed.
const std::vector<std::string>& Opened() {
    return dynamic_cast<const platform::LocalLinks&>(platform::Links::Current()).Opened();
}

class RatePromptTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    RateUsManager* rate = nullptr;
    UIPagePriorityManager* pages = nullptr;

    // The window is assigned before the prompt opens it, and the frame lets the new components
    // start first. Each test thus begins with the prompt showing and no diamonds.
    void SetUp() override {
        w.world.Object("Diamonds")->AddComponent<DiamondManager>();
        pages = w.world.Object("Pages")->AddComponent<UIPagePriorityManager>();
        rate = w.world.Object("Rate")->AddComponent<RateUsManager>();
        w.hub->rateUsWindow = w.Window("rateus", w.half);
        w.world.Frames(1);
        w.hub->OpenRateUsWindow();
    }

    // The fallbacks -1 and "<absent>" cannot be mistaken for stored values, so a missing save
    // shows up as a failure.
    static int StoredFlag() { return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RateFlag), -1); }
    static std::string StoredDiamonds() {
        return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), "<absent>");
    }
    void ReturnFromStore() {
        w.world.runtime().Pause();
        w.world.runtime().Resume(30);
    }
};

// The flag goes from 1 (store opened) to 3 (finished) as soon as the window closes, while the
// diamonds follow a moment later. Because 3 is stored first, the later return finds the prompt
// finished and adds nothing: the quantity stays at 20 instead of reaching 40.
TEST_F(RatePromptTest, RatingThenClosingPaysTwentyOnceAndALaterReturnNothing) {
    rate->RateUsButton();
    EXPECT_EQ(Opened().back(), "market://details?id=com.hangar.idletycoon");
    EXPECT_EQ(StoredFlag(), 1);
    rate->CloseWindow();
    EXPECT_FALSE(w.hub->rateUsWindow->activeSelf());
    EXPECT_EQ(StoredFlag(), 3) << "finished before the reward starts";
    w.world.Advance(0.3);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 20);
    EXPECT_EQ(StoredDiamonds(), "20") << "saved when added";
    ReturnFromStore();
    w.world.Advance(1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 20);
    EXPECT_FALSE(rate->clickRateButton) << "the return was handled";
}

TEST_F(RatePromptTest, TheReturnFromTheStorePaysAndClosesThePrompt) {
    rate->RateUsButton();
    // The window is never closed by hand here, so the return has to do both jobs: close it and
    // start the reward.
    ReturnFromStore();
    EXPECT_FALSE(w.hub->rateUsWindow->activeSelf());
    w.world.Advance(0.3);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 20);
    // A second rating later opens the store again and pays nothing.
    rate->RateUsButton();
    ReturnFromStore();
    w.world.Advance(1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 20);
    EXPECT_EQ(StoredFlag(), 3);
}

TEST_F(RatePromptTest, DecliningAfterRatingEndsThePromptWithoutAReward) {
    rate->RateUsButton();
    // Declining stores 3 as well, so the return from the store cannot pay even though the rate
    // button was pressed.
    rate->DontShowRateUs();
    ReturnFromStore();
    w.world.Advance(1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    EXPECT_EQ(StoredFlag(), 3);
}

TEST_F(RatePromptTest, TheRewardWaitsWhileTheLevelUpPageShows) {
    pages->isLevelUp = true;
    rate->RateUsButton();
    rate->CloseWindow();
    // The reward is only held back, not dropped: after five seconds nothing is paid, and it
    // arrives within a quarter of a second once the level-up flag clears.
    w.world.Advance(5);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    pages->isLevelUp = false;
    w.world.Advance(0.25);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 20);
}

TEST(FeedbackMailTest, BlanksArriveAsPercentTwentyAndTheLinksComeFromTheSettings) {
    test::TestWorld world;
    auto* mail = world.Object("EmailConnect")->AddComponent<EmailConnect>();
    world.Frames(1);
    EXPECT_EQ(EmailConnect::MyEscapeURL("a b+c&d=e?"), "a%20b%2Bc%26d%3De%3F");
    mail->SendEmail();
    // Copied, because the links opened below add to the list and could move its elements.
    const std::string link = Opened().back();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check. The rest of the subject depends on the device and is tested piece by piece.
    EXPECT_EQ(
        link.rfind("mailto:feedback@hangar-game.example?subject=Feedback%20from%20vorlith%20%2C%20Device", 0),
        0u)
        << link;
    // Form encoding would write a blank as a plus sign, which mail links do not turn back into a
    // blank.
    EXPECT_EQ(link.find('+'), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos) << link;
    EXPECT_NE(link.find("LastPlane%20%3A%20"), std::string::npos) << link;
    EXPECT_EQ(link.substr(link.size() - 6), "&body=");
    mail->SendRecoveryEmail("help@hangar-game.example");
    EXPECT_EQ(Opened().back(),
              "mailto:help@hangar-game.example?subject=Recovery%20email&body=Please%20send%20me%20a%"
              "20recovery%20email");
    // The count is compared because a refused address leaves the earlier link as the last one,
    // which says nothing about the refusal.
    const size_t before = Opened().size();
    mail->SendRecoveryEmail("x@y.example?cc=other@z.example");
    EXPECT_EQ(Opened().size(), before) << "an address that adds to the link is not sent";
    EmailConnect::OpenPrivacyPolicy();
    EXPECT_EQ(Opened().back(), "https://www.hangar-game.example/privacyPolicy");
    mail->OpenInstagram();
    EXPECT_EQ(Opened().back(), "https://www.instagram.com/hangar.game");
}

// A share sheet that stays open until the test closes it.
class HeldShareSheet final : public platform::ShareSheet {
  public:
    // Stores the callback instead of calling it, so the share stays unfinished until the test runs
    // pending. A later share replaces the stored callback.
    void ShareFile(const std::filesystem::path& file, Done done) override {
        files.push_back(file);
        pending = std::move(done);
    }
    std::vector<std::filesystem::path> files;
    Done pending;
};

TEST(ScreenshotShareTest, ASecondTapWhileTheSheetIsOpenDoesNothingAndTheAnswerFreesTheButton) {
    test::HubWorld w;
    w.hub->LoadingWindow = w.Window("loading", w.full);
    auto sheet = std::make_shared<HeldShareSheet>();
    platform::ShareSheet::Install(sheet);
    int captures = 0;
    bool coveredWhenTaken = false;
    // Stands in for the real capture and records whether the loading page was showing. The value
    // is kept with a logical or, so one covered picture is remembered even if a later one is
    // clear.
    platform::ShareSheet::InstallCapture([&](const std::filesystem::path& file, std::string&) {
        ++captures;
        coveredWhenTaken = coveredWhenTaken || w.hub->LoadingWindow->activeSelf();
        std::ofstream(file) << "png";
        return true;
    });
    auto* shot = w.world.Object("ShotManager")->AddComponent<ShotManager>();
    // The second tap comes before any frame has run and the third while the sheet is open. Both
    // must be ignored, which leaves one capture and one shared file.
    shot->ShareBtnPress();
    shot->ShareBtnPress();
    w.world.Frames(2);
    shot->ShareBtnPress();
    w.world.Frames(2);
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(coveredWhenTaken) << "the picture is taken before the loading page shows";
    ASSERT_EQ(sheet->files.size(), 1u);
    EXPECT_EQ(sheet->files[0], platform::ShareSheet::TemporaryCachePath() / "Brantel.png");
    EXPECT_TRUE(std::filesystem::exists(sheet->files[0]));
    EXPECT_TRUE(shot->isProcessing);
    EXPECT_TRUE(w.hub->LoadingWindow->activeSelf());
    // A refusal is the harder case: the button and the loading page must be released even though
    // nothing was shared. The last tap then proves that a new share can start.
    sheet->pending(false);
    EXPECT_FALSE(shot->isProcessing) << "whatever the answer";
    EXPECT_FALSE(w.hub->LoadingWindow->activeSelf());
    shot->ShareBtnPress();
    w.world.Frames(2);
    EXPECT_EQ(captures, 2);
}

TEST(ScreenshotShareTest, AFailedCaptureFreesTheButtonAndClosesTheLoadingPage) {
    test::HubWorld w;
    w.hub->LoadingWindow = w.Window("loading", w.full);
    // This test installs neither a capture nor a sheet. The failed picture must end the share by
    // itself, as no sheet will answer later, and it is not counted as one.
    auto* shot = w.world.Object("ShotManager")->AddComponent<ShotManager>();
    shot->ShareBtnPress();
    w.world.Frames(2);
    EXPECT_FALSE(shot->isProcessing);
    EXPECT_FALSE(w.hub->LoadingWindow->activeSelf());
    EXPECT_EQ(shot->DumpState()["shares"], 0);
}

}  // namespace

namespace {

// The store ids, mailbox, social page and web host end up inside links: a value that could add
// to a link, or point it elsewhere, keeps the built-in one.
TEST(LinkSettingsTest, OnlyValuesThatCannotReshapeALinkAreTaken) {
    // A refused value is compared with this default object, so the test needs no copy of the
    // built-in texts.
    const ServicesSettings builtIn;
    struct Case {
        const char* entry;
        const char* value;
        bool taken;
        std::string ServicesSettings::*field;
    };
    // Ids may hold letters, digits, dots and underscores, but not an ampersand, which would start
    // another parameter. The social link must use https and have no query. The web host may not
    // bring a path, because page paths such as /privacyPolicy are added to it.
    const Case cases[] = {
        {"appPackageId", "com.maker.game_2", true, &ServicesSettings::appPackageId},
        {"appPackageId", "com.maker&id=other", false, &ServicesSettings::appPackageId},
        {"firstCrossStoreId", "", false, &ServicesSettings::firstCrossStoreId},
        {"secondCrossStoreId", "com.maker.other", true, &ServicesSettings::secondCrossStoreId},
        {"feedbackEmail", "team@maker.example", true, &ServicesSettings::feedbackEmail},
        {"feedbackEmail", "team@maker.example?cc=x@y.example", false, &ServicesSettings::feedbackEmail},
        {"instagramLink", "https://social.example/maker.game", true, &ServicesSettings::instagramLink},
        {"instagramLink", "http://social.example/maker", false, &ServicesSettings::instagramLink},
        {"instagramLink", "https://social.example/a?b=c", false, &ServicesSettings::instagramLink},
        {"webHost", "https://maker.example", true, &ServicesSettings::webHost},
        {"webHost", "https://maker.example/path", false, &ServicesSettings::webHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " = " + c.value);
        // Each case supplies a single entry, so the other settings keep their defaults. The member
        // pointer then picks the one field to compare.
        const ServicesSettings read = ServicesSettings::Read(nlohmann::json{{c.entry, c.value}}.dump());
        EXPECT_EQ(read.*c.field, c.taken ? std::string(c.value) : builtIn.*c.field);
    }
}

}  // namespace
