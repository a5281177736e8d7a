/*
 * Checks how reminders are sent and how taps on them are understood. Sending goes through the
 * installed notification service, whose status answer decides the follow-up call, so one test
 * swaps in a scripted service and another uses the default one with a movable clock. Taps are told
 * apart by their intent data, which equals the channel id, and arrive by a direct call, from a
 * launch file or from the service's received event. The reward flag on the manager is the shared
 * result, and it is set only when a hub exists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundations/TimeManager.h"
#include "platform/Notifications.h"
#include "services/GameNotificationsManager.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

// Channels, the status steps of scheduling one reminder, and the taps on a notification.
namespace {

using platform::NotificationStatus;

// A service whose status answer is scripted; it counts what the manager asked of it.
class ScriptedNotifications final : public platform::Notifications {
  public:
    // Returned for whatever id is asked about, so a test picks the branch the manager takes by
    // setting this one field.
    NotificationStatus status = NotificationStatus::Unavailable;
    int sends = 0, updates = 0, cancels = 0;

    void RegisterChannel(const platform::NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    std::vector<platform::NotificationChannel> Channels() const override { return channels; }
    // Ids count up from 1. Update and Cancel therefore expect 1, the id of the first send; a
    // second send would return 2.
    int Send(const platform::LocalNotification& n, const std::string& channelId) override {
        EXPECT_EQ(channelId, n.channelId);
        EXPECT_EQ(n.intentData, channelId) << "a tap is recognised by its channel id";
        return ++sends;
    }
    NotificationStatus Status(int) const override { return status; }
    void Update(int id, const platform::LocalNotification&, const std::string&) override {
        EXPECT_EQ(id, 1);
        ++updates;
    }
    void Cancel(int id) override {
        EXPECT_EQ(id, 1);
        ++cancels;
    }
    void CancelAll() override {}
    std::vector<platform::LocalNotification> Scheduled() const override { return {}; }
    std::optional<std::string> LaunchIntent() const override { return std::nullopt; }

    std::vector<platform::NotificationChannel> channels;
};

TEST(GameNotificationsTest, FiveChannelsAreRegisteredInOrderWithHighImportance) {
    test::TestWorld world;
    world.Object("Notifications")->AddComponent<GameNotificationsManager>();
    const std::vector<platform::NotificationChannel> channels = platform::Notifications::Current().Channels();
    const char* ids[] = {"Offline_id", "DailyReward_Id", "Offline_id_one", "Offline_id_two",
                         "Offline_id_three"};
    // Stops the test on a wrong count, since the loop below indexes the five expected ids by
    // position.
    ASSERT_EQ(channels.size(), 5u);
    for (size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(channels[i].id, ids[i]);
        EXPECT_EQ(channels[i].importance, 4);
        EXPECT_FALSE(channels[i].name.empty());
    }
    EXPECT_EQ(channels[1].description, "Remember to get Daily Reward!");
}

TEST(GameNotificationsTest, TheStatusAfterSendingDecidesBetweenUpdateCancelAndASecondSend) {
    struct Case {
        NotificationStatus status;
        int sends, updates, cancels;
    };
    // A reminder still scheduled is updated in place, a delivered one is cancelled, an unknown one
    // is sent again, and an unavailable status leads to no further call. Unknown thus gives two
    // sends with no update or cancel.
    const Case cases[] = {
        {NotificationStatus::Scheduled, 1, 1, 0},
        {NotificationStatus::Delivered, 1, 0, 1},
        {NotificationStatus::Unknown, 2, 0, 0},
        {NotificationStatus::Unavailable, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        test::TestWorld world;
        // The test keeps its own share of the service, so the counters can be read after the
        // manager has used it. A new one per case starts them from zero.
        auto service = std::make_shared<ScriptedNotifications>();
        service->status = c.status;
        platform::Notifications::Install(service);
        GameNotificationsManager::SendOfflineNotifAndroid("T", "Text", "icon_1", "icon_offline", 120,
                                                          "Offline_id");
        EXPECT_EQ(service->sends, c.sends);
        EXPECT_EQ(service->updates, c.updates);
        EXPECT_EQ(service->cancels, c.cancels);
    }
}

// The device's own service: a reminder is scheduled until its time and delivered from then on.
TEST(GameNotificationsTest, AReminderDueNowIsDeliveredAndCancelledAtOnceALaterOneStays) {
    test::TestWorld world;
    // Delays of 0 and -5 are both already due, so the service reports them as delivered and the
    // manager cancels them. That is why the scheduled list is empty afterwards.
    GameNotificationsManager::SendOfflineNotifAndroid("T", "Text", "icon_1", "icon_offline", 0, "Offline_id");
    GameNotificationsManager::SendOfflineNotifAndroid("T", "Text", "icon_1", "icon_offline", -5,
                                                      "Offline_id_two");
    EXPECT_TRUE(platform::Notifications::Current().Scheduled().empty());
    GameNotificationsManager::SendOfflineNotifAndroid("T", "Text", "icon_1", "icon_daily", 90,
                                                      "DailyReward_Id");
    // This is a copy of the list, so the id can still be looked up after the clock has moved.
    const std::vector<platform::LocalNotification> kept = platform::Notifications::Current().Scheduled();
    ASSERT_EQ(kept.size(), 1u) << "updated in place, not sent twice";
    EXPECT_EQ(kept[0].channelId, "DailyReward_Id");
    EXPECT_EQ(platform::Notifications::Current().Status(kept[0].id), NotificationStatus::Scheduled);
    // The delay passed to the manager is in minutes and the clock counts seconds: 90 * 60 = 5400
    // seconds reaches the due time exactly, and a reminder counts as delivered from that moment
    // on.
    world.clock().Advance(90 * 60);
    EXPECT_EQ(platform::Notifications::Current().Status(kept[0].id), NotificationStatus::Delivered);
}

TEST(GameNotificationsTest, ATapIsHandledByItsIntentDataAndAComeBackTapNeedsTheHub) {
    struct Case {
        const char* intent;
        bool hub;
        const char* line;
        bool reward;
    };
    // Only the three numbered offline ids bring a reward. The fourth row repeats the first without
    // a hub: the click is still logged, but the flag stays false. An id that matches no channel is
    // logged by name and changes nothing.
    const Case cases[] = {
        {"Offline_id_one", true, "Notification clicked for Offline_id_one", true},
        {"Offline_id_two", true, "Notification clicked for Offline_id_two", true},
        {"Offline_id_three", true, "Notification clicked for Offline_id_three", true},
        {"Offline_id_one", false, "Notification clicked for Offline_id_one", false},
        {"DailyReward_Id", true, "Daily reward notification clicked.", false},
        {"Offline_id", true, "Offline notification clicked.", false},
        {"Elsewhere", true, "Unknown notification: Elsewhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.intent) + (c.hub ? " with the hub" : " without the hub"));
        test::TestWorld world;
        if (c.hub) world.Object("Hub")->AddComponent<HudEvenetHandler>();
        auto* notifications = world.Object("Notifications")->AddComponent<GameNotificationsManager>();
        // Capturing starts after the manager exists, so lines logged during its creation cannot
        // satisfy the checks.
        engine::LogCapture log;
        notifications->HandleNotificationClick(c.intent);
        EXPECT_TRUE(log.Contains(std::string("Handling notification: ") + c.intent));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(notifications->isNotificationReward, c.reward);
    }
}

TEST(GameNotificationsTest, TheNotificationThatOpenedTheGameIsHandledAsATap) {
    test::TestWorld world;
    // The file must be complete before the manager is added, because the manager reads it while
    // being created. The temporary stream closes at the end of this statement, which flushes the
    // text.
    std::ofstream(engine::Application::persistentDataPath() / platform::LaunchNotification::kFileName)
        << R"({"intentData": "Offline_id_two"})";
    // The hub has to stand before the manager is added: the launch tap is handled at once, with no
    // frame in between, and without a hub it would bring no reward.
    world.Object("Hub")->AddComponent<HudEvenetHandler>();
    engine::LogCapture log;
    auto* notifications = world.Object("Notifications")->AddComponent<GameNotificationsManager>();
    EXPECT_TRUE(log.Contains("Game WAS opened from a notification!"));
    EXPECT_TRUE(log.Contains("IntentData: Offline_id_two"));
    EXPECT_TRUE(notifications->isNotificationReward);
}

TEST(GameNotificationsTest, TheNewerOfTwoCreationsStaysAndHearsNotificationsArrive) {
    test::TestWorld world;
    auto* older = world.Object("Older")->AddComponent<GameNotificationsManager>();
    // The raw pointer may not be used once the component is destroyed. The Ref turns false
    // instead, which makes the removal testable.
    engine::Ref<GameNotificationsManager> olderRef(older);
    auto* newer = world.Object("Newer")->AddComponent<GameNotificationsManager>();
    // One frame lets the removal of the older component take effect before it is checked.
    world.Frames(1);
    EXPECT_EQ(GameNotificationsManager::ins, newer);
    EXPECT_FALSE(olderRef) << "the older component is destroyed";
    // Both managers registered the same five ids, so the second registration replaces entries
    // instead of growing the list to ten.
    EXPECT_EQ(platform::Notifications::Current().Channels().size(), 5u) << "registered again, once each";
    world.Object("Hub")->AddComponent<HudEvenetHandler>();
    engine::LogCapture log;
    // The event comes from the service, not from a call on the manager, so this also proves that
    // the surviving manager is subscribed.
    platform::Notifications::Current().RaiseReceived("Offline_id_three");
    EXPECT_TRUE(log.Contains("Notification event received!"));
    EXPECT_TRUE(newer->isNotificationReward);
}

}  // namespace
