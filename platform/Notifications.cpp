/*
 * Keeps the notification list in memory, mirrors it to a JSON file, and reads the file that tells
 * which notification opened the app. Send, Update, Cancel and CancelAll change the list first and
 * then call Write, which holds back while a Batch is open and skips text it has already stored. No
 * timer runs here: Status compares the fire time with the device clock each time it is asked.
 */
#include "platform/Notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Notifications> current;
std::optional<LaunchNotification> launch;
bool fieldsTaken = false;
engine::StaticReset reset([] {
    current.reset();
    launch.reset();
    fieldsTaken = false;
});

// The reset leaves this count alone, because an open Batch still takes one off when it closes.
// From zero that would give -1, and the next Batch would bring it to 0 and defer nothing.
int openBatches = 0;

// More than the plugin ever passes; a longer list or text is not one of its notifications.
constexpr size_t kMostFields = 16;
constexpr size_t kLongestText = 1024;
}  // namespace

Notifications& Notifications::Current() {
    if (!current) current = std::make_shared<LocalNotifications>();
    return *current;
}

void Notifications::Install(std::shared_ptr<Notifications> service) {
    current = std::move(service);
}

Notifications::Batch::Batch() {
    ++openBatches;
}

Notifications::Batch::~Batch() {
    // Two nested batches take the count through 1, 2, 1, 0, and only the last step stores. The
    // service is looked up here, so one installed while the batch was open gets the call instead
    // of the one it replaced.
    if (--openBatches == 0) Current().StoreDeferred();
}

bool Notifications::Deferring() {
    return openBatches > 0;
}

int Notifications::AddReceivedListener(ReceivedListener listener) {
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void Notifications::RemoveReceivedListener(int id) {
    listeners_.erase(id);
}

void Notifications::RaiseReceived(const std::string& intentData) {
    // A listener may remove itself.
    const std::map<int, ReceivedListener> listeners = listeners_;
    // The loop runs over the copy, so a listener removed during the round is still called and one
    // added waits for the next.
    for (const auto& [id, listener] : listeners) listener(intentData);
}

// A known id keeps its place in the list and takes the new content. Channels stay in memory and
// are not part of the stored schedule.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    const auto same = [&channel](const NotificationChannel& c) { return c.id == channel.id; };
    const auto it = std::find_if(channels_.begin(), channels_.end(), same);
    if (it == channels_.end()) {
        channels_.push_back(channel);
    } else {
        *it = channel;
    }
}

int LocalNotifications::Send(const LocalNotification& notification, const std::string& channelId) {
    LocalNotification sent = notification;
    sent.channelId = channelId;
    // Ids are not reused after a cancel, so an old id cannot reach a newer notification.
    sent.id = nextId_++;
    scheduled_.push_back(sent);
    Write();
    // Listeners run after the list is updated, so one that asks for the status or cancels finds
    // the notification there. A fire time equal to now counts as passed, as it does in Status.
    if (sent.fireTime <= engine::DeviceClock::UtcNow()) RaiseReceived(sent.intentData);
    return sent.id;
}

NotificationStatus LocalNotifications::Status(int id) const {
    const auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                                 [id](const LocalNotification& n) { return n.id == id; });
    // A cancelled id and one never sent look the same here.
    if (it == scheduled_.end()) return NotificationStatus::Unknown;
    return it->fireTime > engine::DeviceClock::UtcNow() ? NotificationStatus::Scheduled
                                                        : NotificationStatus::Delivered;
}

void LocalNotifications::Update(int id, const LocalNotification& notification, const std::string& channelId) {
    for (LocalNotification& n : scheduled_) {
        if (n.id != id) continue;
        n = notification;
        // The assignment above also copied the caller's channel and id, so both are set again;
        // otherwise later calls with this id could miss the entry.
        n.channelId = channelId;
        n.id = id;
        Write();
        return;
    }
}

void LocalNotifications::Cancel(int id) {
    const auto removed = std::remove_if(scheduled_.begin(), scheduled_.end(),
                                        [id](const LocalNotification& n) { return n.id == id; });
    if (removed == scheduled_.end()) return;
    scheduled_.erase(removed, scheduled_.end());
    Write();
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    Write();
}

std::optional<std::string> LocalNotifications::LaunchIntent() const {
    return LaunchNotification::Current().intentData;
}

std::string LocalNotifications::ToJson(const std::vector<LocalNotification>& schedule) {
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& n : schedule) {
        list.push_back({{"id", n.id},
                        {"channelId", n.channelId},
                        {"title", n.title},
                        {"text", n.text},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"intentData", n.intentData},
                        {"fireTime", engine::ToIso8601(n.fireTime)}});
    }
    return list.dump(2);
}

std::filesystem::path LocalNotifications::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

// A schedule that cannot be written (a full disk) leaves the last written one in place, and is
// tried again on the next change.
void LocalNotifications::Write() {
    if (Deferring()) return;
    std::filesystem::path path = FilePath();
    std::string text = ToJson(scheduled_);
    // The path is compared too, so an unchanged schedule is still written when the data folder has
    // moved.
    if (path == writtenPath_ && text == writtenText_) return;
    // No file schedules nothing, as an empty one does.
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // file. A file from an earlier run is overwritten with "[]", since writtenPath_ starts empty.
    if (scheduled_.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string problem;
    if (!engine::FileOutput::Write(path, text, problem)) {
        engine::Debug::LogWarning("Notifications: " + problem);
        // An empty path never matches the real one, so the next Write tries the disk even if the
        // list is back to the text last stored.
        writtenPath_.clear();
        return;
    }
    writtenPath_ = std::move(path);
    writtenText_ = std::move(text);
}

LaunchNotification LaunchNotification::Parse(const std::string& text) {
    LaunchNotification read;
    const auto json =
        engine::BoundedJson::ParseOrdered(text, "Launch notification", engine::BoundedJson::kReply);
    if (!json || !json->is_object()) {
        engine::Debug::LogWarning("Launch notification: not a JSON object; taken as none");
        return read;
    }
    if (const auto it = json->find("intentData"); it != json->end()) {
        // Sizes are in bytes: 1024 pass, 1025 do not. A refused intentData does not stop the
        // fields from being read.
        if (it->is_string() && it->get<std::string>().size() <= kLongestText) {
            read.intentData = it->get<std::string>();
        } else {
            engine::Debug::LogWarning(
                "Launch notification: \"intentData\" is not a short text; taken as none");
        }
    }
    const auto fields = json->find("fields");
    if (fields == json->end()) return read;
    // Too many fields drop the whole set, while a single unfit field further down drops only
    // itself.
    if (!fields->is_object() || fields->size() > kMostFields) {
        engine::Debug::LogWarning("Launch notification: \"fields\" is not a short object; none taken");
        return read;
    }
    for (const auto& [name, value] : fields->items()) {
        if (!value.is_string() || value.get<std::string>().size() > kLongestText ||
            name.size() > kLongestText) {
            engine::Debug::LogWarning("Launch notification: field \"" + name.substr(0, 64) +
                                      "\" is not a short text; left out");
            continue;
        }
        read.fields.emplace_back(name, value.get<std::string>());
    }
    return read;
}

const LaunchNotification& LaunchNotification::Current() {
    if (launch) return *launch;
    // Set before the file is read, so an absent or refused file leaves an empty notification and
    // later calls do not look again.
    launch = LaunchNotification{};
    const std::filesystem::path path = engine::Application::persistentDataPath() / kFileName;
    std::string text, problem;
    switch (engine::FileInput::Read(path, engine::BoundedJson::kReply.maxBytes, text, problem)) {
        case engine::FileInput::Outcome::Absent:
            return *launch;
        case engine::FileInput::Outcome::Refused:
            engine::Debug::LogWarning("Launch notification: " + problem);
            break;
        case engine::FileInput::Outcome::Read:
            *launch = Parse(text);
            break;
    }
    // Handed over once: the next start was not opened by it.
    std::error_code ec;
    // A refused file is removed as well. If the removal fails, this process keeps its answer, but
    // the next start finds the file again.
    std::filesystem::remove(path, ec);
    if (ec) engine::Debug::LogWarning("Launch notification: not removed: " + ec.message());
    return *launch;
}

std::vector<std::pair<std::string, std::string>> LaunchNotification::TakeFields() {
    if (fieldsTaken) return {};
    fieldsTaken = true;
    // This is a copy: the flag limits only this method, and Current still shows the fields
    // afterwards.
    return Current().fields;
}

}  // namespace platform
