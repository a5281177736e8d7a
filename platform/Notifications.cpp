#include "platform/Notifications.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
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

void LocalNotifications::Write() const {
    const std::filesystem::path path = FilePath();
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << ToJson(scheduled_);
        if (!out) {
            engine::Debug::LogWarning("Notifications: cannot write " + temporary.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        engine::Debug::LogWarning("Notifications: cannot write " + path.string() + ": " + error.message());
}

}  // namespace platform
