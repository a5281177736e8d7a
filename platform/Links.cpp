#include "platform/Links.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Links> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Links& Links::Current() {
    if (!current) current = std::make_shared<LocalLinks>();
    return *current;
}

void Links::Install(std::shared_ptr<Links> service) {
    current = std::move(service);
}

std::filesystem::path LocalLinks::FilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

// A list that cannot be written leaves the last written one; the link still counts as opened.
void LocalLinks::Open(const std::string& url) {
    opened_.push_back(url);
    std::string problem;
    if (!engine::FileOutput::Write(FilePath(), nlohmann::json(opened_).dump(2), problem))
        engine::Debug::LogWarning("Links: " + problem);
}

}  // namespace platform
