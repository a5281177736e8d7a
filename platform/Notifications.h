#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace platform {

struct LocalNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    engine::SystemTime fireTime;
};

// Local notifications of the device: scheduled ones wait for their time, delivered ones stay
// shown until cancelled.
class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Cancels every shown and every scheduled notification.
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;

    // The service in use; a LocalNotifications until another is installed.
    static Notifications& Current();
    static void Install(std::shared_ptr<Notifications> service);
};

// This machine has no notification centre: the schedule is kept as JSON in
// "notifications.json" of the data folder, rewritten on every change. A file that cannot be
// written is logged; the schedule in memory stays as asked.
class LocalNotifications final : public Notifications {
  public:
    static constexpr const char* kFileName = "notifications.json";

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }

    // The schedule as stored: [{"channelId", "title", "text", "smallIcon", "largeIcon",
    // "fireTime" (ISO-8601 UTC)}, ...] in the order scheduled.
    static std::string ToJson(const std::vector<LocalNotification>& schedule);
    static std::filesystem::path FilePath();

  private:
    void Write() const;
    std::vector<LocalNotification> scheduled_;
};

}  // namespace platform
