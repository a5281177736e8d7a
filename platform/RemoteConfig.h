#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {

// Values that the game's operators change without an update, by key. The game sets its
// defaults, fetches, activates what was fetched and then reads; a key never fetched reads as
// its default, and a key with neither as "".
class RemoteConfig {
  public:
    using Values = std::map<std::string, std::string>;

    virtual ~RemoteConfig() = default;
    // Adds the defaults by key: each owner gives its own, a later one replacing only its keys.
    virtual void SetDefaults(const Values& defaults) = 0;
    // Takes the remote values unless the last fetch is younger than cacheAgeSeconds; false
    // when they could not be had (the values fetched before stay).
    virtual bool Fetch(double cacheAgeSeconds) = 0;
    // Makes the fetched values the ones read.
    virtual void Activate() = 0;
    virtual std::string GetString(const std::string& key) const = 0;

    // The service in use; a LocalRemoteConfig until another is installed.
    static RemoteConfig& Current();
    static void Install(std::shared_ptr<RemoteConfig> service);
};

// This machine has no configuration service: the remote values are the members of the JSON
// object in "remote_config.json" of the data folder (a text member as it is, any other as its
// JSON text). No file means no remote values; a file that cannot be read fails the fetch.
class LocalRemoteConfig final : public RemoteConfig {
  public:
    static constexpr const char* kFileName = "remote_config.json";

    void SetDefaults(const Values& defaults) override;
    bool Fetch(double cacheAgeSeconds) override;
    void Activate() override { active_ = fetched_; }
    std::string GetString(const std::string& key) const override;

    static std::filesystem::path FilePath();

  private:
    Values defaults_;
    Values fetched_;
    Values active_;
};

}  // namespace platform
