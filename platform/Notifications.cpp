#include "platform/Notifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Notifications> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Notifications& Notifications::Current() {
    if (!current) current = std::make_shared<LocalNotifications>();
    return *current;
}

void Notifications::Install(std::shared_ptr<Notifications> service) {
    current = std::move(service);
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
    scheduled_.push_back(notification);
    Write();
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    Write();
}

std::string LocalNotifications::ToJson(const std::vector<LocalNotification>& schedule) {
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& n : schedule) {
        list.push_back({{"channelId", n.channelId},
                        {"title", n.title},
                        {"text", n.text},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"fireTime", engine::ToIso8601(n.fireTime)}});
    }
    return list.dump(2);
}

std::filesystem::path LocalNotifications::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

// A schedule that cannot be written (a full disk) leaves the last written one in place.
void LocalNotifications::Write() const {
    std::string problem;
    if (!engine::FileOutput::Write(FilePath(), ToJson(scheduled_), problem))
        engine::Debug::LogWarning("Notifications: " + problem);
}

}  // namespace platform
