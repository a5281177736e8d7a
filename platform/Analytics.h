#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// The analytics service, and the one event log that the social and attribution stand-ins write
// into as well. Answers come on the main thread, from Update.
class Analytics {
  public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
    using DependencyDone = std::function<void(DependencyStatus)>;

    virtual ~Analytics() = default;
    // Checks (and would fix) what the services need on this device; `done` gets the answer from a
    // later Update.
    virtual void CheckAndFixDependencies(DependencyDone done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    // One event of a service ("analytics", "social", "attribution") with its parameters (an object).
    virtual void Record(const std::string& service, const std::string& name, nlohmann::json parameters) = 0;
    virtual void Update() = 0;

    // The service in use; a LocalAnalytics until another is installed.
    static Analytics& Current();
    static void Install(std::shared_ptr<Analytics> service);
};

// This machine sends nothing: each event is appended as one JSON line {service, name, parameters,
// time (ISO-8601 UTC)} to "analytics.jsonl" of the data folder, and the latest ones are kept in
// memory for tests. The dependency check answers `status` at the first Update after it was asked.
class LocalAnalytics final : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kKeptRecords = 4096;

    struct Entry {
        std::string service;
        std::string name;
        nlohmann::json parameters;
    };

    DependencyStatus status = DependencyStatus::Available;
    // Set: the check's answer throws instead of arriving.
    bool checkThrows = false;
    bool collectionEnabled = false;
    std::string userId;
    std::deque<Entry> records;
    int checksAsked = 0;

    void CheckAndFixDependencies(DependencyDone done) override;
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void SetUserId(const std::string& id) override { userId = id; }
    void Record(const std::string& service, const std::string& name, nlohmann::json parameters) override;
    void Update() override;

    // The records of one service, in order.
    std::vector<Entry> Of(const std::string& service) const;
    static std::filesystem::path FilePath();

  private:
    DependencyDone pendingCheck_;
    bool refusedFile_ = false;
};

}  // namespace platform
