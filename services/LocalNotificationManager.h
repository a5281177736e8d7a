#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

class GameNotificationsManager;

// The reminder texts beside the notification service on its object. A daily-reward claim walks
// the rotating index over them; the index lives in the plain preferences.
class LocalNotificationManager : public engine::Component, public engine::StateSource {
  public:
    static inline LocalNotificationManager* ins = nullptr;
    static constexpr const char* kIndexKey = "notifIndexNew";
    static constexpr int kStepsPerClaim = 8;

    struct notificationTitle {
        std::string subject;
        std::string message;
    };

    std::vector<notificationTitle> notifMessage;
    engine::Ref<GameNotificationsManager> manager;

    // Eight steps of the rotating index, each keeping the message it stood on; an index outside
    // the list stays where it is. Nothing is scheduled.
    void SetDaillyRewardNotification();

    // The stored index; absent, or not a whole number, reads as 0.
    static int StoredIndex();
    // The message the last walk stood on, none before one.
    const std::optional<notificationTitle>& Kept() const { return kept_; }

    std::string StateName() const override { return "LocalNotificationManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::optional<notificationTitle> kept_;
    int walks_ = 0;
};
