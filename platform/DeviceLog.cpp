#include "platform/DeviceLog.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::vector<DeviceLog::Line> kept;
engine::StaticReset reset([] { kept.clear(); });

void Append(engine::LogLevel level, std::string_view text) {
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (folder.empty()) return;
    const std::filesystem::path file = folder / DeviceLog::kFileName;
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > DeviceLog::kMaxFileBytes && !ec)
        std::filesystem::rename(file, folder / (std::string(DeviceLog::kFileName) + ".1"), ec);
    static constexpr const char* kLevel[] = {"I ", "W ", "E "};
    std::ofstream(file, std::ios::app) << kLevel[static_cast<int>(level)] << text << '\n';
}
}  // namespace

void DeviceLog::Write(engine::LogLevel level, std::string_view text) {
    if (kept.size() >= kKeptLines) kept.erase(kept.begin());
    kept.push_back({level, std::string(text)});
    Append(level, text);
    if (level != engine::LogLevel::Info) engine::Debug::Write(level, text);
}

const std::vector<DeviceLog::Line>& DeviceLog::lines() {
    return kept;
}

}  // namespace platform
