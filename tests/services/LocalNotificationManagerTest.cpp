/*
 * Checks the index that chooses the next daily reminder message, and how duplicates of its
 * component are removed. Each claim reads the index, walks the message list, keeps the last
 * message passed and saves the new index to the preferences. The table runs this walk over
 * different list lengths and stored texts, then closes the preferences so that only saved values
 * can be read back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/storage/Preferences.h"
#include "platform/Notifications.h"
#include "services/GameNotificationsManager.h"
#include "services/LocalNotificationManager.h"
#include "support/TestWorld.h"

namespace {

struct Walk {
    const char* name;
    int messages;
    std::optional<std::string> stored;
    int claims;
    int index;  // the stored index afterwards
    int kept;   // the message kept by the last walk, -1 for none
};

// Eight steps a claim over lists of several lengths: each lap wraps to the first message; an
// index outside the list never moves.
TEST(LocalNotificationManagerTest, EachClaimWalksTheIndexEightStepsAndWraps) {
    // For an index inside the list of n messages, the new index is (index + 8) % n and the kept
    // message is the one just before it. With 5 messages, 0 becomes 8 % 5 = 3 and keeps 2; the
    // next claim gives 11 % 5 = 1 and keeps 0. Indexes 9 and -1 lie outside and stay as stored,
    // with nothing kept.
    const Walk walks[] = {
        {"fresh install", 5, std::nullopt, 1, 3, 2},    {"second claim wraps past the end", 5, "3", 1, 1, 0},
        {"two claims", 5, std::nullopt, 2, 1, 0},       {"three messages", 3, "0", 1, 2, 1},
        {"a full lap of eight", 8, "0", 1, 0, 7},       {"one message", 1, std::nullopt, 1, 0, 0},
        {"not a number reads as 0", 5, "two", 1, 3, 2}, {"beyond the list", 5, "9", 1, 9, -1},
        {"below the list", 5, "-1", 1, -1, -1},         {"no messages", 0, std::nullopt, 1, 0, -1},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        test::TestWorld world;
        // No stored value stands for a fresh install, which reads as 0. The value is written
        // before the components are created.
        if (walk.stored) {
            engine::Preferences::SetString(LocalNotificationManager::kIndexKey, *walk.stored);
            engine::Preferences::Save();
        }
        engine::GameObject* object = world.Object("GameNotificationsManager");
        auto* service = object->AddComponent<GameNotificationsManager>();
        auto* reminders = object->AddComponent<LocalNotificationManager>();
        for (int i = 0; i < walk.messages; ++i)
            reminders->notifMessage.push_back(
                {"subject " + std::to_string(i), "message " + std::to_string(i)});
        EXPECT_EQ(reminders->manager.get(), service);

        for (int c = 0; c < walk.claims; ++c) reminders->SetDaillyRewardNotification();

        engine::Preferences::Close();  // what was not saved is lost
        EXPECT_EQ(LocalNotificationManager::StoredIndex(), walk.index);
        // If nothing was kept, value_or supplies an empty subject, so the comparison fails with a
        // readable message instead of throwing.
        if (walk.kept < 0)
            EXPECT_FALSE(reminders->Kept().has_value());
        else
            EXPECT_EQ(reminders->Kept().value_or(LocalNotificationManager::notificationTitle{}).subject,
                      "subject " + std::to_string(walk.kept));
        EXPECT_TRUE(platform::Notifications::Current().Scheduled().empty()) << "the walk schedules nothing";
        EXPECT_EQ(reminders->DumpState()["notifIndexNew"], walk.index);
    }
}

// A second copy on the same object removes only itself: the notification service stays.
TEST(LocalNotificationManagerTest, ALaterCopyLeavesTheSharedObjectStanding) {
    // Here the first copy survives. Only the component may go: destroying the whole object would
    // take the notification service with it, as both sit on the same one.
    test::TestWorld world;
    engine::GameObject* object = world.Object("GameNotificationsManager");
    object->AddComponent<GameNotificationsManager>();
    auto* first = object->AddComponent<LocalNotificationManager>();
    object->AddComponent<LocalNotificationManager>();
    world.Frames(1);
    EXPECT_EQ(LocalNotificationManager::ins, first);
    EXPECT_EQ(object->GetComponents<LocalNotificationManager>().size(), 1u);
    EXPECT_NE(GameNotificationsManager::ins, nullptr);
    EXPECT_EQ(&GameNotificationsManager::ins->gameObject(), object);
}

}  // namespace
