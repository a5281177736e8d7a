/*
 * Keeps a document database in SQLite and answers like a remote one, after a delay and with
 * failures on request. Merge, Set, Read and Delete decide at once whether the call fails, then
 * hand the work to Queue, which runs it immediately or leaves it for Update; the documents table
 * is touched only when the work runs. Sign-ins use the same queue, with outcomes loaded from the
 * same file. Peek, Body, PutBody and the account methods skip the queue and go straight to the
 * database.
 */
#include "platform/CloudDocuments.h"

#include <sqlite3.h>
#include <algorithm>

#include <cstdlib>
#include <random>
#include <utility>
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"

namespace platform {
namespace {

constexpr size_t kMaxSegment = 1500;

std::shared_ptr<CloudDocuments>& Installed() {
    static std::shared_ptr<CloudDocuments> database;
    return database;
}

// One prepared statement, finalised on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // After a failed prepare the null handle makes Bind do nothing and Row and Done return
        // false, so callers see a failed call. Text and Int have no such check: they need a Row
        // that returned true.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the std::to_string
        // in ScriptSignInLatency may be gone before the step. Indexes start at 1 here, columns in
        // Text and Int at 0.
        if (stmt_)
            sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    bool Done() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    // Every byte of the column, NUL included.
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        // Asked after the text: fetching the text may convert the value, and the length must be
        // that of the converted form.
        const int bytes = sqlite3_column_bytes(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : "";
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

CloudDocuments::CloudDocuments(const std::filesystem::path& file) {
    const std::string name = file.empty() ? ":memory:" : file.string();
    if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed before an
        // in-memory database takes its place; documents then last only for this run.
        sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open(":memory:", &db_);
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec(
        "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT "
        "NULL,"
        " PRIMARY KEY (collection, id))");
    Exec("CREATE TABLE IF NOT EXISTS account (player_id TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS account_email (email TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS sign_in (service TEXT PRIMARY KEY, outcome TEXT NOT NULL)");
    Statement read(db_, "SELECT service, outcome FROM sign_in");
    // A service without a row keeps the member's default, so a new file signs in with Success and
    // no extra delay.
    while (read.Row()) {
        if (read.Text(0) == "play") signInOutcome = read.Text(1);
        if (read.Text(0) == "gamecenter") gameCenterOutcome = read.Text(1);
        if (read.Text(0) == "latency") signInLatencySeconds = std::atof(read.Text(1).c_str());
    }
}

void CloudDocuments::ScriptSignIn(const std::string& playGames, const std::string& gameCenter) {
    signInOutcome = playGames;
    gameCenterOutcome = gameCenter;
    for (const auto& [service, outcome] :
         {std::pair<const char*, std::string>{"play", playGames}, {"gamecenter", gameCenter}}) {
        Statement write(db_, "INSERT OR REPLACE INTO sign_in (service, outcome) VALUES (?1, ?2)");
        write.Bind(1, service);
        write.Bind(2, outcome);
        write.Done();
    }
}

void CloudDocuments::ScriptSignInLatency(double seconds) {
    signInLatencySeconds = seconds;
    Statement write(db_, "INSERT OR REPLACE INTO sign_in (service, outcome) VALUES ('latency', ?1)");
    write.Bind(1, std::to_string(seconds));
    write.Done();
}

std::string CloudDocuments::BeginSignIn() {
    // With "Canceled,Success" the comma is at 8: this attempt gets Canceled and Success remains.
    // Next time there is no comma, so substr takes the whole text, which stays for every later
    // attempt. Only the member is shortened; the list in the file is untouched.
    const size_t comma = signInOutcome.find(',');
    attempt_ = signInOutcome.substr(0, comma);
    if (comma != std::string::npos) signInOutcome.erase(0, comma + 1);
    return attempt_;
}

void CloudDocuments::SignIn(std::function<void(bool user)> done) {
    AnswerSignIn(attempt_, std::move(done));
}

void CloudDocuments::SignInGameCenter(std::function<void(bool user)> done) {
    AnswerSignIn(gameCenterOutcome, std::move(done));
}

// A "TimeOut" sign-in never answers.
void CloudDocuments::AnswerSignIn(const std::string& outcome, std::function<void(bool user)> done) {
    if (outcome == "TimeOut") return;
    // Settled now, not when the answer is due. NoAuthCode counts as a user here.
    const bool user = available && outcome != "NoUser" && outcome != "Canceled";
    Queue(
        [user, done = std::move(done)] {
            if (done) done(user);
        },
        std::max(latencySeconds, signInLatencySeconds));
}

CloudDocuments::~CloudDocuments() {
    sqlite3_close(db_);
}

bool CloudDocuments::Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool CloudDocuments::ValidPath(const std::string& segment) {
    if (segment.empty() || segment.size() > kMaxSegment || segment == "." || segment == "..") return false;
    // The unsigned type matters: as signed values the bytes of non-ASCII UTF-8 text would be
    // negative and be caught by the c < 0x20 test. Refusing '/' means an entry of writes splits
    // into collection and id in one way only.
    for (unsigned char c : segment)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool CloudDocuments::TakeFailure() {
    // failNext is not used up while failAll is set or the database is unavailable; it waits for
    // the first call after that.
    if (failAll || !available) return true;
    if (!failNext) return false;
    failNext = false;
    return true;
}

void CloudDocuments::Queue(std::function<void()> run, double latency) {
    if (latency <= 0) {
        run();
        return;
    }
    // now_ is the time of the last Update: after Update(10) a latency of 0.5 is due at 10.5, so
    // Update(10.4) leaves it and Update(10.5) runs it.
    pending_.push_back({now_ + latency, std::move(run)});
}

void CloudDocuments::Update(double realSeconds) {
    now_ = realSeconds;
    if (pending_.empty()) return;
    // Answers may send further calls; take the due ones out first.
    std::vector<Call> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // They run in the order they were queued, not by due time.
    for (Call& call : due) call.run();
}

std::optional<std::string> CloudDocuments::Body(const std::string& collection, const std::string& id) const {
    Statement read(db_, "SELECT body FROM documents WHERE collection = ?1 AND id = ?2");
    read.Bind(1, collection);
    read.Bind(2, id);
    if (!read.Row()) return std::nullopt;
    return read.Text(0);
}

void CloudDocuments::PutBody(const std::string& collection, const std::string& id, const std::string& body) {
    // Skips ValidPath, the size limit and the writes list, so Load may later find this body
    // unreadable.
    Statement write(db_, "INSERT OR REPLACE INTO documents (collection, id, body) VALUES (?1, ?2, ?3)");
    write.Bind(1, collection);
    write.Bind(2, id);
    write.Bind(3, body);
    write.Done();
}

CloudDocuments::Stored CloudDocuments::Load(const std::string& collection, const std::string& id,
                                            Fields& fields) const {
    const std::optional<std::string> body = Body(collection, id);
    if (!body) return Stored::Absent;
    std::optional<Fields> parsed =
        engine::BoundedJson::Parse(*body, "The cloud document " + collection + "/" + id,
                                   engine::JsonLimits{kMaxDocumentBytes, kMaxDocumentDepth});
    if (!parsed || !parsed->is_object()) {
        if (parsed)
            engine::Debug::LogWarning("The cloud document " + collection + "/" + id + " is not an object");
        return Stored::Unreadable;
    }
    // The caller's fields change only here, so for a missing document they stay as they were;
    // Write relies on this to start a merge from an empty object.
    fields = std::move(*parsed);
    return Stored::Found;
}

std::optional<CloudDocuments::Fields> CloudDocuments::Peek(const std::string& collection,
                                                           const std::string& id) const {
    Fields fields;
    if (Load(collection, id, fields) != Stored::Found) return std::nullopt;
    return fields;
}

int CloudDocuments::DocumentCount(const std::string& collection) const {
    Statement count(db_, "SELECT COUNT(*) FROM documents WHERE collection = ?1");
    count.Bind(1, collection);
    return count.Row() ? count.Int(0) : 0;
}

void CloudDocuments::Merge(const std::string& collection, const std::string& id, const Fields& fields,
                           WriteDone done) {
    Write(collection, id, fields, true, std::move(done));
}

void CloudDocuments::Set(const std::string& collection, const std::string& id, const Fields& fields,
                         WriteDone done) {
    Write(collection, id, fields, false, std::move(done));
}

void CloudDocuments::Write(const std::string& collection, const std::string& id, const Fields& fields,
                           bool merge, WriteDone done) {
    // TakeFailure comes first so that a scripted failure is used up even by a call whose path is
    // refused.
    const bool fails = TakeFailure() || !ValidPath(collection) || !ValidPath(id) || !fields.is_object();
    if (!fails) writes.push_back(collection + "/" + id);
    Queue([this, collection, id, fields, merge, fails, done = std::move(done)] {
        bool ok = false;
        Fields body = Fields::object();
        // A merge into a copy that cannot be read would replace it: the copy stays as it is.
        const bool unreadable = !fails && merge && Load(collection, id, body) == Stored::Unreadable;
        if (!fails && !unreadable) {
            // Only top-level fields merge: {"a":1,"b":{"x":1}} with {"b":{"y":2}} gives
            // {"a":1,"b":{"y":2}}. The stored body is loaded when the call runs, so of two queued
            // merges the second builds on the first.
            for (auto& [name, value] : fields.items()) body[name] = value;
            // Text that is not UTF-8 goes in replaced, so the body stays readable JSON; a body the
            // database could not hand back is not written.
            const std::string text = body.dump(-1, ' ', false, Fields::error_handler_t::replace);
            if (text.size() <= kMaxDocumentBytes) {
                Statement write(
                    db_, "INSERT OR REPLACE INTO documents (collection, id, body) VALUES (?1, ?2, ?3)");
                write.Bind(1, collection);
                write.Bind(2, id);
                write.Bind(3, text);
                ok = write.Done();
            }
        }
        if (done) done(ok);
    });
}

void CloudDocuments::Read(const std::string& collection, const std::string& id, ReadDone done) {
    const bool fails = TakeFailure() || !ValidPath(collection) || !ValidPath(id);
    Queue([this, collection, id, fails, done = std::move(done)] {
        if (!done) return;
        Fields fields;
        // A refused call takes the same way out as an unreadable document, success false; only a
        // missing one gives success true without fields.
        const Stored stored = fails ? Stored::Unreadable : Load(collection, id, fields);
        if (stored == Stored::Unreadable) {
            done(false, std::nullopt);
            return;
        }
        done(true, stored == Stored::Found ? std::optional<Fields>(std::move(fields)) : std::nullopt);
    });
}

void CloudDocuments::Delete(const std::string& collection, const std::string& id, WriteDone done) {
    const bool fails = TakeFailure() || !ValidPath(collection) || !ValidPath(id);
    Queue([this, collection, id, fails, done = std::move(done)] {
        bool ok = false;
        if (!fails) {
            Statement remove(db_, "DELETE FROM documents WHERE collection = ?1 AND id = ?2");
            remove.Bind(1, collection);
            remove.Bind(2, id);
            // Deleting a document that is not there also ends in SQLITE_DONE and counts as
            // success.
            ok = remove.Done();
        }
        if (done) done(ok);
    });
}

std::string CloudDocuments::LocalPlayerId() {
    {
        Statement read(db_, "SELECT player_id FROM account LIMIT 1");
        if (read.Row()) return read.Text(0);
    }
    std::random_device device;
    std::mt19937_64 random(device());
    std::string id = "g";
    // The letter g and 20 random digits, 21 characters in all; stored below, so later calls return
    // the same id.
    for (int i = 0; i < 20; ++i) id += static_cast<char>('0' + random() % 10);
    Statement write(db_, "INSERT INTO account (player_id) VALUES (?1)");
    write.Bind(1, id);
    write.Done();
    return id;
}

void CloudDocuments::SetLocalPlayerId(const std::string& id) {
    // The table has no key, so the old row must go first; otherwise LIMIT 1 might return the
    // former id.
    Exec("DELETE FROM account");
    Statement write(db_, "INSERT INTO account (player_id) VALUES (?1)");
    write.Bind(1, id);
    write.Done();
}

std::string CloudDocuments::LocalPlayerEmail() const {
    Statement read(db_, "SELECT email FROM account_email LIMIT 1");
    return read.Row() ? read.Text(0) : std::string();
}

void CloudDocuments::SetLocalPlayerEmail(const std::string& email) {
    Exec("DELETE FROM account_email");
    Statement write(db_, "INSERT INTO account_email (email) VALUES (?1)");
    write.Bind(1, email);
    write.Done();
}

CloudDocuments& CloudDocuments::Current() {
    auto& database = Installed();
    if (!database) database = std::make_shared<CloudDocuments>();
    // The reference is good only while this database stays installed or has another owner.
    return *database;
}

void CloudDocuments::Install(std::shared_ptr<CloudDocuments> database) {
    Installed() = std::move(database);
}

}  // namespace platform
