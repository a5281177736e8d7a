#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    // Handed back to the app when the notification is tapped.
    std::string intentData;
    // Given by the service when sent.
    int id = 0;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // 4 is high.
    int importance = 0;
    bool operator==(const NotificationChannel&) const = default;
};

// Unavailable: the service cannot tell.
enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

// Local notifications of the device: scheduled ones wait for their time, delivered ones stay
// shown until cancelled.
class Notifications {
  public:
    using ReceivedListener = std::function<void(const std::string& intentData)>;

    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Sends on the channel; the id the service gave the notification.
    virtual int Send(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // Replaces the content of a notification that was sent.
    virtual void Update(int id, const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void Cancel(int id) = 0;
    // Cancels every shown and every scheduled notification.
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // The intent data of the notification that opened the app; none when it was not opened so.
    virtual std::optional<std::string> LaunchIntent() const = 0;

    // On the notification's own channel.
    void Schedule(const LocalNotification& notification) { Send(notification, notification.channelId); }

    // Changes made while one is open are stored once, when the outermost closes.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Notifications that arrive while the app runs; the id removes the listener.
    int AddReceivedListener(ReceivedListener listener);
    void RemoveReceivedListener(int id);
    void RaiseReceived(const std::string& intentData);

    // The service in use; a LocalNotifications until another is installed.
    static Notifications& Current();
    static void Install(std::shared_ptr<Notifications> service);

  protected:
    // True while a batch is open: the change is kept for its close.
    static bool Deferring();
    // Stores what the batch held back.
    virtual void StoreDeferred() {}

  private:
    std::map<int, ReceivedListener> listeners_;
    int nextListener_ = 1;
};

// This machine has no notification centre: the schedule is kept as JSON in
// "notifications.json" of the data folder, rewritten on every change of its text. A notification is
// scheduled until its fire time on the device clock and delivered from then on; one sent with
// a fire time already passed is delivered at once, and received while the app runs. A file that
// cannot be written is logged; the schedule in memory stays as asked. The launch intent is the
// one of "launch_notification.json" (LaunchNotification).
class LocalNotifications final : public Notifications {
  public:
    static constexpr const char* kFileName = "notifications.json";

    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    int Send(const LocalNotification& notification, const std::string& channelId) override;
    NotificationStatus Status(int id) const override;
    void Update(int id, const LocalNotification& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    std::optional<std::string> LaunchIntent() const override;

    // The schedule as stored: [{"id", "channelId", "title", "text", "smallIcon", "largeIcon",
    // "intentData", "fireTime" (ISO-8601 UTC)}, ...] in the order sent.
    static std::string ToJson(const std::vector<LocalNotification>& schedule);
    static std::filesystem::path FilePath();

  private:
    // Writes the schedule unless this process last wrote the very same text to the same file.
    void Write();
    void StoreDeferred() override { Write(); }
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    int nextId_ = 1;
    std::filesystem::path writtenPath_;
    std::string writtenText_;
};

// The notification that opened the game, as the device hands it over: "launch_notification.json"
// in the data folder, {"intentData": text, "fields": {name: text, ...}}, read once per process
// and removed. The fields are what the maker's custom-notification plugin passes to the game, by
// operation name, in the order written. An unfit file is logged and taken as none.
class LaunchNotification {
  public:
    static constexpr const char* kFileName = "launch_notification.json";

    std::optional<std::string> intentData;
    std::vector<std::pair<std::string, std::string>> fields;

    // Reads the file on the first call of the process.
    static const LaunchNotification& Current();
    // The fields, once; later calls get none.
    static std::vector<std::pair<std::string, std::string>> TakeFields();
    static LaunchNotification Parse(const std::string& text);
};

}  // namespace platform
