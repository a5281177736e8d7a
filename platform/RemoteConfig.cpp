/*
 * Serves configuration values from a local JSON file through a replaceable service. Values pass
 * through three maps: defaults are merged in, Fetch fills the fetched map from the file, and
 * Activate copies that map to the active one. Reads look at the active map and then the defaults,
 * so a fetch changes nothing for readers until it is activated.
 */
#include "platform/RemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<RemoteConfig> current;
engine::StaticReset reset([] { current.reset(); });

void ReportUnreadable(const std::filesystem::path& path, const std::string& why) {
    engine::Debug::LogWarning("Remote configuration: cannot read " + path.string() + ": " + why);
}
}  // namespace

RemoteConfig& RemoteConfig::Current() {
    // Made on first use, and again on the next call after a reset or after a null service is
    // installed.
    if (!current) current = std::make_shared<LocalRemoteConfig>();
    return *current;
}

void RemoteConfig::Install(std::shared_ptr<RemoteConfig> service) {
    current = std::move(service);
}

std::filesystem::path LocalRemoteConfig::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

void LocalRemoteConfig::SetDefaults(const Values& defaults) {
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

// The file is the service's answer, so every fetch reads it again whatever the cache age.
bool LocalRemoteConfig::Fetch(double /*cacheAgeSeconds*/) {
    const std::filesystem::path path = FilePath();
    std::string text;
    std::string problem;
    switch (engine::FileInput::Read(path, engine::BoundedJson::kReply.maxBytes, text, problem)) {
        case engine::FileInput::Outcome::Absent:
            // A missing file counts as a successful empty answer: the next Activate drops the
            // remote values, while those already active are read until then.
            fetched_.clear();
            return true;
        case engine::FileInput::Outcome::Refused:
            ReportUnreadable(path, problem);
            return false;
        case engine::FileInput::Outcome::Read:
            break;
    }
    const std::optional<nlohmann::json> parsed = engine::BoundedJson::Parse(
        text, "Remote configuration " + path.string(), engine::BoundedJson::kReply);
    if (!parsed) return false;
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) {
        ReportUnreadable(path, "not a JSON object");
        return false;
    }
    Values values;
    for (const auto& [key, value] : document.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    // Replaced only after the whole document has been converted, so the failure returns above
    // leave the earlier values in place.
    fetched_ = std::move(values);
    return true;
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    // A key that is present with empty text still counts as found and hides its default.
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

}  // namespace platform
