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
    // How the platform account's next sign-ins end: "Success", "Canceled" (the platform's
    // failure), "NoAuthCode" (signed in without server access), "NoUser" (the database's
    // sign-in returns no user) or "TimeOut" (the database's sign-in never answers). A list
    // ("Canceled,Success") gives one outcome to each attempt and the last to every later one.
    // Kept in the file, so that a run of the game can be scripted from outside.
    std::string signInOutcome = "Success";
    // The same for the other platform's game service, and whether its player is signed in.
    std::string gameCenterOutcome = "Success";
    bool gameCenterSignedIn = false;
    // How long the database's sign-in takes to answer, when longer than `latencySeconds`.
    double signInLatencySeconds = 0;

    // A file path: the database lives in that SQLite file; empty: in memory for this run.
    explicit CloudDocuments(const std::filesystem::path& file = {});
    ~CloudDocuments();
    CloudDocuments(const CloudDocuments&) = delete;
    CloudDocuments& operator=(const CloudDocuments&) = delete;

    void Merge(const std::string& collection, const std::string& id, const Fields& fields, WriteDone done);
    // Writes the whole document: fields it does not carry are gone afterwards.
    void Set(const std::string& collection, const std::string& id, const Fields& fields, WriteDone done);
    void Read(const std::string& collection, const std::string& id, ReadDone done);
    void Delete(const std::string& collection, const std::string& id, WriteDone done);
    void Update(double realSeconds);
    int Pending() const { return static_cast<int>(pending_.size()); }

    // A platform sign-in attempt begins: its outcome, which the attempt's later steps read too.
    std::string BeginSignIn();
    const std::string& AttemptOutcome() const { return attempt_; }
    // The database's sign-in with a platform credential: `done` learns whether a user came back;
    // it answers after the latency, never for "TimeOut".
    void SignIn(std::function<void(bool user)> done);
    void SignInGameCenter(std::function<void(bool user)> done);
    // Stores the outcomes in the file for the runs that open it later.
    void ScriptSignIn(const std::string& playGames, const std::string& gameCenter = "Success");
    // Stores the database's sign-in answer time in the file as well.
    void ScriptSignInLatency(double seconds);

    // The platform account's player id on this machine, made on first use and kept in the same file.
    std::string LocalPlayerId();
    // Replaces the account's id (a test's or a script's player).
    void SetLocalPlayerId(const std::string& id);
    // The e-mail address the platform account was made with; empty when it has none.
    std::string LocalPlayerEmail() const;
    void SetLocalPlayerEmail(const std::string& email);

    // A stored body larger than this, nested deeper, not JSON or not an object cannot be read:
    // a read of it fails (it is never taken for a missing document) and no write touches it.
    static constexpr size_t kMaxDocumentBytes = 1u << 20;
    static constexpr int kMaxDocumentDepth = 32;

    // Reads at once, for the dump and tests; no latency, no scripted failure. None for a missing
    // document and for one that cannot be read.
    std::optional<Fields> Peek(const std::string& collection, const std::string& id) const;
    // The stored body as it is, byte for byte; none for a missing document.
    std::optional<std::string> Body(const std::string& collection, const std::string& id) const;
    // Stores a body as it is, unchecked: a copy damaged on the remote side, for tests and tools.
    void PutBody(const std::string& collection, const std::string& id, const std::string& body);
    int DocumentCount(const std::string& collection) const;

    // A collection or id that is empty, has '/' or control characters, or is too long is refused.
    static bool ValidPath(const std::string& segment);

    // The database in use; an in-memory one until another is installed.
    static CloudDocuments& Current();
    static void Install(std::shared_ptr<CloudDocuments> database);

  private:
    enum class Stored { Absent, Unreadable, Found };
    Stored Load(const std::string& collection, const std::string& id, Fields& fields) const;
    struct Call {
        double due;
        std::function<void()> run;
    };
    void Queue(std::function<void()> run, double latency);
    void Queue(std::function<void()> run) { Queue(std::move(run), latencySeconds); }
    // A merge or a whole write: the fields replace theirs, or the whole document.
    void Write(const std::string& collection, const std::string& id, const Fields& fields, bool merge,
               WriteDone done);
    bool TakeFailure();
    void AnswerSignIn(const std::string& outcome, std::function<void(bool user)> done);
    bool Exec(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::string attempt_ = "Success";
    double now_ = 0;
    std::vector<Call> pending_;
};

}  // namespace platform
