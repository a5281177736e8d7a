/*
 * Checks when the local notification service writes its schedule to disk and when it leaves the
 * file alone. Each test gets a fresh service from the fixture, schedules reminders through
 * Notifications::Current() and then looks at the stored file. The inode tells whether a write has
 * happened, and the parsed JSON tells what was written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Clock.h"
#include "platform/Notifications.h"
#include "support/TestWorld.h"

namespace {

using platform::LocalNotification;
using platform::LocalNotifications;
using platform::Notifications;

// The fire time is counted from the device clock at each call. A test that needs the very same
// notification twice therefore keeps one object instead of calling this again.
LocalNotification Reminder(const char* channel, int minutes) {
    return {channel,  "Title",        "Text",
            "icon_1", "icon_offline", engine::DeviceClock::UtcNow() + std::chrono::minutes(minutes),
            channel};
}

// The file's inode: every write replaces the file with a new one.
std::optional<ino_t> StoredInode() {
    struct stat info {};
    // A stat that fails reads as "no file", which the tests take to mean that nothing has been
    // written yet.
    if (::stat(LocalNotifications::FilePath().c_str(), &info) != 0) return std::nullopt;
    return info.st_ino;
}

nlohmann::json Stored() {
    std::ifstream file(LocalNotifications::FilePath());
    // With exceptions turned off, a missing or malformed file gives a discarded value. That is
    // neither an array nor empty(), so the checks on it fail instead of throwing.
    return nlohmann::json::parse(file, nullptr, false);
}

class NotificationsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Notifications::Install(std::make_shared<LocalNotifications>()); }
    // The world is a member, so it is destroyed after TearDown and still stands while the service
    // is taken out.
    void TearDown() override { Notifications::Install(nullptr); }
    test::TestWorld world;
};

TEST_F(NotificationsFileTest, ABatchStoresTheScheduleOnceWhenItsOutermostScopeCloses) {
    Notifications& service = Notifications::Current();
    {
        const Notifications::Batch outer;
        service.CancelAll();
        {
            const Notifications::Batch inner;
            service.Send(Reminder("Offline_id", 120), "Offline_id");
        }
        EXPECT_FALSE(StoredInode()) << "an inner batch closing stores nothing";
        const int id = service.Send(Reminder("DailyReward_Id", 600), "DailyReward_Id");
        // The update goes to the id just sent, so the file ends with two entries and not three.
        service.Update(id, Reminder("DailyReward_Id", 601), "DailyReward_Id");
        EXPECT_FALSE(StoredInode());
    }
    const nlohmann::json stored = Stored();
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["channelId"], "Offline_id");
    EXPECT_EQ(stored[1]["channelId"], "DailyReward_Id");
}

TEST_F(NotificationsFileTest, AChangeThatLeavesTheScheduleAsWrittenDoesNotRewriteIt) {
    Notifications& service = Notifications::Current();
    const LocalNotification reminder = Reminder("Offline_id", 120);
    const int id = service.Send(reminder, "Offline_id");
    const std::optional<ino_t> first = StoredInode();
    ASSERT_TRUE(first);

    // The same object carries the same fire time, so the schedule equals the one on disk and the
    // inode must stay.
    service.Update(id, reminder, "Offline_id");
    { const Notifications::Batch nothing; }
    EXPECT_EQ(StoredInode(), first);

    service.Update(id, Reminder("Offline_id", 180), "Offline_id");
    EXPECT_NE(StoredInode(), first) << "a changed fire time is written";
    service.CancelAll();
    EXPECT_TRUE(Stored().empty());
}

// A fresh install cancels at start what nothing scheduled: no file says the same as an empty one.
TEST_F(NotificationsFileTest, CancellingAnEmptyScheduleWritesNoFileWhereNoneIs) {
    Notifications& service = Notifications::Current();
    service.CancelAll();
    EXPECT_FALSE(StoredInode());
    const int id = service.Send(Reminder("Offline_id", 120), "Offline_id");
    // A file exists by now, so the empty schedule has to be written; otherwise the cancelled
    // reminder would remain stored.
    service.Cancel(id);
    ASSERT_TRUE(StoredInode()) << "an emptied schedule replaces the one written";
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
