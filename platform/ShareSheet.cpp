/*
 * Hands files to a replaceable share service and passes screen captures to a drawing function
 * installed from elsewhere. The local service records each path, writes the list to the data
 * folder and answers within the call. The service and the capture function are shared statics, and
 * one reset clears both.
 */
#include "platform/ShareSheet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<ShareSheet> current;
ShareSheet::Capture capture;
engine::StaticReset reset([] {
    current.reset();
    capture = nullptr;
});
}  // namespace

ShareSheet& ShareSheet::Current() {
    if (!current) current = std::make_shared<LocalShareSheet>();
    return *current;
}

void ShareSheet::Install(std::shared_ptr<ShareSheet> service) {
    current = std::move(service);
}

bool ShareSheet::CaptureScreen(const std::filesystem::path& file, std::string& problem) {
    // Until a drawing function is installed, the caller gets false and a reason instead of a call
    // to an empty function.
    if (!capture) {
        problem = "nothing draws the screen in this run";
        return false;
    }
    return capture(file, problem);
}

void ShareSheet::InstallCapture(Capture drawing) {
    capture = std::move(drawing);
}

std::filesystem::path ShareSheet::TemporaryCachePath() {
    return engine::Application::persistentDataPath() / "cache";
}

void LocalShareSheet::ShareFile(const std::filesystem::path& file, Done done) {
    shared_.push_back(file.string());
    std::string problem;
    const std::filesystem::path list = engine::Application::persistentDataPath() / kFileName;
    // The complete list is written, not just the new path, because the file holds one JSON array.
    if (!engine::FileOutput::Write(list, nlohmann::json(shared_).dump(2), problem))
        engine::Debug::LogWarning("Share sheet: " + problem);
    if (done) done(true);
}

}  // namespace platform
