/*
 * Plays the game's remote server on the device, with accounts, tokens, boards and records held in
 * SQLite. Callers reach the installed service through GameServer::Current. The LocalGameServer
 * calls that return a Reply go through Answer, which counts the call, applies scripted or network
 * failures, makes the database file if it is still due, and runs the work at once; the reply
 * reports ready after the scripted latency. A client first authenticates a device to get a
 * session, whose tokens the later requests look up in the tokens table.
 */
#include "platform/GameServer.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/DatabaseFile.h"
#include "platform/Reachability.h"

namespace platform {
namespace {

// Current fills this on first use and Install replaces it; a reset or an installed null pointer
// makes the next Current build the local service again.
std::shared_ptr<GameServer> current;
engine::StaticReset reset([] { current.reset(); });

// The board keeps the best score of the period; the metadata (name, picture, flag) is the
// owner's latest, so a rename shows on the next write whatever the score.
const std::string& WriteRecordSql() {
    // Built once, since the text does not change. With score 100 and subscore 5 stored, a write of
    // 100 and 7 is better and replaces score, subscore and updated; a write of 90 and 9 replaces
    // the metadata alone. The CASE expressions read the row as it was before the update, so the
    // order of the assignments does not matter. Keeping updated with the best score lets Ranked
    // favour whoever reached it first.
    static const std::string sql = [] {
        const std::string better =
            "(excluded.score > records.score OR "
            "(excluded.score = records.score AND excluded.subscore > records.subscore))";
        const auto best = [&better](const std::string& column) {
            return column + " = CASE WHEN " + better + " THEN excluded." + column + " ELSE records." +
                   column + " END";
        };
        return "INSERT INTO records(board, owner, period, score, subscore, metadata, updated) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(board, owner, period) DO UPDATE SET "
               "metadata = excluded.metadata, " +
               best("score") + ", " + best("subscore") + ", " + best("updated");
    }();
    return sql;
}

int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::DeviceClock::UtcNow().time_since_epoch())
        .count();
}

// The entire text must be a number: an empty text, trailing characters as in 12x, or a value too
// large for 64 bits give none.
std::optional<int64_t> ParseInt(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A token names its kind, owner and expiry, then a random part: "auth.<user>.<expiry>.<nonce>".
// Tokens and ids are no game rule: they leave the game's own random draws alone.
unsigned Draw() {
    static std::mt19937 draws{std::random_device{}()};
    return static_cast<unsigned>(draws() & 0x7fffffff);
}

std::string MakeToken(const char* kind, const std::string& userId, int64_t expires) {
    char nonce[17];
    std::snprintf(nonce, sizeof nonce, "%08x%08x", Draw(), Draw());
    return std::string(kind) + "." + userId + "." + std::to_string(expires) + "." + nonce;
}

struct TokenParts {
    std::string kind, userId;
    int64_t expires = 0;
};

// Splits at the first three dots, so a user id must not contain one; the random part is not
// examined. In auth.u1.500.x the dots stand at 4, 7 and 11, which gives kind auth, user u1 and
// expiry 500. An empty user or an expiry that is no number gives none. This reads the text alone;
// whether the token was issued is looked up by SessionOwner.
std::optional<TokenParts> ReadToken(const std::string& token) {
    const size_t a = token.find('.');
    if (a == std::string::npos) return std::nullopt;
    const size_t b = token.find('.', a + 1);
    if (b == std::string::npos) return std::nullopt;
    const size_t c = token.find('.', b + 1);
    if (c == std::string::npos) return std::nullopt;
    const std::optional<int64_t> expires = ParseInt(token.substr(b + 1, c - b - 1));
    if (!expires || b == a + 1) return std::nullopt;
    return TokenParts{token.substr(0, a), token.substr(a + 1, b - a - 1), *expires};
}

// Owns one prepared statement and finalizes it at the end of its scope. When preparing fails stmt_
// is null, Bind does nothing, and Step and Run return false. Text and Int need a row, so call them
// only after Step returned true. Parameters count from 1, columns from 0.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound and gone
        // before the statement runs.
        if (stmt_) sqlite3_bind_text(stmt_, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    bool Run() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

const char* ToString(GameServerError error) {
    switch (error) {
        case GameServerError::None:
            return "none";
        case GameServerError::Unreachable:
            return "the game server cannot be reached";
        case GameServerError::Unauthorized:
            return "unauthorized";
        case GameServerError::BadRequest:
            return "bad request";
        case GameServerError::NotFound:
            return "not found";
        case GameServerError::Internal:
            return "internal server error";
    }
    return "unknown";
}

template <class T>
bool GameServerReply<T>::Ready() const {
    return engine::Time::unscaledTime >= readyAt_;
}

// Ready is defined in this source file, so a reply of a new type needs its own line here or its
// callers fail to link.
template class GameServerReply<GameServerSession>;
template class GameServerReply<GameServerAccount>;
template class GameServerReply<GameServerRecord>;
template class GameServerReply<GameServerRecordList>;
template class GameServerReply<bool>;

// Rebuilds a session from the saved token texts alone, without asking the server, so a restored
// session may still be refused by SessionOwner. A refresh token that cannot be read leaves its
// expiry at 0.
std::optional<GameServerSession> GameServerSession::Restore(const std::string& authToken,
                                                            const std::string& refreshToken) {
    const std::optional<TokenParts> auth = ReadToken(authToken);
    if (!auth || auth->kind != "auth") return std::nullopt;
    GameServerSession session{authToken, refreshToken, auth->userId, auth->expires, 0};
    if (const std::optional<TokenParts> refresh = ReadToken(refreshToken))
        session.refreshExpiresAtUnix = refresh->expires;
    return session;
}

bool GameServerSession::HasExpired(engine::SystemTime at) const {
    // The second of expiry itself counts as expired, as it does in SessionOwner.
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count() >= expiresAtUnix;
}

GameServer& GameServer::Current() {
    if (!current)
        current = std::make_shared<LocalGameServer>(engine::Application::persistentDataPath() /
                                                    LocalGameServer::kFileName);
    return *current;
}

void GameServer::Install(std::shared_ptr<GameServer> service) {
    current = std::move(service);
}

// ------------------------------------------------------------------ the local service

namespace {

// WriteRecordSql names board, owner and period in its ON CONFLICT clause, so the primary key of
// records has to match. IF NOT EXISTS leaves a present table as it is: a column added here does
// not reach a file that already has the table.
constexpr const char* kTables[] = {
    "CREATE TABLE IF NOT EXISTS accounts(id TEXT PRIMARY KEY, device TEXT UNIQUE, username TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tokens(token TEXT PRIMARY KEY, user TEXT NOT NULL, kind TEXT NOT NULL, "
    "expires INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS boards(id TEXT PRIMARY KEY, reset INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS records(board TEXT NOT NULL, owner TEXT NOT NULL, period INTEGER NOT NULL, "
    "score INTEGER NOT NULL, subscore INTEGER NOT NULL, metadata TEXT NOT NULL, updated INTEGER NOT NULL, "
    "PRIMARY KEY(board, owner, period))",
};

bool CreateTables(sqlite3* db) {
    for (const char* sql : kTables)
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    return true;
}

}  // namespace

// Picks one of three starts. A missing file gives an in-memory database and a remembered path for
// MakeFile; a file that is unusable or fails to open gives an in-memory database for the whole
// run; otherwise the file itself is opened. Prepare then runs on whichever connection db_ holds.
LocalGameServer::LocalGameServer(const std::filesystem::path& file) {
    std::string problem;
    const bool usable = engine::FileInput::UsableForDatabase(file, problem);
    if (usable && !engine::DatabaseFile::Exists(file)) {
        // Until the first answer or record, the server holds only its boards' configuration,
        // which the game gives at every start: the file is made then.
        pendingFile_ = file;
        engine::DatabaseFile::RemoveLeftovers(file);
        sqlite3_open(":memory:", &db_);
    } else if (!usable || sqlite3_open_v2(file.string().c_str(), &db_,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                          nullptr) != SQLITE_OK) {
        engine::Debug::LogWarning("Game server: cannot open " + (problem.empty() ? file.string() : problem) +
                                  "; it keeps nothing this run");
        // A failed sqlite3_open_v2 can still hand back a connection, which has to be closed before
        // db_ is reused.
        sqlite3_close(db_);
        sqlite3_open(":memory:", &db_);
    } else {
        engine::DatabaseFile::RemoveLeftovers(file);
    }
    Prepare();
}

// A file made by an earlier build may lack tables; they are added in one transaction.
void LocalGameServer::Prepare() {
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    // It stands for a remote service: a commit survives the game's crash, and only a power cut
    // may lose the last ones; the disk is synced at checkpoints, not at every commit.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("BEGIN IMMEDIATE");
    if (!CreateTables(db_)) engine::Debug::LogWarning("Game server: cannot create its tables");
    Exec("COMMIT");
}

// The boards configured so far move from memory into the new file.
void LocalGameServer::MakeFile() {
    if (pendingFile_.empty()) return;
    // Clearing the path first makes this a single attempt: after a failure later calls return at
    // once and the data stays in memory.
    const std::filesystem::path file = std::exchange(pendingFile_, {});
    std::vector<std::pair<std::string, int64_t>> boards;
    // The statement lives only as long as the loop, so it is finalized before db_ is closed below.
    for (Statement read(db_, "SELECT id, reset FROM boards"); read.Step();)
        boards.emplace_back(read.Text(0), read.Int(1));
    const auto fill = [&boards](sqlite3* db) {
        if (!CreateTables(db)) return false;
        for (const auto& [id, reset] : boards)
            if (!Statement(db, "INSERT INTO boards(id, reset) VALUES(?, ?)").Bind(1, id).Bind(2, reset).Run())
                return false;
        return true;
    };
    std::string problem;
    sqlite3* opened = engine::DatabaseFile::Make(file, fill, problem);
    if (!opened) {
        engine::Debug::LogWarning("Game server: cannot make " + file.string() + " (" + problem +
                                  "); it keeps nothing this run");
        return;
    }
    // The in-memory database is let go only once the new one is open. Prepare runs again because
    // the busy timeout and the synchronous setting belong to a connection, not to the file.
    sqlite3_close(db_);
    db_ = opened;
    Prepare();
}

LocalGameServer::~LocalGameServer() {
    sqlite3_close(db_);
}

bool LocalGameServer::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    engine::Debug::LogWarning(std::string("Game server: ") + (error ? error : "failed") + " in " + sql);
    sqlite3_free(error);
    return false;
}

// Includes calls that were answered with a failure, since Answer counts before it decides.
int LocalGameServer::Calls(GameServerOp op) const {
    const auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

// Runs the request at once and delays only the moment the reply reports ready, so the work may
// capture its arguments by reference. With the clock at 10 and a latency of 0.25 the reply is
// ready from 10.25. Being unreachable comes first and leaves the scripted failures queued;
// otherwise one queued failure of this operation is used up per call. MakeFile precedes the work
// because it may replace db_, on which the work prepares its statements.
template <class T>
Reply<T> LocalGameServer::Answer(GameServerOp op, const std::function<GameServerOutcome<T>()>& work) {
    ++calls_[op];
    const double readyAt = engine::Time::unscaledTime + script_.latencySeconds;
    GameServerOutcome<T> outcome;
    if (script_.unreachable || Reachability::Current() == NetworkReachability::NotReachable) {
        outcome.error = GameServerError::Unreachable;
    } else if (auto& queue = script_.failNext[op]; !queue.empty()) {
        outcome.error = queue.front();
        queue.erase(queue.begin());
    } else {
        MakeFile();
        outcome = work();
    }
    if (outcome.error != GameServerError::None && outcome.message.empty())
        outcome.message = ToString(outcome.error);
    return std::make_shared<GameServerReply<T>>(std::move(outcome), readyAt);
}

// Written only when it changes: the game configures its boards at every start.
void LocalGameServer::ConfigureBoard(const std::string& board, BoardReset resetKind) {
    Statement find(db_, "SELECT reset FROM boards WHERE id = ?");
    find.Bind(1, board);
    if (find.Step() && find.Int(0) == static_cast<int64_t>(resetKind)) return;
    Statement(db_, "INSERT OR REPLACE INTO boards(id, reset) VALUES(?, ?)")
        .Bind(1, board)
        .Bind(2, static_cast<int64_t>(resetKind))
        .Run();
}

// Makes and stores a token pair. The expiries are written both into the token text, which Restore
// reads, and into the tokens table, which the server checks.
GameServerSession LocalGameServer::Issue(const std::string& userId) {
    const int64_t now = NowUnix();
    GameServerSession session;
    session.userId = userId;
    session.expiresAtUnix = now + script_.authLifetimeSeconds;
    session.refreshExpiresAtUnix = now + script_.refreshLifetimeSeconds;
    session.authToken = MakeToken("auth", userId, session.expiresAtUnix);
    session.refreshToken = MakeToken("refresh", userId, session.refreshExpiresAtUnix);
    for (const auto& [token, kind, expires] :
         {std::tuple{session.authToken, "auth", session.expiresAtUnix},
          std::tuple{session.refreshToken, "refresh", session.refreshExpiresAtUnix}})
        Statement(db_, "INSERT INTO tokens(token, user, kind, expires) VALUES(?, ?, ?, ?)")
            .Bind(1, token)
            .Bind(2, userId)
            .Bind(3, std::string(kind))
            .Bind(4, expires)
            .Run();
    return session;
}

// The owner of a live auth token; none for a token the server never issued or one expired.
std::optional<std::string> LocalGameServer::SessionOwner(const GameServerSession& session) {
    Statement find(db_, "SELECT user, expires FROM tokens WHERE token = ? AND kind = 'auth'");
    find.Bind(1, session.authToken);
    // The stored expiry decides, not the one in the session the client passes in.
    if (!find.Step() || find.Int(1) <= NowUnix()) return std::nullopt;
    return find.Text(0);
}

// Returns the account id of the device, or an empty string when there is none and create is false,
// which AuthenticateDevice turns into NotFound.
std::string LocalGameServer::EnsureAccount(const std::string& deviceId, bool create) {
    Statement find(db_, "SELECT id FROM accounts WHERE device = ?");
    find.Bind(1, deviceId);
    if (find.Step()) return find.Text(0);
    if (!create) return "";
    Statement count(db_, "SELECT COUNT(*) FROM accounts");
    // The number is one more than the accounts present, seeded ones included. With 25 accounts the
    // new one is player26 and its id ends in 00000000001a.
    const int64_t number = count.Step() ? count.Int(0) + 1 : 1;
    char id[40];
    // Numbered in the order the accounts were made, so a server's ids are the same run after run.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012llx", static_cast<unsigned long long>(number));
    Statement(db_, "INSERT INTO accounts(id, device, username) VALUES(?, ?, ?)")
        .Bind(1, std::string(id))
        .Bind(2, deviceId)
        .Bind(3, "player" + std::to_string(number))
        .Run();
    return id;
}

// The key is checked before the id, and the id's length in bytes before the accounts are searched,
// so a refused request creates no account.
Reply<GameServerSession> LocalGameServer::AuthenticateDevice(const std::string& serverKey,
                                                             const std::string& deviceId, bool create) {
    return Answer<GameServerSession>(GameServerOp::AuthenticateDevice, [&] {
        GameServerOutcome<GameServerSession> out;
        if (serverKey != kServerKey) {
            out.error = GameServerError::Unauthorized;
            out.message = "server key invalid";
        } else if (deviceId.size() < 10 || deviceId.size() > 128) {
            out.error = GameServerError::BadRequest;
            out.message = "device id must be 10 to 128 characters";
        } else if (const std::string user = EnsureAccount(deviceId, create); user.empty()) {
            out.error = GameServerError::NotFound;
        } else {
            out.value = Issue(user);
        }
        return out;
    });
}

Reply<GameServerSession> LocalGameServer::RefreshSession(const std::string& serverKey,
                                                         const GameServerSession& session) {
    return Answer<GameServerSession>(GameServerOp::RefreshSession, [&] {
        GameServerOutcome<GameServerSession> out;
        Statement find(db_, "SELECT user, expires FROM tokens WHERE token = ? AND kind = 'refresh'");
        find.Bind(1, session.refreshToken);
        if (serverKey != kServerKey || !find.Step() || find.Int(1) <= NowUnix()) {
            out.error = GameServerError::Unauthorized;
            out.message = "refresh token invalid or expired";
            return out;
        }
        // Issue makes a whole new pair, but of its two tokens only the auth token reaches the
        // client. The old refresh token goes back with its stored expiry, so refreshing does not
        // prolong the time until a new login. find is still on its row here, and the expiry below
        // is read from it.
        GameServerSession renewed = Issue(find.Text(0));
        // The refresh token stays the one the client holds.
        renewed.refreshToken = session.refreshToken;
        renewed.refreshExpiresAtUnix = find.Int(1);
        out.value = renewed;
        return out;
    });
}

Reply<bool> LocalGameServer::ConnectSocket(const GameServerSession& session) {
    return Answer<bool>(GameServerOp::ConnectSocket, [&] {
        GameServerOutcome<bool> out;
        if (SessionOwner(session)) {
            out.value = true;
        } else {
            out.error = GameServerError::Unauthorized;
        }
        return out;
    });
}

Reply<GameServerAccount> LocalGameServer::GetAccount(const GameServerSession& session) {
    return Answer<GameServerAccount>(GameServerOp::GetAccount, [&] {
        GameServerOutcome<GameServerAccount> out;
        const std::optional<std::string> owner = SessionOwner(session);
        if (!owner) {
            out.error = GameServerError::Unauthorized;
            return out;
        }
        Statement find(db_, "SELECT id, username, device FROM accounts WHERE id = ?");
        find.Bind(1, *owner);
        if (!find.Step()) {
            out.error = GameServerError::NotFound;
            return out;
        }
        out.value = GameServerAccount{find.Text(0), find.Text(1), find.Text(2)};
        return out;
    });
}

// Gives the UTC start of the period that holds nowUnix, which serves as the period part of a
// record's key: a new period starts new rows and leaves the old ones in place. For 1700000000, a
// Tuesday, daily gives 1699920000, weekly 1699833600 and monthly 1698796800. A board that was not
// configured counts as Never, whose single period is 0.
int64_t LocalGameServer::PeriodStart(const std::string& board, int64_t nowUnix) {
    Statement find(db_, "SELECT reset FROM boards WHERE id = ?");
    find.Bind(1, board);
    const auto kind = find.Step() ? static_cast<BoardReset>(find.Int(0)) : BoardReset::Never;
    using namespace std::chrono;
    const sys_days today = floor<days>(sys_seconds(seconds(nowUnix)));
    switch (kind) {
        case BoardReset::Never:
            return 0;
        case BoardReset::Daily:
            return duration_cast<seconds>(today.time_since_epoch()).count();
        case BoardReset::Weekly: {
            // Subtracting weekdays gives 0 to 6 days, so Sunday goes back six days to its Monday
            // and Monday stays.
            const sys_days monday = today - (weekday(today) - Monday);
            return duration_cast<seconds>(monday.time_since_epoch()).count();
        }
        case BoardReset::Monthly: {
            const year_month_day ymd(today);
            return duration_cast<seconds>(sys_days(ymd.year() / ymd.month() / 1).time_since_epoch()).count();
        }
    }
    return 0;
}

// The records of the board's current period in rank order: higher score, then higher subscore,
// then the earlier write.
std::vector<GameServerRecord> LocalGameServer::Ranked(const std::string& board) {
    // The left join keeps records whose owner has no account, with an empty name. The owner id as
    // last sort key settles ties within one second, so the order is stable.
    Statement list(db_,
                   "SELECT r.owner, COALESCE(a.username, ''), r.score, r.subscore, r.metadata FROM records r "
                   "LEFT JOIN accounts a ON a.id = r.owner WHERE r.board = ? AND r.period = ? "
                   "ORDER BY r.score DESC, r.subscore DESC, r.updated ASC, r.owner ASC");
    list.Bind(1, board).Bind(2, PeriodStart(board, NowUnix()));
    std::vector<GameServerRecord> records;
    // The rank is the count of rows so far plus one, so equal scores still get different ranks.
    while (list.Step())
        records.push_back({board, list.Text(0), list.Text(1), std::to_string(list.Int(2)),
                           std::to_string(list.Int(3)), std::to_string(records.size() + 1), list.Text(4)});
    return records;
}

// Sets a record directly, without a session, call count, latency or scripted failure. Unlike
// WriteRecord it replaces the stored record even with a lower score. An existing account keeps its
// name; a new one takes the user id as its name and a device value made from it, since that column
// is unique.
void LocalGameServer::SeedRecord(const std::string& board, const std::string& userId, int64_t score,
                                 int64_t subscore, const std::string& metadata) {
    MakeFile();
    Statement(db_, "INSERT OR IGNORE INTO accounts(id, device, username) VALUES(?, ?, ?)")
        .Bind(1, userId)
        .Bind(2, "seeded-" + userId)
        .Bind(3, userId)
        .Run();
    Statement(db_,
              "INSERT OR REPLACE INTO records(board, owner, period, score, subscore, metadata, updated) "
              "VALUES(?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, board)
        .Bind(2, userId)
        .Bind(3, PeriodStart(board, NowUnix()))
        .Bind(4, score)
        .Bind(5, subscore)
        .Bind(6, metadata)
        .Bind(7, NowUnix())
        .Run();
}

Reply<GameServerRecord> LocalGameServer::WriteRecord(const GameServerSession& session,
                                                     const std::string& board, int64_t score,
                                                     int64_t subscore, const std::string& metadata) {
    return Answer<GameServerRecord>(GameServerOp::WriteRecord, [&] {
        GameServerOutcome<GameServerRecord> out;
        const std::optional<std::string> owner = SessionOwner(session);
        if (!owner) {
            out.error = GameServerError::Unauthorized;
            return out;
        }
        if (board.empty()) {
            out.error = GameServerError::BadRequest;
            return out;
        }
        const int64_t now = NowUnix();
        const int64_t period = PeriodStart(board, now);
        Statement(db_, WriteRecordSql().c_str())
            .Bind(1, board)
            .Bind(2, *owner)
            .Bind(3, period)
            .Bind(4, score)
            .Bind(5, subscore)
            .Bind(6, metadata)
            .Bind(7, now)
            .Run();
        // The answer is read back from the ranking, so it carries the best score kept and its
        // rank, which may differ from the score just sent.
        for (const GameServerRecord& record : Ranked(board))
            if (record.ownerId == *owner) out.value = record;
        if (!out.value) out.error = GameServerError::Internal;
        return out;
    });
}

Reply<GameServerRecordList> LocalGameServer::ListRecords(const GameServerSession& session,
                                                         const std::string& board, int limit) {
    return Answer<GameServerRecordList>(GameServerOp::ListRecords, [&] {
        GameServerOutcome<GameServerRecordList> out;
        if (!SessionOwner(session)) {
            out.error = GameServerError::Unauthorized;
            return out;
        }
        std::vector<GameServerRecord> records = Ranked(board);
        if (limit < 1 || limit > 100) {
            out.error = GameServerError::BadRequest;
            return out;
        }
        // Ranks were given over the full list, so cutting it does not change them.
        if (records.size() > static_cast<size_t>(limit)) records.resize(static_cast<size_t>(limit));
        out.value = GameServerRecordList{std::move(records)};
        return out;
    });
}

// Up to `limit` records with the owner's in the middle where the list allows; none when the
// owner has no record on the board.
Reply<GameServerRecordList> LocalGameServer::ListAroundOwner(const GameServerSession& session,
                                                             const std::string& board,
                                                             const std::string& ownerId, int limit) {
    return Answer<GameServerRecordList>(GameServerOp::ListAroundOwner, [&] {
        GameServerOutcome<GameServerRecordList> out;
        if (!SessionOwner(session)) {
            out.error = GameServerError::Unauthorized;
            return out;
        }
        if (limit < 1 || limit > 100) {
            out.error = GameServerError::BadRequest;
            return out;
        }
        const std::vector<GameServerRecord> records = Ranked(board);
        const auto own = std::find_if(records.begin(), records.end(),
                                      [&](const GameServerRecord& r) { return r.ownerId == ownerId; });
        GameServerRecordList list;
        if (own != records.end()) {
            const size_t count = std::min(records.size(), static_cast<size_t>(limit));
            const size_t index = static_cast<size_t>(own - records.begin());
            // Half the window goes before the owner, and the comparison keeps the unsigned
            // subtraction from wrapping. With 10 records and a limit of 5, index 6 gives first 4
            // and the records 4 to 8; index 9 gives 7, which the next line pulls back to 5 so the
            // window stays full.
            size_t first = index > count / 2 ? index - count / 2 : 0;
            first = std::min(first, records.size() - count);
            list.records.assign(records.begin() + static_cast<std::ptrdiff_t>(first),
                                records.begin() + static_cast<std::ptrdiff_t>(first + count));
        }
        out.value = std::move(list);
        return out;
    });
}

}  // namespace platform
