#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Links the game hands to the device: a mail link opens the mail application, a store link the
// store.
class Links {
  public:
    virtual ~Links() = default;
    virtual void Open(const std::string& url) = 0;

    // The service in use; a LocalLinks until another is installed.
    static Links& Current();
    static void Install(std::shared_ptr<Links> service);
};

// This machine hands links to no application: each one opened is recorded, in memory and as
// a JSON array in "links.json" of the data folder, rewritten on every link.
class LocalLinks final : public Links {
  public:
    static constexpr const char* kFileName = "links.json";

    void Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }
    static std::filesystem::path FilePath();

  private:
    std::vector<std::string> opened_;
};

}  // namespace platform
