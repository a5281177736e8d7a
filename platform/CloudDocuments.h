#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace platform {

// The remote document database: collections of documents, each an object of named fields
// (whole numbers come back as 64-bit integers, as from the remote side). Every write merges:
// the fields it carries replace theirs, the others stay, and a missing document is created.
// Answers come on the main thread, from Update once the latency has passed (at once when the
// latency is 0).
class CloudDocuments {
  public:
    using Fields = nlohmann::json;
    using WriteDone = std::function<void(bool success)>;
    // No document: success true and no fields.
    using ReadDone = std::function<void(bool success, std::optional<Fields> fields)>;

    // The database's own readiness (the remote SDK started); nothing is read or written while false.
    bool available = true;
    double latencySeconds = 0;
    // The next call fails; failAll: every call fails.
    bool failNext = false;
    bool failAll = false;
    // Every write sent, as "collection/id", in order.
    std::vector<std::string> writes;

    // A file path: the database lives in that SQLite file; empty: in memory for this run.
    explicit CloudDocuments(const std::filesystem::path& file = {});
    ~CloudDocuments();
    CloudDocuments(const CloudDocuments&) = delete;
    CloudDocuments& operator=(const CloudDocuments&) = delete;

    void Merge(const std::string& collection, const std::string& id, const Fields& fields, WriteDone done);
    void Read(const std::string& collection, const std::string& id, ReadDone done);
    void Delete(const std::string& collection, const std::string& id, WriteDone done);
    void Update(double realSeconds);
    int Pending() const { return static_cast<int>(pending_.size()); }

    // The platform account's player id on this machine, made on first use and kept in the same file.
    std::string LocalPlayerId();
    // Replaces the account's id (a test's or a script's player).
    void SetLocalPlayerId(const std::string& id);

    // Reads at once, for the dump and tests; no latency, no scripted failure.
    std::optional<Fields> Peek(const std::string& collection, const std::string& id) const;
    int DocumentCount(const std::string& collection) const;

    // A collection or id that is empty, has '/' or control characters, or is too long is refused.
    static bool ValidPath(const std::string& segment);

    // The database in use; an in-memory one until another is installed.
    static CloudDocuments& Current();
    static void Install(std::shared_ptr<CloudDocuments> database);

  private:
    struct Call {
        double due;
        std::function<void()> run;
    };
    void Queue(std::function<void()> run);
    bool TakeFailure();
    bool Exec(const std::string& sql);

    sqlite3* db_ = nullptr;
    double now_ = 0;
    std::vector<Call> pending_;
};

}  // namespace platform
