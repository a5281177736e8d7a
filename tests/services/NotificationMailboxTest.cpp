/*
 * Follows the data of a notification that opened the game into static fields that the rest of the
 * program reads. The fields are filled by operation name, either through direct calls or from a
 * launch file that is consumed when the mailbox component is created. The other tests cover the
 * delayed token request and the call handed to the Android plugin. Since the fields are static,
 * they outlive the component that filled them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "platform/AndroidBridge.h"
#include "platform/Notifications.h"
#include "platform/PushMessaging.h"
#include "services/CrashlyticsInit.h"
#include "services/CustomNotificationHelper.h"
#include "services/CustomNotificationManager.h"
#include "services/FirebaseCloudMessaging.h"
#include "support/TestWorld.h"

// The mailboxes a notification that opened the game fills, and the plugin bridge.
namespace {

class NotificationMailboxTest : public ::testing::Test {
  protected:
    test::TestWorld world;

    // The stream is a temporary, so the file is written and closed when the function returns. Call
    // this before adding the mailbox, which reads the file on creation.
    void WriteLaunch(const std::string& text) {
        std::ofstream(engine::Application::persistentDataPath() / platform::LaunchNotification::kFileName)
            << text;
    }
};

// A plain TEST builds one world per pass, with no fixture world alive beside it. It needs its own
// suite name, because GoogleTest does not allow TEST and TEST_F in the same suite.
TEST(NotificationMailboxTokenTest, TheTokenIsAskedForTwoSecondsAfterStartOnlyWhenTheServicesAreReady) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        test::TestWorld fresh;
        // Set before the component exists, so the value is in place for the whole two-second wait.
        CrashlyticsInit::isAvailable = ready;
        fresh.Object("Push")->AddComponent<FirebaseCloudMessaging>();
        // The checks fall at 1.9, 2.1 and 12.1 seconds. The first two bracket the request, and the
        // last shows that it does not repeat.
        fresh.Advance(1.9);
        EXPECT_EQ(platform::PushMessaging::tokenRequests(), 0);
        fresh.Advance(0.2);
        EXPECT_EQ(platform::PushMessaging::tokenRequests(), ready ? 1 : 0);
        fresh.Advance(10);
        EXPECT_EQ(platform::PushMessaging::tokenRequests(), ready ? 1 : 0) << "asked once";
        EXPECT_EQ(FirebaseCloudMessaging::GetRewardId(), "-1") << "the answer is not kept";
        EXPECT_FALSE(FirebaseCloudMessaging::OneTimeOfferCheck());
    }
}

TEST_F(NotificationMailboxTest, ThePluginFillsTheFieldsByNameAndAnUnfitNumberKeepsItsField) {
    auto* mailbox = world.Object("CustomNotificationManager")->AddComponent<CustomNotificationManager>();
    struct Call {
        const char* operation;
        const char* text;
        bool known;
    };
    // The operation names are matched exactly as spelled here, including GetIntetType. Rows run in
    // order, so each unfit number comes after a good one: 40000 exceeds the 16-bit maximum of
    // 32767 and leaves 250, while "two" and the empty text leave -3. The result tells whether the
    // name is known, not whether the value was taken.
    const Call calls[] = {
        {"GetIntetType", "gift", true},
        {"GetIntentRewardId", "17", true},
        {"GetIntentGiftType", "diamond", true},
        {"GetIntentGiftCount", "250", true},
        {"GetIntentGiftIndex", "-3", true},
        {"GetIntentGiftCount", "40000", true},
        {"GetIntentGiftIndex", "two", true},
        {"GetIntentGiftIndex", "", true},
        {"Unknown", "1", false},
    };
    for (const Call& c : calls) EXPECT_EQ(mailbox->CallByName(c.operation, c.text), c.known) << c.operation;
    EXPECT_EQ(CustomNotificationManager::GetNotificationType(), "gift");
    EXPECT_EQ(CustomNotificationManager::GetNotificationRewardId(), "17");
    EXPECT_EQ(CustomNotificationManager::GetNotificationGiftType(), "diamond");
    EXPECT_EQ(CustomNotificationManager::GetNotificationGiftCount(), 250) << "40000 is past 16 bits";
    EXPECT_EQ(CustomNotificationManager::GetNotificationGiftIndex(), -3);
    CustomNotificationManager::ResetRewardId();
    EXPECT_EQ(CustomNotificationManager::GetNotificationRewardId(), "-1");
}

TEST_F(NotificationMailboxTest, TheLaunchFileIsReadOnceRemovedAndItsFieldsReachTheMailbox) {
    WriteLaunch(
        R"({"intentData": "Offline_id_one", "fields": {"GetIntentRewardId": "17", "GetIntetType": 5}})");
    world.Object("CustomNotificationManager")->AddComponent<CustomNotificationManager>();
    EXPECT_EQ(CustomNotificationManager::rewardId, "17");
    EXPECT_EQ(CustomNotificationManager::type, "") << "a field that is not a text is left out";
    EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath() /
                                         platform::LaunchNotification::kFileName));
    // The intent data is still answered after the file is gone, so it is held in memory from the
    // first read.
    EXPECT_EQ(platform::Notifications::Current().LaunchIntent(), "Offline_id_one");
    CustomNotificationManager::ResetRewardId();
    // A second mailbox would set the id back to 17 if the fields were delivered again.
    world.Object("Again")->AddComponent<CustomNotificationManager>();
    EXPECT_EQ(CustomNotificationManager::rewardId, "-1") << "the plugin hands the fields over once";
}

TEST_F(NotificationMailboxTest, AnUnfitLaunchFileIsTakenAsNone) {
    // The samples cover a wrong top-level type, text that does not parse, an object whose two
    // entries have the wrong types, and an object without entries.
    const char* texts[] = {"[1, 2]", "not json", R"({"intentData": 4, "fields": []})", "{}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const platform::LaunchNotification read = platform::LaunchNotification::Parse(text);
        EXPECT_FALSE(read.intentData);
        EXPECT_TRUE(read.fields.empty());
    }
    EXPECT_FALSE(platform::Notifications::Current().LaunchIntent()) << "no file: not opened from one";
}

TEST_F(NotificationMailboxTest, TheAndroidSideReachesThePluginsSendOperationWithTheActivity) {
    auto* helper = world.Object("CustomNotificationHelper")->AddComponent<CustomNotificationHelper>();
    world.Frames(1);
    helper->ReceiveFromAndroid("ignored");
    // Stops here if no call was recorded, because the next check reads element 0.
    ASSERT_EQ(platform::AndroidBridge::staticCalls().size(), 1u);
    EXPECT_EQ(platform::AndroidBridge::staticCalls()[0],
              (platform::AndroidBridge::StaticCall{"com.media.notification.CustomNotification",
                                                   "sendNotification", true}));
}

}  // namespace
