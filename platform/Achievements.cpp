/*
 * Keeps unlocked achievements and step totals in memory and mirrors them to a JSON file. Reports
 * and increments first pass Refused, which answers the caller itself when signed out or when a
 * failure is scripted; otherwise the change is applied and `done` gets true. The file is read
 * once, on construction, and later writes put out both collections whole from memory. Current
 * creates this local service on first use unless Install has set another.
 */
#include "platform/Achievements.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Achievements> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Achievements& Achievements::Current() {
    if (!current) current = std::make_shared<LocalAchievements>();
    return *current;
}

void Achievements::Install(std::shared_ptr<Achievements> service) {
    // After a null `service` the next Current builds a new LocalAchievements.
    current = std::move(service);
}

LocalAchievements::LocalAchievements() {
    Read();
}

std::filesystem::path LocalAchievements::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

bool LocalAchievements::IsUnlocked(const std::string& id) const {
    return std::find(unlocked_.begin(), unlocked_.end(), id) != unlocked_.end();
}

// True means the call is over and `done`, if set, has already had its false, so callers just
// return. A refusal for being signed out uses up failNext too.
bool LocalAchievements::Refused(Done& done) {
    if (!signedIn_ || failNext) {
        failNext = false;
        if (done) done(false);
        return true;
    }
    return false;
}

void LocalAchievements::ReportProgress(const std::string& id, double percent, Done done) {
    if (Refused(done)) return;
    reports.push_back(id);
    // Below 100 only `reports` changes and nothing is written. Unlocking comes before `done`, so
    // the handler already sees IsUnlocked true.
    if (percent >= 100) Unlock(id);
    if (done) done(true);
}

void LocalAchievements::Increment(const std::string& id, int steps, Done done) {
    if (Refused(done)) return;
    int& total = steps_[id];
    // Comparing with INT_MAX - steps avoids signed overflow: from 2147483640, adding 10 passes the
    // bound 2147483637 and gives INT_MAX. Negative steps stop at 0.
    total = steps > 0 && total > INT_MAX - steps ? INT_MAX : std::max(0, total + steps);
    Write();
    if (done) done(true);
}

void LocalAchievements::Unlock(const std::string& id) {
    if (IsUnlocked(id)) return;
    unlocked_.push_back(id);
    Write();
}

// A file that cannot be read leaves nothing unlocked, with a line in the log.
void LocalAchievements::Read() {
    std::string text;
    std::string problem;
    const auto outcome =
        engine::FileInput::Read(FilePath(), engine::BoundedJson::kReply.maxBytes, text, problem);
    if (outcome == engine::FileInput::Outcome::Refused)
        engine::Debug::LogWarning("The achievements file is not read: " + problem);
    if (outcome != engine::FileInput::Outcome::Read) return;
    const std::optional<nlohmann::json> data =
        engine::BoundedJson::Parse(text, "The achievements file", engine::BoundedJson::kReply);
    if (!data || !data->is_object()) return;
    // A repeated id is taken once, at its first position.
    if (const auto list = data->find("unlocked"); list != data->end() && list->is_array())
        for (const nlohmann::json& id : *list)
            if (id.is_string() && !IsUnlocked(id.get<std::string>()))
                unlocked_.push_back(id.get<std::string>());
    // Counts outside 0 to INT_MAX are skipped, which keeps the totals non-negative as Increment
    // expects.
    if (const auto steps = data->find("steps"); steps != data->end() && steps->is_object())
        for (const auto& [id, count] : steps->items())
            if (count.is_number_integer() && count.get<long long>() >= 0 && count.get<long long>() <= INT_MAX)
                steps_[id] = count.get<int>();
}

void LocalAchievements::Write() const {
    const nlohmann::json data = {{"unlocked", unlocked_}, {"steps", steps_}};
    std::string problem;
    if (!engine::FileOutput::Write(FilePath(), data.dump(2), problem))
        engine::Debug::LogError("The achievements file was not written: " + problem);
}

}  // namespace platform
