/*
 * Logs events of several services in one place: Record keeps the latest in memory and appends each
 * as a JSON line to a file. The dependency check is split in two, with the request stored and
 * answered by the next Update. Current creates this local service on first use unless Install has
 * set another.
 */
#include "platform/Analytics.h"

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Analytics> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Analytics& Analytics::Current() {
    if (!current) current = std::make_shared<LocalAnalytics>();
    return *current;
}

void Analytics::Install(std::shared_ptr<Analytics> service) {
    current = std::move(service);
}

std::filesystem::path LocalAnalytics::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

void LocalAnalytics::CheckAndFixDependencies(DependencyDone done) {
    ++checksAsked;
    // One request is held at a time; a new one replaces an unanswered one.
    pendingCheck_ = std::move(done);
}

void LocalAnalytics::Update() {
    if (!pendingCheck_) return;
    DependencyDone done = std::move(pendingCheck_);
    // Cleared before the answer, so a throw does not repeat at the next Update and `done` may ask
    // again.
    pendingCheck_ = nullptr;
    // The exception reaches the caller of Update, and `done` is never called for this request.
    if (checkThrows) throw std::runtime_error("dependency check failed");
    done(status);
}

// A line that cannot be written is lost; the event still counts as taken, as a phone's queue
// would drop it.
void LocalAnalytics::Record(const std::string& service, const std::string& name, nlohmann::json parameters) {
    // Anything but an object, null included, is recorded as an empty object.
    if (!parameters.is_object()) parameters = nlohmann::json::object();
    const nlohmann::json line = {{"service", service},
                                 {"name", name},
                                 {"parameters", parameters},
                                 {"time", engine::ToIso8601(engine::DeviceClock::UtcNow())}};
    // Dropping the oldest first keeps at most kKeptRecords entries in memory; the file is not
    // trimmed.
    if (records.size() >= kKeptRecords) records.pop_front();
    records.push_back({service, name, std::move(parameters)});
    // Appended only to a regular file: nothing is written through a link, a pipe or a device.
    std::error_code ec;
    // symlink_status looks at the link itself, not its target. A file that does not exist yet
    // passes the test and is created by the append.
    const std::filesystem::file_status status = std::filesystem::symlink_status(FilePath(), ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // The warning comes once per instance, though the file is checked again for each event.
        if (!refusedFile_)
            engine::Debug::LogWarning("Analytics: " + FilePath().string() + " is no regular file");
        refusedFile_ = true;
        return;
    }
    std::ofstream out(FilePath(), std::ios::app);
    out << line.dump() << '\n';
    if (!out) engine::Debug::LogWarning("Analytics: cannot append to " + FilePath().string());
}

std::vector<LocalAnalytics::Entry> LocalAnalytics::Of(const std::string& service) const {
    std::vector<Entry> found;
    for (const Entry& e : records)
        if (e.service == service) found.push_back(e);
    return found;
}

}  // namespace platform
