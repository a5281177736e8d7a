#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The system share sheet, and the picture of the screen that is shared through it.
class ShareSheet {
  public:
    // Called once the sheet is closed, whatever the player chose.
    using Done = std::function<void(bool shared)>;
    using Capture = std::function<bool(const std::filesystem::path& file, std::string& problem)>;

    virtual ~ShareSheet() = default;
    virtual void ShareFile(const std::filesystem::path& file, Done done) = 0;

    // The service in use; a LocalShareSheet until another is installed.
    static ShareSheet& Current();
    static void Install(std::shared_ptr<ShareSheet> service);

    // Writes what the screen shows as a PNG file; the window side installs the drawing. False,
    // with the problem, when nothing can draw the screen.
    static bool CaptureScreen(const std::filesystem::path& file, std::string& problem);
    static void InstallCapture(Capture capture);
    // The app's temporary cache: "cache/" in the data folder.
    static std::filesystem::path TemporaryCachePath();
};

// This machine has no share sheet: each file shared is recorded, in memory and as a JSON array
// in "shares.json" of the data folder, and the sheet answers at once as shared.
class LocalShareSheet final : public ShareSheet {
  public:
    static constexpr const char* kFileName = "shares.json";

    void ShareFile(const std::filesystem::path& file, Done done) override;
    const std::vector<std::string>& Shared() const { return shared_; }

  private:
    std::vector<std::string> shared_;
};

}  // namespace platform
