/*
 * Rotates a stored index over the reminder texts and remembers the message it last stood on. Each
 * step reads the index back from the preferences, so the rotation carries on across runs.
 */
#include "services/LocalNotificationManager.h"

#include <charconv>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "services/GameNotificationsManager.h"

namespace {
engine::StaticReset reset([] { LocalNotificationManager::ins = nullptr; });
}  // namespace

void LocalNotificationManager::Awake() {
    // The object also carries the notification service: a later copy removes only itself.
    if (!engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent)) return;
    if (!manager) manager = gameObject().GetComponent<GameNotificationsManager>();
}

void LocalNotificationManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int LocalNotificationManager::StoredIndex() {
    const std::string text = engine::Preferences::GetString(kIndexKey);
    int value = 0;
    // The whole text must be consumed, so "12x" reads as 0; "-3" does parse, and the range check
    // of the walk turns it away.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void LocalNotificationManager::SetDaillyRewardNotification() {
    ++walks_;
    const int count = static_cast<int>(notifMessage.size());
    for (int step = 0; step < kStepsPerClaim; ++step) {
        const int index = StoredIndex();
        if (index < 0 || index >= count) continue;
        kept_ = notifMessage[static_cast<size_t>(index)];
        // The last entry wraps to the first: with 3 messages and a stored 0, the eight steps stand
        // on 0, 1, 2, 0, 1, 2, 0, 1 and leave 2 stored.
        engine::Preferences::SetString(kIndexKey, std::to_string(index + 1 < count ? index + 1 : 0));
        engine::Preferences::Save();
    }
}

nlohmann::json LocalNotificationManager::DumpState() const {
    return {{"notifIndexNew", StoredIndex()},
            {"messages", notifMessage.size()},
            {"kept", kept_ ? kept_->subject : std::string()},
            {"walks", walks_}};
}
